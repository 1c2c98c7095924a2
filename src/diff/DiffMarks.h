// The per-line difference marks of the two documents of the compare window: set from the
// hunks of a comparison, and read back for the overview bars, the block commands and the
// moves between differences. Marks are the TVelDiffEditScriptKind values.
#pragma once

#include <optional>
#include <vector>

#include "diff/VelDiff.h"

class TVelEditorStrings;

struct TDiffCounts {
  int Additions = 0;
  int Deletions = 0;
  int Changes = 0;
  bool Identical() const { return Additions == 0 && Deletions == 0 && Changes == 0; }
  bool operator==(const TDiffCounts&) const = default;
};

void ClearDiffMarks(TVelEditorStrings& lines);
// Clears every mark of both sides, then marks the lines of each hunk with its kind.
TDiffCounts ApplyDiffMarks(const TVelDiffEditScripts& hunks, TVelEditorStrings& left, TVelEditorStrings& right);

// A maximal run of marked lines; its kind is the mark of its first line.
struct TDiffRun {
  int First = 0;
  int Last = 0;
  int Kind = 0;
  bool operator==(const TDiffRun&) const = default;
};
std::vector<TDiffRun> DiffRuns(const TVelEditorStrings& lines);

// The run of marked lines holding line, or none when line is not marked.
std::optional<TDiffRun> MarkedBlockAt(const TVelEditorStrings& lines, int line);
// The first marked line after the block holding line (the next line when line is not
// marked); the nearest marked line before it for the previous one. None when there is none.
std::optional<int> NextMarkedLine(const TVelEditorStrings& lines, int line);
std::optional<int> PrevMarkedLine(const TVelEditorStrings& lines, int line);
