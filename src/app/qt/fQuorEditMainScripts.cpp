// The script menu: the script window, the list of registered scripts, and running a
// registered script against the active document with its output in the results window.
#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include "app/QuorEdit.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "app/qt/fQuorEditMain.h"
#include "scripting/qt/ScriptMenu.h"
#include "scripting/qt/ScriptRunner.h"
#include "scripting/qt/fConfigScript.h"
#include "scripting/qt/fScripter.h"
#include "search/qt/fResults.h"
#include "tools/qt/UserTools.h"
#include "tools/qt/fToolOutput.h"
#include "view/qt/VelEditorWidget.h"

struct TScriptMenuState {
  std::vector<TScriptMenuItem> Items;
  TScriptMenuRunner* Runner = nullptr;
};

void TfrmQuorEditMain::InstallScriptCommands() {
  m_scripts = std::make_shared<TScriptMenuState>();
  m_scripts->Runner = new TScriptMenuRunner(this);
  TMainActions& a = m_commands->Actions();
  a.SetHandler("actEditScript", [this] {
    EditScript(QString());
    RebuildScriptMenu();
  });
  a.SetHandler("actConfigScript", [this] {
    TfrmConfigScript dialog(QuorEdit().IniFileName, this);
    dialog.OnEditScript = [this](const QString& fileName) { EditScript(fileName); };
    dialog.exec();
    RebuildScriptMenu();
  });
  // The entries are built when the list changes, not when the menu opens: their shortcuts
  // work with the menu closed.
  std::weak_ptr<TScriptMenuState> state = m_scripts;
  m_commands->Menus().SetListProvider(MenuListScripts, [this, state] {
    std::vector<TMenuListEntry> entries;
    auto scripts = state.lock();
    if (!scripts) return entries;
    for (const TScriptMenuItem& item : scripts->Items) {
      TMenuListEntry entry;
      entry.Text = item.Caption;
      entry.Icon = item.Icon;
      entry.ShortCut = item.ShortCut;
      entry.ToolTip = QString::fromStdString(item.FileName);
      const std::string file = item.FileName;
      entry.Run = [this, file] { RunRegisteredScript(file); };
      entries.push_back(std::move(entry));
    }
    return entries;
  });
  RebuildScriptMenu();
}

void TfrmQuorEditMain::RebuildScriptMenu() {
  m_scripts->Items = ScriptMenuItems(QuorEdit().IniFileName);
  m_commands->Menus().RefreshList(MenuListScripts);
}

void TfrmQuorEditMain::EditScript(const QString& fileName) {
  TfrmScripter scripter(ActiveEditorWidget(), m_searchSettings.get(), this);
  scripter.OnHelp = [this](int) {
    if (QAction* help = m_commands->Menus().Item("mnuHelpContents")) help->trigger();
  };
  if (!fileName.isEmpty()) scripter.OpenScriptFile(fileName);
  scripter.exec();
}

TVelEditorWidget* TfrmQuorEditMain::ScriptOutputEditor() {
  TfrmToolOutput* tab = m_userTools->LatestOutput();
  // A tool still writing into the latest tab keeps it: the script gets a tab of its own.
  if (!tab || tab->Running()) tab = m_userTools->NewOutputTab();
  if (!tab) return nullptr;
  m_results->Tabs()->setCurrentWidget(tab);
  emit m_results->ShowRequested();
  return tab->Editor();
}

void TfrmQuorEditMain::RunRegisteredScript(const std::string& fileName) {
  TVelEditorWidget* editor = ActiveEditorWidget();
  if (!editor || m_scripts->Runner->Running()) return;
  TVelEditorWidget* output = ScriptOutputEditor();
  if (output) output->Editor().Clear();
  QPointer<TVelEditorWidget> sink = output;
  m_scripts->Runner->Run(fileName, *editor, [sink](const std::string& text) {
    if (!sink) return;
    TVelEditor& ed = sink->Editor();
    ed.MoveToBottom();
    ed.MoveToEOL();
    ed.InsertText(text, false);
  });
}
