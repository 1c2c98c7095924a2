// Typing, new lines, deletions, block indentation, clipboard and file insertion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "VelEditorTestUtil.h"
#include "text/VelEditor.h"

namespace fs = std::filesystem;

namespace {

struct Ed : ::testing::Test, EditorFixture {};

// The '{' block word is what makes InsertNewLine indent one level deeper in NewLineIndentation.
// The other members return fixed values.
struct BlockBeginSyntax : IVelEditorSyntax {
  TCharSet WordDelimiters() const override { return {}; }
  std::string BlockBeginWord() const override { return "{"; }
  bool CaseSensitive() const override { return true; }
  TCharSet BlockCommentChars() const override { return {'/', '*'}; }
};

TEST_F(Ed, TypingBeyondLineEnd) {
  Load({"abc"});
  ed.SetCaretXY(P(6, 0));
  // Without aeoScrollPastEOL the character is added at the line end, column 3, not at the
  // requested column 6.
  ed.InsertChar("x");
  EXPECT_EQ(ed.LineString(0), "abcx");
  EXPECT_EQ(ed.CaretX(), 4);

  Load({"abc"});
  ed.SetOption(aeoScrollPastEOL, true);
  ed.SetCaretXY(P(6, 0));
  // With the option on, three spaces fill columns 3..5 before the 'x' goes in at column 6.
  ed.InsertChar("x");
  EXPECT_EQ(ed.LineString(0), "abc   x");
  EXPECT_EQ(ed.CaretX(), 7);
  // Padding and character are one step.
  ed.Undo();
  EXPECT_EQ(ed.LineString(0), "abc");
  EXPECT_EQ(ed.CaretXY(), P(6, 0));
  EXPECT_FALSE(ed.CanUndo());
  ed.Redo();
  EXPECT_EQ(ed.LineString(0), "abc   x");
}

TEST_F(Ed, OverwriteReplacesWholeCharacters) {
  Load({"\xB0\xA1z"});
  ed.SetEditMode(aemOverwrite);
  // The caret at column 0 is on a two-byte syllable. Overwriting replaces both bytes with the
  // single 'x', so the line shrinks to 'xz'.
  ed.InsertChar("x");
  EXPECT_EQ(ed.LineString(0), "xz");
  ed.InsertChar("y");
  EXPECT_EQ(ed.LineString(0), "xy");
  ed.InsertChar("w");  // at the line end it appends
  EXPECT_EQ(ed.LineString(0), "xyw");
  // Each overwrite is its own undo step: three undos bring the syllable back.
  ed.Undo();
  ed.Undo();
  ed.Undo();
  EXPECT_EQ(ed.LineString(0), "\xB0\xA1z");
  EXPECT_FALSE(ed.SelectAvail());  // overwrite does not reselect
}

TEST_F(Ed, TypingReplacesSelection) {
  Load({"say hello there"});
  ed.SetSelStart(P(4, 0));
  ed.SetSelEnd(P(9, 0));
  ed.SetCaretXY(P(9, 0));
  // The selected 'hello', columns 4..8, is deleted and 'x' typed in its place, so the caret ends
  // after it at 5.
  ed.InsertChar("x");
  EXPECT_EQ(ed.LineString(0), "say x there");
  // Undo restores the selection and the caret as they were before typing, not only the text.
  ed.Undo();
  EXPECT_EQ(ed.LineString(0), "say hello there");
  EXPECT_EQ(ed.SelText(), "hello");
  EXPECT_EQ(ed.CaretXY(), P(9, 0));
  ed.Redo();
  EXPECT_EQ(ed.LineString(0), "say x there");
  EXPECT_EQ(ed.CaretXY(), P(5, 0));
}

TEST_F(Ed, NewLineIndentation) {
  BlockBeginSyntax syntax;
  ed.SetSyntax(&syntax);
  ed.SetTabSize(4);
  ed.SetOption(aeoHighlightSyntax, true);
  Load({"  if (a) {"});
  // The line ends in the block word '{' after two spaces, so the new line gets those 2 plus one
  // tab width of 4, written as 6 spaces.
  ed.SetCaretXY(P(10, 0));
  ed.InsertNewLine();
  EXPECT_EQ(ed.LineString(1), "      ");
  EXPECT_EQ(ed.CaretXY(), P(6, 1));
  // With aeoUseSpace off, the 4 + 4 = 8 columns after '\tx {' are written as two tabs.
  ed.SetOption(aeoUseSpace, false);
  Load({"\tx {"});
  ed.SetCaretXY(P(7, 0));
  ed.InsertNewLine();
  EXPECT_EQ(ed.LineString(1), "\t\t");
  // With auto-indent off, the split only breaks the line, and the new line gets no indentation.
  ed.SetOption(aeoAutoIndent, false);
  Load({"  ab"});
  ed.SetCaretXY(P(3, 0));
  ed.InsertNewLine();
  EXPECT_EQ(Text(), (std::vector<std::string>{"  a", "b"}));
}

TEST_F(Ed, NewLineAtColumnZeroInsertsAboveInOneStep) {
  Load({"abc"});
  ed.SetBookmark(0, 1);
  ed.InsertNewLine();
  EXPECT_EQ(Text(), (std::vector<std::string>{"", "abc"}));
  EXPECT_EQ(ed.CaretXY(), P(0, 1));
  EXPECT_EQ(ed.Lines().GetBookmarkNo(1), 1);
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"abc"}));
  EXPECT_FALSE(ed.CanUndo());
}

TEST_F(Ed, BackspaceCases) {
  struct Case {
    std::vector<std::string> lines;
    TVelPoint caret;
    bool unindent;
    std::vector<std::string> after;
    TVelPoint caretAfter;
  };
  // With unindent on, backspace in leading blanks falls back to a lower indent: 8 to the 4 of '
  // x', 4 to 0, and 3 to 0 below an empty line. With it off, one space goes.
  const Case cases[] = {
      {{"    x", "        "}, P(8, 1), true, {"    x", "    "}, P(4, 1)},
      {{"    x", "    "}, P(4, 1), true, {"    x", ""}, P(0, 1)},
      {{"", "   y"}, P(3, 1), true, {"", "y"}, P(0, 1)},
      {{"    x", "    "}, P(4, 1), false, {"    x", "   "}, P(3, 1)},
      {{"ab\xB0\xA1"}, P(4, 0), true, {"ab"}, P(2, 0)},
      {{"a\tb"}, P(4, 0), true, {"ab"}, P(1, 0)},
      {{"ab", "cd"}, P(0, 1), true, {"abcd"}, P(2, 0)},
      {{"ab"}, P(0, 0), true, {"ab"}, P(0, 0)},
  };
  ed.SetTabSize(4);
  // The tab in 'a\tb' covers columns 1..3, so backspace from 4 removes it whole. The syllable goes
  // as both bytes, column 0 joins the previous line, and the start of the document changes
  // nothing.
  for (const Case& c : cases) {
    ed.SetOption(aeoBackspaceUnindent, c.unindent);
    Load(c.lines);
    ed.SetCaretXY(c.caret);
    ed.DeletePrevChar();
    EXPECT_EQ(Text(), c.after) << c.lines.back();
    EXPECT_EQ(ed.CaretXY(), c.caretAfter) << c.lines.back();
    // Each backspace must be a single undo step that restores the lines exactly.
    ed.Undo();
    EXPECT_EQ(Text(), c.lines) << c.lines.back();
  }
}

TEST_F(Ed, DeleteCharAndJoin) {
  Load({"\xB0\xA1x", "next"});
  // The caret starts at column 0, on the syllable, so DeleteChar removes both of its bytes.
  ed.DeleteChar();
  EXPECT_EQ(ed.LineString(0), "x");
  ed.SetCaretXY(P(1, 0));
  // At the end of a line DeleteChar joins the next line on.
  ed.DeleteChar();
  EXPECT_EQ(Text(), (std::vector<std::string>{"xnext"}));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"x", "next"}));
  // Beyond the line end the padding is part of the step.
  ed.SetOption(aeoScrollPastEOL, true);
  ed.SetCaretXY(P(3, 0));
  // Columns 1..2 are filled with two spaces before 'next' is joined at column 3, and one undo
  // removes both.
  ed.DeleteChar();
  EXPECT_EQ(Text(), (std::vector<std::string>{"x  next"}));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"x", "next"}));
}

TEST_F(Ed, WordDeletions) {
  Load({"foo bar  baz"});
  ed.SetCaretXY(P(4, 0));
  // Without the option only 'bar' (4..6) goes, and both spaces after it stay.
  ed.DeleteNextWord();
  EXPECT_EQ(ed.LineString(0), "foo   baz");
  ed.Undo();
  ed.SetOption(aeoIncludeDelimOnWordDeletion, true);
  // With aeoIncludeDelimOnWordDeletion the delimiters after the word go with it: 'bar' and both
  // spaces.
  ed.DeleteNextWord();
  EXPECT_EQ(ed.LineString(0), "foo baz");
  ed.Undo();
  ed.SetCaretXY(P(9, 0));
  ed.SetOption(aeoIncludeDelimOnWordDeletion, false);
  // Backward from 'baz' at 9 without the option, only the two spaces before it are removed,
  // leaving the caret at 7.
  ed.DeletePrevWord();
  EXPECT_EQ(ed.LineString(0), "foo barbaz");
  EXPECT_EQ(ed.CaretX(), 7);
  ed.Undo();
  ed.SetCaretXY(P(9, 0));
  ed.SetOption(aeoIncludeDelimOnWordDeletion, true);
  // With the option the word before the spaces goes too, removing columns 4..8.
  ed.DeletePrevWord();
  EXPECT_EQ(ed.LineString(0), "foo baz");
}

TEST_F(Ed, DeleteLineCases) {
  Load({"only"});
  // Deleting the only line leaves one empty line rather than none.
  ed.DeleteLine();
  EXPECT_EQ(Text(), (std::vector<std::string>{""}));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"only"}));

  Load({"a", "b\xB0\xA1", "cc"});
  ed.SetCaretXY(P(2, 0));
  ed.DeleteLine();
  EXPECT_EQ(Text(), (std::vector<std::string>{"b\xB0\xA1", "cc"}));
  EXPECT_EQ(ed.CaretXY(), P(1, 0));  // column 2 would split the syllable
  ed.SetCaretXY(P(4, 1));
  ed.DeleteLine();  // the last line
  EXPECT_EQ(Text(), (std::vector<std::string>{"b\xB0\xA1"}));
  // Deleting the last line moves the caret up and clamps it to that line's end, column 3.
  EXPECT_EQ(ed.CaretXY(), P(3, 0));
  ed.Undo();
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"a", "b\xB0\xA1", "cc"}));
}

TEST_F(Ed, DeleteToLineEnds) {
  Load({"hello world"});
  ed.SetCaretXY(P(5, 0));
  ed.DeleteToEOL();
  EXPECT_EQ(ed.LineString(0), "hello");
  ed.Undo();
  // Undo puts the caret back at 5, so DeleteToBOL removes 'hello' and leaves the caret at 0.
  ed.DeleteToBOL();
  EXPECT_EQ(ed.LineString(0), " world");
  EXPECT_EQ(ed.CaretX(), 0);
}

TEST_F(Ed, TabKey) {
  ed.SetTabSize(4);
  Load({"ab"});
  ed.SetCaretXY(P(1, 0));
  // From column 1 the tab fills to the next multiple of 4 with three spaces.
  ed.InsertTab();
  EXPECT_EQ(ed.LineString(0), "a   b");
  ed.SetOption(aeoUseSpace, false);
  // With aeoUseSpace off, a real tab character goes in at the caret, now at 4.
  ed.InsertTab();
  EXPECT_EQ(ed.LineString(0), "a   \tb");
  ed.Undo();
  ed.Undo();
  EXPECT_EQ(ed.LineString(0), "ab");
}

TEST_F(Ed, BlockIndentLineModeOneStep) {
  Load({"a", "b", "c", "d", "e", "f"});
  ed.SetSelStart(P(0, 0));
  ed.SetSelEnd(P(0, 5));  // line 5 excluded: its column is 0
  ed.SetCaretXY(P(0, 5));
  ed.BlockIndent();
  EXPECT_EQ(Text(), (std::vector<std::string>{"  a", "  b", "  c", "  d", "  e", "f"}));
  EXPECT_EQ(ed.BlockBegin(), P(2, 0));
  EXPECT_EQ(ed.BlockEnd(), P(0, 5));
  ed.BlockUnindent();
  EXPECT_EQ(Text(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  // BlockIndent and BlockUnindent are one undo step each, and undoing the indent restores the
  // original selection.
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"  a", "  b", "  c", "  d", "  e", "f"}));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(ed.BlockBegin(), P(0, 0));
  EXPECT_EQ(ed.BlockEnd(), P(0, 5));
  ed.Redo();
  EXPECT_EQ(ed.LineString(4), "  e");
  EXPECT_FALSE(ed.CanUndo() && ed.UndoList().Last()->Linked == false);
}

TEST_F(Ed, BlockUnindentRules) {
  ed.SetTabSize(4);
  ed.SetIndentSize(2);
  Load({"\tx", "   y", " \tz", "", "w"});
  ed.SetSelStart(P(0, 0));
  ed.SetSelEnd(P(1, 4));
  // Each line loses up to 2 columns of leading blanks. Three spaces keep one, and a tab reached
  // within those columns goes whole, so '\tx' and ' \tz' lose all their blanks. Lines without
  // blanks stay as they are.
  ed.BlockUnindent();
  EXPECT_EQ(Text(), (std::vector<std::string>{"x", " y", "z", "", "w"}));
}

TEST_F(Ed, BlockIndentColumnMode) {
  Load({"abcd", "ab", "abcd"});
  ed.SetBlockMode(abmColumn);
  ed.SetSelStart(P(1, 0));
  ed.SetSelEnd(P(3, 2));
  // In column mode the 2 spaces go in at the block's left edge, column 1, on each line, and the
  // block moves right to start at 3.
  ed.BlockIndent();
  EXPECT_EQ(Text(), (std::vector<std::string>{"a  bcd", "a  b", "a  bcd"}));
  EXPECT_EQ(ed.BlockBegin(), P(3, 0));
  ed.BlockUnindent();
  EXPECT_EQ(Text(), (std::vector<std::string>{"a  bcd", "a  b", "a  bcd"}));  // nothing at column 3
  ed.Undo();
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"abcd", "ab", "abcd"}));
}

TEST_F(Ed, ColumnTyping) {
  Load({"abcd", "a", "abcd"});
  ed.SetBlockMode(abmColumn);
  ed.SetSelStart(P(2, 0));
  ed.SetSelEnd(P(2, 2));
  // A zero-width block types the character on each line at column 2. The short line 'a' is first
  // padded with one space, and the block moves right with the text.
  ed.InsertChar("x");
  EXPECT_EQ(Text(), (std::vector<std::string>{"abxcd", "a x", "abxcd"}));
  EXPECT_EQ(ed.BlockBegin(), P(3, 0));
  EXPECT_EQ(ed.BlockEnd(), P(3, 2));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"abcd", "a", "abcd"}));
  // A wide block is filled with the character, overwriting it.
  ed.SetSelStart(P(1, 0));
  ed.SetSelEnd(P(3, 2));
  // Columns 1..2 of each line become '-'. On 'a' the two dashes lengthen the line.
  ed.InsertChar("-");
  EXPECT_EQ(Text(), (std::vector<std::string>{"a--d", "a--", "a--d"}));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"abcd", "a", "abcd"}));
}

TEST_F(Ed, ColumnPastePadsAndUndoesExactly) {
  Load({"xxxxx", "yy"});
  ed.SetBlockMode(abmColumn);
  clip.SetText("a\r\nb", false);
  ed.SetCaretXY(P(3, 0));
  ed.PasteFromClipboard();
  EXPECT_EQ(Text(), (std::vector<std::string>{"xxxaxx", "yy b"}));
  EXPECT_EQ(ed.CaretXY(), P(4, 1));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"xxxxx", "yy"}));
  // Past the last line, lines are added; undo removes them again.
  ed.SetCaretXY(P(1, 1));
  clip.SetText("1\n22\n3", false);
  ed.PasteFromClipboard();
  EXPECT_EQ(Text(), (std::vector<std::string>{"xxxxx", "y1 y", " 22", " 3 "}));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"xxxxx", "yy"}));
  // With aeoKeepCaretAfterColumnPaste on, the caret stays where the paste began.
  ed.SetOption(aeoKeepCaretAfterColumnPaste, true);
  ed.SetCaretXY(P(1, 0));
  ed.PasteFromClipboard();
  EXPECT_EQ(ed.CaretXY(), P(1, 0));
}

TEST_F(Ed, ColumnInsertionKeepsDoubleByteWhole) {
  Load({"a\xB0\xA1" "b", "abcd"});
  ed.SetBlockMode(abmColumn);
  ed.SetCaretXY(P(2, 0));  // inside the syllable on line 0
  ed.SetSelStart(P(2, 0));
  clip.SetText("X\nY", false);
  ed.PasteFromClipboard();
  EXPECT_EQ(Text(), (std::vector<std::string>{"a\xB0\xA1Xb", "abYcd"}));
}

TEST_F(Ed, ColumnBlockFromClipboardPastesAsBlockInLineMode) {
  Load({"abc", "def"});
  ed.SetBlockMode(abmColumn);
  ed.SetSelStart(P(0, 0));
  ed.SetSelEnd(P(1, 1));
  ed.CopyToClipboard();
  // A column copy ends each line with a break and marks the clipboard as a column block.
  EXPECT_EQ(clip.GetText(), "a\nd\n");
  EXPECT_TRUE(clip.IsColumnBlock());
  ed.SetBlockMode(abmLine);
  ed.SetCaretXY(P(3, 0));
  ed.SelectNone();
  ed.PasteFromClipboard();
  EXPECT_EQ(Text(), (std::vector<std::string>{"abca", "defd"}));
  EXPECT_EQ(ed.BlockMode(), abmLine);
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"abc", "def"}));
}

TEST_F(Ed, LinePasteCutAndCopy) {
  Load({"hello", "world"});
  ed.SetSelStart(P(2, 0));
  ed.SetSelEnd(P(3, 1));
  ed.CutToClipboard();
  // A line-mode copy joins lines with '\n' and adds no break after the last piece.
  EXPECT_EQ(clip.GetText(), "llo\nwor");
  EXPECT_FALSE(clip.IsColumnBlock());
  EXPECT_EQ(Text(), (std::vector<std::string>{"held"}));
  ed.SetCaretXY(P(4, 0));
  ed.PasteFromClipboard();
  EXPECT_EQ(Text(), (std::vector<std::string>{"heldllo", "wor"}));
  EXPECT_EQ(ed.CaretXY(), P(3, 1));
  ed.Undo();
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"hello", "world"}));
  EXPECT_EQ(ed.SelText(), "llo\nwor");
}

TEST_F(Ed, CopyLineAndAppend) {
  Load({"one", "two"});
  clip.Clear();
  // With nothing selected and aeoCopyLine off, copying leaves the cleared clipboard empty.
  ed.CopyToClipboard();
  EXPECT_FALSE(clip.HasText());
  ed.SetOption(aeoCopyLine, true);
  // With aeoCopyLine on and nothing selected, the caret's whole line is copied with a trailing
  // break.
  ed.CopyToClipboard();
  EXPECT_EQ(clip.GetText(), "one\n");
  ed.SetCaretXY(P(0, 1));
  // AppendToClipboard adds to the end of the clipboard text instead of replacing it.
  ed.AppendToClipboard();
  EXPECT_EQ(clip.GetText(), "one\ntwo\n");
  ed.SetSelStart(P(0, 1));
  ed.SetSelEnd(P(2, 1));
  // A selection is appended exactly as selected, with no break added.
  ed.AppendToClipboard();
  EXPECT_EQ(clip.GetText(), "one\ntwo\ntw");
  // Nothing selected and no line copying: the clipboard keeps its text.
  ed.SelectNone();
  ed.SetOption(aeoCopyLine, false);
  ed.AppendToClipboard();
  EXPECT_EQ(clip.GetText(), "one\ntwo\ntw");
}

TEST_F(Ed, ReadOnlyRefusesEverything) {
  Load({"abc"});
  ed.SetOption(aeoReadOnly, true);
  clip.SetText("zz", false);
  ed.InsertChar("x");
  ed.InsertNewLine();
  ed.InsertTab();
  ed.DeletePrevChar();
  ed.DeleteChar();
  ed.DeleteLine();
  ed.PasteFromClipboard();
  // Even SelectAll followed by a cut leaves the text as it was, and nothing enters the undo list.
  ed.SelectAll();
  ed.CutToClipboard();
  ed.BlockIndent();
  EXPECT_EQ(Text(), (std::vector<std::string>{"abc"}));
  EXPECT_FALSE(ed.CanUndo());
}

TEST_F(Ed, InsertFilePositions) {
  std::string t = (fs::temp_directory_path() / "qe-insert-XXXXXX").string();
  // mkdtemp fills in the XXXXXX and creates the directory; it is removed at the end of the test.
  fs::path dir = mkdtemp(t.data());
  std::string file = (dir / "f.txt").string();
  std::ofstream(file, std::ios::binary) << "F1\r\nF2";
  Load({"ab", "cd"});
  ed.SetCaretXY(P(1, 0));
  // At the caret the file goes in as whole lines: 'ab' is split at column 1, and F1 and F2 sit
  // between the halves.
  ed.InsertFile(file, afpCurrent);
  EXPECT_EQ(Text(), (std::vector<std::string>{"a", "F1", "F2", "b", "cd"}));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"ab", "cd"}));
  ed.InsertFile(file, afpTop);
  EXPECT_EQ(Text(), (std::vector<std::string>{"F1", "F2", "ab", "cd"}));
  ed.Undo();
  // afpEnd adds the lines after the last one and leaves an empty line after 'F2', though the file
  // ends without a break.
  ed.InsertFile(file, afpEnd);
  EXPECT_EQ(Text(), (std::vector<std::string>{"ab", "cd", "F1", "F2", ""}));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"ab", "cd"}));
  ed.SetSelStart(P(0, 0));
  ed.SetSelEnd(P(1, 0));
  ed.InsertFile((dir / "missing").string(), afpTop);
  EXPECT_EQ(Text(), (std::vector<std::string>{"b", "cd"}));  // the selection still goes
  fs::remove_all(dir);
}

TEST_F(Ed, WordWrapHoldsPiecesAndJoinsOnSave) {
  ed.SetColumnCount(10);
  Load({"aaaa bbbb cccc"});
  ed.SetWordWrap(true);
  // The break comes after the space ending 'bbbb ', which fills the 10 columns. The second piece
  // is flagged as continuing the line above.
  EXPECT_EQ(Text(), (std::vector<std::string>{"aaaa bbbb ", "cccc"}));
  EXPECT_TRUE(ed.Lines().GetBreaked(1));
  // GetTextStr joins flagged pieces, so the text is still written as one line.
  EXPECT_EQ(ed.Lines().GetTextStr(), "aaaa bbbb cccc\n");
  ed.SetCaretXY(P(4, 1));
  ed.InsertChar("d");
  EXPECT_EQ(Text(), (std::vector<std::string>{"aaaa bbbb ", "ccccd"}));
  ed.SetCaretXY(P(0, 0));
  // 'xaaaa bbbb ' would be 11 columns, so the text rewraps: 'bbbb ' moves down and joins 'ccccd'
  // on the continuation piece.
  ed.InsertChar("x");
  EXPECT_EQ(Text(), (std::vector<std::string>{"xaaaa ", "bbbb ccccd"}));
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"aaaa bbbb ", "ccccd"}));
  // Turning wrap off joins the pieces into one line and empties the undo list.
  ed.SetWordWrap(false);
  EXPECT_EQ(Text(), (std::vector<std::string>{"aaaa bbbb ccccd"}));
  EXPECT_FALSE(ed.CanUndo());
}

TEST_F(Ed, EditingNeverLeavesCaretInsideDoubleByte) {
  Load({"\xB0\xA1\xB0\xA1", "ab"});
  ed.SetCaretXY(P(1, 0));  // inside the first syllable
  // The caret at column 1 is moved to the syllable's end, 2, before typing. 'x' goes between the
  // syllables and the caret ends at 3.
  ed.InsertChar("x");
  EXPECT_EQ(ed.LineString(0), "\xB0\xA1x\xB0\xA1");
  EXPECT_EQ(ed.CaretX(), 3);
  ed.SetCaretXY(P(5, 0));
  // Backspace from the line end removes the whole second syllable, bytes 3..4.
  ed.DeletePrevChar();
  EXPECT_EQ(ed.LineString(0), "\xB0\xA1x");
  EXPECT_EQ(ed.CaretX(), 3);
}

}  // namespace

namespace {

struct Drop : ::testing::Test, EditorFixture {};

TEST_F(Drop, MoveAndCopyAreOneStepEach) {
  struct Case {
    std::vector<std::string> lines;
    TVelPoint selFrom, selTo, target;
    bool copy;
    std::vector<std::string> after;
    std::string selected;
  };
  // Targets refer to the text before the move. Moving 'bc' to column 5 puts it between 'e' and
  // 'f', which is column 3 once 'bc' is gone, and the dropped text ends up selected.
  const Case cases[] = {
      {{"abcdef"}, P(1, 0), P(3, 0), P(5, 0), false, {"adebcf"}, "bc"},
      {{"abcdef"}, P(3, 0), P(5, 0), P(0, 0), false, {"deabcf"}, "de"},
      {{"abcdef"}, P(1, 0), P(3, 0), P(5, 0), true, {"abcdebcf"}, "bc"},
      {{"one", "two", "three"}, P(0, 0), P(0, 1), P(2, 2), false, {"two", "thone", "ree"}, "one\n"},
      {{"one", "two"}, P(1, 0), P(1, 1), P(3, 1), false, {"owone", "t"}, "ne\nt"},
  };
  for (const Case& c : cases) {
    Load(c.lines);
    ed.SetSelStart(c.selFrom);
    ed.SetSelEnd(c.selTo);
    ed.DropSelection(c.target, c.copy);
    EXPECT_EQ(Text(), c.after) << c.lines[0];
    EXPECT_EQ(ed.SelText(), c.selected) << c.lines[0];
    // Each drop, move or copy, must undo in a single step back to the original lines, leaving
    // nothing to undo.
    ed.Undo();
    EXPECT_EQ(Text(), c.lines) << c.lines[0];
    EXPECT_FALSE(ed.CanUndo()) << c.lines[0];
  }
}

// Dropping inside the selection moves nothing and records no step, but it clears the selection.
TEST_F(Drop, InsideTheSelectionOnlyDeselects) {
  Load({"abcdef"});
  ed.SetSelStart(P(1, 0));
  ed.SetSelEnd(P(4, 0));
  ed.DropSelection(P(2, 0), false);
  EXPECT_EQ(ed.LineString(0), "abcdef");
  EXPECT_FALSE(ed.SelectAvail());
  EXPECT_FALSE(ed.CanUndo());
}

}  // namespace

namespace {

struct Column : ::testing::Test, EditorFixture {};

// Column blocks over tabs and double-byte characters: the block edges snap to whole
// characters (a tab is kept when the edge falls inside it), and undo restores the bytes.
TEST_F(Column, CutOverTabsAndHangul) {
  struct Case {
    std::vector<std::string> lines;
    int fromCol, toCol;
    std::string clip;
    std::vector<std::string> after;
  };
  // Clip lines are padded to the block width. The third case takes the syllable at 4..5 plus two
  // spaces, and the short 'ab' gives four spaces while staying unchanged.
  const Case cases[] = {
      {{"ab\tcd", "abcdefgh"}, 1, 5, "b\tc\nbcde\n", {"ad", "afgh"}},
      // Column 2 falls inside the syllable: the edge moves right past it.
      {{"a\xB0\xA1" "bc", "abcdef"}, 2, 4, "b \ncd\n", {"a\xB0\xA1" "c", "abef"}},
      {{"\t\xB0\xA1x", "ab"}, 2, 6, "\xB0\xA1  \n    \n", {"\tx", "ab"}},
  };
  ed.SetTabSize(4);
  for (const Case& c : cases) {
    Load(c.lines);
    ed.SetBlockMode(abmColumn);
    ed.SetSelStart(P(c.fromCol, 0));
    ed.SetSelEnd(P(c.toCol, 1));
    ed.CutToClipboard();
    EXPECT_EQ(clip.GetText(), c.clip) << c.lines[0];
    EXPECT_EQ(Text(), c.after) << c.lines[0];
    ed.Undo();
    EXPECT_EQ(Text(), c.lines) << c.lines[0];
    // Undo restores the bytes and also the block start as it was given, before any snapping.
    EXPECT_EQ(ed.BlockBegin(), P(c.fromCol, 0)) << c.lines[0];
    ed.Redo();
    EXPECT_EQ(Text(), c.after) << c.lines[0];
  }
}

// Same as BlockBeginSyntax but without a block word; here it only serves to switch syntax
// highlighting on.
struct CommentSyntax : IVelEditorSyntax {
  TCharSet WordDelimiters() const override { return {}; }
  std::string BlockBeginWord() const override { return ""; }
  bool CaseSensitive() const override { return true; }
  TCharSet BlockCommentChars() const override { return {'/', '*'}; }
};

TEST_F(Column, RepaintRequestsLeaveThroughTheView) {
  CommentSyntax syntax;
  ed.SetSyntax(&syntax);
  ed.SetOption(aeoHighlightSyntax, true);
  Load({"abc", "def"});
  // The counters are reset after loading so that only the moves and edits below are counted.
  view = RecordingView{};
  ed.SetCaretXY(P(1, 0));
  ed.InsertChar("x");
  EXPECT_GT(view.fullRepaints + view.invalidations, 0);
  EXPECT_GT(view.caretChanges, 0);
  int before = view.invalidations;
  ed.MoveToNextChar();
  EXPECT_EQ(view.fullRepaints, 1);  // a caret move repaints rows, not the whole view
  EXPECT_GE(view.invalidations, before);
  std::vector<std::string> lines(200, "x");
  Load(lines);
  int scrolls = view.scrolls;
  ed.GoToLine(150);
  EXPECT_GT(view.scrolls, scrolls);
}

}  // namespace
