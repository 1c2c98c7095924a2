/*
 * Creates and manages the main window's top toolbars. The constructor makes tbMain, a row break, a
 * hidden tbUserTools and a hidden, fixed tbFullScreen, and BuildMainToolBar later fills tbMain
 * from a layout string. Shrink modes live in a map keyed by toolbar object name. The shared shrink
 * pop-up records the toolbar it was opened on in m_shrinkTarget, so ShrinkActionTriggered knows
 * which one to change. Full screen is a toggle whose state is tbFullScreen's visibility:
 * EnterFullScreen stores prior visibilities, geometry and window state in m_memory, and
 * LeaveFullScreen replays that record and clears it.
 */
#include "app/qt/MainToolBars.h"

#include "app/MainActionList.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainIcons.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

TMainToolBars::TMainToolBars(QMainWindow* window, TMainActions& actions)
    : QObject(window), m_window(window), m_actions(actions) {
  setObjectName(QStringLiteral("MainToolBars"));
  m_tbMain = new QToolBar(QStringLiteral("표준"), window);
  m_tbMain->setObjectName(QStringLiteral("tbMain"));
  window->addToolBar(Qt::TopToolBarArea, m_tbMain);
  // The break puts tbUserTools on a row of its own below tbMain.
  window->addToolBarBreak(Qt::TopToolBarArea);
  m_tbUserTools = new QToolBar(QStringLiteral("사용자 도구"), window);
  m_tbUserTools->setObjectName(QStringLiteral("tbUserTools"));
  window->addToolBar(Qt::TopToolBarArea, m_tbUserTools);
  m_tbUserTools->hide();  // shown once tools are configured

  // tbFullScreen stays at the top and cannot float or move. Its only action is
  // actRestoreFullScreen, and only when that action exists.
  m_tbFullScreen = new QToolBar(QStringLiteral("전체 화면"), window);
  m_tbFullScreen->setObjectName(QStringLiteral("tbFullScreen"));
  m_tbFullScreen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_tbFullScreen->setFloatable(false);
  m_tbFullScreen->setMovable(false);
  m_tbFullScreen->setAllowedAreas(Qt::TopToolBarArea);
  if (QAction* restore = actions.Action("actRestoreFullScreen")) m_tbFullScreen->addAction(restore);
  window->addToolBar(Qt::TopToolBarArea, m_tbFullScreen);
  // Hidden at start; FullScreen() reads this visibility as the full-screen flag.
  m_tbFullScreen->hide();
}

// Clears tbMain and adds each parsed item in layout order, either a separator or the named action.
// The items are kept in m_items so MainToolBarLayout can compose the layout back. An action
// without an icon gets a drawn one keyed by its object name. For split buttons the drop-down is
// looked up by item.DropDown. When the button widget, the map entry or its menu is missing, the
// action is added without a menu.
void TMainToolBars::BuildMainToolBar(const std::string& layout, const std::map<std::string, QMenu*>& dropDowns) {
  m_tbMain->clear();
  m_items = ParseMainToolbarLayout(layout);
  for (const TToolbarItem& item : m_items) {
    if (item.Kind == atikSeparator) {
      m_tbMain->addSeparator();
      continue;
    }
    QAction* action = m_actions.Action(item.Action);
    if (action->icon().isNull()) action->setIcon(DrawnActionIcon(action->objectName()));
    m_tbMain->addAction(action);
    if (item.Kind != atikSplitButton) continue;
    // widgetForAction gives the QToolButton that Qt created for this action in tbMain.
    auto* button = qobject_cast<QToolButton*>(m_tbMain->widgetForAction(action));
    auto menu = dropDowns.find(item.DropDown);
    if (button && menu != dropDowns.end() && menu->second) {
      button->setMenu(menu->second);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
}

// Gives nullptr when the action is unknown or is not on tbMain.
QToolButton* TMainToolBars::ButtonOf(const std::string& actionName) const {
  QAction* action = m_actions.Action(actionName);
  return action ? qobject_cast<QToolButton*>(m_tbMain->widgetForAction(action)) : nullptr;
}

// Applies to every QToolBar child of the window that sits in the top area, except tbFullScreen,
// which stays immovable either way. Toolbars in other areas keep their movability.
void TMainToolBars::SetLocked(bool locked) {
  m_locked = locked;
  for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
    if (bar == m_tbFullScreen || m_window->toolBarArea(bar) != Qt::TopToolBarArea) continue;
    bar->setMovable(!locked);
  }
}

// A null toolbar is ignored. Toolbars sharing an object name share one entry.
void TMainToolBars::SetShrinkMode(QToolBar* bar, TToolbarShrinkMode mode) {
  if (bar) m_shrinkModes[bar->objectName()] = mode;
}

// A null toolbar, or one never set, reads as atsmChevron.
TToolbarShrinkMode TMainToolBars::ShrinkMode(const QToolBar* bar) const {
  auto it = bar ? m_shrinkModes.find(bar->objectName()) : m_shrinkModes.end();
  return it == m_shrinkModes.end() ? atsmChevron : it->second;
}

// One menu holding the shrink action serves tbMain, tbUserTools and tbFile, and tbFile only if it
// was set before this call. Opening the menu on a toolbar makes that toolbar the target and sets
// the check mark to whether it wraps. The toggle that follows then flips that toolbar's mode.
void TMainToolBars::InstallShrinkMenu(QAction* shrinkAction) {
  auto* menu = new QMenu(m_window);
  menu->setObjectName(QStringLiteral("ShrinkMenu"));
  menu->addAction(shrinkAction);
  for (QToolBar* bar : {m_tbMain, m_tbUserTools, m_tbFile}) {
    if (!bar) continue;
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar, menu, shrinkAction](const QPoint& pos) {
      m_shrinkTarget = bar;
      shrinkAction->setChecked(ShrinkMode(bar) == atsmWrap);
      menu->popup(bar->mapToGlobal(pos));
    });
  }
}

// Does nothing until the pop-up has been opened on some toolbar.
void TMainToolBars::ShrinkActionTriggered(bool checked) {
  // Runs after the action toggled itself: the check mark is the wanted state ("wrap" on or off).
  if (m_shrinkTarget) SetShrinkMode(m_shrinkTarget, checked ? atsmWrap : atsmChevron);
}

bool TMainToolBars::FullScreen() const { return !m_tbFullScreen->isHidden(); }

// A second call while in full screen leaves it instead. Example: with documentCount 1 and tbFile
// set, the hide list is the menu bar, tbMain, tbUserTools, the status bar, tbFile and the docks.
// With 2 documents, tbFile stays visible. Null entries are skipped and not remembered.
void TMainToolBars::EnterFullScreen(int documentCount, const std::vector<QWidget*>& docks, QAction* exitAction) {
  if (FullScreen()) {
    LeaveFullScreen();
    return;
  }
  m_memory = {};
  std::vector<QWidget*> hide = {m_window->menuBar(), m_tbMain, m_tbUserTools, m_window->statusBar()};
  if (m_tbFile && documentCount == 1) hide.push_back(m_tbFile);
  hide.insert(hide.end(), docks.begin(), docks.end());
  m_memory.geometry = m_window->saveGeometry();
  m_memory.state = m_window->windowState();
  // Repainting is suspended while the widgets are hidden and resumed after the switch to full
  // screen.
  m_window->setUpdatesEnabled(false);
  for (QWidget* w : hide) {
    if (!w) continue;
    // Visibility is recorded before hiding, so a widget that was already hidden stays hidden on
    // leaving.
    m_memory.visible.emplace_back(w, !w->isHidden());
    w->hide();
  }
  m_tbFullScreen->show();
  m_memory.exitAction = exitAction;
  // The exit action is disabled while in full screen and enabled again on leaving.
  if (exitAction) exitAction->setEnabled(false);
  m_window->showFullScreen();
  m_window->setUpdatesEnabled(true);
}

void TMainToolBars::LeaveFullScreen() {
  // Does nothing when not in full screen.
  if (!FullScreen()) return;
  m_window->setUpdatesEnabled(false);
  for (auto& [w, visible] : m_memory.visible) w->setVisible(visible);
  m_tbFullScreen->hide();
  if (m_memory.exitAction) m_memory.exitAction->setEnabled(true);
  m_window->setWindowState(m_memory.state);
  // The saved geometry is put back only when the prior state was neither maximized nor full
  // screen.
  if (!(m_memory.state & (Qt::WindowMaximized | Qt::WindowFullScreen))) m_window->restoreGeometry(m_memory.geometry);
  m_window->setUpdatesEnabled(true);
  // Cleared so the next entry starts from an empty record.
  m_memory = {};
}
