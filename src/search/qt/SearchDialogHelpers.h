// Small pieces the search dialogs share: history drop-downs and centring over the main window.
#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

// The " 옵션 " group every search dialog has: whole word, match case and regular expression,
// whose accelerator differs between the dialogs. Returns the group; the boxes go to the
// dialog's members.
inline QGroupBox* OptionBoxes(QWidget* parent, const QString& regularText, QBoxLayout::Direction direction,
                              QCheckBox*& wholeWord, QCheckBox*& matchCase, QCheckBox*& regular) {
  auto* group = new QGroupBox(QStringLiteral(" 옵션 "), parent);
  group->setObjectName("grpOptions");
  auto check = [group](const QString& text, const char* name) {
    auto* box = new QCheckBox(text, group);
    box->setObjectName(name);
    return box;
  };
  wholeWord = check(QStringLiteral("단어 단위로(&W)"), "chkWholeWord");
  matchCase = check(QStringLiteral("대/소문자 구분(&C)"), "chkMatchCase");
  regular = check(regularText, "chkRegularExpression");
  auto* layout = new QBoxLayout(direction, group);
  for (QCheckBox* box : {wholeWord, matchCase, regular}) layout->addWidget(box);
  return group;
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
  ::AddToHistory(items, box->currentText().toStdString());
  SetItems(box, items);
}

inline void CentreOver(QWidget* dialog) {
  if (QWidget* parent = dialog->parentWidget())
    dialog->move(parent->window()->geometry().center() - dialog->rect().center());
}

}  // namespace SearchDialogs
