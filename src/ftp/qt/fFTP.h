// The FTP browser ("FTP 열기"): pick a site, connect, walk its folders, open files as documents
// or choose where a document is saved; the main window keeps one for the whole run. It is also
// the way documents named "FTP:site:path" travel (DownloadToTemp, UploadTo).
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "app/Documents.h"
#include "ftp/FtpListing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFtpQtQuestions;
class TFtpSession;
class TQuorEditFTP;

class TfrmFTP : public QDialog, public TDocumentFtp {
  Q_OBJECT
 public:
  enum TMode { fmOpen = 0, fmSave = 1 };
  explicit TfrmFTP(QWidget* parent = nullptr);
  ~TfrmFTP() override;

  // Open mode: each chosen file goes to OnOpen as an FTP name.
  void ExecuteOpen(const QString& caption);
  // Save mode: the FTP name chosen, empty when cancelled.
  std::string ExecuteSave(const QString& caption, const std::string& fileName);
  std::function<void(const std::string& ftpName)> OnOpen;

  // TDocumentFtp: through this window's connection when it is connected to the name's site and
  // idle, else through a connection made for the one transfer. Failures are reported here.
  std::string DownloadToTemp(const std::string& ftpName) override;
  bool UploadTo(const std::string& localFile, const std::string& ftpName) override;

  // The buttons' work, also for tests.
  void SelectSite(const std::string& name);
  void ConnectSite();
  void DisconnectSite();
  void Refresh();
  void ChangeFolder(const std::string& path);
  void MakeFolder(const std::string& name);
  void ActivateEntry(QTreeWidgetItem* item);
  void DeleteSelected(bool ask = true);
  bool RenameEntry(QTreeWidgetItem* item, const QString& newName);
  void Confirm();  // "확인"
  void FillList();
  void ShowAccounts();
  void UploadDropped(const QStringList& files);

  TFtpSession& Session() { return *m_session; }
  QTreeWidget* List() const { return m_lvFTP; }
  QLineEdit* NameField() const { return m_txtFileName; }
  std::string Folder() const { return m_folder; }
  std::string RemoteFolder() const { return m_remoteFolder; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ReadSettings();
  void WriteSettings();
  void UpdateButtons();
  void SelectionChanged();
  void FillHosts();
  void SetBusy(bool busy);
  std::string SiteName() const;
  std::string RawName(const QString& shown) const;
  bool Transfer(const std::string& ftpName, const std::string& localFile, bool download);
  void ReportFailure(TQuorEditFTP& ftp, const std::string& ftpName);

  TMode m_mode = fmOpen;
  TFtpSession* m_session;
  TFtpQtQuestions* m_questions;
  QComboBox* m_cbHost;
  QToolButton* m_btnConnect;
  QToolButton* m_btnDisconnect;
  QToolButton* m_btnAbort;
  QToolButton* m_btnAccounts;
  QToolButton* m_btnRefresh;
  QToolButton* m_btnCD;
  QToolButton* m_btnNewDir;
  QToolButton* m_btnDelete;
  QToolButton* m_btnList;
  QToolButton* m_btnReport;
  QTextEdit* m_reMessage;
  QLabel* m_lblFolder;
  QTreeWidget* m_lvFTP;
  QLineEdit* m_txtFileName;
  QLineEdit* m_txtFilter;
  QCheckBox* m_chkCloseAfter;
  QCheckBox* m_chkKeepConnection;
  QPushButton* m_btnOK;
  QPushButton* m_btnCancel;
  std::string m_folder;        // the folder label
  std::string m_remoteFolder;  // the folder of the last confirmed transfer
  std::string m_connectedSite;
  std::vector<TFtpListItem> m_listing;
  bool m_dropping = false;
  bool m_renaming = false;
  bool m_justEdited = false;
  bool m_settingsRead = false;
};
