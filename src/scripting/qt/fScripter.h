// The script window "Scripter": an editor for a script, its output and debug panes, and the
// debugger (compile, run, step into, step over, break points, pause, reset). Scripts run
// against the editor that was active when the window opened; the window is modal.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "scripting/ScriptEngine.h"

class QAction;
class QEventLoop;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class ISearchSettings;
class IFindDocument;
class TFindReplaceFlow;
class TMainStatusBar;
class TScriptQtApplication;
class TScriptQtForm;
class TScriptSession;
class TScripterEditor;
class TVelEditorWidget;
class TVelSyntax;

class TfrmScripter : public QDialog, private IScriptDebugHost {
  Q_OBJECT
 public:
  // target: where scripts run (nullptr: compiling and running do nothing). searchSettings:
  // the find dialogs' histories (not owned).
  TfrmScripter(TVelEditorWidget* target, ISearchSettings* searchSettings, QWidget* parent = nullptr);
  ~TfrmScripter() override;

  // --- commands (the window's actions call these) ---
  void NewScript();
  void OpenScript();
  bool OpenScriptFile(const QString& fileName);
  bool SaveScript();
  bool SaveScriptAs();
  bool SaveScriptTo(const QString& fileName);
  bool CompileScript();
  void RunScript();
  void StepInto();
  void StepOver();
  void PauseScript();
  void ResetScript();
  void ToggleBreakpoint();
  // The caret line of a pane: "(row:col):" puts the script editor's caret there.
  void GoToError(QPlainTextEdit* pane);

  TVelEditorWidget* ScriptEditor() const;
  QPlainTextEdit* OutputPane() const { return m_memOutput; }
  QPlainTextEdit* DebugPane() const { return m_memDebug; }
  QTabWidget* Panes() const { return m_pcMessages; }
  QAction* Action(const QString& name) const;
  const QString& FileName() const { return m_fileName; }
  bool Running() const { return m_running; }
  bool Paused() const;
  int MarkedLine() const;
  // Refreshes the title, the actions and the status bar (also done every 100 ms).
  void IdleUpdate();

  // Help on a context number; the main window opens the help.
  std::function<void(int context)> OnHelp;
  // File dialogs (tests answer them): the chosen name, or empty when cancelled.
  std::function<QString()> ChooseOpenName;
  std::function<QString()> ChooseSaveName;
  // Yes/No questions (message 49); tests answer them.
  std::function<bool(const QString& text)> AskYesNo;

 signals:
  // The script stopped at a line (1-based): tests and the window's own marking follow it.
  void paused(int row);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum TStart : uint8_t { stRun, stStep };
  void CreateActions();
  void CreateMenus(QMenuBar* bar, QToolBar* tools);
  void LoadEditorLook();
  bool AskSaveChanges();
  std::string ScriptText() const;
  void Execute(TStart start);
  void WriteOutput(const QString& line);
  void WriteDebug(const std::string& text);
  void SyncBreakpoints();
  void Continue(void (TScriptEngine::*how)());
  void SetMarkedLine(int line);
  void UpdateStatusBar();
  // IScriptDebugHost
  void ScriptIdle() override;
  void ScriptPaused(int row, int col) override;

  QPointer<TVelEditorWidget> m_target;
  TScripterEditor* m_editor = nullptr;
  std::unique_ptr<TVelSyntax> m_syntax;
  QTabWidget* m_pcMessages = nullptr;
  QPlainTextEdit* m_memOutput = nullptr;
  QPlainTextEdit* m_memDebug = nullptr;
  TMainStatusBar* m_statusBar = nullptr;
  std::map<QString, QAction*> m_actions;
  std::unique_ptr<TScriptSession> m_session;
  std::unique_ptr<TScriptQtForm> m_form;
  std::unique_ptr<TScriptQtApplication> m_app;
  TFindReplaceFlow* m_findFlow = nullptr;
  std::unique_ptr<IFindDocument> m_findDocument;
  QTimer m_idle;
  QEventLoop* m_pauseLoop = nullptr;
  QString m_fileName;
  bool m_running = false;
  bool m_closeAfterRun = false;
};
