// The FTP option page ("FTP 옵션") of the settings window: the SOCKS proxy and the FTP gateway
// (sections "SOCKS Proxy" and "FTP Proxy"; passwords go to the credential store).
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

class TfrmOptionFTP : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptionFTP(QWidget* parent = nullptr);
  void LoadSettings();
  // Writes both sections; a password that cannot be stored is reported.
  void SaveSettings();

 private:
  void UpdateEnabled();

  QComboBox* m_cbSocksType;
  QLineEdit* m_txtSocksHost;
  QLineEdit* m_txtSocksPort;
  QLineEdit* m_txtSocksUser;
  QLineEdit* m_txtSocksPassword;
  QCheckBox* m_chkSocksAuth;
  QComboBox* m_cbFtpProxyType;
  QLineEdit* m_txtFtpHost;
  QLineEdit* m_txtFtpPort;
  QLineEdit* m_txtFtpUser;
  QLineEdit* m_txtFtpPassword;
};
