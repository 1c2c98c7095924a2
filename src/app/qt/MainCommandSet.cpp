/*
 * Assembles the main window's commands. It creates the actions first, then the menus and toolbars
 * that refer to them, installs the status bar, attaches handlers and recent-list providers, and
 * finally starts an idle driver that calls IdleUpdate. The window plugs in through setters for
 * state snapshots, message texts and the callbacks behind each command. Menus pull list entries
 * from providers when they are about to show. Each idle pass recomputes action and menu flags only
 * when the state snapshot differs from the last one, but it also refreshes the status bar and runs
 * the extra idle handlers.
 */
#include "app/qt/MainCommandSet.h"

#include "app/MainMenuTree.h"
#include "app/qt/MainActions.h"
#include "controls/qt/MainIdleDriver.h"
#include "app/qt/MainMenus.h"
#include "controls/qt/MainStatusBar.h"
#include "app/qt/MainToolBars.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

#include <filesystem>

namespace {

// Ampersands are doubled so they show literally, and only the first nine entries get a numbered
// accelerator. For example, index 0 with "a&b" gives "&1 a&&b", while index 9 shows the bare text.
QString MruCaption(int index, const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace('&', QStringLiteral("&&"));
  return index < 9 ? QStringLiteral("&%1 %2").arg(index + 1).arg(shown) : shown;
}

// The error_code overload turns a failing check into false, so an unreadable path counts as
// missing instead of throwing.
bool Exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec);
}

// Field-by-field equality of the idle snapshot; a change in a field left out here would not
// trigger a recomputation.
bool SameState(const TMainIdleState& a, const TMainIdleState& b) {
  return a.DocumentCount == b.DocumentCount && a.HasSelection == b.HasSelection && a.ReadOnly == b.ReadOnly &&
         a.Modified == b.Modified && a.CanUndo == b.CanUndo && a.CanRedo == b.CanRedo && a.WordWrap == b.WordWrap &&
         a.ColumnBlockMode == b.ColumnBlockMode && a.CopyLineOption == b.CopyLineOption &&
         a.FileExtension == b.FileExtension && a.ClipboardHasText == b.ClipboardHasText &&
         a.ProjectOpen == b.ProjectOpen && a.ProjectNodeBelowTop == b.ProjectNodeBelowTop &&
         a.LanguageIndex == b.LanguageIndex && a.MacroSteps == b.MacroSteps && a.MacroRecording == b.MacroRecording &&
         a.FullScreen == b.FullScreen;
}

}  // namespace

// Members are initialised in declaration order, which puts m_actions before the menus and toolbars
// that hold a reference to it.
TMainCommandSet::TMainCommandSet(QMainWindow* window)
    : QObject(window),
      m_window(window),
      m_actions(new TMainActions(window)),
      m_menus(new TMainMenus(window, *m_actions)),
      m_toolBars(new TMainToolBars(window, *m_actions)),
      m_statusBar(new TMainStatusBar(window)) {
  setObjectName(QStringLiteral("MainCommandSet"));
  m_menus->BuildMenuBar(window->menuBar());
  // Built here so the editor menu's own items exist under their names before the wiring below.
  m_menus->EditorMenu();
  window->setStatusBar(m_statusBar);
  WireBuiltInCommands();
  WireLists();
  // Created last, once everything IdleUpdate touches exists.
  m_idle = new TMainIdleDriver([this] { IdleUpdate(); }, this);
}

void TMainCommandSet::BuildMainToolBar(const std::string& layout) {
  // An empty stored layout means the default one; ApplyMainToolBarLayout itself takes an empty
  // layout literally.
  ApplyMainToolBarLayout(layout.empty() ? std::string(DefaultMainToolbarLayout) : layout);
}

void TMainCommandSet::ApplyMainToolBarLayout(const std::string& layout) {
  m_toolBars->BuildMainToolBar(layout,
                               {{MenuListNewFileTypes, m_menus->Menu("mnuFileNew")},
                                {"mruFile", m_menus->Menu("mnuRecentFiles")},
                                {"mruProject", m_menus->Menu("mnuRecentProjects")}});
}

void TMainCommandSet::LoadLists(const TMruStore& store) {
  m_fileMru.Load(store);
  m_projectMru.Load(store);
  m_fontMru.Load(store);
}

void TMainCommandSet::SaveLists(TMruStore& store) const {
  m_fileMru.Save(store);
  m_projectMru.Save(store);
  m_fontMru.Save(store);
}

void TMainCommandSet::SetNewFileTypes(std::vector<std::string> descriptions, std::function<void(int)> create) {
  m_newFileTypes = std::move(descriptions);
  m_createNewFile = std::move(create);
  // Refreshed at once so the entries match the new descriptions without waiting for the menu to be
  // shown.
  m_menus->RefreshList(MenuListNewFileTypes);
}

void TMainCommandSet::SetLanguageIndex(int index) {
  static const char* const items[] = {"mnuLangKorean", "mnuLangEnglish", "mnuLangJapanese", "mnuLangChinese",
                                      "mnuLangTaiwan"};
  // Only indexes 0 to 4 map to an item; any other index changes nothing.
  if (index >= 0 && index < 5)
    if (QAction* item = m_menus->Item(items[index])) item->setChecked(true);
}

void TMainCommandSet::RestoreBuiltInTexts() {
  m_actions->RestoreBuiltInTexts();
  m_menus->RestoreBuiltInTexts();
  // Clearing m_haveResult forces the next idle pass to recompute and, with oldCaption then -1, to
  // set the macro caption again.
  m_haveResult = false;  // the macro caption comes from the catalogue again
}

void TMainCommandSet::WireBuiltInCommands() {
  TMainActions& a = *m_actions;
  TMainMenus& m = *m_menus;
  a.SetHandler("actExit", [this] { m_window->close(); });
  a.SetHandler("actFullScreen", [this] { ToggleFullScreen(); });
  a.SetHandler("actRestoreFullScreen", [this] { m_toolBars->LeaveFullScreen(); });
  // The check state is read after Qt has toggled it, so the toolbars receive the new state.
  a.SetHandler("actLockToolbar", [this] { m_toolBars->SetLocked(m_actions->Action("actLockToolbar")->isChecked()); });
  QAction* shrink = a.Action("actChangeToolbarShrinkMode");
  m_toolBars->InstallShrinkMenu(shrink);
  a.SetHandler("actChangeToolbarShrinkMode", [this, shrink] { m_toolBars->ShrinkActionTriggered(shrink->isChecked()); });

  struct Toggle {
    const char* item;
    std::function<QWidget*()> target;
  };
  const Toggle toggles[] = {
      {"mnuViewMainToolbar", [this] { return m_toolBars->MainToolBar(); }},
      {"mnuViewUserToolbar", [this] { return m_toolBars->UserToolBar(); }},
      {"mnuViewFileToolbar", [this] { return m_toolBars->FileToolBar(); }},
      {"mnuViewStatusBar", [this] { return static_cast<QWidget*>(m_statusBar); }},
  };
  // Items missing from the tree are skipped. The target is fetched on each trigger, and a null bar
  // is ignored.
  for (const Toggle& t : toggles) {
    QAction* item = m.Item(t.item);
    if (!item) continue;
    item->setCheckable(true);
    // Copied out of the local array, which no longer exists once this function returns.
    auto target = t.target;
    m.SetItemHandler(t.item, [item, target] {
      if (QWidget* w = target()) w->setVisible(item->isChecked());
    });
  }
  // Check marks follow the bars, whoever hides them.
  auto syncToggles = [this] {
    const std::pair<const char*, QWidget*> pairs[] = {{"mnuViewMainToolbar", m_toolBars->MainToolBar()},
                                                      {"mnuViewUserToolbar", m_toolBars->UserToolBar()},
                                                      {"mnuViewFileToolbar", m_toolBars->FileToolBar()},
                                                      {"mnuViewStatusBar", m_statusBar}};
    for (auto [name, w] : pairs)
      if (QAction* item = m_menus->Item(name)) item->setChecked(w && !w->isHidden());
  };
  // Synced when either menu or the toolbars pop-up is about to show, so the marks are correct
  // whenever they can be seen.
  for (const char* menu : {"mnuView", "mnuToolbars"})
    if (QMenu* view = m.Menu(menu)) connect(view, &QMenu::aboutToShow, this, syncToggles);
  connect(m.ToolbarsPopup(), &QMenu::aboutToShow, this, syncToggles);

  static const char* const languages[] = {"mnuLangKorean", "mnuLangEnglish", "mnuLangJapanese", "mnuLangChinese",
                                          "mnuLangTaiwan"};
  // The chooser is read when the item is triggered, so SetLanguageHandler may be called after this
  // wiring.
  for (int i = 0; i < 5; ++i)
    m.SetItemHandler(languages[i], [this, i] {
      if (m_chooseLanguage) m_chooseLanguage(i);
    });

  m.SetItemHandler("mnuClearRecentFiles", [this] { m_fileMru.Clear(); });
  m.SetItemHandler("mnuRemoveMissingFiles", [this] { m_fileMru.RemoveMissing(Exists); });
  m.SetItemHandler("mnuClearRecentProjects", [this] { m_projectMru.Clear(); });
  m.SetItemHandler("mnuRemoveMissingProjects", [this] { m_projectMru.RemoveMissing(Exists); });
}

void TMainCommandSet::WireLists() {
  TMainMenus& m = *m_menus;
  // Makes a provider for one recent list. The list and the opener are captured by reference, so a
  // later SetFileOpener, SetProjectOpener or SetFontChooser still takes effect. Both must outlive
  // the menus.
  auto mru = [](TMruList& list, std::function<void(const std::string&)>& open) {
    return [&list, &open] {
      std::vector<TMenuListEntry> entries;
      for (int i = 0; i < list.Count(); ++i) {
        // Copied so each entry keeps its own name even if the list changes later.
        std::string name = list.Items()[static_cast<size_t>(i)];
        entries.push_back({MruCaption(i, name), [&open, name] {
                             if (open) open(name);
                           }});
      }
      return entries;
    };
  };
  m.SetListProvider("mruFile", mru(m_fileMru, m_openFile));
  m.SetListProvider("mruProject", mru(m_projectMru, m_openProject));
  m.SetListProvider("mruFont", mru(m_fontMru, m_chooseFont));
  m.SetListProvider(MenuListNewFileTypes, [this] {
    std::vector<TMenuListEntry> entries;
    for (size_t i = 0; i < m_newFileTypes.size(); ++i) {
      QString text = QString::fromStdString(m_newFileTypes[i]);
      text.replace('&', QStringLiteral("&&"));
      // Tags start at 1: the first description creates tag 1, the third tag 3.
      int tag = static_cast<int>(i) + 1;
      entries.push_back({text, [this, tag] {
                           if (m_createNewFile) m_createNewFile(tag);
                         }});
    }
    return entries;
  });
  m.SetListProvider(MenuListThemes, [this] {
    std::vector<TMenuListEntry> entries;
    // One entry per style key; the last flag marks the key that equals the current style's name,
    // ignoring case.
    const QString current = QApplication::style()->name();
    for (const QString& key : QStyleFactory::keys())
      entries.push_back({key, [key] { QApplication::setStyle(key); }, true,
                         key.compare(current, Qt::CaseInsensitive) == 0});
    return entries;
  });
  // Filled by their own subsystems once those are built.
  for (const char* list : {MenuListScripts, MenuListUserTools})
    m.SetListProvider(list, [] { return std::vector<TMenuListEntry>{}; });
}

void TMainCommandSet::ToggleFullScreen() {
  // With no state provider, full screen is entered as if no documents were open.
  const int documents = m_stateProvider ? m_stateProvider().DocumentCount : 0;
  m_toolBars->EnterFullScreen(documents, m_docks, m_actions->Action("actExit"));
}

void TMainCommandSet::IdleUpdate() {
  // Without a provider a default-constructed state is used; the full-screen flag comes from the
  // toolbars in either case.
  TMainIdleState state = m_stateProvider ? m_stateProvider() : TMainIdleState{};
  state.FullScreen = m_toolBars->FullScreen();
  // The recomputation runs on the first pass and afterwards only when the snapshot differs from
  // the last computed one.
  if (!m_haveResult || !SameState(state, m_lastState)) {
    // -1 on the first pass, so the macro caption is set then regardless of its message id.
    const int oldCaption = m_haveResult ? m_result.RecordMacroCaptionMsg : -1;
    ComputeMainIdleUpdate(state, m_result);
    m_actions->ApplyIdle(m_result);
    const std::pair<const char*, bool> items[] = {{"mnuLoadMacro", m_result.LoadMacroEnabled},
                                                  {"mnuSaveMacro", m_result.SaveMacroEnabled},
                                                  {"mnuConvertDos", m_result.LineBreakItemsEnabled},
                                                  {"mnuConvertUnix", m_result.LineBreakItemsEnabled},
                                                  {"mnuConvertMac", m_result.LineBreakItemsEnabled}};
    for (auto [name, enabled] : items) m_menus->SetItemAllowed(name, enabled);
    // The Record Macro caption is rewritten only when its message id differs from the previous
    // pass.
    if (m_msg && oldCaption != m_result.RecordMacroCaptionMsg)
      m_actions->Action("actRecordMacro")->setText(QString::fromStdString(m_msg(m_result.RecordMacroCaptionMsg, {})));
    m_lastState = state;
    m_haveResult = true;
  }
  // The status bar is refreshed on every pass, changed or not. With no documents it is refreshed
  // even without a status provider, and HasDocument is forced false.
  if (m_msg && (m_statusProvider || state.DocumentCount == 0)) {
    TStatusState status = m_statusProvider ? m_statusProvider() : TStatusState{};
    if (state.DocumentCount == 0) status.HasDocument = false;
    m_statusBar->Apply(MainStatusPanelTexts(status, m_msg));
  }
  // Extra handlers run after the actions and menus are updated, in the order they were added.
  for (const auto& handler : m_idleHandlers) handler();
}
