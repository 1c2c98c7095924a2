// The user tools of the main window: the tool list and its file, the Tools menu entries and
// the user-tool toolbar, running a tool (detached, or captured into an output tab of the
// results window), stepping through the message lines of the output, and the tool dialogs.
#pragma once

#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

#include "tools/VelEditorTools.h"
#include "tools/qt/UserToolsHost.h"

class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TfrmResults;
class TfrmToolOutput;

class TUserTools : public QObject {
  Q_OBJECT

 public:
  TUserTools(IUserToolsHost& host, QWidget* window, TfrmResults* results);

  TVelEditorTools& EditorTools() { return m_tools; }
  // The menu the tool entries go into (before `before`, which may be null) and the toolbar.
  void SetPlaces(QMenu* menu, QAction* before, QToolBar* toolBar);

  // Start-up: the user's "usertools.qut", else the shipped one; then the menu and toolbar.
  void Load();
  // Writes "usertools.qut"; a failure is reported.
  bool Save();
  void Rebuild();
  const std::vector<QAction*>& ToolActions() const { return m_actions; }

  void RunTool(int index);
  void ConfigureTools();
  void EditTool(int index);
  void ImportTools();
  void ExportTools();
  // A .qut named on the command line or handed over: asked first, since it replaces the list.
  void ImportToolFile(const std::string& fileName);
  void ViewOutput();
  void NextError() { StepError(true); }
  void PrevError() { StepError(false); }

  // The latest output tab (highest page index), or null.
  TfrmToolOutput* LatestOutput() const;
  TfrmToolOutput* NewOutputTab();

 private:
  // False when nothing was read: an error (reported) or a file that is no tool list (reported
  // when reportOther is set).
  bool LoadFile(const std::string& fileName, bool reportOther);
  TfrmToolOutput* ChooseOutput(const TVelToolItem& tool);
  void ConfigureOutput(TfrmToolOutput* tab);
  void RunDetached(const QString& program, const QStringList& arguments, const QString& workDir);
  // Parses one line of an output tab; reports an expression error once and returns false.
  bool ParseLine(TfrmToolOutput* tab, int line, struct TToolMessage& message);
  void JumpFromCaret(TfrmToolOutput* tab);
  void StepError(bool forward);
  QWidget* Owner() const;

  IUserToolsHost& m_host;
  QWidget* m_window;
  QPointer<TfrmResults> m_results;
  TVelEditorTools m_tools;
  QPointer<QMenu> m_menu;
  QPointer<QAction> m_before;
  QPointer<QToolBar> m_toolBar;
  QMenu* m_buttonMenu = nullptr;
  std::vector<QAction*> m_actions;
};
