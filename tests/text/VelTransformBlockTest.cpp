// Selection transformations: filling a column block, auto numbering, case conversion, line
// comments, block sums, page breaks and soft breaks.
#include <gtest/gtest.h>

#include "VelTransformTestUtil.h"
#include "text/VelNumberFormat.h"

namespace {

using Lines = std::vector<std::string>;

struct Block : ::testing::Test, EditorFixture {
  // The block mode is set before the selection so the anchor a and the moving end b are laid out
  // in that mode. The caret ends at b.
  void Select(TVelPoint a, TVelPoint b, TVelBlockMode mode) {
    ed.SetBlockMode(mode);
    ed.SetCaretXY(b);
    ed.SetSelStart(a);
    ed.SetSelEnd(b);
  }
};

// --- fill block ---

TEST_F(Block, FillBlock) {
  using O = TVelFillBlockOptions;
  // Each case gives the fill text or number format, the options, the start value and step for
  // numbering, the starting lines, the two corners of the column block and the expected lines.
  struct Case {
    const char* name;
    const char* fill;
    O options;
    long double start, diff;
    Lines lines;
    TVelPoint from, to;
    Lines expected;
  };
  // The first two cases use the same width-5 block, columns 2 to 7. Without overwrite "ababa" is
  // inserted and the old text is pushed right. With overwrite, columns 2 to 6 ("23456") are
  // replaced, giving "01ababa789".
  const Case cases[] = {
      {"fill all repeats", "ab", O{afboFillAll}, 0, 0, {"0123456789"}, P(2, 0), P(7, 0), {"01ababa23456789"}},
      {"fill all overwrite", "ab", O{afboFillAll, afboOverwrite}, 0, 0, {"0123456789"}, P(2, 0), P(7, 0),
       {"01ababa789"}},
      {"numbers left aligned", "%d", O{afboUseAutoInc, afboLeftAlign}, 1, 2, {"xxxx", "xxxx", "xxxx"}, P(1, 0),
       P(4, 2), {"x1  xxx", "x3  xxx", "x5  xxx"}},
      {"numbers right aligned, overwrite", "%d", O{afboUseAutoInc, afboRightALign, afboOverwrite}, 9, 1,
       {"a...b", "a...b"}, P(1, 0), P(4, 1), {"a  9b", "a 10b"}},
      {"cut to the width", "abcdef", O{afboLeftAlign, afboOverwrite}, 0, 0, {"[..]"}, P(1, 0), P(3, 0), {"[ab]"}},
      {"short lines are padded", "z", O{afboFillAll}, 0, 0, {"abcdef", "a"}, P(3, 0), P(5, 1),
       {"abczzdef", "a  zz"}},
      {"no double-byte character is split", HAN, O{afboFillAll, afboOverwrite}, 0, 0, {"0123456"}, P(0, 0),
       P(5, 0), {HAN HAN " 56"}},
      {"block edge inside a Korean character", "-", O{afboFillAll, afboOverwrite}, 0, 0, {HAN GUL "x"}, P(1, 0),
       P(3, 0), {HAN "--x"}},
      {"increment the block's own numbers", "%d", O{afboUseAutoInc, afboIncDecOnly, afboRightALign, afboOverwrite}, 0,
       5, {"[  7]", "[ab ]", "[ -1]"}, P(1, 0), P(4, 2), {"[ 12]", "[ab ]", "[  4]"}},
      {"no shaping option inserts nothing", "ab", O{}, 0, 0, {"xyz"}, P(1, 0), P(2, 0), {"xyz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh text with tab size 4 and a column block. ExpectOneUndoStep
    // receives the call and the expected lines.
    Load(c.lines);
    ed.SetTabSize(4);
    Select(c.from, c.to, abmColumn);
    ExpectOneUndoStep(*this, [&] { ed.FillBlock(c.fill, c.options, c.start, c.diff); }, c.expected);
  }
}

TEST_F(Block, FillBlockOverTabsRestoresExactly) {
  Load({"a\tb\tc", HAN "\tx"});
  ed.SetTabSize(4);
  // The block starts in the middle of a tab and covers a double-byte character. After undo the
  // exact bytes must be back, tabs unexpanded, together with both block corners.
  Select(P(2, 0), P(6, 1), abmColumn);
  const Lines before = Text();
  ed.FillBlock("#", TVelFillBlockOptions{afboFillAll, afboOverwrite}, 0, 0);
  EXPECT_NE(Text(), before);
  ed.Undo();
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(ed.BlockBegin(), P(2, 0));
  EXPECT_EQ(ed.BlockEnd(), P(6, 1));
}

TEST_F(Block, FillBlockSelectionAfterwards) {
  Load({"0123456789", "0123456789"});
  Select(P(2, 0), P(5, 1), abmColumn);
  // The fill inserts three columns without overwrite, so the block end moves from column 5 to 8
  // and the block stays in column mode.
  ed.FillBlock("ab", TVelFillBlockOptions{afboFillAll}, 0, 0);
  EXPECT_EQ(ed.BlockBegin(), P(2, 0));
  EXPECT_EQ(ed.BlockEnd(), P(8, 1));
  EXPECT_EQ(ed.BlockMode(), abmColumn);
}

TEST_F(Block, FillBlockRefusalsAndBadFormat) {
  Load({"abc", "def"});
  Select(P(0, 0), P(2, 1), abmLine);
  // A line-mode block is refused and the text does not change.
  ed.FillBlock("x", TVelFillBlockOptions{afboFillAll}, 0, 0);
  EXPECT_EQ(Text(), (Lines{"abc", "def"}));
  Select(P(0, 0), P(2, 1), abmColumn);
  // "%s" with auto increment throws before any edit, so neither the text nor the undo list
  // changes.
  EXPECT_THROW(ed.FillBlock("%s", TVelFillBlockOptions{afboFillAll, afboUseAutoInc}, 0, 1), EVelFormatError);
  EXPECT_EQ(Text(), (Lines{"abc", "def"}));
  EXPECT_FALSE(ed.CanUndo());
}

// --- auto numbering ---

TEST_F(Block, InsertAutoNumber) {
  struct Case {
    const char* format;
    long double start, diff;
    int count;
    Lines expected;
  };
  // Every number goes on its own line, and the existing "x" ends up after them. "%d" with 2.9
  // gives 2. "%x" writes capital hex digits, so 255 and 256 give "FF" and "100". "%%" gives a
  // literal percent sign.
  const Case cases[] = {
      {"%03d", 8, 1, 3, {"008", "009", "010", "x"}},
      {"%.2f", 0.5L, 0.25L, 2, {"0.50", "0.75", "x"}},
      {"%d", 2.9L, 1, 1, {"2", "x"}},
      {HAN " %-3d|", 1, 1, 2, {HAN " 1  |", HAN " 2  |", "x"}},
      {"%x", 255, 1, 2, {"FF", "100", "x"}},
      {"100%% %d", -1, -1, 1, {"100% -1", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Load({"x"});
    ExpectOneUndoStep(*this, [&] { ed.InsertAutoNumber(c.format, c.start, c.diff, c.count); }, c.expected);
  }
}

TEST_F(Block, InsertAutoNumberErrorsAndRefusals) {
  Load({"x"});
  // Bad formats include a repeated conversion, a missing conversion letter, a star width and an
  // oversized width, and each must throw.
  for (const char* bad : {"%s", "%n%n", "%d %d", "%5", "%*d", "%999d", "%p"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ed.InsertAutoNumber(bad, 1, 1, 2), EVelFormatError);
  }
  // In column mode the call is refused: the text is unchanged and no undo record is left.
  ed.SetBlockMode(abmColumn);
  ed.InsertAutoNumber("%d", 1, 1, 2);
  EXPECT_EQ(Text(), (Lines{"x"}));
  EXPECT_FALSE(ed.CanUndo());
}

TEST_F(Block, InsertAutoNumberReplacesTheSelection) {
  Load({"abc", "def"});
  Select(P(1, 0), P(2, 1), abmLine);
  ExpectOneUndoStep(*this, [&] { ed.InsertAutoNumber("%d.", 1, 1, 2); }, {"a1.", "2.", "f"});
}

// --- case conversion ---

TEST_F(Block, ConvertSelText) {
  struct Case {
    const char* name;
    TVelTextConvertType type;
    TVelBlockMode mode;
    TVelPoint from, to;
    Lines expected;
  };
  // GAK is a double-byte character. The second line has a tab at column 3 that reaches column 4
  // with tab size 4.
  const Lines start{"abc " GAK "def", "Ghi\tjKL", "mno pqr"};
  const Case cases[] = {
      {"upper, line mode", atctUpper, abmLine, P(1, 0), P(2, 1), {"aBC " GAK "DEF", "GHi\tjKL", "mno pqr"}},
      {"lower, whole lines between", atctLower, abmLine, P(0, 0), P(1, 2), {"abc " GAK "def", "ghi\tjkl", "mno pqr"}},
      {"invert keeps a trail byte that is a letter", atctInvert, abmLine, P(0, 0), P(9, 0),
       {"ABC " GAK "DEF", "Ghi\tjKL", "mno pqr"}},
      {"capitalize restarts on each piece and after a tab", atctCapitalize, abmColumn, P(1, 1), P(6, 2),
       {"abc " GAK "def", "GHi\tJkL", "mNo Pqr"}},
      {"column mode over tabs and Korean", atctUpper, abmColumn, P(2, 0), P(8, 1),
       {"abC " GAK "DEf", "GhI\tJKL", "mno pqr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(start);
    ed.SetTabSize(4);
    Select(c.from, c.to, c.mode);
    ExpectOneUndoStep(*this, [&] { ed.ConvertSelText(c.type); }, c.expected);
    // After the conversion the block still starts at the corner where it started.
    EXPECT_EQ(ed.BlockBegin(), c.from);
  }
}

// --- line comments ---

TEST_F(Block, LineComments) {
  // Line comments run only with syntax highlighting switched on.
  ed.SetOption(aeoHighlightSyntax, true);
  Load({"a", "b", "c", "d"});
  Select(P(0, 1), P(0, 3), abmLine);
  ExpectOneUndoStep(*this, [&] { ed.AddLineComment("//"); }, {"a", "//b", "//c", "d"});
  // The selection is not moved when its last line was left out.
  EXPECT_EQ(ed.BlockBegin(), P(0, 1));
  ExpectOneUndoStep(*this, [&] { ed.RemoveLineComment("//"); }, {"a", "b", "c", "d"});
}

TEST_F(Block, LineCommentsAtTheBlockColumn) {
  ed.SetOption(aeoHighlightSyntax, true);
  Load({"  " HAN, "  x", "y"});
  Select(P(2, 0), P(3, 1), abmColumn);
  // In column mode the comment goes in at the block's left column on each line. The block then
  // moves right by the comment length: from 2 to 4 and from 3 to 5.
  ExpectOneUndoStep(*this, [&] { ed.AddLineComment("--"); }, {"  --" HAN, "  --x", "y"});
  EXPECT_EQ(ed.BlockBegin(), P(4, 0));
  EXPECT_EQ(ed.BlockEnd(), P(5, 1));
  Select(P(2, 0), P(3, 1), abmColumn);
  ExpectOneUndoStep(*this, [&] { ed.RemoveLineComment("--"); }, {"  " HAN, "  x", "y"});
}

TEST_F(Block, RemoveLineCommentOnlyWhereItStartsAtTheColumn) {
  ed.SetOption(aeoHighlightSyntax, true);
  Load({"x//a", "//b", "  //c"});
  Select(P(0, 0), P(1, 2), abmLine);
  // In line mode a comment is removed only when it starts at column 0. "x//a" and "  //c" keep
  // theirs.
  ExpectOneUndoStep(*this, [&] { ed.RemoveLineComment("//"); }, {"x//a", "b", "  //c"});
  // Nothing to remove: no undo step either.
  Load({"a", "b"});
  Select(P(0, 0), P(1, 1), abmLine);
  ed.RemoveLineComment("//");
  EXPECT_FALSE(ed.CanUndo());
}

TEST_F(Block, LineCommentRefusals) {
  Load({"a", "b"});
  Select(P(0, 0), P(1, 1), abmLine);
  // This call is refused because highlighting is off. The next call is refused because the comment
  // text is empty.
  ed.AddLineComment("//");  // syntax highlighting off
  ed.SetOption(aeoHighlightSyntax, true);
  ed.AddLineComment("");  // no comment text in the syntax
  EXPECT_EQ(Text(), (Lines{"a", "b"}));
}

// --- sums ---

TEST_F(Block, ColumnBlockSumAndAverage) {
  Load({"1", "x", "5"});
  Select(P(0, 0), P(1, 2), abmColumn);
  // The "x" row adds nothing to the sum but still counts for the average: 6 divided by 3 rows
  // gives 2.
  EXPECT_DOUBLE_EQ(ed.CalcSelectedColumnBlockSum(), 6);
  EXPECT_DOUBLE_EQ(ed.CalcSelectedColumnBlockAverage(), 2);
  Load({"a  1.5 b", "a\t2.25", "a " HAN, "a -0.75"});
  ed.SetTabSize(2);
  Select(P(2, 0), P(7, 3), abmColumn);
  // With tab size 2, columns 2 to 7 hold 1.5, 2.25, nothing on the Korean row, and -0.75. The sum
  // is 3.0, and the average divides it by all 4 rows to give 0.75.
  EXPECT_DOUBLE_EQ(ed.CalcSelectedColumnBlockSum(), 3.0);
  EXPECT_DOUBLE_EQ(ed.CalcSelectedColumnBlockAverage(), 0.75);
  Select(P(0, 0), P(2, 1), abmLine);
  // A line-mode selection has no column block, so the sum is 0.
  EXPECT_EQ(ed.CalcSelectedColumnBlockSum(), 0);
}

TEST(VelNumberFormat, BlockValuesShowAllSignificantDigits) {
  EXPECT_EQ(FormatBlockValue(1234567.5), "1234567.5");
  // The value is shown with as many digits as it needs: 0.1 + 0.2 shows as 0.3 without
  // floating-point noise, and whole numbers show no decimals.
  EXPECT_EQ(FormatBlockValue(0.1 + 0.2), "0.3");
  EXPECT_EQ(FormatBlockValue(6), "6");
  EXPECT_EQ(FormatBlockValue(-2.5e20), "-2.5e+20");
  EXPECT_EQ(FormatBlockValue(123456789012.25), "123456789012.25");
}

// --- page breaks and soft breaks ---

TEST_F(Block, InsertPageBreak) {
  Load({"abcd"});
  ed.SetOption(aeoAutoIndent, true);
  ed.SetCaretXY(P(2, 0));
  // The line splits at the caret and the new line starts with a form feed. Auto indent adds no
  // indentation to it.
  ExpectOneUndoStep(*this, [&] { ed.InsertPageBreak(); }, {"ab", "\fcd"});
  Load({"  ab"});
  ed.SetCaretXY(P(0, 0));
  // At column 0 the form feed goes in front of the line, without a split.
  ExpectOneUndoStep(*this, [&] { ed.InsertPageBreak(); }, {"\f  ab"});
  Load({"  abcd"});
  Select(P(3, 0), P(5, 0), abmLine);
  // The selected "bc" (columns 3 to 5) is removed first, and the break goes where the selection
  // was.
  ExpectOneUndoStep(*this, [&] { ed.InsertPageBreak(); }, {"  a", "\fd"});
}

TEST_F(Block, WrappedLineToNewLine) {
  Load({"ab", "cd", "ef"});
  ed.Lines().SetBreaked(1, true);
  ed.InsertChar("x");
  Select(P(0, 0), P(1, 2), abmLine);
  // The text does not change. Afterwards no undo is possible, even for the character typed before.
  ed.WrappedLineToNewLine();
  EXPECT_FALSE(ed.Lines().GetBreaked(1));
  EXPECT_EQ(Text(), (Lines{"xab", "cd", "ef"}));
  EXPECT_FALSE(ed.CanUndo());
}

}  // namespace
