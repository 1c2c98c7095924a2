// One run of the tags generator on a file. Its tag file goes to a private temporary folder
// (mkdtemp, mode 0700) that is removed afterwards, so no file of the user's is ever written
// or deleted whatever the document is called. The run is waited for at most 30 seconds and
// can be stopped; the window stays responsive meanwhile.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <string>

class TToolProcess;

class TCtagsRun : public QObject {
  Q_OBJECT

 public:
  static constexpr int WaitMs = 30000;

  explicit TCtagsRun(QObject* parent = nullptr);
  ~TCtagsRun() override;

  // False when the run could not begin (no private folder); Done follows otherwise, also when
  // the program cannot be started.
  bool Start(const std::string& executable, const std::string& fileName);
  bool Running() const { return m_running; }
  // Ends the run at once; Done still comes, with whatever tag file exists then.
  void Stop();

 signals:
  // written: a tag file existed when the run ended (or when the wait ran out).
  void Done(bool written, const QByteArray& tags);

 private:
  void Finish();
  void RemoveFolder();

  TToolProcess* m_process = nullptr;
  QTimer m_wait;
  std::string m_folder;
  std::string m_tagFile;
  bool m_running = false;
};
