/*
 * The marks live per line in TVelEditorStrings: ApplyDiffMarks resets them, marks each hunk's
 * lines with its kind and counts hunks by kind. The other functions only scan marks, treating any
 * nonzero mark alike, so adjacent hunks of different kinds merge into one run.
 */
#include "diff/DiffMarks.h"

#include "text/VelEditorStrings.h"

namespace {

bool Marked(const TVelEditorStrings& lines, int line) { return lines.GetDiffMark(line) != 0; }

}  // namespace

void ClearDiffMarks(TVelEditorStrings& lines) {
  // Only lines already marked are written.
  for (int i = 0; i < lines.Count(); ++i)
    if (Marked(lines, i)) lines.SetDiffMark(i, descUnchanged);
}

TDiffCounts ApplyDiffMarks(const TVelDiffEditScripts& hunks, TVelEditorStrings& left, TVelEditorStrings& right) {
  ClearDiffMarks(left);
  ClearDiffMarks(right);
  TDiffCounts counts;
  for (const TVelDiffEditScript& h : hunks) {
    switch (h.Kind()) {
      case descAddition: ++counts.Additions; break;
      case descDeletion: ++counts.Deletions; break;
      case descChanged: ++counts.Changes; break;
      case descUnchanged: break;
    }
    // The left side takes each hunk's deleted lines and the right its inserted ones; a side with a
    // count of 0 gets no mark.
    for (int i = h.Line0(); i < h.Line0() + h.Deleted(); ++i) left.SetDiffMark(i, h.Kind());
    for (int i = h.Line1(); i < h.Line1() + h.Inserted(); ++i) right.SetDiffMark(i, h.Kind());
  }
  return counts;
}

std::vector<TDiffRun> DiffRuns(const TVelEditorStrings& lines) {
  std::vector<TDiffRun> runs;
  const int n = lines.Count();
  for (int i = 0; i < n;) {
    if (!Marked(lines, i)) {
      ++i;
      continue;
    }
    TDiffRun run{i, i, lines.GetDiffMark(i)};
    while (run.Last + 1 < n && Marked(lines, run.Last + 1)) ++run.Last;
    runs.push_back(run);
    i = run.Last + 1;
  }
  return runs;
}

std::optional<TDiffRun> MarkedBlockAt(const TVelEditorStrings& lines, int line) {
  if (line < 0 || line >= lines.Count() || !Marked(lines, line)) return std::nullopt;
  TDiffRun run{line, line, lines.GetDiffMark(line)};
  while (run.First > 0 && Marked(lines, run.First - 1)) --run.First;
  while (run.Last + 1 < lines.Count() && Marked(lines, run.Last + 1)) ++run.Last;
  // Re-read after extending upwards, because the first line may have moved.
  run.Kind = lines.GetDiffMark(run.First);
  return run;
}

std::optional<int> NextMarkedLine(const TVelEditorStrings& lines, int line) {
  const int n = lines.Count();
  int i = std::max(0, line);
  while (i < n && Marked(lines, i)) ++i;
  while (i < n && !Marked(lines, i)) ++i;
  if (i >= n) return std::nullopt;
  return i;
}

std::optional<int> PrevMarkedLine(const TVelEditorStrings& lines, int line) {
  int i = std::min(line, lines.Count() - 1);
  while (i >= 0 && Marked(lines, i)) --i;
  while (i >= 0 && !Marked(lines, i)) --i;
  if (i < 0) return std::nullopt;
  return i;
}
