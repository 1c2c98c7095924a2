// Runs a registered script from the script menu: against the active document's editor, with
// the main window as Self, its DebugOutput (and any error) going to the output the caller
// gives. The window stays responsive; after half a second a small window offers to stop the
// script, and until it closes nothing else in the program takes input.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "scripting/ScriptEngine.h"

class QWidget;
class TfrmScriptProgress;
class TScriptSession;
class TVelEditorWidget;

class TScriptMenuRunner : public QObject, private IScriptDebugHost {
  Q_OBJECT
 public:
  explicit TScriptMenuRunner(QWidget* window);
  ~TScriptMenuRunner() override;

  // False when the script did not compile, failed or was stopped (the output says why), or
  // when a script is already running.
  bool Run(const std::string& fileName, TVelEditorWidget& editor, const std::function<void(const std::string&)>& output);
  bool Running() const { return m_session != nullptr; }
  void Stop();
  // How long a script runs before the stop window appears.
  int ProgressDelayMs = 500;

 signals:
  void progressShown(TfrmScriptProgress* progress);

 private:
  void ScriptIdle() override;
  void ScriptPaused(int, int) override {}

  QPointer<QWidget> m_window;
  TScriptSession* m_session = nullptr;
  QPointer<TfrmScriptProgress> m_progress;
  QElapsedTimer m_clock;
  std::string m_fileName;
};
