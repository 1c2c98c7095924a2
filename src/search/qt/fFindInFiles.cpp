/*
 * Builds the modal find-or-replace-in-files dialog and turns its state into settings and into
 * TSearchParameters. Whether it finds or replaces is fixed at construction. Five history combo
 * boxes (find, replace, folder, mask and excluded folders) are saved in the FindInFiles section,
 * along with the option boxes, the target choice, the output choices and the chosen encoding.
 * UpdateEnabled allows the replace box only in replace mode and the folder options only while the
 * directory target is checked. It runs at construction, on each toggle and after loading settings.
 * OK adds all five texts to their histories and then accepts.
 */
#include "search/qt/fFindInFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "search/SearchHistory.h"
#include "search/SearchMessages.h"
#include "search/qt/SearchDialogHelpers.h"
#include "search/qt/SearchQtText.h"

// The section is shared by LoadSettings and SaveSettings and is separate from the find dialog's
// section.
static const char* const Section = "FindInFiles";

using SearchDialogs::AddToHistory;
using SearchDialogs::HistoryBox;
using SearchDialogs::Items;
using SearchDialogs::SetItems;

// m_mode is set in the initializer, because the OK caption and UpdateEnabled below both read it.
TfrmFindInFiles::TfrmFindInFiles(TSearchMode mode, QWidget* parent) : QDialog(parent), m_mode(mode) {
  setObjectName("frmFindInFiles");
  setWindowTitle(QStringLiteral("파일에서 찾기 및 바꾸기"));
  setModal(true);

  cbFindText = HistoryBox(this, "cbFindText");
  // The replace box is built in both modes; UpdateEnabled only disables it for find.
  cbReplaceText = HistoryBox(this, "cbReplaceText");
  auto* texts = new QFormLayout;
  texts->addRow(SearchDialogs::Label(this, "lblFindText", QStringLiteral("찾을 문자열(&N)"), cbFindText), cbFindText);
  texts->addRow(SearchDialogs::Label(this, "lblReplaceText", QStringLiteral("바꿀 문자열(&L)"), cbReplaceText), cbReplaceText);

  // LeftToRight puts the three option boxes in one row, unlike the column used in the find dialog.
  QGroupBox* options = SearchDialogs::OptionBoxes(this, QStringLiteral("정규 표현식 사용(&E)"), QBoxLayout::LeftToRight,
                                                  chkWholeWord, chkMatchCase, chkRegularExpression);

  auto* target = new QGroupBox(QStringLiteral(" 대상 "), this);
  target->setObjectName("grpTarget");
  rbOpenFiles = new QRadioButton(QStringLiteral("열려 있는 모든 파일에서 찾기(&O)"), target);
  rbOpenFiles->setObjectName("rbOpenFiles");
  rbDirectory = new QRadioButton(QStringLiteral("지정 디렉토리에서 찾기(&D)"), target);
  rbDirectory->setObjectName("rbDirectory");
  // The directory target is the default until LoadSettings runs.
  rbDirectory->setChecked(true);
  auto* targetLayout = new QHBoxLayout(target);
  targetLayout->addWidget(rbOpenFiles);
  targetLayout->addWidget(rbDirectory);

  m_folderGroup = new QGroupBox(QStringLiteral(" 디렉토리에서 찾기 옵션 "), this);
  m_folderGroup->setObjectName("grpFolder");
  // The folder controls are children of m_folderGroup, so disabling the group disables all of them
  // at once.
  cbDirectory = HistoryBox(m_folderGroup, "cbDirectory");
  btnBrowse = new QPushButton(QStringLiteral("..."), m_folderGroup);
  btnBrowse->setObjectName("btnBrowse");
  auto* dirRow = new QHBoxLayout;
  dirRow->addWidget(cbDirectory, 1);
  dirRow->addWidget(btnBrowse);
  cbFileMask = HistoryBox(m_folderGroup, "cbFileMask");
  cbExcludeDir = HistoryBox(m_folderGroup, "cbExcludeDir");
  chkSubDirs = new QCheckBox(QStringLiteral("하위 디렉토리도 검색(&B)"), m_folderGroup);
  chkSubDirs->setObjectName("chkSubDirs");
  cbEncoding = new QComboBox(m_folderGroup);
  cbEncoding->setObjectName("cbEncoding");
  // item data = the forced encoding; the first entry detects each file's own
  cbEncoding->addItem(QStringLiteral("자동 감지"), int(ateUnknown));
  // Each entry's data is an encoding enum value cast to int. That value, not the entry's position,
  // is what gets saved and passed on.
  cbEncoding->addItem(QStringLiteral("ANSI (CP949)"), int(ateAnsi));
  cbEncoding->addItem(QStringLiteral("UTF-8"), int(ateUTF8NoBOM));
  cbEncoding->addItem(QStringLiteral("UTF-16 LE"), int(ateUnicodeLE));
  cbEncoding->addItem(QStringLiteral("UTF-16 BE"), int(ateUnicodeBE));
  // The folder, mask, excluded-folder and encoding rows live inside the folder group box, so they
  // are enabled and disabled together.
  auto* folder = new QFormLayout(m_folderGroup);
  auto* directoryLabel = SearchDialogs::Label(m_folderGroup, "lblDirectory", QStringLiteral("디렉토리(&R)"), cbDirectory);
  folder->addRow(directoryLabel, dirRow);
  folder->addRow(SearchDialogs::Label(m_folderGroup, "lblFileMask", QStringLiteral("파일 확장자(&X)"), cbFileMask), cbFileMask);
  folder->addRow(SearchDialogs::Label(m_folderGroup, "lblExcludeDir", QStringLiteral("제외 디렉토리(&E)"), cbExcludeDir), cbExcludeDir);
  folder->addRow(SearchDialogs::Label(m_folderGroup, "lblEncoding", QStringLiteral("인코딩"), cbEncoding), cbEncoding);
  folder->addRow(chkSubDirs);

  auto* output = new QGroupBox(QStringLiteral(" 출력 옵션 "), this);
  output->setObjectName("grpOutput");
  chkToNewEditor = new QCheckBox(QStringLiteral("새 편집창으로 출력"), output);
  chkToNewEditor->setObjectName("chkToNewEditor");
  chkNewResultTab = new QCheckBox(QStringLiteral("새 검색 결과 탭"), output);
  chkNewResultTab->setObjectName("chkNewResultTab");
  auto* outputLayout = new QHBoxLayout(output);
  outputLayout->addWidget(chkToNewEditor);
  outputLayout->addWidget(chkNewResultTab);

  // The OK caption is taken from the message table, chosen by mode, so find and replace get
  // different captions.
  btnOK = new QPushButton(QString::fromStdString(SearchMsg(mode == asmFind ? 32 : 33)), this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnClose = new QPushButton(QStringLiteral("닫기"), this);
  btnClose->setObjectName("btnClose");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(texts);
  layout->addWidget(options);
  layout->addWidget(target);
  layout->addWidget(m_folderGroup);
  layout->addWidget(output);
  layout->addLayout(buttons);

  // Only rbDirectory's toggle is connected. The two target buttons share a parent and are
  // exclusive, so checking either one toggles rbDirectory.
  connect(rbDirectory, &QRadioButton::toggled, this, &TfrmFindInFiles::UpdateEnabled);
  connect(btnBrowse, &QPushButton::clicked, this, &TfrmFindInFiles::Browse);
  // The histories are updated before accept, so they already hold the new texts when SaveSettings
  // runs after the dialog closes.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    AddTextsToHistories();
    accept();
  });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Sets the initial enabled state from the defaults before any settings are loaded.
  UpdateEnabled();
}

void TfrmFindInFiles::UpdateEnabled() {
  // In find mode the replace box is disabled, but its text still goes into Parameters.
  cbReplaceText->setEnabled(m_mode == asmReplace);
  m_folderGroup->setEnabled(rbDirectory->isChecked());
}

void TfrmFindInFiles::Browse() {
  // The chooser starts at the folder currently typed. A cancelled chooser returns an empty string
  // and leaves the box unchanged.
  QString folder = QFileDialog::getExistingDirectory(this, QString::fromStdString(SearchMsg(53)),
                                                     cbDirectory->currentText());
  if (!folder.isEmpty()) cbDirectory->setCurrentText(folder);
}

void TfrmFindInFiles::LoadSettings(ISearchSettings& s) {
  chkWholeWord->setChecked(s.ReadBool(Section, "Wholeword", false));
  chkMatchCase->setChecked(s.ReadBool(Section, "MatchCase", false));
  chkRegularExpression->setChecked(s.ReadBool(Section, "RegularExpressions", false));
  // FindInOpenFiles wins over FindInDirectory. If both are stored true, open files is chosen; with
  // neither key stored, the directory target is chosen.
  bool inDirectory = s.ReadBool(Section, "FindInDirectory", true);
  if (s.ReadBool(Section, "FindInOpenFiles", false)) inDirectory = false;
  (inDirectory ? rbDirectory : rbOpenFiles)->setChecked(true);
  chkSubDirs->setChecked(s.ReadBool(Section, "IncludeSubDir", false));
  chkToNewEditor->setChecked(s.ReadBool(Section, "ResultToNewEditor", false));
  chkNewResultTab->setChecked(s.ReadBool(Section, "NewResultTab", false));
  // Each of the five boxes gets its own history key, split by BarTextToList into drop-down items.
  SetItems(cbFindText, BarTextToList(s.ReadString(Section, "FindHistory", "")));
  SetItems(cbReplaceText, BarTextToList(s.ReadString(Section, "ReplaceHistory", "")));
  SetItems(cbDirectory, BarTextToList(s.ReadString(Section, "DirectoryHistory", "")));
  SetItems(cbFileMask, BarTextToList(s.ReadString(Section, "FileMaskHistory", "")));
  SetItems(cbExcludeDir, BarTextToList(s.ReadString(Section, "ExcludeDirHistory", "")));
  // The last texts are set after the item lists, so each shows in its edit field even when it is
  // not in the list.
  cbFindText->setCurrentText(QString::fromStdString(s.ReadString(Section, "LastFindText", "")));
  cbReplaceText->setCurrentText(QString::fromStdString(s.ReadString(Section, "LastReplaceText", "")));
  cbDirectory->setCurrentText(QString::fromStdString(s.ReadString(Section, "LastDirectory", "")));
  // A mask of "*.TXT" is used when none has been saved.
  cbFileMask->setCurrentText(QString::fromStdString(s.ReadString(Section, "LastFileExtensions", "*.TXT")));
  cbExcludeDir->setCurrentText(QString::fromStdString(s.ReadString(Section, "LastExcludeDir", "")));
  // Encoding is stored as the decimal text of the entry's data. findData looks for the entry
  // holding that value, and a value matching no entry falls back to the first entry, automatic
  // detection.
  int encoding = cbEncoding->findData(QString::fromStdString(s.ReadString(Section, "Encoding", "0")).toInt());
  cbEncoding->setCurrentIndex(encoding < 0 ? 0 : encoding);
  // The enabled state is refreshed explicitly. Without this, a load that leaves the target
  // unchanged would fire no toggled signal and the state would not be updated.
  UpdateEnabled();
}

void TfrmFindInFiles::SaveSettings(ISearchSettings& s) {
  s.WriteBool(Section, "Wholeword", chkWholeWord->isChecked());
  s.WriteBool(Section, "MatchCase", chkMatchCase->isChecked());
  s.WriteBool(Section, "RegularExpressions", chkRegularExpression->isChecked());
  // Both target keys are written, so LoadSettings finds exactly one of them true.
  s.WriteBool(Section, "FindInOpenFiles", rbOpenFiles->isChecked());
  s.WriteBool(Section, "FindInDirectory", rbDirectory->isChecked());
  s.WriteBool(Section, "IncludeSubDir", chkSubDirs->isChecked());
  s.WriteBool(Section, "ResultToNewEditor", chkToNewEditor->isChecked());
  s.WriteBool(Section, "NewResultTab", chkNewResultTab->isChecked());
  s.WriteString(Section, "LastFindText", cbFindText->currentText().toStdString());
  s.WriteString(Section, "LastReplaceText", cbReplaceText->currentText().toStdString());
  s.WriteString(Section, "LastDirectory", cbDirectory->currentText().toStdString());
  s.WriteString(Section, "LastFileExtensions", cbFileMask->currentText().toStdString());
  s.WriteString(Section, "LastExcludeDir", cbExcludeDir->currentText().toStdString());
  // The selected entry's data is saved rather than its index, matching the findData lookup in
  // LoadSettings.
  s.WriteString(Section, "Encoding", std::to_string(cbEncoding->currentData().toInt()));
  // These histories include the current texts when OK's AddTextsToHistories ran first.
  s.WriteString(Section, "FindHistory", ListToBarText(Items(cbFindText)));
  s.WriteString(Section, "ReplaceHistory", ListToBarText(Items(cbReplaceText)));
  s.WriteString(Section, "DirectoryHistory", ListToBarText(Items(cbDirectory)));
  s.WriteString(Section, "FileMaskHistory", ListToBarText(Items(cbFileMask)));
  s.WriteString(Section, "ExcludeDirHistory", ListToBarText(Items(cbExcludeDir)));
}

void TfrmFindInFiles::SetFindText(const QString& text) { cbFindText->setCurrentText(text); }

void TfrmFindInFiles::AddTextsToHistories() {
  // Each box's current text goes into that box's own item list; the helper decides how blanks and
  // duplicates are treated.
  for (QComboBox* box : {cbFindText, cbReplaceText, cbDirectory, cbFileMask, cbExcludeDir}) AddToHistory(box);
}

TSearchParameters TfrmFindInFiles::Parameters() const {
  TSearchParameters p;
  // The search texts are encoded through QStringToAnsi into the code page that result lines are
  // stored in. The folder, masks and excluded folders below use toStdString, which yields UTF-8.
  p.FindText = QStringToAnsi(cbFindText->currentText());
  p.ReplaceText = QStringToAnsi(cbReplaceText->currentText());
  p.Options.Set(afoWholeWord, chkWholeWord->isChecked());
  p.Options.Set(afoMatchCase, chkMatchCase->isChecked());
  p.Options.Set(afoRegular, chkRegularExpression->isChecked());
  // When InDirectory is false the open files are searched. The folder fields are filled in either
  // way.
  p.InDirectory = rbDirectory->isChecked();
  p.Directory = cbDirectory->currentText().toStdString();
  p.FileMasks = cbFileMask->currentText().toStdString();
  p.ExcludeDirs = cbExcludeDir->currentText().toStdString();
  p.IncludeSubDirs = chkSubDirs->isChecked();
  p.ToNewEditor = chkToNewEditor->isChecked();
  p.NewResultTab = chkNewResultTab->isChecked();
  // The selected entry's data is cast back to the encoding enum, including the automatic-detection
  // entry.
  p.Encoding = static_cast<TVelTextEncoding>(cbEncoding->currentData().toInt());
  return p;
}

void TfrmFindInFiles::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs on every show, so the dialog is centred each time it opens.
  SearchDialogs::CentreOver(this);
}

void TfrmFindInFiles::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Each time the dialog becomes active, focus goes to the find box with its text selected.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    cbFindText->setFocus();
    cbFindText->lineEdit()->selectAll();
  }
}
