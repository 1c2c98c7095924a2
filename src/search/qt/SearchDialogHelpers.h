// Small pieces the search dialogs share: history drop-downs and centring over the main window.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

#include "search/SearchHistory.h"

namespace SearchDialogs {

inline QComboBox* HistoryBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);  // the history decides what is listed
  box->setMinimumContentsLength(30);
  return box;
}

// A caption for a form row, named so a language file can re-label it.
inline QLabel* Label(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setBuddy(buddy);
  return label;
}

inline std::vector<std::string> Items(const QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  return items;
}

inline void SetItems(QComboBox* box, const std::vector<std::string>& items) {
  const QString text = box->currentText();
  box->clear();
  for (const auto& item : items) box->addItem(QString::fromStdString(item));
  box->setCurrentText(text);
}

// AddToHistory for a drop-down: its text goes to the top, at most 15 entries.
inline void AddToHistory(QComboBox* box) {
  std::vector<std::string> items = Items(box);
  TSearchHistory::Add(items, box->currentText().toStdString());
  SetItems(box, items);
}

inline void CentreOver(QWidget* dialog) {
  if (QWidget* parent = dialog->parentWidget())
    dialog->move(parent->window()->geometry().center() - dialog->rect().center());
}

}  // namespace SearchDialogs
