// The toolbars of the main window: tbMain built from its stored layout (split buttons for new
// file, open and open project), tbUserTools under it, tbFullScreen for leaving full screen;
// locking, per-toolbar shrink modes and full-screen mode.
#pragma once

#include "app/MainToolbarLayout.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;
class TMainActions;

enum TToolbarShrinkMode { atsmNone, atsmWrap, atsmChevron };

class TMainToolBars : public QObject {
  Q_OBJECT
 public:
  TMainToolBars(QMainWindow* window, TMainActions& actions);

  QToolBar* MainToolBar() const { return m_tbMain; }
  QToolBar* UserToolBar() const { return m_tbUserTools; }
  QToolBar* FullScreenToolBar() const { return m_tbFullScreen; }
  // The document selector belongs to the document windows; it is only shown and hidden here.
  void SetFileToolBar(QToolBar* tbFile) { m_tbFile = tbFile; }
  QToolBar* FileToolBar() const { return m_tbFile; }

  // Rebuilds tbMain. dropDowns: the menus of the split buttons by list name
  // ("NewFileTypes", "mruFile", "mruProject").
  void BuildMainToolBar(const std::string& layout, const std::map<std::string, QMenu*>& dropDowns);
  std::string MainToolBarLayout() const { return ComposeMainToolbarLayout(m_items); }
  const std::vector<TToolbarItem>& MainToolBarItems() const { return m_items; }
  QToolButton* ButtonOf(const std::string& actionName) const;

  // The top dock allows moving toolbars exactly when not locked.
  void SetLocked(bool locked);
  bool Locked() const { return m_locked; }

  // Shrink modes are remembered per toolbar (by object name). Qt toolbars show a chevron for
  // what does not fit; "none" and "wrap" keep the chevron too, they are stored for the settings.
  void SetShrinkMode(QToolBar* bar, TToolbarShrinkMode mode);
  TToolbarShrinkMode ShrinkMode(const QToolBar* bar) const;
  // The shrink pop-up of the main, user-tool and file-selector toolbars.
  void InstallShrinkMenu(QAction* shrinkAction);
  // The shrink action's work (its handler): the toolbar the menu was opened on wraps or not.
  void ShrinkActionTriggered(bool checked);

  // Full screen: hides the bars and panes, shows tbFullScreen; leaving restores exactly what was.
  // docks: the side pane and the results window (may be empty).
  bool FullScreen() const;
  void EnterFullScreen(int documentCount, const std::vector<QWidget*>& docks, QAction* exitAction);
  void LeaveFullScreen();

 private:
  QMainWindow* m_window;
  TMainActions& m_actions;
  QToolBar* m_tbMain;
  QToolBar* m_tbUserTools;
  QToolBar* m_tbFullScreen;
  QToolBar* m_tbFile = nullptr;
  std::vector<TToolbarItem> m_items;
  bool m_locked = false;
  std::map<QString, TToolbarShrinkMode> m_shrinkModes;
  QToolBar* m_shrinkTarget = nullptr;
  struct Memory {
    std::vector<std::pair<QWidget*, bool>> visible;
    QByteArray geometry;
    Qt::WindowStates state;
    QAction* exitAction = nullptr;
  } m_memory;
};
