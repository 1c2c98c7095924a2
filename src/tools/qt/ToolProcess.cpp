/*
 * Wraps a QProcess whose child starts in a group of its own. m_running is set in Start and cleared
 * by whichever of the failure and finish handlers comes first, so each run emits one FailedToStart
 * or one Finished, and later events of that process are ignored. Stop and the destructor signal
 * the whole group.
 */
#include "tools/qt/ToolProcess.h"

#include <signal.h>
#include <unistd.h>

#include <QTimer>

namespace {
constexpr int KillDelayMs = 2000;
}

TToolProcess::TToolProcess(QObject* parent) : QObject(parent) {
  m_process.setProcessChannelMode(QProcess::MergedChannels);
  // Its own process group, so a stop reaches whatever the tool started in turn.
  m_process.setChildProcessModifier([] { setpgid(0, 0); });
  connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { emit Output(m_process.readAllStandardOutput()); });
  connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || !m_running) return;
    m_running = false;
    emit FailedToStart(m_process.errorString());
  });
  connect(&m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
    if (!m_running) return;
    const QByteArray rest = m_process.readAllStandardOutput();
    if (!rest.isEmpty()) emit Output(rest);
    m_running = false;
    emit Finished(status == QProcess::CrashExit ? -exitCode : exitCode, m_stopRequested);
  });
}

TToolProcess::~TToolProcess() {
  if (m_running) {
    // Cleared first so the finished handler emits nothing while the destructor waits up to two
    // seconds.
    m_running = false;
    Signal(SIGKILL);
    m_process.waitForFinished(KillDelayMs);
  }
}

void TToolProcess::Start(const QString& program, const QStringList& arguments, const QString& workDir) {
  m_stopRequested = false;
  m_running = true;
  m_process.setWorkingDirectory(workDir);
  // If start fails at once, the failure handler clears m_running before the next line checks it.
  m_process.start(program, arguments, QIODevice::ReadWrite);
  // A child that reads its input gets the end of it at once instead of waiting forever.
  if (m_running) m_process.closeWriteChannel();
}

void TToolProcess::Signal(int signal) {
  const qint64 pid = m_process.processId();
  // A negative pid addresses the process group, which setpgid in the child made equal to the
  // child's own id.
  if (pid > 0) ::kill(-static_cast<pid_t>(pid), signal);
}

void TToolProcess::Stop() {
  // A second Stop during the grace period sends nothing more.
  if (!m_running || m_stopRequested) return;
  m_stopRequested = true;
  Signal(SIGTERM);
  QTimer::singleShot(KillDelayMs, this, [this] {
    if (m_running) Signal(SIGKILL);
  });
}
