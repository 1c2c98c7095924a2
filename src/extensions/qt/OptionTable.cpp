/*
 * Helpers shared by the option pages' two-column QTableWidget tables: building the table,
 * appending rows, reading and writing cells, and deleting a row after an optional confirmation.
 * Each cell is a QTableWidgetItem owned by the table, and a cell that was never set reads as empty
 * text.
 */
#include "extensions/qt/OptionTable.h"

#include <QHeaderView>
#include <QTableWidget>

#include "app/qt/GetMsgQt.h"

QTableWidget* NewOptionTable(QWidget* parent, const char* name) {
  auto* table = NamedWidget(new QTableWidget(0, 2, parent), name);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  table->horizontalHeader()->setStretchLastSection(true);
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  table->verticalHeader()->hide();
  table->setColumnWidth(0, 200);
  return table;
}

int AppendOptionRow(QTableWidget* table, const QStringList& cells) {
  const int row = table->rowCount();
  table->insertRow(row);
  // QStringList::value gives an empty string past the list's end, so a short list leaves the
  // remaining columns blank and extra entries are ignored.
  for (int c = 0; c < table->columnCount(); ++c) table->setItem(row, c, new QTableWidgetItem(cells.value(c)));
  return row;
}

QString OptionCell(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QString();
}

void SetOptionCell(QTableWidget* table, int row, int column, const QString& text) {
  if (QTableWidgetItem* item = table->item(row, column))
    item->setText(text);
  else
    table->setItem(row, column, new QTableWidgetItem(text));
}

void RemoveOptionRow(QTableWidget* table, int row) {
  table->removeRow(row);
  // Removing row 3 of 4 leaves three rows, and min(3, 2) focuses the new last row; an emptied
  // table gets no current cell.
  if (table->rowCount() > 0) table->setCurrentCell(std::min(row, table->rowCount() - 1), 0);
}

void StartEditing(QTableWidget* table, int row, int column) {
  // Out-of-range coordinates make this a no-op, for example the -1 that currentRow() gives when no
  // row is current.
  if (row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount()) return;
  table->setCurrentCell(row, column);
  if (table->isVisible()) table->editItem(table->item(row, column));
}

void DeleteOptionRow(QTableWidget* table, int row, const TOptionConfirm& confirm, const QString& caption) {
  if (row < 0 || row >= table->rowCount()) return;
  if (confirm && !confirm(GetMsgQ(12, OptionCell(table, row, 0)), caption)) return;
  RemoveOptionRow(table, row);
}
