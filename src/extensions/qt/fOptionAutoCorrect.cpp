/*
 * Builds the auto-correct option page over the program's auto-corrector. It holds switches and an
 * activation-key field, plus a table of typed text and replacements with add, delete and edit
 * buttons. The controls are filled from the corrector on first show, and edits stay in the
 * controls until SaveSettings. SaveSettings writes them to the corrector, its data file and the
 * key-value settings.
 */
#include "extensions/qt/fOptionAutoCorrect.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "extensions/VelEditorAutoCorrector.h"
#include "extensions/qt/OptionTable.h"
#include "text/CodePage.h"
#include "view/qt/QtAnsi.h"

namespace {
enum Column { colTyped, colReplaceWith };
}  // namespace

TfrmOptionAutoCorrect::TfrmOptionAutoCorrect(TVelKeyValueSettings& settings, const TVelDataFolders& folders,
                                             QWidget* parent)
    : QWidget(parent), m_settings(settings), m_folders(folders), m_corrector(&ProgramAutoCorrector()) {
  setObjectName(QStringLiteral("frmOptionAutoCorrect"));
  setWindowTitle(QStringLiteral("자동 고침 옵션"));

  auto* options = NamedWidget(new QGroupBox(QStringLiteral(" 옵션 "), this), "grpOptions");
  m_chkUseAutoCorrect = NamedWidget(new QCheckBox(QStringLiteral("자동 고침 사용"), options), "chkUseAutoCorrect");
  m_chkBeepOnCorrect = NamedWidget(new QCheckBox(QStringLiteral("자동 고침 시 경고음 출력"), options), "chkBeepOnCorrect");
  m_txtActivationKey = NamedWidget(new QLineEdit(options), "txtActivationKey");
  auto* keyLabel = NamedWidget(new QLabel(QStringLiteral("활성화 키"), options), "lblActivationKey");
  keyLabel->setBuddy(m_txtActivationKey);
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(m_chkUseAutoCorrect);
  optionsLayout->addWidget(m_chkBeepOnCorrect);
  auto* keyRow = new QHBoxLayout;
  keyRow->addWidget(keyLabel);
  keyRow->addWidget(m_txtActivationKey, 1);
  optionsLayout->addLayout(keyRow);

  auto* items = NamedWidget(new QGroupBox(QStringLiteral(" 등록된 문자열 "), this), "grpItems");
  m_vtAutoCorrect = NewOptionTable(items, "vtAutoCorrect");
  auto* add = NamedWidget(new QPushButton(QStringLiteral("추가"), items), "btnAdd");
  auto* del = NamedWidget(new QPushButton(QStringLiteral("삭제"), items), "btnDelete");
  auto* edit = NamedWidget(new QPushButton(QStringLiteral("편집"), items), "btnEdit");
  auto* itemsLayout = new QHBoxLayout(items);
  itemsLayout->addWidget(m_vtAutoCorrect, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {add, del, edit}) buttons->addWidget(b);
  buttons->addStretch();
  itemsLayout->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(options);
  layout->addWidget(items, 1);

  // The default confirmation is a yes/no question; with an empty Confirm, rows are deleted without
  // asking.
  Confirm = [](const QString& text, const QString& caption) { return AskYesNo(text, caption); };
  connect(add, &QPushButton::clicked, this, &TfrmOptionAutoCorrect::AddRow);
  // The row is read at click time; with no current row it is -1, and DeleteOptionRow does nothing.
  connect(del, &QPushButton::clicked, this, [this] { DeleteRow(m_vtAutoCorrect->currentRow()); });
  connect(edit, &QPushButton::clicked, this, &TfrmOptionAutoCorrect::EditCurrent);
}

void TfrmOptionAutoCorrect::showEvent(QShowEvent* event) {
  // Loading happens once, on first show, so unsaved edits survive hiding and showing the page
  // again.
  if (!m_loaded) LoadSettings();
  QWidget::showEvent(event);
}

void TfrmOptionAutoCorrect::LoadSettings() {
  m_loaded = true;
  m_vtAutoCorrect->setHorizontalHeaderLabels({GetMsgQ(103), GetMsgQ(104)});
  m_chkUseAutoCorrect->setChecked(m_corrector->Enabled());
  m_chkBeepOnCorrect->setChecked(m_corrector->BeepOnCorrect());
  m_txtActivationKey->setText(AnsiToQString(m_corrector->ActivationKey()));
  // The table is emptied first, so a reload does not append the rows a second time.
  m_vtAutoCorrect->setRowCount(0);
  const TVelAutoCorrectItems& list = m_corrector->CorrectItems();
  for (int i = 0; i < list.Count(); ++i) AppendOptionRow(m_vtAutoCorrect, {AnsiToQString(list[i].Typed), AnsiToQString(list[i].ReplaceWith)});
}

void TfrmOptionAutoCorrect::SaveSettings() {
  TVelAutoCorrectItems& list = m_corrector->CorrectItems();
  // The list is rebuilt from the table, so rows deleted in the table disappear from the corrector
  // too.
  list.Clear();
  for (int r = 0; r < m_vtAutoCorrect->rowCount(); ++r) {
    const std::string typed = QStringToAnsi(OptionCell(m_vtAutoCorrect, r, colTyped));
    const std::string replaceWith = QStringToAnsi(OptionCell(m_vtAutoCorrect, r, colReplaceWith));
    // Rows missing either side are dropped, as is a single blank as typed text; for example, "teh"
    // with an empty replacement is skipped.
    if (typed.empty() || replaceWith.empty() || typed == " ") continue;
    list.Add(typed, replaceWith);
  }
  m_corrector->SaveToFile(m_folders.Writable("autocorr.dat"));
  m_corrector->SetEnabled(m_chkUseAutoCorrect->isChecked());
  m_corrector->SetBeepOnCorrect(m_chkBeepOnCorrect->isChecked());
  // The blank is always a trigger (the setter adds the semicolon when missing). It is added
  // only when missing, so that applying the page again does not add a blank each time.
  std::string keys = QStringToAnsi(m_txtActivationKey->text());
  // Example: "." becomes ". " before it reaches the setter, while ". ;" already has a blank and is
  // passed on unchanged.
  if (keys.find(' ') == std::string::npos) keys += ' ';
  m_corrector->SetActivationKey(keys);
  // The values written are read back from the corrector, so they show what its setters stored,
  // including the adjusted activation key.
  m_settings.WriteString("General", "UseAutoCorrect", m_corrector->Enabled() ? "True" : "False");
  m_settings.WriteString("General", "BeepOnAutoCorrect", m_corrector->BeepOnCorrect() ? "True" : "False");
  m_settings.WriteString("General", "AutoCorrectActivationKey", CodePage::Ansi().ToUtf8(m_corrector->ActivationKey()));
}

void TfrmOptionAutoCorrect::AddRow() {
  const int row = AppendOptionRow(m_vtAutoCorrect, {QString(), QString()});
  // The new row's typed-text cell opens for editing at once when the table is on screen.
  StartEditing(m_vtAutoCorrect, row, colTyped);
}

void TfrmOptionAutoCorrect::DeleteRow(int row) {
  DeleteOptionRow(m_vtAutoCorrect, row, Confirm, windowTitle());
}

void TfrmOptionAutoCorrect::EditCurrent() {
  StartEditing(m_vtAutoCorrect, m_vtAutoCorrect->currentRow(), std::max(0, m_vtAutoCorrect->currentColumn()));
}
