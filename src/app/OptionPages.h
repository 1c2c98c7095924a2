// The pages of the options window: their places in the tree (the ids run in tree order) and
// the order in which applying the window stores them.
#pragma once

#include <array>

enum TOptionPageId {
  opGeneral,
  opEditorGeneral,
  opEditorDisplay,  // child of the editor entry
  opEditorColor,    // child of the editor entry
  opSyntax,
  opFilter,
  opExport,
  opAutoCorrect,
  opCodeTemplate,
  opPrint,
  opBackup,
  opFTP,
  OptionPageCount
};

struct TOptionPageEntry {
  int TitleMessage;   // catalogue number of the tree text; 0: Title as it stands
  const char* Title;  // the text when no catalogue is loaded
  bool IsChild;       // a child of the previous top entry
};

const TOptionPageEntry& OptionPageEntry(TOptionPageId id);

// The colour page goes first: it writes every editor key as the window found them, so the
// later pages' changes to options and sizes win.
inline constexpr std::array<TOptionPageId, OptionPageCount> OptionApplyOrder = {
    opEditorColor, opCodeTemplate, opGeneral, opPrint,         opAutoCorrect,   opExport,
    opBackup,      opSyntax,       opFilter,  opEditorGeneral, opEditorDisplay, opFTP};
