/*
 * Builds the general page as six tabs and moves its settings between the widgets, the settings
 * file and the running application. Most widgets are listed by object name in m_saver's PropList,
 * and the saver loads and saves them. The large-file size, the line-break, encoding and language
 * combos are read and written by hand, because their stored values are numbers and, for the
 * encoding, an offset index. The context-menu and HTML-editor boxes are tied to registration with
 * the system. LoadSettings remembers their loaded states, and SaveSettings calls the registration
 * callbacks only for a box that changed, putting the box back if the call fails. SaveSettings also
 * passes the default extension, the date and time formats and the UTF-8 detection flag to the
 * running program before it writes the file.
 */
#include "app/qt/fOptionGeneral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/SettingsKeys.h"
#include "app/ShellRegistration.h"
#include "app/VelIniFile.h"
#include "controls/qt/DateTimeFormatQt.h"
#include "app/qt/OptionPageHelpers.h"
#include "app/qt/VelPropSaverQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "text/VelEditorStrings.h"

namespace {

// The editable date combo is filled from this list; the user may also type any other format, and
// the example label shows its result.
const char* const DateFormats[] = {"c",
                                   "yyyy'년' M'월' d'일' dddd",
                                   "yyyy'년' M'월' d'일'",
                                   "yy'년' M'월' d'일' dddd",
                                   "yy'년' M'월' d'일'",
                                   "yyyy'년' MM'월' dd'일' dddd",
                                   "yyyy'년' MM'월' dd'일'",
                                   "gg yyyy'년' M'월' d'일' dddd",
                                   "gg yyyy'년' M'월' d'일'",
                                   "gg yyyy'년' MM'월' dd'일' dddd",
                                   "gg yyyy'년' MM'월' dd'일'",
                                   "dddd, MMMM dd, yyyy",
                                   "MMMM dd, yyyy"};
// Entries for the editable time combo, which works the same way as the date combo.
const char* const TimeFormats[] = {"t", "tt", "h:m:s", "hh:mm:ss", "ampm h:m:s", "ampm hh:mm:ss"};

// Each language by its own name, in the order of the language list.
const char* const LanguageNames[] = {"한국어", "English", "日本語", "简体中文", "繁體中文"};

// The new tab is added to tabs at once, and its vertical layout is handed back through layout.
QWidget* NewTab(QTabWidget* tabs, const char* name, const QString& caption, QVBoxLayout*& layout) {
  auto* tab = new QWidget(tabs);
  tab->setObjectName(name);
  layout = new QVBoxLayout(tab);
  tabs->addTab(tab, caption);
  return tab;
}

QComboBox* NewCombo(QWidget* parent, const char* name, bool editable) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(editable);
  return combo;
}

// An index outside the combo's entries, such as -1, or 7 for a combo of five entries, selects
// entry 0 instead.
void SetIndex(QComboBox* combo, int index) { combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0); }

}  // namespace

TfrmOptionGeneral::TfrmOptionGeneral(std::string iniFileName, QWidget* parent)
    : QWidget(parent), m_iniFileName(std::move(iniFileName)) {
  QVBoxLayout* layout = BeginOptionPage(this, "frmOptionGeneral", QStringLiteral("일반"));
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("pgcGeneral");
  layout->addWidget(tabs);
  // Each Build*Tab looks the tab widget up by the object name "pgcGeneral", so the widget must be
  // named and parented before these calls.
  tabs->addTab(BuildStartTab(), QStringLiteral("시작"));
  tabs->addTab(BuildOpenTab(), QStringLiteral("열기"));
  tabs->addTab(BuildSaveTab(), QStringLiteral("저장"));
  tabs->addTab(BuildExitTab(), QStringLiteral("종료"));
  tabs->addTab(BuildProjectTab(), QStringLiteral("프로젝트"));
  tabs->addTab(BuildOtherTab(), QStringLiteral("기타"));

  m_saver = new TVelPropSaverQt(this);
  m_saver->Saver().INIFileName = m_iniFileName;
  const char* const G = "General";
  // Each entry ties a widget's object name and property to a section and key; the names must match
  // the setObjectName and AddCheckBox names used in the Build*Tab methods.
  m_saver->Saver().PropList = {
      SettingEntry("chkMaximizeEditor", "Checked", G, "MaximizeEditor"),
      SettingEntry("chkLastFileAutoOpen", "Checked", G, "LastFileAutoOpen"),
      SettingEntry("chkCreateNewFileOnLoad", "Checked", G, "CreateNewFileOnLoad"),
      SettingEntry("txtDefaultExtensions", "Text", G, "DefaultExtensions"),
      SettingEntry("chkMultipleInstance", "Checked", G, "MultipleInstance"),
      SettingEntry("chkMonitorFile", "Checked", G, "MonitorFile"),
      SettingEntry("chkSaveBookmark", "Checked", G, "SaveBookmark"),
      SettingEntry("chkTrimTrailSpaceOnSave", "Checked", G, "TrimTrailSpaceOnSave"),
      SettingEntry("chkShowHiddenFile", "Checked", G, "ShowHiddenFile"),
      SettingEntry("chkDelNonExistBookmark", "Checked", G, "DelNonExistBookmark"),
      SettingEntry("chkPromptOverwriteOnFTP", "Checked", G, "PromptOverwriteOnFTP"),
      SettingEntry("chkUseExplorerContextMenu", "Checked", G, "UseExplorerContextMenu"),
      SettingEntry("chkHtmlEditor", "Checked", G, "Checked"),
      SettingEntry("chkPromptLargeFile", "Checked", G, "PromptLargeFile"),
      SettingEntry("chkAllowDuplicateProjectFile", "Checked", G, "AllowDuplicateProjectFile"),
      SettingEntry("chkAlwaysLoadByJoHab", "Checked", G, "AlwaysLoadByJoHab"),
      SettingEntry("chkDetectUTF8", "Checked", G, "DetectUTF8WithoutBOM"),
      SettingEntry("cbDateFormat", "Text", "Editor Settings", "DateFormat"),
      SettingEntry("cbTimeFormat", "Text", "Editor Settings", "TimeFormat"),
  };

  // These defaults do the real registration with the system; a caller may assign other functions
  // before saving.
  OnRegisterContextMenu = [](bool doRegister, std::string& error) {
    return RegisterContextMenu(ContextMenuLibraryPath(), doRegister, &error);
  };
  OnRegisterHtmlEditor = [](bool doRegister, std::string& error) {
    // The HTML editor is registered with the path formed from the executable folder followed by
    // "quoredit".
    return RegisterAsHtmlEditor(ExecutableFolder() + "quoredit", doRegister, &error);
  };
  OnWarning = [this](const QString& text) { ShowWarning(this, text, QStringLiteral("QuorEdit")); };
  // Any change to either format text refreshes both example labels, including text typed into the
  // editable combos.
  connect(m_cbDateFormat, &QComboBox::currentTextChanged, this, [this] { UpdateExamples(); });
  connect(m_cbTimeFormat, &QComboBox::currentTextChanged, this, [this] { UpdateExamples(); });
}

QWidget* TfrmOptionGeneral::BuildStartTab() {
  auto* tabs = findChild<QTabWidget*>("pgcGeneral");
  QVBoxLayout* l;
  QWidget* tab = NewTab(tabs, "tabStart", QString(), l);
  AddCheckBox(tab, l, "chkMultipleInstance", QStringLiteral("QuorEdit를 여러 개 실행할 수 있게 하기"));
  AddCheckBox(tab, l, "chkLastFileAutoOpen", QStringLiteral("시작할 때 지난번에 열려 있던 파일 열기"));
  AddCheckBox(tab, l, "chkCreateNewFileOnLoad", QStringLiteral("시작할 때 연 파일이 없으면 새 파일 만들기"));
  AddCheckBox(tab, l, "chkMaximizeEditor", QStringLiteral("문서 창을 최대화해서 열기"));
  auto* row = new QHBoxLayout;
  m_cbLanguage = NewCombo(tab, "cbLanguage", false);
  for (const char* name : LanguageNames) m_cbLanguage->addItem(QString::fromUtf8(name));
  row->addWidget(NewBuddyLabel(tab, "lblLanguage", QStringLiteral("화면 언어(&L)"), m_cbLanguage));
  row->addWidget(m_cbLanguage);
  row->addStretch();
  l->addLayout(row);
  l->addStretch();
  return tab;
}

QWidget* TfrmOptionGeneral::BuildOpenTab() {
  auto* tabs = findChild<QTabWidget*>("pgcGeneral");
  QVBoxLayout* l;
  QWidget* tab = NewTab(tabs, "tabOpen", QString(), l);
  auto* form = new QFormLayout;
  auto* ext = new QLineEdit(tab);
  ext->setObjectName("txtDefaultExtensions");
  // The extension field takes at most 32 characters.
  ext->setMaxLength(32);
  ext->setMaximumWidth(120);
  form->addRow(NewBuddyLabel(tab, "lblDefaultExtensions", QStringLiteral("새 파일의 확장자(&E)"), ext), ext);
  l->addLayout(form);
  AddCheckBox(tab, l, "chkMonitorFile", QStringLiteral("다른 프로그램이 파일을 바꾸면 알리기"));
  AddCheckBox(tab, l, "chkAlwaysLoadByJoHab", QStringLiteral("항상 조합형으로 파일 읽기"));
  AddCheckBox(tab, l, "chkDetectUTF8", QStringLiteral("BOM 없는 UTF-8 파일 알아보기"));
  auto* row = new QHBoxLayout;
  // Here AddCheckBox adds the box to a horizontal row, so the size field sits beside it.
  QCheckBox* prompt = AddCheckBox(tab, row, "chkPromptLargeFile", QStringLiteral("큰 파일을 열기 전에 묻기"));
  // The threshold runs from 1 to 1000 and is shown with a " MB" suffix.
  m_spLargeFileSize = NewSpinBox(tab, "spLargeFileSize", 1, 1000);
  m_spLargeFileSize->setSuffix(QStringLiteral(" MB"));
  row->addWidget(NewBuddyLabel(tab, "lblLargeFileSize", QStringLiteral("기준 크기"), m_spLargeFileSize));
  row->addWidget(m_spLargeFileSize);
  row->addStretch();
  l->addLayout(row);
  connect(prompt, &QCheckBox::toggled, m_spLargeFileSize, &QWidget::setEnabled);
  l->addStretch();
  return tab;
}

QWidget* TfrmOptionGeneral::BuildSaveTab() {
  auto* tabs = findChild<QTabWidget*>("pgcGeneral");
  QVBoxLayout* l;
  QWidget* tab = NewTab(tabs, "tabSave", QString(), l);
  AddCheckBox(tab, l, "chkTrimTrailSpaceOnSave", QStringLiteral("저장할 때 줄 끝의 공백 지우기"));
  AddCheckBox(tab, l, "chkPromptOverwriteOnFTP", QStringLiteral("FTP 서버의 같은 이름 파일을 덮어쓰기 전에 묻기"));
  auto* form = new QFormLayout;
  m_cbEncoding = NewCombo(tab, "cbDefaultEncoding", false);
  // The values of TVelTextEncoding from ANSI on, as the conversion commands number them.
  m_cbEncoding->addItems({QStringLiteral("ANSI (CP949)"), QStringLiteral("UTF-16 LE"), QStringLiteral("UTF-16 BE"),
                          QStringLiteral("UTF-8 (BOM)"), QStringLiteral("UTF-8")});
  form->addRow(NewBuddyLabel(tab, "lblDefaultEncoding", QStringLiteral("새 파일의 인코딩(&N)"), m_cbEncoding), m_cbEncoding);
  m_cbLineBreak = NewCombo(tab, "cbDefaultLineBreakStyle", false);
  // The order of these entries is the stored DefaultLineBreakStyle value: 0 is DOS, 1 is UNIX and
  // 2 is MAC.
  m_cbLineBreak->addItems({QStringLiteral("DOS (CR LF)"), QStringLiteral("UNIX (LF)"), QStringLiteral("MAC (CR)")});
  form->addRow(NewBuddyLabel(tab, "lblDefaultLineBreakStyle", QStringLiteral("새 파일의 줄 바꿈(&B)"), m_cbLineBreak),
               m_cbLineBreak);
  l->addLayout(form);
  l->addStretch();
  return tab;
}

QWidget* TfrmOptionGeneral::BuildExitTab() {
  auto* tabs = findChild<QTabWidget*>("pgcGeneral");
  QVBoxLayout* l;
  QWidget* tab = NewTab(tabs, "tabExit", QString(), l);
  AddCheckBox(tab, l, "chkSaveBookmark", QStringLiteral("파일의 책갈피와 커서 위치 기억하기"));
  AddCheckBox(tab, l, "chkDelNonExistBookmark", QStringLiteral("끝낼 때 없는 파일의 책갈피 정보 지우기"));
  l->addStretch();
  return tab;
}

QWidget* TfrmOptionGeneral::BuildProjectTab() {
  auto* tabs = findChild<QTabWidget*>("pgcGeneral");
  QVBoxLayout* l;
  QWidget* tab = NewTab(tabs, "tabProject", QString(), l);
  AddCheckBox(tab, l, "chkAllowDuplicateProjectFile", QStringLiteral("프로젝트에 같은 파일을 여러 번 넣을 수 있게 하기"));
  AddCheckBox(tab, l, "chkShowHiddenFile", QStringLiteral("탐색기에서 숨김 파일 보기"));
  l->addStretch();
  return tab;
}

QWidget* TfrmOptionGeneral::BuildOtherTab() {
  auto* tabs = findChild<QTabWidget*>("pgcGeneral");
  QVBoxLayout* l;
  QWidget* tab = NewTab(tabs, "tabEtc", QString(), l);
  auto* form = new QFormLayout;
  m_cbDateFormat = NewCombo(tab, "cbDateFormat", true);
  for (const char* f : DateFormats) m_cbDateFormat->addItem(QString::fromUtf8(f));
  m_lblDateExample = new QLabel(tab);
  m_lblDateExample->setObjectName("lblDateExample");
  // Plain-text format keeps a formatted example from being read as rich text.
  m_lblDateExample->setTextFormat(Qt::PlainText);
  form->addRow(NewBuddyLabel(tab, "lblDateFormat", QStringLiteral("날짜 형식(&D)"), m_cbDateFormat), m_cbDateFormat);
  // An empty label text places each example in the field column, under its combo.
  form->addRow(QString(), m_lblDateExample);
  m_cbTimeFormat = NewCombo(tab, "cbTimeFormat", true);
  for (const char* f : TimeFormats) m_cbTimeFormat->addItem(QString::fromUtf8(f));
  m_lblTimeExample = new QLabel(tab);
  m_lblTimeExample->setObjectName("lblTimeExample");
  m_lblTimeExample->setTextFormat(Qt::PlainText);
  form->addRow(NewBuddyLabel(tab, "lblTimeFormat", QStringLiteral("시간 형식(&T)"), m_cbTimeFormat), m_cbTimeFormat);
  form->addRow(QString(), m_lblTimeExample);
  l->addLayout(form);
  m_chkContextMenu = AddCheckBox(tab, l, "chkUseExplorerContextMenu", QStringLiteral("윈도 탐색기 확장 메뉴 사용"));
  m_chkHtmlEditor = AddCheckBox(tab, l, "chkHtmlEditor", QStringLiteral("Internet Explorer에 HTML 편집기로  등록"));
  l->addStretch();
  return tab;
}

// Both examples are formatted from one timestamp in the interface locale, so the date and time
// shown belong to the same moment.
void TfrmOptionGeneral::UpdateExamples() {
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale = InterfaceLocale();
  m_lblDateExample->setText(FormatDateTimeText(m_cbDateFormat->currentText(), now, locale));
  m_lblTimeExample->setText(FormatDateTimeText(m_cbTimeFormat->currentText(), now, locale));
}

// Does nothing when the box still matches the last state that was loaded or registered, or when no
// callback is set. On success the remembered state follows the box. On failure the warning is
// shown and the box goes back, so the saver later writes the state actually in force. For example,
// a box loaded unchecked, then checked by the user, whose registration fails, ends up unchecked
// again and is stored unchecked.
void TfrmOptionGeneral::Register(QCheckBox* box, bool& shown,
                                 const std::function<bool(bool, std::string&)>& call) {
  if (box->isChecked() == shown || !call) return;
  std::string error;
  if (call(box->isChecked(), error)) {
    shown = box->isChecked();
  } else {
    OnWarning(QString::fromStdString(error));
    box->setChecked(shown);
  }
}

void TfrmOptionGeneral::LoadSettings() {
  // The saver runs first because the steps below read chkPromptLargeFile and the two registration
  // boxes, which it sets.
  m_saver->Saver().LoadProperties();
  const TVelIniFile ini(m_iniFileName);
  m_spLargeFileSize->setValue(ReadSettingInteger(ini, "General", "LargeFileSize", true));
  SetIndex(m_cbLineBreak, ReadSettingInteger(ini, "General", "DefaultLineBreakStyle", true));
  // The stored encoding is one above the combo index, since the combo starts at ANSI: a stored 1
  // selects entry 0, and a stored 0 gives -1, which SetIndex turns into 0.
  SetIndex(m_cbEncoding, ReadSettingInteger(ini, "General", "DefaultEncoding", true) - 1);
  const int preferred = ReadSettingInteger(ini, "General", "PreferredLanguage", true);
  // A negative stored language falls back to InterfaceLanguage(), clamped at 0; with -1 stored and
  // an interface language of 2, the third entry is selected.
  SetIndex(m_cbLanguage, preferred >= 0 ? preferred : std::max(0, InterfaceLanguage()));
  // Set directly so the size field matches the loaded check state whether or not toggled fired
  // during the load.
  m_spLargeFileSize->setEnabled(findChild<QCheckBox*>("chkPromptLargeFile")->isChecked());
  // These are the states Register compares against on save, taken after the saver has set the
  // boxes.
  m_contextMenuShown = m_chkContextMenu->isChecked();
  m_htmlEditorShown = m_chkHtmlEditor->isChecked();
  UpdateExamples();
}

void TfrmOptionGeneral::SaveSettings() {
  TQuorEdit& q = QuorEdit();
  const std::string ext = StripLeadingChar(findChild<QLineEdit*>("txtDefaultExtensions")->text().trimmed().toStdString(), '.');
  // An empty extension after the leading-character strip leaves the application's current
  // DefaultExtension unchanged.
  if (!ext.empty()) q.DefaultExtension = ext;
  q.DateFormat = m_cbDateFormat->currentText().toStdString();
  q.TimeFormat = m_cbTimeFormat->currentText().toStdString();
  TVelEditorStrings::SetDetectUtf8WithoutMark(findChild<QCheckBox*>("chkDetectUTF8")->isChecked());
  // Registration runs before the file is written, so a box that was reverted is stored in its
  // reverted state.
  Register(m_chkContextMenu, m_contextMenuShown, OnRegisterContextMenu);
  Register(m_chkHtmlEditor, m_htmlEditorShown, OnRegisterHtmlEditor);
  TVelIniFile ini(m_iniFileName);
  ini.BeginUpdate();
  m_saver->Saver().SaveProperties();
  ini.WriteInteger("General", "LargeFileSize", m_spLargeFileSize->value());
  ini.WriteInteger("General", "DefaultLineBreakStyle", m_cbLineBreak->currentIndex());
  // Written one above the combo index, matching the offset that LoadSettings removes.
  ini.WriteInteger("General", "DefaultEncoding", m_cbEncoding->currentIndex() + 1);
  ini.WriteInteger("General", "PreferredLanguage", m_cbLanguage->currentIndex());
  ini.EndUpdate();
}
