#include "diff/DiffMerge.h"

#include <algorithm>

#include "text/VelEditor.h"

TDiffSpan HunkSpan(const TVelDiffEditScript& hunk, TDiffSide side) {
  return side == dsLeft ? TDiffSpan{hunk.Line0(), hunk.Deleted()} : TDiffSpan{hunk.Line1(), hunk.Inserted()};
}

std::optional<TVelDiffEditScript> MergeHunkAt(const TVelDiffEditScripts& hunks, TDiffSide from, int caretLine,
                                              int lineCount) {
  for (const TVelDiffEditScript& h : hunks) {
    const TDiffSpan span = HunkSpan(h, from);
    if (span.First <= caretLine && caretLine < span.First + span.Count) return h;
  }
  // A hunk with nothing on this side sits between two lines; the divider links it to the top
  // of the line after it, so that line (or the last one, at the end) stands for it.
  for (const TVelDiffEditScript& h : hunks) {
    const TDiffSpan span = HunkSpan(h, from);
    if (span.Count != 0) continue;
    if (span.First == caretLine || (span.First == lineCount && caretLine == lineCount - 1)) return h;
  }
  return std::nullopt;
}

std::optional<TDiffSpan> MergeHunks(const std::vector<TVelDiffEditScript>& hunks, TDiffSide from,
                                    const TVelEditor& source, TVelEditor& to) {
  if (hunks.empty() || to.HasOption(aeoReadOnly)) return std::nullopt;
  struct Step {
    TDiffSpan src, dst;
  };
  std::vector<Step> steps;
  steps.reserve(hunks.size());
  for (const TVelDiffEditScript& h : hunks) {
    const Step step{HunkSpan(h, from), HunkSpan(h, OtherSide(from))};
    if (step.src.First < 0 || step.src.First + step.src.Count > source.LineCount() || step.dst.First < 0 ||
        step.dst.First + step.dst.Count > to.LineCount())
      return std::nullopt;
    steps.push_back(step);
  }
  std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.dst.First < b.dst.First; });

  const int first = steps.front().dst.First;
  int cursor = first;
  std::vector<std::string> newLines;
  for (const Step& step : steps) {
    if (step.dst.First < cursor) return std::nullopt;  // overlapping hunks: not from one comparison
    for (int i = cursor; i < step.dst.First; ++i) newLines.emplace_back(to.LineView(i));
    for (int i = 0; i < step.src.Count; ++i) newLines.emplace_back(source.LineView(step.src.First + i));
    cursor = step.dst.First + step.dst.Count;
  }
  const TDiffSpan copied{first, static_cast<int>(newLines.size())};
  ReplaceLineSpan(to, {first, cursor - first}, std::move(newLines));
  return copied;
}

void ReplaceLineSpan(TVelEditor& editor, TDiffSpan span, std::vector<std::string> newLines) {
  const int lineCount = editor.LineCount();
  int first = std::clamp(span.First, 0, lineCount);
  int end = std::clamp(span.First + span.Count, first, lineCount);
  const int caretLine = first;
  // The editor replaces at least one line by at least one: an empty side takes in a
  // neighbouring line, which is written back unchanged.
  while (first == end || newLines.empty()) {
    if (first > 0) {
      --first;
      newLines.insert(newLines.begin(), std::string(editor.LineView(first)));
    } else if (end < lineCount) {
      newLines.emplace_back(editor.LineView(end));
      ++end;
    } else {
      break;
    }
  }
  if (newLines.empty()) newLines.emplace_back();
  const TVelPoint caretBefore = editor.CaretXY();
  const int lastNew = first + static_cast<int>(newLines.size()) - 1;
  const TVelPoint caretAfter{0, std::min(caretLine, lastNew)};
  editor.ReplaceLinesRecorded(first, end - 1, newLines, caretBefore, caretAfter, false);
}
