// The editable two-column tables of the auto-correct and code-template option pages.
#pragma once

#include <QString>
#include <functional>
#include <QStringList>

class QTableWidget;
class QWidget;

template <class W>
W* NamedWidget(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Two columns, whole-row selection, cells edited by a double click or the edit key.
QTableWidget* NewOptionTable(QWidget* parent, const char* name);
int AppendOptionRow(QTableWidget* table, const QStringList& cells);
QString OptionCell(const QTableWidget* table, int row, int column);
void SetOptionCell(QTableWidget* table, int row, int column, const QString& text);
// Removes the row and focuses the one that took its place (or the new last row).
void RemoveOptionRow(QTableWidget* table, int row);
using TOptionConfirm = std::function<bool(const QString& text, const QString& caption)>;
// Asks whether to delete the row (message 12 with the row's first cell; no question without
// confirm) and removes it on yes.
void DeleteOptionRow(QTableWidget* table, int row, const TOptionConfirm& confirm, const QString& caption);
// Focuses the cell and opens its editor (when the table is on screen).
void StartEditing(QTableWidget* table, int row, int column);
