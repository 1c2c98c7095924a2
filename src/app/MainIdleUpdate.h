// Which main-window commands are enabled and checked, worked out from a snapshot of the
// program's state each time the event loop goes idle. A pure function, so the rules can be
// checked without windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TMainIdleState {
  int DocumentCount = 0;
  // The active document (meaningless when DocumentCount is 0).
  bool HasSelection = false;
  bool ReadOnly = false;
  bool Modified = false;
  bool CanUndo = false;
  bool CanRedo = false;
  bool WordWrap = false;
  bool ColumnBlockMode = false;
  bool CopyLineOption = false;  // aeoCopyLine: copy the caret line when nothing is selected
  std::string FileExtension;    // with its dot, any case (".html")
  bool ClipboardHasText = false;
  bool ProjectOpen = false;          // a project group file name is set
  bool ProjectNodeBelowTop = false;  // the project tree's focused node is below the top level
  int LanguageIndex = 0;             // 0 = Korean
  int MacroSteps = 0;
  bool MacroRecording = false;
  bool FullScreen = false;
};

struct TActionState {
  bool Enabled = true;
  std::int8_t Checked = -1;  // -1: the rules leave the check mark alone
};

struct TMainIdleResult {
  std::vector<TActionState> Actions;  // indexed like MainActionDefs()
  bool LoadMacroEnabled = false;
  bool SaveMacroEnabled = false;
  bool LineBreakItemsEnabled = false;  // the DOS / UNIX / MAC conversion items
  bool ClipViewerInsertEnabled = false;
  bool ExitEnabled = true;
  bool ClearStatusPanels = false;  // panels 0–3 and 5–12
  int RecordMacroCaptionMsg = 95;  // catalogue number of actRecordMacro's caption

  const TActionState& operator[](std::string_view actionName) const;
};

// Fills `result` (its storage is reused between calls).
void ComputeMainIdleUpdate(const TMainIdleState& state, TMainIdleResult& result);
TMainIdleResult ComputeMainIdleUpdate(const TMainIdleState& state);

// True for the extensions the web-browser view accepts (".HTM", ".HTML" in any case).
bool IsHtmlExtension(std::string_view extension);
