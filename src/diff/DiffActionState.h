// Which commands of the compare window are enabled, from the state of its two editors. The
// focused editor decides the direction of the single merges and the target of the editing
// commands; with no editor focused they are off.
#pragma once

struct TDiffEditorState {
  bool HasSelection = false;
  bool Modified = false;
  bool CanUndo = false;
  bool ReadOnly = false;
  bool CaretMarked = false;  // the caret line carries a difference mark
  bool CaretHunk = false;    // a merge from this editor applies at its caret
};

struct TDiffIdleState {
  int Focused = -1;  // 0 left, 1 right, -1 neither
  TDiffEditorState Editors[2];
  bool ClipboardHasText = false;
  bool AnyDifference = false;
  bool BothFieldsFilled = false;
  bool AnyFieldFilled = false;
};

struct TDiffActionStates {
  bool Compare = false, Refresh = true, SwapFiles = false, Save = false, SaveAs = false;
  bool Undo = false, Cut = false, Copy = false, Paste = false;
  bool MergeRight = false, MergeLeft = false, MergeRightAll = false, MergeLeftAll = false;
  bool Delete = false, PrevDiff = false, NextDiff = false;
  bool operator==(const TDiffActionStates&) const = default;
};

TDiffActionStates ComputeDiffActions(const TDiffIdleState& state);
