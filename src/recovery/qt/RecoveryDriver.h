// Runs the recovery keeper on the window thread: a step every half second (a few integer
// comparisons per document unless a snapshot is due), and a warning when writing starts to fail.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>

class TDocumentList;
class TRecoveryKeeper;

class TRecoveryDriver : public QObject {
  Q_OBJECT
 public:
  // folder: RecoveryFolderPath() outside tests. When it cannot be made the driver stays idle
  // and says so once (warning) when the window is up.
  TRecoveryDriver(TDocumentList& documents, const std::string& folder, const std::string& iniFileName,
                  QObject* parent = nullptr);
  ~TRecoveryDriver() override;

  TRecoveryKeeper* Keeper() const { return m_keeper.get(); }
  // Reads the on/off key and the interval again (after the settings window applied them).
  void ReloadSettings();
  // One step now (the timer's work); tests call it to skip the wait.
  void Step();
  // The compare program ("quordiff" beside the editor); empty or missing: no comparison.
  QString CompareProgram;

 signals:
  // A quiet, one-line text for the status bar.
  void warning(const QString& text);

 private:
  std::unique_ptr<TRecoveryKeeper> m_keeper;
  std::string m_iniFileName;
  QString m_startError;
  QTimer m_timer;
};
