// Everything the main window offers as commands: the actions, the menu bar and pop-ups, the
// toolbars, the status bar, the recent lists and the idle update that keeps them current.
// The window supplies snapshots of its state and the work behind each command.
#pragma once

#include "app/MainIdleUpdate.h"
#include "app/MainStatusPanels.h"
#include "app/MruList.h"

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QMainWindow;
class QMenu;
class QWidget;
class TMainActions;
class TMainIdleDriver;
class TMainMenus;
class TMainStatusBar;
class TMainToolBars;

class TMainCommandSet : public QObject {
  Q_OBJECT
 public:
  explicit TMainCommandSet(QMainWindow* window);

  TMainActions& Actions() const { return *m_actions; }
  TMainMenus& Menus() const { return *m_menus; }
  TMainToolBars& ToolBars() const { return *m_toolBars; }
  TMainStatusBar& StatusBar() const { return *m_statusBar; }
  TMruList& FileMru() { return m_fileMru; }
  TMruList& ProjectMru() { return m_projectMru; }
  TMruList& FontMru() { return m_fontMru; }

  // Builds tbMain from a stored layout (empty: the built-in one) once the lists are wired.
  void BuildMainToolBar(const std::string& layout);
  // Builds tbMain from exactly this layout: an empty one leaves the toolbar without buttons.
  void ApplyMainToolBarLayout(const std::string& layout);
  void LoadLists(const TMruStore& store);
  void SaveLists(TMruStore& store) const;

  // What the idle update looks at, and the catalogue it takes texts from.
  void SetStateProvider(std::function<TMainIdleState()> provider) { m_stateProvider = std::move(provider); }
  void SetStatusProvider(std::function<TStatusState()> provider) { m_statusProvider = std::move(provider); }
  void SetMessageSource(TStatusMessageFn msg) { m_msg = std::move(msg); }
  // Opening a recent entry.
  void SetFileOpener(std::function<void(const std::string&)> open) { m_openFile = std::move(open); }
  void SetProjectOpener(std::function<void(const std::string&)> open) { m_openProject = std::move(open); }
  void SetFontChooser(std::function<void(const std::string&)> choose) { m_chooseFont = std::move(choose); }
  // New File menu: one entry per described file type (tag = index + 1).
  void SetNewFileTypes(std::vector<std::string> descriptions, std::function<void(int tag)> create);
  // The docks hidden in full screen (side pane, results window).
  void SetFullScreenDocks(std::vector<QWidget*> docks) { m_docks = std::move(docks); }
  // The language items; the current one is checked.
  void SetLanguageHandler(std::function<void(int index)> choose) { m_chooseLanguage = std::move(choose); }
  void SetLanguageIndex(int index);
  // Before a language file re-labels the window, so a language without some texts shows Korean.
  void RestoreBuiltInTexts();

  // One idle pass now (also run by the event loop).
  void IdleUpdate();
  // Runs on every idle pass after the actions' rules (windows that follow the active document).
  void AddIdleHandler(std::function<void()> handler) { m_idleHandlers.push_back(std::move(handler)); }
  const TMainIdleResult& LastIdleResult() const { return m_result; }

 private:
  void WireBuiltInCommands();
  void WireLists();
  void ToggleFullScreen();

  QMainWindow* m_window;
  TMainActions* m_actions;
  TMainMenus* m_menus;
  TMainToolBars* m_toolBars;
  TMainStatusBar* m_statusBar;
  TMainIdleDriver* m_idle;
  TMruList m_fileMru = MakeFileMru();
  TMruList m_projectMru = MakeProjectMru();
  TMruList m_fontMru = MakeFontMru();
  std::function<TMainIdleState()> m_stateProvider;
  std::vector<std::function<void()>> m_idleHandlers;
  std::function<TStatusState()> m_statusProvider;
  TStatusMessageFn m_msg;
  std::function<void(const std::string&)> m_openFile, m_openProject, m_chooseFont;
  std::vector<std::string> m_newFileTypes;
  std::function<void(int)> m_createNewFile;
  std::function<void(int)> m_chooseLanguage;
  std::vector<QWidget*> m_docks;
  TMainIdleResult m_result;
  TMainIdleState m_lastState;
  bool m_haveResult = false;
};
