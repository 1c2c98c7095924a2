// Pieces of the option pages that edit a table of rows: the row table itself and the pair of
// arrow buttons that move the current row up or down.
#pragma once

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// A table of whole-row selection, one row at a time, the last column stretched, no row numbers.
inline QTableWidget* NewRowTable(QWidget* parent, const char* name, const QStringList& headers) {
  auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  table->setObjectName(name);
  table->setHorizontalHeaderLabels(headers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->hide();
  return table;
}

// "btnUp" and "btnDown" in a column, centred beside the table in row.
inline void AddMoveButtons(QWidget* parent, QHBoxLayout* row, QToolButton*& up, QToolButton*& down) {
  auto* arrows = new QVBoxLayout;
  up = new QToolButton(parent);
  up->setObjectName("btnUp");
  up->setArrowType(Qt::UpArrow);
  down = new QToolButton(parent);
  down->setObjectName("btnDown");
  down->setArrowType(Qt::DownArrow);
  arrows->addStretch();
  arrows->addWidget(up);
  arrows->addWidget(down);
  arrows->addStretch();
  row->addLayout(arrows);
}
