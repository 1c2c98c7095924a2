// The menu bar, the editor's context menu and the toolbars pop-up, built from the menu trees.
// Items that are not actions get QActions of their own, named like their component
// (mnuPrinterSetup…), so language files re-label them too.
#pragma once

#include "app/MainMenuTree.h"

#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;
class TMainActions;

// One entry of a list filled when its menu opens (recent files, fonts, windows…).
struct TMenuListEntry {
  QString Text;
  std::function<void()> Run;
  bool Checkable = false;
  bool Checked = false;
  bool Enabled = true;
  QIcon Icon{};
  QKeySequence ShortCut{};
  QString ToolTip{};
};
using TMenuListProvider = std::function<std::vector<TMenuListEntry>()>;

class TMainMenus : public QObject {
  Q_OBJECT
 public:
  TMainMenus(QWidget* window, TMainActions& actions);

  // Fills the window's menu bar with the top menus.
  void BuildMenuBar(QMenuBar* bar);
  // The context menu of the editors ("EditorMenu"); built once, shared by all documents.
  QMenu* EditorMenu();
  // The toolbars submenu as a pop-up for the toolbar dock (a second menu over the same items).
  QMenu* ToolbarsPopup();

  QAction* Item(const std::string& name) const;  // items that are not actions; nullptr when absent
  QMenu* Menu(const std::string& name) const;    // submenus by component name
  // As with actions, an item is enabled only while it has a handler and its rule allows it.
  void SetItemHandler(const std::string& name, std::function<void()> handler);
  void SetItemAllowed(const std::string& name, bool allowed);
  // Items that are enabled and have no handler.
  std::vector<std::string> EnabledItemsWithoutHandler() const;
  void SetListProvider(const std::string& listName, TMenuListProvider provider);
  // Rebuilds the entries of a list now (the menus also do it when they open).
  void RefreshList(const std::string& listName);
  // Entries of a list as they stand (for tests and drop-down buttons).
  std::vector<QAction*> ListActions(const std::string& listName) const;
  // The menu a list lives in, rebuilt when it opens; nullptr for an unknown list.
  QMenu* ListMenu(const std::string& listName) const;

  // Puts back the built-in captions of the items and submenus.
  void RestoreBuiltInTexts();

 private:
  void Fill(QMenu* menu, const std::vector<TMenuNode>& nodes, const std::string& owner, bool primary);
  QAction* MakeItem(const TMenuNode& node, bool primary);

  QWidget* m_window;
  TMainActions& m_actions;
  std::map<std::string, QAction*> m_items;
  std::map<std::string, QMenu*> m_menus;
  std::map<std::string, QString> m_builtInTexts;  // component name → built-in caption
  std::map<std::string, QActionGroup*> m_radioGroups;
  struct ListPlace {
    QMenu* menu = nullptr;
    QAction* marker = nullptr;
    std::vector<QAction*> entries;
  };
  std::map<std::string, ListPlace> m_lists;
  std::map<std::string, TMenuListProvider> m_providers;
  std::map<std::string, std::function<void()>> m_itemHandlers;
  std::map<std::string, bool> m_itemAllowed;  // missing: allowed
  void UpdateItemEnabled(const std::string& name);
  QMenu* m_editorMenu = nullptr;
  QMenu* m_toolbarsPopup = nullptr;
};
