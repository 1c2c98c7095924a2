/*
 * Edits the program-wide site list in a modal dialog, and reads or writes that list with its
 * passwords at start-up and after editing. The combo box holds the sorted site names. Choosing one
 * fills the fields through ShowSite, and Store copies the fields back into the matching TFTPSite,
 * creating it when the name is missing. New, delete, import and a save that alters a field set
 * m_changed. done stores the shown site quietly, then writes the file and the credential store
 * only when m_changed is set. LoadFtpSites and StoreFtpSites do the same reading and writing for
 * the whole program and turn exceptions into warning boxes.
 */
#include "ftp/qt/fFTPSite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "ftp/FTPCredentials.h"
#include "ftp/uFTPSite.h"
#include "text/FileIO.h"

namespace {

const QString Caption = QStringLiteral("QuorEdit");
const char* const AnonymousPassword = "anonymous@example.com";

// QString::fromStdString reads the std::string as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// With auto-default off, a focused button does not become the dialog's default, so Enter in a line
// edit does not press it.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// Parses the trimmed text. Empty or non-numeric text gives fallback, e.g. "" with fallback 21
// gives 21. The validators still let a field be emptied, so the fallback is reachable.
int Number(const QLineEdit* edit, int fallback) {
  bool ok = false;
  int n = edit->text().trimmed().toInt(&ok);
  return ok ? n : fallback;
}

// Two filters separated by ";;", each a description followed by its pattern; the second matches
// any file.
const QString XmlFilter = QStringLiteral("XML Files(*.xml) (*.xml);;All Files(*.*) (*)");

}  // namespace

// The XML is written first, so if SaveToFile throws, the credential store is left untouched. The
// file holds no passwords, so SavePasswords is the only place they are kept.
bool StoreFtpSites(QWidget* owner) {
  try {
    FTPSites().SaveToFile(FTPSitesFileName());
    FTPSites().SavePasswords(Credentials());
    return true;
  } catch (const std::exception& e) {
    ShowWarning(owner, Q(e.what()), Caption);
    return false;
  }
}

// LoadFromFile leaves the list unchanged and Loaded unset on failure. The early return then skips
// the takeover of old sites and the password loading.
void LoadFtpSites(QWidget* owner) {
  TFTPSites& sites = FTPSites();
  std::string problem;
  if (!sites.LoadFromFile(FTPSitesFileName(), &problem)) {
    // Kept for the user; the list is not written back until it is changed on purpose.
    QFile::copy(Q(FTPSitesFileName()), Q(FTPSitesFileName() + ".damaged"));
    ShowWarning(owner, Q(problem), Caption);
    return;
  }
  try {
    TVelIniFile ini(QuorEdit().IniFileName);
    // TakeOverOldSites returns 0 for a non-empty list, so the takeover and the immediate write
    // happen only when the file gave no sites. Writing at once puts the taken-over sites into the
    // file and the store.
    if (sites.TakeOverOldSites(ini) > 0) StoreFtpSites(owner);
    // Runs after the takeover, so taken-over sites whose password could not be read can still get
    // one from the store.
    sites.LoadPasswords(Credentials());
  } catch (const std::exception& e) {
    ShowWarning(owner, Q(e.what()), Caption);
  }
}

// Builds the form and the button column. The validators limit the port to 1–65535 and the timeout
// to 1–3600 seconds while typing. The combo's index signal is connected once all fields exist,
// because ShowSite writes to every field.
TfrmFTPSite::TfrmFTPSite(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFTPSite"));
  setWindowTitle(QStringLiteral("FTP 호스트"));
  m_cbHost = new QComboBox(this);
  m_cbHost->setObjectName(QStringLiteral("cbHost"));
  m_txtAddress = Edit(this, "txtAddress");
  m_txtUser = Edit(this, "txtUser");
  m_txtPassword = Edit(this, "txtPassword");
  m_txtPassword->setEchoMode(QLineEdit::Password);
  m_txtPassword->setMaxLength(255);
  m_txtPort = Edit(this, "txtPort");
  m_txtPort->setValidator(new QIntValidator(1, 65535, m_txtPort));
  m_txtTimeOut = Edit(this, "txtTimeOut");
  m_txtTimeOut->setValidator(new QIntValidator(1, 3600, m_txtTimeOut));
  m_txtRemoteDir = Edit(this, "txtRemoteDir");
  m_chkPassive = new QCheckBox(QStringLiteral("PASSIVE 모드"), this);
  m_chkPassive->setObjectName(QStringLiteral("chkPassive"));
  m_chkTLS = new QCheckBox(QStringLiteral("TLS 암호화 (FTPS)"), this);
  m_chkTLS->setObjectName(QStringLiteral("chkTLS"));
  auto* form = new QFormLayout;
  // Captures form and this by reference. Each call adds one row whose label is the buddy of its
  // field.
  auto row = [&](const char* name, const QString& text, QWidget* field) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(field);
    form->addRow(label, field);
  };
  row("lblHost", QStringLiteral("등록된 호스트"), m_cbHost);
  row("lblAddress", QStringLiteral("호스트 주소"), m_txtAddress);
  row("lblUser", QStringLiteral("사용자"), m_txtUser);
  row("lblPassword", QStringLiteral("비밀번호"), m_txtPassword);
  row("lblPort", QStringLiteral("포트"), m_txtPort);
  row("lblTimeOut", QStringLiteral("시간 초과"), m_txtTimeOut);
  row("lblRemoteDir", QStringLiteral("초기 원격 디렉토리"), m_txtRemoteDir);
  form->addRow(m_chkPassive);
  form->addRow(m_chkTLS);

  auto* btnNew = Button(this, "btnNewHost", QStringLiteral("새 호스트"));
  auto* btnSave = Button(this, "btnSave", QStringLiteral("저장"));
  auto* btnDelete = Button(this, "btnDelete", QStringLiteral("삭제"));
  auto* btnExport = Button(this, "btnExport", QStringLiteral("내보내기"));
  btnExport->setToolTip(QStringLiteral("FTP 계정 정보를 다른 파일에 저장합니다."));
  auto* btnImport = Button(this, "btnImport", QStringLiteral("가져오기"));
  btnImport->setToolTip(QStringLiteral("FTP 계정 정보를 다른 파일에서 가져 옵니다."));
  auto* btnClose = Button(this, "btnClose", QStringLiteral("닫기"));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btnNew, btnSave, btnDelete, btnExport, btnImport}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(form, 1);
  layout->addLayout(buttons);

  // Any index change made outside FillHosts reloads the fields from the list. Unsaved edits to the
  // previous site are then lost, because done stores only the site shown at close.
  connect(m_cbHost, &QComboBox::currentIndexChanged, this, &TfrmFTPSite::ShowSite);
  connect(btnNew, &QPushButton::clicked, this, [this] {
    QString name;
    // Nothing happens when the box is cancelled or the name is blank; NewHost gets the trimmed
    // name.
    if (InputQueryBox(Caption, GetMsgQ(301), nullptr, false, name) && !name.trimmed().isEmpty()) NewHost(name.trimmed());
  });
  connect(btnSave, &QPushButton::clicked, this, &TfrmFTPSite::SaveSite);
  connect(btnDelete, &QPushButton::clicked, this, &TfrmFTPSite::DeleteSite);
  connect(btnExport, &QPushButton::clicked, this, [this] {
    // An empty name means the file dialog was cancelled.
    QString name = QFileDialog::getSaveFileName(this, QString(), QString(), XmlFilter);
    if (!name.isEmpty()) ExportTo(name);
  });
  connect(btnImport, &QPushButton::clicked, this, [this] {
    QString name = QFileDialog::getOpenFileName(this, QString(), QString(), XmlFilter);
    if (!name.isEmpty()) ImportFrom(name);
  });
  // QDialog::accept goes through done, which stores the fields and writes the list.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  resize(460, 320);
}

// FillHosts runs before exec, so the window opens with siteName's record (or the first site's)
// already shown.
void TfrmFTPSite::Execute(const std::string& siteName) {
  FillHosts(siteName);
  CenterForm(this, parentWidget());
  exec();
}

// The combo texts are the site names exactly as FillHosts added them. The result is empty when the
// list is empty.
std::string TfrmFTPSite::SelectedSite() const { return m_cbHost->currentText().toStdString(); }

// The blocker stops currentIndexChanged from calling ShowSite during the clear, the adds and the
// selection. ShowSite runs once at the end. An unknown select falls back to index 0, or to -1 for
// an empty list, e.g. "x" in ["a","b"] selects "a". The names are sorted by byte value, so "Zeta"
// comes before "alpha".
void TfrmFTPSite::FillHosts(const std::string& select) {
  QSignalBlocker block(m_cbHost);
  m_cbHost->clear();
  for (const std::string& name : FTPSites().SortedNames()) m_cbHost->addItem(Q(name));
  int index = m_cbHost->findText(Q(select));
  m_cbHost->setCurrentIndex(index >= 0 ? index : m_cbHost->count() > 0 ? 0 : -1);
  ShowSite();
}

// Uses the same port 21 and timeout 15 as the TFTPSite member defaults and as Store's fallbacks.
// Focus goes to the address, the field that Store requires.
void TfrmFTPSite::ShowDefaults() {
  m_txtAddress->clear();
  m_txtUser->setText(QStringLiteral("anonymous"));
  m_txtPassword->setText(QString::fromLatin1(AnonymousPassword));
  m_txtPort->setText(QStringLiteral("21"));
  m_txtTimeOut->setText(QStringLiteral("15"));
  m_txtRemoteDir->clear();
  m_chkPassive->setChecked(false);
  m_chkTLS->setChecked(false);
  m_txtAddress->setFocus();
}

// A site with no host is treated as new, e.g. one just made by NewHost, and shows the defaults. A
// stored password that is not valid hex shows as empty.
void TfrmFTPSite::ShowSite() {
  TFTPSite* site = FTPSites().FindByName(SelectedSite());
  if (!site || site->Host.empty()) {
    ShowDefaults();
    return;
  }
  m_txtAddress->setText(Q(site->Host));
  m_txtUser->setText(Q(site->UserName));
  m_txtPassword->setText(Q(UnscrambleOrEmpty(site->Password)));
  m_txtPort->setText(QString::number(site->Port));
  m_txtTimeOut->setText(QString::number(site->ReadTimeOut));
  m_txtRemoteDir->setText(Q(site->InitialRemoteDir));
  m_chkPassive->setChecked(site->Passive);
  m_chkTLS->setChecked(site->UseTLS);
}

// The duplicate check is case-sensitive. The added site has only a name, so it shows the defaults
// until it is saved. Because m_changed is already set, that name-only site is written when the
// window closes even if its fields are never completed.
void TfrmFTPSite::NewHost(const QString& name) {
  if (FTPSites().IndexOfName(name.toStdString()) >= 0) {
    ShowWarning(this, GetMsgQ(302), Caption);
    return;
  }
  FTPSites().Add().Name = name.toStdString();
  m_changed = true;
  FillHosts(name.toStdString());
  ShowDefaults();
}

// quiet is the close path. When a required field is empty, or when quiet and the password is
// empty, nothing is stored, so closing on a half-filled site leaves its record as it was. A save
// from the button accepts an empty password; Scramble("") gives "", which means the password is
// asked for at connect time.
bool TfrmFTPSite::Store(bool quiet) {
  const std::string name = SelectedSite();
  const bool complete = !name.empty() && !m_txtAddress->text().trimmed().isEmpty() && !m_txtUser->text().isEmpty();
  if (!complete || (quiet && m_txtPassword->text().isEmpty())) {
    if (!quiet) ShowWarning(this, GetMsgQ(92), Caption);
    return false;
  }
  TFTPSite fields;
  fields.Name = name;
  fields.Host = m_txtAddress->text().trimmed().toStdString();
  fields.UserName = m_txtUser->text().toStdString();
  fields.Password = Scramble(m_txtPassword->text().toStdString());
  fields.Port = Number(m_txtPort, 21);
  fields.ReadTimeOut = Number(m_txtTimeOut, 15);
  fields.InitialRemoteDir = m_txtRemoteDir->text().toStdString();
  fields.Passive = m_chkPassive->isChecked();
  fields.UseTLS = m_chkTLS->isChecked();
  // Creates the record when the selected name is not in the list.
  TFTPSite* site = FTPSites().FindByName(name);
  if (!site) {
    site = &FTPSites().Add();
    site->Name = name;
  }
  // The comparison is made before Assign so that m_changed is set only when a field differs. The
  // passwords can be compared in scrambled form because Scramble always gives the same text for
  // the same input.
  const bool same = site->Host == fields.Host && site->UserName == fields.UserName && site->Password == fields.Password &&
                    site->Port == fields.Port && site->ReadTimeOut == fields.ReadTimeOut &&
                    site->InitialRemoteDir == fields.InitialRemoteDir && site->Passive == fields.Passive &&
                    site->UseTLS == fields.UseTLS;
  site->Assign(fields);
  // A saved password replaces any password typed at connect time and held in memory for this site.
  site->TypedPassword.clear();
  // Only done clears m_changed again, after it has written the list.
  m_changed = m_changed || !same;
  return true;
}

bool TfrmFTPSite::SaveSite() { return Store(false); }

// The question includes the site's name. After the delete, FillHosts with an empty name selects
// the first remaining site.
void TfrmFTPSite::DeleteSite() {
  const int index = FTPSites().IndexOfName(SelectedSite());
  if (index < 0) return;
  if (ShowMessageDialog(this, GetMsgQ(12, m_cbHost->currentText()), QMessageBox::Question, {mbYes, mbNo}) != mbYes)
    return;
  FTPSites().Delete(index);
  m_changed = true;
  FillHosts({});
}

// Writes the whole list to the chosen file, with passwords stripped by SaveToFile. m_changed is
// untouched because the list does not change. The refill keeps the selection but reloads the
// fields, dropping unsaved edits.
bool TfrmFTPSite::ExportTo(const QString& fileName) {
  try {
    FTPSites().SaveToFile(fileName.toStdString());
  } catch (const std::exception& e) {
    ShowWarning(this, Q(e.what()), Caption);
    return false;
  }
  FillHosts(SelectedSite());
  return true;
}

// A missing file returns false without a warning. The check is needed because LoadFromFile treats
// a missing file as success and changes nothing. On success the list is replaced, not merged, and
// sites whose file entry had no usable password take theirs from the store.
bool TfrmFTPSite::ImportFrom(const QString& fileName) {
  if (!ExistingFile(fileName.toStdString())) return false;
  std::string problem;
  if (!FTPSites().LoadFromFile(fileName.toStdString(), &problem)) {
    ShowWarning(this, Q(problem), Caption);
    return false;
  }
  try {
    FTPSites().LoadPasswords(Credentials());
  } catch (const std::exception& e) {
    ShowWarning(this, Q(e.what()), Caption);
  }
  // Set even when the imported list equals the old one, so it is written when the window closes.
  m_changed = true;
  FillHosts(SelectedSite());
  return true;
}

// Store(true) keeps the shown site's edits on every way of closing. Loaded is set because the list
// was changed on purpose, then the file and the store are written and the flag is cleared.
void TfrmFTPSite::done(int result) {
  Store(true);
  if (m_changed) {
    FTPSites().Loaded = true;
    StoreFtpSites(this);
    m_changed = false;
  }
  QDialog::done(result);
}
