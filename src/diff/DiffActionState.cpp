/*
 * Turns one snapshot of the window into enabled flags: whole-text commands first, then editing and
 * single merges for the focused editor only. Refresh keeps its default of true.
 */
#include "diff/DiffActionState.h"

TDiffActionStates ComputeDiffActions(const TDiffIdleState& s) {
  TDiffActionStates a;
  a.Compare = s.BothFieldsFilled;
  a.SwapFiles = s.AnyFieldFilled;
  const bool leftWritable = !s.Editors[0].ReadOnly, rightWritable = !s.Editors[1].ReadOnly;
  // Merging everything names its direction itself; only a read-only target stops it.
  a.MergeRightAll = s.AnyDifference && rightWritable;
  a.MergeLeftAll = s.AnyDifference && leftWritable;
  // With no editor focused, the merge-all flags stay set and every editing command stays off.
  if (s.Focused != 0 && s.Focused != 1) return a;

  const TDiffEditorState& e = s.Editors[s.Focused];
  const bool writable = !e.ReadOnly;
  a.Cut = e.HasSelection && writable;
  a.Copy = e.HasSelection;
  a.Paste = s.ClipboardHasText && writable;
  a.Save = a.SaveAs = e.Modified;
  a.Undo = e.CanUndo && writable;
  a.Delete = e.CaretMarked && writable;
  a.PrevDiff = a.NextDiff = s.AnyDifference;
  // The focused side merges only away from itself, so the merge-all toward it is cleared.
  if (s.Focused == 0) {
    a.MergeRight = e.CaretHunk && rightWritable;
    a.MergeLeftAll = false;
  } else {
    a.MergeLeft = e.CaretHunk && leftWritable;
    a.MergeRightAll = false;
  }
  return a;
}
