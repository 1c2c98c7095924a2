// Copying differences from one document of the compare window to the other, and deleting a
// marked block, as recorded edits of the editor (one undo step each).
//
// A hunk always merges, whichever side holds its lines: merging a hunk replaces the other
// side's lines of it by this side's, so a hunk with no lines here deletes the other side's
// lines. Merging every hunk makes the other side's text equal to this side's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "diff/VelDiff.h"

class TVelEditor;

enum TDiffSide { dsLeft = 0, dsRight = 1 };

inline TDiffSide OtherSide(TDiffSide side) { return side == dsLeft ? dsRight : dsLeft; }

// Lines First … First + Count − 1 of one side (Count may be 0: the place before First).
struct TDiffSpan {
  int First = 0;
  int Count = 0;
  bool operator==(const TDiffSpan&) const = default;
};
TDiffSpan HunkSpan(const TVelDiffEditScript& hunk, TDiffSide side);

// The hunk that a merge from side `from` applies with that side's caret on caretLine: the
// first, in collection order, that holds the caret line on that side; failing that, a hunk
// with no lines on that side that stands just before the caret line (or, at the end of the
// text, after the last line lineCount − 1).
std::optional<TVelDiffEditScript> MergeHunkAt(const TVelDiffEditScripts& hunks, TDiffSide from, int caretLine,
                                              int lineCount);

// Replaces, in `to`, the other side's span of each hunk by the lines of `from`'s span, as one
// recorded edit, and puts the caret at the start of the first replaced span. Returns the
// lines of `to` that now hold copied text, or none (and changes nothing) when `to` may not
// be edited or a hunk lies outside either text (stale hunks after an edit).
std::optional<TDiffSpan> MergeHunks(const std::vector<TVelDiffEditScript>& hunks, TDiffSide from,
                                    const TVelEditor& source, TVelEditor& to);

// Replaces lines span.First … of the editor by newLines in one recorded edit. An empty span
// inserts before span.First (or after the last line when First is the line count); no new
// lines deletes the span. The editor keeps at least one line.
void ReplaceLineSpan(TVelEditor& editor, TDiffSpan span, std::vector<std::string> newLines);
