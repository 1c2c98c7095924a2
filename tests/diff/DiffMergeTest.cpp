// Merging hunks between the two editors of the compare window, and the per-line marks.
#include "diff/DiffMarks.h"
#include "diff/DiffMerge.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "diff/DiffCompareJob.h"
#include "text/VelEditor.h"

#include "DiffTestData.h"

namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const TVelEditor& editor) {
  Lines out;
  for (int i = 0; i < editor.LineCount(); ++i) out.emplace_back(editor.LineView(i));
  return out;
}

struct Pair {
  TVelEditor left, right;
  TVelDiff diff;
  Pair(const Lines& l, const Lines& r, const TDiffOptions& options = {}) {
    left.SetLines(l);
    right.SetLines(r);
    ConfigureDiff(diff, options);
    diff.Compare(left.Lines(), right.Lines());
  }
  TVelEditor& Editor(TDiffSide side) { return side == dsLeft ? left : right; }
  // Merge from `from` with its caret on caretLine, as the single merge command does.
  bool MergeAt(TDiffSide from, int caretLine) {
    auto hunk = MergeHunkAt(diff.EditScripts(), from, caretLine, Editor(from).LineCount());
    if (!hunk) return false;
    return MergeHunks({*hunk}, from, Editor(from), Editor(OtherSide(from))).has_value();
  }
  bool MergeAll(TDiffSide from) {
    std::vector<TVelDiffEditScript> all(diff.EditScripts().begin(), diff.EditScripts().end());
    return MergeHunks(all, from, Editor(from), Editor(OtherSide(from))).has_value();
  }
};

TEST(DiffMerge, OneHunkFromEitherSide) {
  struct Case {
    const char* name;
    Lines left, right;
    TDiffSide from;
    int caretLine;
    Lines expectedTarget;
  };
  const Case cases[] = {
      {"change", {"A", "B", "C"}, {"A", "X", "C"}, dsLeft, 1, {"A", "B", "C"}},
      {"change at the last line", {"A", "B", "C"}, {"A", "B", "X"}, dsLeft, 2, {"A", "B", "C"}},
      {"longer change at the end", {"A", "B"}, {"A", "X", "Y"}, dsLeft, 1, {"A", "B"}},
      {"lines only here, in the middle", {"A", "B", "C"}, {"A", "C"}, dsLeft, 1, {"A", "B", "C"}},
      {"lines only here, at the end", {"A", "B", "C", "D"}, {"A", "B", "C"}, dsLeft, 3, {"A", "B", "C", "D"}},
      {"lines only here, at the start", {"X", "A"}, {"A"}, dsLeft, 0, {"X", "A"}},
      {"lines only there go: caret after the gap", {"A", "C"}, {"A", "B", "C"}, dsLeft, 1, {"A", "C"}},
      {"lines only there go: at the end", {"A", "B", "C"}, {"A", "B", "C", "Y"}, dsLeft, 2, {"A", "B", "C"}},
      {"lines only there go: all but one", {"A"}, {"A", "B", "C"}, dsLeft, 0, {"A"}},
      {"everything differs", {"X"}, {"A", "B"}, dsLeft, 0, {"X"}},
      {"right to left", {"A", "B", "C"}, {"A", "X", "C"}, dsRight, 1, {"A", "X", "C"}},
      {"right to left, lines only on the left go", {"A", "B", "C"}, {"A", "C"}, dsRight, 1, {"A", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair p(c.left, c.right);
    ASSERT_TRUE(p.MergeAt(c.from, c.caretLine));
    TVelEditor& target = p.Editor(OtherSide(c.from));
    EXPECT_EQ(LinesOf(target), c.expectedTarget);
    EXPECT_TRUE(target.Modified());
    EXPECT_EQ(LinesOf(p.Editor(c.from)), c.from == dsLeft ? c.left : c.right);
    // One undo step brings the target back.
    target.Undo();
    EXPECT_EQ(LinesOf(target), c.from == dsLeft ? c.right : c.left);
  }
}

TEST(DiffMerge, RefusesWhereNothingApplies) {
  Pair p({"A", "B", "C", "D"}, {"A", "X", "C", "D"});
  EXPECT_FALSE(p.MergeAt(dsLeft, 0));  // an unchanged line with no gap before it
  EXPECT_FALSE(p.MergeAt(dsLeft, 3));
  // A read-only target is left alone.
  p.right.SetOption(aeoReadOnly, true);
  EXPECT_FALSE(p.MergeAt(dsLeft, 1));
  EXPECT_EQ(LinesOf(p.right), (Lines{"A", "X", "C", "D"}));
  // Hunks of an older text that no longer fit are refused.
  p.right.SetOption(aeoReadOnly, false);
  p.right.SetLines({"A"});
  EXPECT_FALSE(p.MergeAt(dsLeft, 1));
  EXPECT_EQ(LinesOf(p.right), (Lines{"A"}));
}

// Merging every hunk makes the target's text the source's, and one undo restores it; under
// the comparison options, lines counted equal keep the target's own text.
TEST(DiffMergeProperty, MergeAllMakesTheTargetEqual) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    auto [a, b] = RandomPair(rng, round % 10 == 0 ? 120 : 20, 2 + round % 4);
    if (a.empty() || b.empty()) continue;  // an editor always holds a line
    const TDiffSide from = round % 2 ? dsLeft : dsRight;
    Pair p(a, b);
    const Lines source = LinesOf(p.Editor(from)), target = LinesOf(p.Editor(OtherSide(from)));
    if (p.diff.EditScripts().Count() == 0) continue;
    ASSERT_TRUE(p.MergeAll(from)) << "round " << round;
    ASSERT_EQ(LinesOf(p.Editor(OtherSide(from))), source) << "round " << round;
    p.Editor(OtherSide(from)).Undo();
    ASSERT_EQ(LinesOf(p.Editor(OtherSide(from))), target) << "round " << round;
  }
  TDiffOptions ignoreCase;
  ignoreCase.IgnoreCase = true;
  Pair p({"a", "B", "c"}, {"A", "x", "C", "y"}, ignoreCase);
  ASSERT_TRUE(p.MergeAll(dsLeft));
  EXPECT_EQ(LinesOf(p.right), (Lines{"A", "B", "C"}));
}

TEST(DiffMerge, ReplaceLineSpanKeepsOneLine) {
  TVelEditor editor;
  editor.SetLines({"A", "B"});
  ReplaceLineSpan(editor, {0, 2}, {});
  EXPECT_EQ(LinesOf(editor), (Lines{""}));
  editor.Undo();
  EXPECT_EQ(LinesOf(editor), (Lines{"A", "B"}));
  ReplaceLineSpan(editor, {2, 0}, {"C"});
  EXPECT_EQ(LinesOf(editor), (Lines{"A", "B", "C"}));
  EXPECT_EQ(editor.CaretY(), 2);
}

TEST(DiffMarks, FollowTheHunks) {
  TVelEditor left, right;
  left.SetLines({"A", "B", "C", "D", "E"});
  right.SetLines({"A", "X", "C", "E", "F"});
  TVelDiff diff;
  diff.Compare(left.Lines(), right.Lines());
  const TDiffCounts counts = ApplyDiffMarks(diff.EditScripts(), left.Lines(), right.Lines());
  EXPECT_EQ(counts, (TDiffCounts{1, 1, 1}));
  auto marks = [](const TVelEditor& e) {
    std::vector<int> out;
    for (int i = 0; i < e.LineCount(); ++i) out.push_back(e.Lines().GetDiffMark(i));
    return out;
  };
  EXPECT_EQ(marks(left), (std::vector<int>{0, descChanged, 0, descDeletion, 0}));
  EXPECT_EQ(marks(right), (std::vector<int>{0, descChanged, 0, 0, descAddition}));
  // A run that reaches the last line counts, as one run per block.
  EXPECT_EQ(DiffRuns(right.Lines()), (std::vector<TDiffRun>{{1, 1, descChanged}, {4, 4, descAddition}}));
  // A new comparison starts from clear marks.
  right.SetLines({"A", "B", "C", "D", "E"});
  EXPECT_TRUE(ApplyDiffMarks(TVelDiffEditScripts{}, left.Lines(), right.Lines()).Identical());
  EXPECT_TRUE(DiffRuns(left.Lines()).empty());
}

TEST(DiffMarks, BlocksAndMovesBetweenThem) {
  TVelEditor e;
  e.SetLines({"0", "1", "2", "3", "4", "5", "6", "7"});
  for (int line : {0, 1, 4, 5, 7}) e.Lines().SetDiffMark(line, descChanged);
  const TVelEditorStrings& l = e.Lines();
  EXPECT_EQ(MarkedBlockAt(l, 1), (TDiffRun{0, 1, descChanged}));  // starts at the first line
  EXPECT_EQ(MarkedBlockAt(l, 7), (TDiffRun{7, 7, descChanged}));  // ends at the last line
  EXPECT_FALSE(MarkedBlockAt(l, 2));
  EXPECT_EQ(NextMarkedLine(l, 0), 4);  // skips its own block first
  EXPECT_EQ(NextMarkedLine(l, 2), 4);
  EXPECT_EQ(NextMarkedLine(l, 5), 7);
  EXPECT_FALSE(NextMarkedLine(l, 7));
  EXPECT_EQ(PrevMarkedLine(l, 7), 5);
  EXPECT_EQ(PrevMarkedLine(l, 4), 1);
  EXPECT_FALSE(PrevMarkedLine(l, 1));
}

}  // namespace
