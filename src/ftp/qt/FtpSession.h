// A connection wrapper with a thread of its own: requests run there while the window thread
// stays responsive. Log lines and work events come back to the window thread as signals.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

#include "ftp/QuorEditFTP.h"

class QWidget;

// The questions of the wrapper, answered on the window thread whichever thread asks.
class TFtpQtQuestions : public QObject, public IFtpQuestions {
  Q_OBJECT
 public:
  explicit TFtpQtQuestions(QWidget* owner);
  bool AskPassword(const std::string& siteName, std::string& password) override;
  bool AskOverwrite(const std::string& name) override;
  // Caption of the password box (the owning window's caption).
  QString Caption;

 private:
  bool OnWindowThread(const std::function<bool()>& ask);
  QWidget* m_owner;
};

class TFtpSession : public QObject {
  Q_OBJECT
 public:
  explicit TFtpSession(QObject* parent = nullptr);
  ~TFtpSession() override;

  TQuorEditFTP& Ftp() { return *m_ftp; }
  // Runs request on the session's thread and waits, handling window events meanwhile. False
  // without running when a request is running already.
  bool Run(const std::function<bool(TQuorEditFTP&)>& request);
  // Starts request there; done(result) comes on the window thread.
  bool Post(const std::function<bool(TQuorEditFTP&)>& request, const std::function<void(bool)>& done);
  bool Running() const { return m_running; }
  // Stops the running request (the wrapper's Abort).
  void Abort() { m_ftp->Abort(); }

  // Keep-alive every 15 s while idle; every request stops and restarts it.
  void StartKeepAlive();
  void StopKeepAlive();

 signals:
  void message(const QString& text, int color);  // TFtpLogColor
  void work(qint64 done, qint64 total);
  void finished(bool result);

 private:
  std::unique_ptr<TQuorEditFTP> m_ftp;
  QThread m_thread;
  QObject* m_worker;
  QTimer m_keepAlive;
  bool m_running = false;
  bool m_keepAliveWanted = false;
};

// The text the log shows for a line: the server's bytes as UTF-8 when they are, else as the
// ANSI code page.
QString FtpText(const std::string& bytes);
std::string FtpBytes(const QString& text, bool utf8);
