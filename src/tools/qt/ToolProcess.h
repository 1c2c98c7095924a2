// A child process started from an argument list (never through a shell), with standard output
// and error merged, standard input closed at once, and a stop that ends the child's whole
// process group, so a tool that reads its input or never ends can always be stopped.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class TToolProcess : public QObject {
  Q_OBJECT

 public:
  explicit TToolProcess(QObject* parent = nullptr);
  // A child still running is killed with its group.
  ~TToolProcess() override;

  // workDir empty: the editor's own folder. Started(false) and a reason come at once when the
  // program cannot be started.
  void Start(const QString& program, const QStringList& arguments, const QString& workDir);
  bool Running() const { return m_running; }
  // SIGTERM to the group, SIGKILL a little later if it is still there.
  void Stop();
  bool StopRequested() const { return m_stopRequested; }
  qint64 ProcessId() const { return m_process.processId(); }

 signals:
  void Output(const QByteArray& bytes);
  void FailedToStart(const QString& reason);
  // exitCode: the child's code, or -signal when a signal ended it.
  void Finished(int exitCode, bool stopped);

 private:
  void Signal(int signal);

  QProcess m_process;
  bool m_running = false;
  bool m_stopRequested = false;
};
