// The site editor ("FTP 호스트"): the program's site list, one site's fields at a time, new,
// save, delete, export and import. Changes are written to "ftpsites.xml" (and the passwords to
// the credential store) when the window closes.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmFTPSite : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmFTPSite(QWidget* parent = nullptr);
  // Shows the window modally with siteName selected (else the first site).
  void Execute(const std::string& siteName);
  std::string SelectedSite() const;

  void NewHost(const QString& name);  // "새 호스트" without its input box
  bool SaveSite();                    // "저장"; false (and a warning) when fields are missing
  void DeleteSite();                  // "삭제", after the question
  bool ExportTo(const QString& fileName);
  bool ImportFrom(const QString& fileName);

 protected:
  void done(int result) override;

 private:
  void FillHosts(const std::string& select);
  void ShowSite();
  void ShowDefaults();
  bool Store(bool quiet);

  QComboBox* m_cbHost;
  QLineEdit* m_txtAddress;
  QLineEdit* m_txtUser;
  QLineEdit* m_txtPassword;
  QLineEdit* m_txtPort;
  QLineEdit* m_txtTimeOut;
  QLineEdit* m_txtRemoteDir;
  QCheckBox* m_chkPassive;
  QCheckBox* m_chkTLS;
  bool m_changed = false;
};

// Writes the site list and the passwords; a failure is shown in a warning box over owner.
bool StoreFtpSites(QWidget* owner);
// Reads the site list at start-up (taking over the older settings' sites when it is empty)
// and the passwords; a damaged file is kept aside as "ftpsites.xml.damaged" and reported.
void LoadFtpSites(QWidget* owner);
