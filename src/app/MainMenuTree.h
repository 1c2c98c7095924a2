// The menus of the main window as data: the menu bar, the editor's context menu and the small
// pop-ups. The Qt layer builds QMenus from these trees; tests compare them with the layout
// users know.
#pragma once

#include <string>
#include <vector>

enum TMenuNodeKind {
  amnAction,     // runs the action Name
  amnSubmenu,    // Name is the component name (mnuFile…), Caption its text
  amnItem,       // an item of its own (not an action): Name, Caption, Tag, optional ShortCut
  amnLabel,      // a caption-only heading inside a menu
  amnSeparator,
  amnList        // a place filled at run time: Name says which list (mruFile, mruFont, …)
};

struct TMenuNode {
  TMenuNodeKind Kind = amnSeparator;
  std::string Name;
  std::string Caption;
  int Tag = 0;
  std::string RadioGroup;  // items sharing a non-empty group are mutually exclusive
  std::string ShortCut;
  std::vector<TMenuNode> Children;
};

// Names of the run-time lists (amnList).
inline constexpr const char* MenuListNewFileTypes = "NewFileTypes";
inline constexpr const char* MenuListScripts = "Scripts";
inline constexpr const char* MenuListUserTools = "UserTools";
inline constexpr const char* MenuListThemes = "Themes";
inline constexpr const char* MenuListWindows = "Windows";

// The nine top menus of the menu bar, in order.
const std::vector<TMenuNode>& MainMenuTree();
// The context menu of every editor.
const std::vector<TMenuNode>& EditorMenuTree();
// The toolbars submenu, which is also the pop-up menu of the top dock.
const TMenuNode& ToolbarsMenu();

// Depth-first search by component or action name; nullptr when absent.
const TMenuNode* FindMenuNode(const std::vector<TMenuNode>& tree, const std::string& name);
// Every action name the tree runs, depth first.
std::vector<std::string> MenuActionNames(const std::vector<TMenuNode>& tree);
