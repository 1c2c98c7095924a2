/*
 * Edits the ordered list of registered script files kept in the settings file. The list is read on
 * first show, or on the first add if that comes sooner. It is written back from done(), but only
 * once it has been loaded. The buttons are built from a name and caption table and then found
 * again by object name to connect them. The file chooser and the yes/no question are function
 * members, so they can be replaced.
 */
#include "scripting/qt/fConfigScript.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ShellMessages.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "scripting/ScriptFile.h"

TfrmConfigScript::TfrmConfigScript(std::string iniFileName, QWidget* parent)
    : QDialog(parent), m_iniFileName(std::move(iniFileName)) {
  setObjectName(QStringLiteral("frmConfigScript"));
  setWindowTitle(QStringLiteral("스크립트 설정"));
  resize(520, 300);
  auto* layout = new QHBoxLayout(this);
  m_lstScript = new QListWidget(this);
  m_lstScript->setObjectName(QStringLiteral("lstScript"));
  layout->addWidget(m_lstScript, 1);
  auto* buttons = new QVBoxLayout;
  layout->addLayout(buttons);
  const std::pair<const char*, const char*> specs[] = {
      {"btnAdd", "추가(&A)"}, {"btnDel", "삭제(&R)"},    {"btnEdit", "편집(&E)"},
      {"btnUp", "위로(&U)"},  {"btnDown", "아래로(&D)"}, {"btnClose", "닫기(&C)"},
  };
  // The connect calls below find each button by this object name, so the names in the table and in
  // those calls must match.
  for (const auto& [name, caption] : specs) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QLatin1String(name));
    // With autoDefault off, Enter does not press whichever button has focus.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  auto button = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
  connect(button("btnAdd"), &QPushButton::clicked, this, &TfrmConfigScript::AddScript);
  connect(button("btnDel"), &QPushButton::clicked, this, &TfrmConfigScript::DeleteScript);
  connect(button("btnEdit"), &QPushButton::clicked, this, &TfrmConfigScript::EditScript);
  connect(button("btnUp"), &QPushButton::clicked, this, [this] { MoveScript(-1); });
  connect(button("btnDown"), &QPushButton::clicked, this, [this] { MoveScript(1); });
  connect(button("btnClose"), &QPushButton::clicked, this, &QDialog::accept);
  connect(m_lstScript, &QListWidget::itemDoubleClicked, this, &TfrmConfigScript::EditScript);

  ChooseScriptFile = [this] {
    return QFileDialog::getOpenFileName(this, QString(), QString(), QtDialogFilters(ScriptFileFilter).join(";;"));
  };
  AskYesNo = [](const QString& text) { return ::AskYesNo(text, QStringLiteral("QuorEdit")); };
}

// Loading waits until the first show, so a dialog that is created but never shown reads nothing.
void TfrmConfigScript::showEvent(QShowEvent* event) {
  if (!m_loaded) LoadList();
  QDialog::showEvent(event);
}

// accept and reject, and so Esc and the Close button, all pass through done(), so saving here
// covers every way of closing.
void TfrmConfigScript::done(int result) {
  SaveList();
  QDialog::done(result);
}

void TfrmConfigScript::LoadList() {
  m_loaded = true;
  m_lstScript->clear();
  for (const std::string& file : ReadRegisteredScripts(m_iniFileName)) m_lstScript->addItem(QString::fromStdString(file));
  if (m_lstScript->count() > 0) m_lstScript->setCurrentRow(0);
}

void TfrmConfigScript::SaveList() {
  // This guard stops a dialog that never loaded its list from writing an empty list over the
  // stored scripts.
  if (!m_loaded) return;
  std::vector<std::string> files;
  for (int i = 0; i < m_lstScript->count(); ++i) files.push_back(m_lstScript->item(i)->text().toStdString());
  WriteRegisteredScripts(m_iniFileName, files);
}

void TfrmConfigScript::AddScript() {
  if (!m_loaded) LoadList();
  const QString name = ChooseScriptFile ? ChooseScriptFile() : QString();
  // A cancelled choice gives an empty name. A file already listed, matched on its exact text, is
  // not added a second time.
  if (name.isEmpty() || !m_lstScript->findItems(name, Qt::MatchExactly).isEmpty()) return;
  m_lstScript->addItem(name);
  m_lstScript->setCurrentRow(m_lstScript->count() - 1);
}

void TfrmConfigScript::DeleteScript() {
  QListWidgetItem* item = m_lstScript->currentItem();
  // Nothing is deleted without a current item, a question callback and a yes answer. The question
  // text is built from the item's file name.
  if (!item || !AskYesNo || !AskYesNo(QString::fromStdString(ShellMessage(12, item->text().toStdString())))) return;
  delete m_lstScript->takeItem(m_lstScript->row(item));
}

void TfrmConfigScript::EditScript() {
  QListWidgetItem* item = m_lstScript->currentItem();
  if (item && OnEditScript) OnEditScript(item->text());
}

// Moves the current row by step and keeps it selected. Row 0 with step -1 gives target -1 and
// nothing happens; row 2 of 5 with step 1 moves to row 3.
void TfrmConfigScript::MoveScript(int step) {
  const int row = m_lstScript->currentRow();
  const int target = row + step;
  if (row < 0 || target < 0 || target >= m_lstScript->count()) return;
  QListWidgetItem* item = m_lstScript->takeItem(row);
  m_lstScript->insertItem(target, item);
  m_lstScript->setCurrentRow(target);
}
