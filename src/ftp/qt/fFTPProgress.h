// The transfer progress window ("FTP 진행 상황"): file, size, progress, times and speed, the
// FTP log of the transfer, and a cancel button that stops it.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

#include "ftp/FtpTransfer.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class TFtpSession;
class TQuorEditFTP;

class TfrmFTPProgress : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmFTPProgress(QWidget* parent = nullptr);

  // Shows the window modally and runs job on the session's thread 100 ms after it is shown;
  // events carries the file name and size to the window. True when the job succeeded and was
  // not aborted.
  bool Execute(TFtpSession& session, const std::function<bool(TQuorEditFTP&, const TFtpTransferEvents&)>& job);
  // The texts of one work event (also for tests): n bytes after elapsedMs of a transfer of max.
  void ShowWork(qint64 n, qint64 elapsedMs);
  void Cancel();

 protected:
  void reject() override;

 private:
  void Start();
  void Finish(bool ok);

  QLabel* m_lblFileName;
  QLabel* m_lblSize;
  QLabel* m_lblElapsed;
  QLabel* m_lblRemain;
  QLabel* m_lblSpeed;
  QLabel* m_lblTransferred;
  QProgressBar* m_progress;
  QCheckBox* m_chkShowMessage;
  QTextEdit* m_reMessage;
  QPushButton* m_btnCancel;
  TFtpSession* m_session = nullptr;
  std::function<bool(TQuorEditFTP&, const TFtpTransferEvents&)> m_job;
  QElapsedTimer m_started;
  qint64 m_knownSize = 0;
  bool m_running = false;
  bool m_result = false;
  bool m_cancelled = false;
};
