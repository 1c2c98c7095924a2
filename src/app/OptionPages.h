// The pages of the options window: their places in the tree (the ids run in tree order) and
// the order in which applying the window stores them.
//
// Joining a page: a position listed here shows in the tree once it has a factory, so a page
// whose position exists joins with one line in DefaultOptionPages (app/qt/OptionPageFactories.cpp):
//   f[opRecovery] = [](const auto& c) { return MakeOptionPage(new TfrmOptionRecovery(c.IniFileName, c.Parent)); };
// The page is any QWidget with LoadSettings() and SaveSettings(); see app/qt/OptionPage.h for
// what the factory is given. A new position takes an id below (before OptionPageCount; new ones
// at the end keep the page numbers other code stores), a row in Entries (OptionPages.cpp, its
// tree text as a catalogue message) and a place in OptionApplyOrder.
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
  opRecovery,  // the recovery options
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
    opBackup,      opSyntax,       opFilter,  opEditorGeneral, opEditorDisplay, opFTP,
    opRecovery};
