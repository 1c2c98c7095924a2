/*
 * TFtpQtQuestions runs prompts on its own thread by a blocking queued call when another thread
 * asks. TFtpSession owns a wrapper and a worker object that lives on the session's thread. Post
 * queues a request to that worker and queues the result back to the window thread. m_running
 * allows only one request at a time, and Run waits in a local event loop. The keep-alive timer
 * posts KeepAliveTick only while idle and is paused during every request.
 */
#include "ftp/qt/FtpSession.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QStringDecoder>
#include <QWidget>

#include "app/QuorEdit.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "ftp/FTPCredentials.h"
#include "ftp/uFTPSite.h"
#include "view/qt/QtAnsi.h"

TFtpQtQuestions::TFtpQtQuestions(QWidget* owner) : QObject(owner), m_owner(owner) {}

bool TFtpQtQuestions::OnWindowThread(const std::function<bool()>& ask) {
  // On the object's own thread the question is asked directly, because a blocking queued call to
  // the same thread would deadlock.
  if (QThread::currentThread() == thread()) return ask();
  bool answer = false;
  QMetaObject::invokeMethod(this, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
  return answer;
}

bool TFtpQtQuestions::AskPassword(const std::string& siteName, std::string& password) {
  return OnWindowThread([&] {
    QString value;
    if (!InputQueryBox(Caption.isEmpty() ? QStringLiteral("QuorEdit") : Caption, GetMsgQ(303, FtpText(siteName)),
                       nullptr, true, value))
      return false;
    password = value.toStdString();
    return true;
  });
}

bool TFtpQtQuestions::AskOverwrite(const std::string&) {
  return OnWindowThread([&] {
    return ShowMessageDialog(m_owner, GetMsgQ(106), QMessageBox::Question, {mbYes, mbNo}) == mbYes;
  });
}

TFtpSession::TFtpSession(QObject* parent)
    : QObject(parent), m_ftp(std::make_unique<TQuorEditFTP>(FTPSites(), QuorEdit().IniFileName, Credentials())) {
  m_worker = new QObject;
  m_worker->moveToThread(&m_thread);
  connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
  m_thread.start();
  m_ftp->OnMessage = [this](const std::string& text, TFtpLogColor color) {
    emit message(FtpText(text), static_cast<int>(color));
  };
  m_ftp->OnWork = [this](int64_t done, int64_t total) { emit work(done, total); };
  // 15 s between ticks; the wrapper sends PWD on every fourth tick and NOOP on the others.
  m_keepAlive.setInterval(15000);
  connect(&m_keepAlive, &QTimer::timeout, this, [this] {
    if (m_running) return;
    Post([](TQuorEditFTP& ftp) {
      ftp.KeepAliveTick();
      return true;
    }, {});
  });
}

// The abort makes a running request return, so the thread can quit and wait does not block for the
// whole transfer.
TFtpSession::~TFtpSession() {
  m_keepAlive.stop();
  m_ftp->Abort();
  m_thread.quit();
  m_thread.wait();
}

// m_running is set before queueing, so a second Post returns false at once. Keep-alive is paused
// and restarted afterwards if it was running, or if StartKeepAlive was called during the request.
bool TFtpSession::Post(const std::function<bool(TQuorEditFTP&)>& request, const std::function<void(bool)>& done) {
  if (m_running) return false;
  m_running = true;
  const bool keepAlive = m_keepAlive.isActive();
  m_keepAlive.stop();
  QMetaObject::invokeMethod(m_worker, [this, request, done, keepAlive] {
    const bool result = request(*m_ftp);
    QMetaObject::invokeMethod(this, [this, result, done, keepAlive] {
      m_running = false;
      if (keepAlive || m_keepAliveWanted) StartKeepAlive();
      if (done) done(result);
      emit finished(result);
    }, Qt::QueuedConnection);
  }, Qt::QueuedConnection);
  return true;
}

// The local loop keeps the window handling input and repainting, so handlers reached meanwhile
// must check Running themselves.
bool TFtpSession::Run(const std::function<bool(TQuorEditFTP&)>& request) {
  bool result = false;
  QEventLoop loop;
  if (!Post(request, [&](bool r) {
        result = r;
        loop.quit();
      }))
    return false;
  loop.exec();
  return result;
}

void TFtpSession::StartKeepAlive() {
  m_keepAliveWanted = true;
  m_ftp->ResetKeepAlive();
  // During a request only the wish is recorded; Post's completion starts the timer.
  if (!m_running) m_keepAlive.start();
}

void TFtpSession::StopKeepAlive() {
  m_keepAliveWanted = false;
  m_keepAlive.stop();
  m_ftp->ResetKeepAlive();
}

QString FtpText(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // Bytes that are not valid UTF-8 are read in the ANSI code page.
  return utf8.hasError() ? AnsiToQString(bytes) : text;
}

std::string FtpBytes(const QString& text, bool utf8) { return utf8 ? text.toStdString() : QStringToAnsi(text); }
