// Every transformation is one undo step that gives back the exact bytes, over random Korean
// text with tabs, random selections in both block modes; and the refusals they share.
#include <gtest/gtest.h>

#include <random>

#include "VelTransformTestUtil.h"
#include "text/VelNumberFormat.h"

namespace {

using Lines = std::vector<std::string>;

// Fixture joining gtest's Test with EditorFixture, so the test bodies call ed, Load, Text, Joined
// and P directly.
struct TransformUndo : ::testing::Test, EditorFixture {};

// Both tests pick commands by their position in this table, and the refusal test skips entries 5
// to 8, 14 and 18 to 20 by index, so reordering or inserting entries changes which commands those
// skips hit.
const std::function<void(TVelEditor&)> Commands[] = {
    [](TVelEditor& e) { e.Sort(aessEntire); },
    [](TVelEditor& e) { e.Sort(aessFromCursor); },
    [](TVelEditor& e) { e.Sort(aessSelectedBlock); },
    [](TVelEditor& e) { e.RemoveDuplicatedLines(); },
    [](TVelEditor& e) { e.RemoveEmptyLines(); },
    [](TVelEditor& e) { e.TrimTrailingSpace(); },
    [](TVelEditor& e) { e.TabToSpace(); },
    [](TVelEditor& e) { e.SpacesToTab(); },
    [](TVelEditor& e) { e.BeginningSpacesToTab(); },
    [](TVelEditor& e) { e.AlignLine(taCenter); },
    [](TVelEditor& e) { e.AlignLine(taRightJustify); },
    [](TVelEditor& e) { e.AlignLine(taLeftJustify); },
    [](TVelEditor& e) { e.FillBlock("%d", TVelFillBlockOptions{afboUseAutoInc, afboRightALign}, 1, 1); },
    [](TVelEditor& e) { e.FillBlock(HAN "x", TVelFillBlockOptions{afboFillAll, afboOverwrite}, 0, 0); },
    [](TVelEditor& e) { e.InsertAutoNumber("%02d", 1, 1, 2); },
    [](TVelEditor& e) { e.InsertColumn(3); },
    [](TVelEditor& e) { e.DeleteColumn(2); },
    [](TVelEditor& e) { e.JoinLines(); },
    [](TVelEditor& e) { e.ConvertSelText(atctUpper); },
    [](TVelEditor& e) { e.ConvertSelText(atctInvert); },
    [](TVelEditor& e) { e.ConvertSelText(atctCapitalize); },
    [](TVelEditor& e) { e.AddLineComment("//"); },
    [](TVelEditor& e) { e.RemoveLineComment("//"); },
    [](TVelEditor& e) { e.InsertPageBreak(); },
};

// Joins zero to six of the twelve pieces, so lines can be empty or hold tabs, double spaces,
// comment markers and each of the three Korean samples, including the one whose trail byte is a
// letter.
std::string RandomLine(std::mt19937& rng) {
  static const char* pieces[] = {"a", "B", " ", "  ", "\t", HAN, GUL, GAK, "//", "7", "x y", ""};
  std::string line;
  const int n = static_cast<int>(rng() % 7);
  // The modulus 12 must match the number of pieces; the empty piece lets a line come out shorter
  // than its piece count.
  for (int k = 0; k < n; ++k) line += pieces[rng() % 12];
  return line;
}

// The fixed seed makes every failure repeat exactly. Each of the 60 rounds loads one to seven
// lines, with a tab size of 2 to 4, then runs six random commands on random selections.
TEST_F(TransformUndo, RandomCommandsUndoExactlyAndRedoTheSame) {
  std::mt19937 rng(20261212);
  ed.SetOption(aeoHighlightSyntax, true);
  for (int round = 0; round < 60; ++round) {
    Lines lines;
    const int count = 1 + static_cast<int>(rng() % 7);
    // About one line in five after the first copies the line above, so duplicate removal and
    // sorting meet equal lines; the i > 0 guard keeps back() off an empty vector.
    for (int i = 0; i < count; ++i) lines.push_back(rng() % 5 == 0 && i > 0 ? lines.back() : RandomLine(rng));
    Load(lines);
    ed.SetTabSize(2 + static_cast<int>(rng() % 3));
    ed.SetColumnCount(12);
    for (int step = 0; step < 6; ++step) {
      // Recomputed each step because the previous command may have added or removed lines.
      const int last = ed.LineCount() - 1;
      ed.SetBlockMode(rng() % 2 ? abmColumn : abmLine);
      // Columns 0 to 8 may land past a line end, inside a tab's width or inside a double-byte
      // character, while the line always stays below the line count.
      const TVelPoint a{static_cast<int>(rng() % 9), static_cast<int>(rng() % (last + 1))};
      const TVelPoint b{static_cast<int>(rng() % 9), static_cast<int>(rng() % (last + 1))};
      // The caret is placed on b before the selection is set, so it sits at the selection's moving
      // end.
      ed.SetCaretXY(b);
      ed.SetSelStart(a);
      ed.SetSelEnd(b);
      const size_t which = rng() % std::size(Commands);
      SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) + " command " +
                   std::to_string(which) + " text " + Joined());
      const Lines before = Text();
      const int undoCount = ed.UndoList().Count();
      Commands[which](ed);
      const Lines after = Text();
      // A command that leaves the text as it was need not leave a record, so such steps are
      // skipped rather than checked for undo.
      if (after == before) continue;
      ASSERT_GT(ed.UndoList().Count(), undoCount);
      ed.Undo();
      ASSERT_EQ(Text(), before);
      // Getting back to the earlier record count shows the command made exactly one step.
      ASSERT_EQ(ed.UndoList().Count(), undoCount);
      ed.Redo();
      ASSERT_EQ(Text(), after);
    }
    // And the whole history unwinds to the start.
    while (ed.CanUndo()) ed.Undo();
    // Unwinding all history must give back exactly the loaded lines, so Load itself must leave
    // nothing undoable that alters them.
    ASSERT_EQ(Text(), lines);
  }
}

// Every command runs on the same five lines with the same selection, under one of three
// conditions, and must leave the bytes unchanged.
TEST_F(TransformUndo, RefusedOnReadOnlyLockedOrWrapped) {
  const Lines start{"b\t ", "a", "a", "", "  c  "};
  enum Refusal { ReadOnly, Locked, Wrapped };
  for (Refusal r : {ReadOnly, Locked, Wrapped}) {
    for (size_t which = 0; which < std::size(Commands); ++which) {
      // Case conversion and auto numbering work under word wrap; trimming and tab conversion
      // refuse only a read-only document (a locked line itself is kept as it is).
      if (r == Wrapped && (which == 14 || (which >= 18 && which <= 20))) continue;
      if (r == Locked && which >= 5 && which <= 8) continue;
      SCOPED_TRACE("refusal " + std::to_string(r) + " command " + std::to_string(which));
      Load(start);
      ed.SetOption(aeoHighlightSyntax, true);
      ed.SetSelStart(P(1, 0));
      ed.SetSelEnd(P(2, 3));
      if (r == ReadOnly) ed.SetOption(aeoReadOnly, true);
      // Locks the caret's line after the selection has been set.
      if (r == Locked) ed.LockLine(ed.CaretY(), true);
      if (r == Wrapped) ed.SetWordWrap(true);
      const Lines before = Text();
      Commands[which](ed);
      EXPECT_EQ(Text(), before);
      // Read-only and word wrap are switched off before the next case loads its text, so each case
      // starts editable and unwrapped.
      ed.SetOption(aeoReadOnly, false);
      ed.SetWordWrap(false);
    }
  }
}

TEST_F(TransformUndo, SelectedLinesInBothBlockModes) {
  // Anchor right of the moving end: in column mode the block's left column is the end's.
  for (TVelBlockMode mode : {abmLine, abmColumn}) {
    SCOPED_TRACE(mode == abmLine ? "line mode" : "column mode");
    Load({"\tq", "\tb", "\tb", "\tb", "\tz"});
    ed.SetTabSize(2);
    ed.SetBlockMode(mode);
    ed.SetSelStart(P(2, 1));
    ed.SetSelEnd(P(1, 3));
    ExpectOneUndoStep(*this, [&] { ed.RemoveDuplicatedLines(); }, {"\tq", "\tb", "\tz"});
    // Reloaded because the previous check ends after Redo with the shortened text; the tab size
    // set earlier still holds.
    Load({"\tq", "\tb", "\tb", "\tb", "\tz"});
    ed.SetBlockMode(mode);
    ed.SetSelStart(P(2, 1));
    ed.SetSelEnd(P(1, 3));
    ExpectOneUndoStep(*this, [&] { ed.TabToSpace(); }, {"\tq", "  b", "  b", "  b", "\tz"});
  }
}

}  // namespace
