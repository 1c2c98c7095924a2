/*
 * Settings page for the SOCKS proxy and the FTP gateway: two tabs of fields that are read from and
 * written to the ini file through TFtpProxySettings, with the credential store given the
 * passwords. UpdateEnabled keeps a field enabled only when the chosen type uses it, and runs after
 * each type or checkbox change and after loading. The combo indexes are used directly as
 * TSocksProxyType and TFtpProxyType values, so the item order must follow those enums. Nothing is
 * read or written on construction; LoadSettings and SaveSettings must be called for that.
 */
#include "ftp/qt/fOptionFTP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "ftp/FTPCredentials.h"
#include "ftp/FtpProxySettings.h"

namespace {

// password switches the echo to masked characters; the text itself is unchanged.
QLineEdit* Edit(QWidget* parent, const char* name, bool password = false) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  if (password) edit->setEchoMode(QLineEdit::Password);
  return edit;
}

// The buddy makes the label's shortcut move focus to its field.
QLabel* Label(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setBuddy(buddy);
  return label;
}

// Accepts 0 to 65535. An empty field is still possible, and Port's fallback handles it.
QLineEdit* PortEdit(QWidget* parent, const char* name) {
  QLineEdit* edit = Edit(parent, name);
  // Digits only; a port past 65535 is refused as it is typed.
  edit->setValidator(new QIntValidator(0, 65535, edit));
  return edit;
}

// The validator keeps the text to digits, so empty text is the case that falls back, e.g. "" in
// the SOCKS port gives 1080.
int Port(const QLineEdit* edit, int fallback) {
  bool ok = false;
  int port = edit->text().toInt(&ok);
  return ok ? port : fallback;
}

}  // namespace

// Each tab page gets its own form layout. Every widget is parented to its page, so the tab widget
// owns it.
TfrmOptionFTP::TfrmOptionFTP(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmOptionFTP"));
  setWindowTitle(QStringLiteral("FTP 옵션"));
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("pcFTP"));

  auto* socks = new QWidget(tabs);
  socks->setObjectName(QStringLiteral("tsSocks"));
  m_cbSocksType = new QComboBox(socks);
  m_cbSocksType->setObjectName(QStringLiteral("cbSocksType"));
  // The order must match the SOCKS enum: UpdateEnabled compares the index with sptNone and
  // sptSocks5, and SaveSettings casts it.
  m_cbSocksType->addItems({QStringLiteral("NONE"), QStringLiteral("SOCKS4"), QStringLiteral("SOCKS4A"), QStringLiteral("SOCKS5")});
  m_txtSocksHost = Edit(socks, "txtSocksHost");
  m_txtSocksPort = PortEdit(socks, "txtSocksPort");
  m_txtSocksUser = Edit(socks, "txtSocksUser");
  m_txtSocksPassword = Edit(socks, "txtSocksPassword", true);
  m_chkSocksAuth = new QCheckBox(QStringLiteral("사용자/암호 사용(&S) (SOCKS5 전용)"), socks);
  m_chkSocksAuth->setObjectName(QStringLiteral("chkSocksAuth"));
  auto* sf = new QFormLayout(socks);
  sf->addRow(Label(socks, "lblSocksType", QStringLiteral("종류:"), m_cbSocksType), m_cbSocksType);
  sf->addRow(Label(socks, "lblSocksHost", QStringLiteral("호스트:"), m_txtSocksHost), m_txtSocksHost);
  sf->addRow(Label(socks, "lblSocksPort", QStringLiteral("포트:"), m_txtSocksPort), m_txtSocksPort);
  sf->addRow(m_chkSocksAuth);
  sf->addRow(Label(socks, "lblSocksUser", QStringLiteral("사용자:"), m_txtSocksUser), m_txtSocksUser);
  sf->addRow(Label(socks, "lblSocksPassword", QStringLiteral("비밀번호:"), m_txtSocksPassword), m_txtSocksPassword);
  tabs->addTab(socks, QStringLiteral("SOCKS 프록시"));

  auto* gateway = new QWidget(tabs);
  gateway->setObjectName(QStringLiteral("tsFtpProxy"));
  m_cbFtpProxyType = new QComboBox(gateway);
  m_cbFtpProxyType->setObjectName(QStringLiteral("cbFtpProxyType"));
  // The order must match TFtpProxyType; the loop below also uses fptSite and fptOpen as row
  // numbers.
  m_cbFtpProxyType->addItems({QStringLiteral("NONE"), QStringLiteral("USER user@hostname"), QStringLiteral("SITE with logon"),
                              QStringLiteral("OPEN"), QStringLiteral("USER user@firewalluser@hostname"),
                              QStringLiteral("Transparent")});
  // The client logs in with one USER and one PASS: the methods that log in to the gateway and
  // then name the server with SITE or OPEN are not offered.
  if (auto* model = qobject_cast<QStandardItemModel*>(m_cbFtpProxyType->model()))
    for (int type : {fptSite, fptOpen}) {
      // QComboBox's default model is a QStandardItemModel, so the cast finds these rows. Disabling
      // them only stops picking them from the list; LoadSettings sets the index directly.
      model->item(type)->setEnabled(false);
      model->item(type)->setToolTip(QStringLiteral("이 방식은 지원하지 않습니다."));
    }
  m_txtFtpHost = Edit(gateway, "txtFtpHost");
  m_txtFtpPort = PortEdit(gateway, "txtFtpPort");
  m_txtFtpUser = Edit(gateway, "txtFtpUser");
  m_txtFtpPassword = Edit(gateway, "txtFtpPassword", true);
  auto* ff = new QFormLayout(gateway);
  ff->addRow(Label(gateway, "lblFtpProxyType", QStringLiteral("종류:"), m_cbFtpProxyType), m_cbFtpProxyType);
  ff->addRow(Label(gateway, "lblFtpHost", QStringLiteral("호스트:"), m_txtFtpHost), m_txtFtpHost);
  ff->addRow(Label(gateway, "lblFtpPort", QStringLiteral("포트:"), m_txtFtpPort), m_txtFtpPort);
  ff->addRow(Label(gateway, "lblFtpUser", QStringLiteral("사용자:"), m_txtFtpUser), m_txtFtpUser);
  ff->addRow(Label(gateway, "lblFtpPassword", QStringLiteral("비밀번호:"), m_txtFtpPassword), m_txtFtpPassword);
  tabs->addTab(gateway, QStringLiteral("FTP 프록시"));

  // Zero margins let the tabs fill the page.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs);
  // The index argument is dropped; UpdateEnabled rereads both combos and the checkbox itself.
  connect(m_cbSocksType, &QComboBox::currentIndexChanged, this, &TfrmOptionFTP::UpdateEnabled);
  connect(m_chkSocksAuth, &QCheckBox::toggled, this, &TfrmOptionFTP::UpdateEnabled);
  connect(m_cbFtpProxyType, &QComboBox::currentIndexChanged, this, &TfrmOptionFTP::UpdateEnabled);
  // Sets the enabled state for the initial NONE selections before any settings are loaded.
  UpdateEnabled();
}

// The user and password fields need both SOCKS5 and the checkbox. For example, SOCKS4 with the box
// checked disables the box and both fields but keeps their text. The gateway fields depend only on
// its type being other than NONE.
void TfrmOptionFTP::UpdateEnabled() {
  const int socks = m_cbSocksType->currentIndex();
  m_txtSocksHost->setEnabled(socks != sptNone);
  m_txtSocksPort->setEnabled(socks != sptNone);
  m_chkSocksAuth->setEnabled(socks == sptSocks5);
  const bool auth = socks == sptSocks5 && m_chkSocksAuth->isChecked();
  m_txtSocksUser->setEnabled(auth);
  m_txtSocksPassword->setEnabled(auth);
  const bool gateway = m_cbFtpProxyType->currentIndex() != fptNone;
  for (QLineEdit* e : {m_txtFtpHost, m_txtFtpPort, m_txtFtpUser, m_txtFtpPassword}) e->setEnabled(gateway);
}

// If Read throws, the warning is shown and the default-constructed settings fill the fields.
// Saving afterwards writes those defaults.
void TfrmOptionFTP::LoadSettings() {
  TVelIniFile ini(QuorEdit().IniFileName);
  TFtpProxySettings s;
  try {
    s = TFtpProxySettings::Read(ini, Credentials());
  } catch (const std::exception& e) {
    ShowWarning(this, QString::fromStdString(e.what()), QStringLiteral("QuorEdit"));
  }
  m_cbSocksType->setCurrentIndex(s.SocksType);
  m_txtSocksHost->setText(QString::fromStdString(s.SocksHost));
  m_txtSocksPort->setText(QString::number(s.SocksPort));
  m_chkSocksAuth->setChecked(s.SocksAuthentication);
  m_txtSocksUser->setText(QString::fromStdString(s.SocksUser));
  m_txtSocksPassword->setText(QString::fromStdString(s.SocksPassword));
  m_cbFtpProxyType->setCurrentIndex(s.FtpType);
  m_txtFtpHost->setText(QString::fromStdString(s.FtpHost));
  m_txtFtpPort->setText(QString::number(s.FtpPort));
  m_txtFtpUser->setText(QString::fromStdString(s.FtpUser));
  m_txtFtpPassword->setText(QString::fromStdString(s.FtpPassword));
  // An index equal to the current one emits no signal, so the enabled state is set here once every
  // field is filled.
  UpdateEnabled();
}

// Every field is written, disabled ones included, so their text survives a later change of type.
// Hosts are trimmed; users and passwords are not. An empty port becomes 1080 for SOCKS and 0 for
// the gateway.
void TfrmOptionFTP::SaveSettings() {
  TFtpProxySettings s;
  s.SocksType = static_cast<TSocksProxyType>(m_cbSocksType->currentIndex());
  s.SocksHost = m_txtSocksHost->text().trimmed().toStdString();
  s.SocksPort = Port(m_txtSocksPort, 1080);
  s.SocksAuthentication = m_chkSocksAuth->isChecked();
  s.SocksUser = m_txtSocksUser->text().toStdString();
  s.SocksPassword = m_txtSocksPassword->text().toStdString();
  s.FtpType = static_cast<TFtpProxyType>(m_cbFtpProxyType->currentIndex());
  s.FtpHost = m_txtFtpHost->text().trimmed().toStdString();
  s.FtpPort = Port(m_txtFtpPort, 0);
  s.FtpUser = m_txtFtpUser->text().toStdString();
  s.FtpPassword = m_txtFtpPassword->text().toStdString();
  // Only the ini write is guarded. On failure the exception text is shown and the page keeps its
  // fields.
  try {
    TVelIniFile ini(QuorEdit().IniFileName);
    s.Write(ini, Credentials());
  } catch (const std::exception& e) {
    ShowWarning(this, QString::fromStdString(e.what()), QStringLiteral("QuorEdit"));
  }
}
