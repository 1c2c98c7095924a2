// The main toolbar's layout: a comma-separated list of action names stored in
// [MainWindow] Toolbar and written by the toolbar customisation window.
#pragma once

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* DefaultMainToolbarLayout =
    "actNewFile,actOpenFile,actSaveFile,Separator,actPrintPreview,actPrint,Separator,actUndo,actRedo,"
    "Separator,actCutToClipboard,actCopyToClipboard,actPasteFromClipboard,Separator,actFind,actFindInFiles,"
    "Separator,actWordWrap,Separator,actSetting";

enum TToolbarItemKind {
  atikSeparator,
  atikButton,
  atikSplitButton  // a button with a drop-down list beside it
};

struct TToolbarItem {
  TToolbarItemKind Kind = atikSeparator;
  std::string Action;    // empty for a separator
  std::string DropDown;  // split buttons: "mruFile", "mruProject" or "NewFileTypes"
  bool operator==(const TToolbarItem&) const = default;
};

// Builds the items from a stored layout: each word gets "act" in front unless it starts with
// it; a name that is no action becomes a separator ("Separator" included); actOpenFile,
// actOpenProjectGroup and actNewFile become split buttons. Blanks around words are ignored.
std::vector<TToolbarItem> ParseMainToolbarLayout(const std::string& layout,
                                                 const std::function<bool(const std::string&)>& isAction);
// The same against the main action list.
std::vector<TToolbarItem> ParseMainToolbarLayout(const std::string& layout);
// The stored text of a toolbar: action names and "Separator", joined by commas.
std::string ComposeMainToolbarLayout(const std::vector<TToolbarItem>& items);
