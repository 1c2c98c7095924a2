// Caret, selection, movement, words, brackets, bookmarks and document operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "VelEditorTestUtil.h"
#include "text/VelEditor.h"

namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture object for each test, so options, text and handlers set in one test
// do not carry over into the next.
struct Fx : ::testing::Test, EditorFixture {};

// Pins the settings a new editor reports; any change to these defaults has to be mirrored here.
TEST_F(Fx, NewEditorState) {
  EXPECT_EQ(ed.LineCount(), 1);
  EXPECT_EQ(ed.CaretXY(), P(0, 0));
  EXPECT_FALSE(ed.SelectAvail());
  EXPECT_EQ(ed.BlockMode(), abmLine);
  EXPECT_EQ(ed.EditMode(), aemInsert);
  EXPECT_EQ(ed.TabSize(), 2);
  EXPECT_EQ(ed.IndentSize(), 2);
  EXPECT_EQ(ed.ColumnCount(), 80);
  EXPECT_EQ(ed.Options(), DefaultEditorOptions);
  EXPECT_TRUE(ed.HasOption(aeoSmartHome));
  EXPECT_FALSE(ed.HasOption(aeoScrollPastEOL));
  EXPECT_FALSE(ed.CanUndo());
  EXPECT_FALSE(ed.CanRedo());
  EXPECT_EQ(ed.About(), "TVelEditor,0.9");
  // Position counts from 1 while CaretXY counts from 0, so the caret at (0, 0) reads as {1, 1}.
  EXPECT_EQ(ed.Position(), (TVelUserPos{1, 1}));
  // Later tests depend on these 20 visible lines: page moves step by 20, and GoToLine centres
  // using half of that.
  EXPECT_EQ(ed.VisibleLines(), 20);
  EXPECT_EQ(ed.VisibleCols(), 80);
}

TEST_F(Fx, SelectionNormalisesByBlockMode) {
  Load({"abcdef", "abcdef", "abcdef"});
  ed.SetSelStart(P(4, 0));
  ed.SetSelEnd(P(1, 2));
  EXPECT_EQ(ed.BlockBegin(), P(4, 0));
  EXPECT_EQ(ed.BlockEnd(), P(1, 2));
  EXPECT_EQ(ed.SelText(), "ef\nabcdef\na");
  // Column mode reads the same two ends as a rectangle: the smaller column (1) is the left edge
  // and the larger (4) the right, so each line yields columns 1..3, 'bcd', followed by a break.
  ed.SetBlockMode(abmColumn);
  EXPECT_EQ(ed.BlockBegin(), P(1, 0));
  EXPECT_EQ(ed.BlockEnd(), P(4, 2));
  EXPECT_EQ(ed.SelText(), "bcd\nbcd\nbcd\n");
  // A zero-width rectangle is still a selection.
  ed.SetSelStart(P(2, 0));
  ed.SetSelEnd(P(2, 1));
  EXPECT_TRUE(ed.SelectAvail());
}

TEST_F(Fx, ColumnSelTextPadsShortLinesAndKeepsDoubleByteWhole) {
  // "\xB0\xA1" is one Hangul syllable (two columns).
  Load({"ab\xB0\xA1" "cd", "x", "abcdef"});
  ed.SetBlockMode(abmColumn);
  ed.SetSelStart(P(1, 0));
  ed.SetSelEnd(P(3, 2));  // column 3 falls inside the syllable on line 0
  EXPECT_EQ(ed.SelText(), "b\xB0\xA1\n  \nbc\n");
}

TEST_F(Fx, CharMovesOverTabsAndDoubleBytes) {
  ed.SetTabSize(4);
  Load({"a\tb", "\xB0\xA1x"});
  ed.SetCaretXY(P(1, 0));
  // With tab size 4 the tab at column 1 reaches to column 4, so one step forward lands on 4 and
  // one step back returns to the tab's start at 1.
  ed.MoveToNextChar();
  EXPECT_EQ(ed.CaretX(), 4);
  ed.MoveToPrevChar();
  EXPECT_EQ(ed.CaretX(), 1);
  ed.SetCaretXY(P(0, 1));
  // The syllable fills columns 0..1 and is stepped over whole, from 0 to 2 and back.
  ed.MoveToNextChar();
  EXPECT_EQ(ed.CaretX(), 2);
  ed.MoveToPrevChar();
  EXPECT_EQ(ed.CaretX(), 0);
  ed.MoveToPrevChar();  // to the end of the previous line
  EXPECT_EQ(ed.CaretXY(), P(5, 0));
  ed.SetCaretXY(P(5, 0));  // line end: next line start
  ed.MoveToNextChar();
  EXPECT_EQ(ed.CaretXY(), P(0, 1));
}

TEST_F(Fx, VerticalFixUpReturnsToDesiredColumn) {
  struct Case {
    std::vector<std::string> lines;
    int startCol;
    std::vector<int> cols;  // caret column after each MoveToNextLine
  };
  // A short line stops the caret at its end (3). Column 5 is the second byte of the syllable at
  // 4..5, so the caret moves past it to 6.
  const Case cases[] = {
      {{"0123456789abc", "abc", "0123456789abc"}, 10, {3, 10}},
      {{"0123456789", "abcd\xB0\xA1z", "0123456789"}, 5, {6, 5}},
      // TabSize 4: column 2 lies inside the tab 0..4 (snaps back), column 3 snaps forward.
      {{"0123456789", "\tx", "0123456789"}, 2, {0, 2}},
      {{"0123456789", "\tx", "0123456789"}, 3, {4, 3}},
  };
  // The tab size is set once before the loop, so the tab in the last two cases covers columns
  // 0..3.
  ed.SetTabSize(4);
  for (const Case& c : cases) {
    Load(c.lines);
    ed.SetCaretXY(P(c.startCol, 0));
    for (size_t i = 0; i < c.cols.size(); ++i) {
      ed.MoveToNextLine();
      EXPECT_EQ(ed.CaretX(), c.cols[i]) << c.lines[1] << " step " << i;
    }
  }
}

TEST_F(Fx, SmartHomeAlternates) {
  Load({"  x", "   "});
  ed.SetCaretXY(P(3, 0));
  // With smart home the first press goes to the first non-blank column (2). Further presses
  // alternate between 0 and 2.
  ed.MoveToBOL();
  EXPECT_EQ(ed.CaretX(), 2);
  ed.MoveToBOL();
  EXPECT_EQ(ed.CaretX(), 0);
  ed.MoveToBOL();
  EXPECT_EQ(ed.CaretX(), 2);
  // A line of blanks has no non-blank column, so home goes to column 0.
  ed.SetCaretXY(P(3, 1));
  ed.MoveToBOL();
  EXPECT_EQ(ed.CaretX(), 0);
  // With smart home off, home goes straight to column 0, even from column 3.
  ed.SetOption(aeoSmartHome, false);
  ed.SetCaretXY(P(3, 0));
  ed.MoveToBOL();
  EXPECT_EQ(ed.CaretX(), 0);
}

TEST_F(Fx, WordMovesAndWordAt) {
  Load({"foo bar,  baz", "next"});
  struct Case {
    int from;
    int next;
    int prev;
  };
  // In 'foo bar,  baz' words start at 0, 4 and 10, and the line ends at 13. NextWordPos gives the
  // next word start or the line end. PrevWordPos gives the start of the word containing the
  // position, or the previous word start when already at one. The comma and both spaces count as
  // delimiters.
  const Case cases[] = {{0, 4, 0}, {4, 10, 0}, {5, 10, 4}, {7, 10, 4}, {10, 13, 4}, {13, 13, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(ed.NextWordPos(0, c.from, true), c.next) << c.from;
    EXPECT_EQ(ed.PrevWordPos(0, c.from, true), c.prev) << c.from;
  }
  ed.SetCaretXY(P(13, 0));
  ed.MoveToNextWord();
  EXPECT_EQ(ed.CaretXY(), P(0, 1));
  ed.MoveToPrevWord();
  EXPECT_EQ(ed.CaretXY(), P(13, 0));
  EXPECT_EQ(ed.GetWordAt(P(5, 0)), "bar");
  EXPECT_EQ(ed.GetWordStart(P(5, 0)), P(4, 0));
  // The word end is exclusive: 'bar' spans columns 4..6 and GetWordEnd reports 7.
  EXPECT_EQ(ed.GetWordEnd(P(5, 0)), P(7, 0));
  ed.SetCaretXY(P(5, 0));
  // SelectWord selects the word around the caret and leaves the caret at its end, column 7.
  ed.SelectWord();
  EXPECT_EQ(ed.SelText(), "bar");
  EXPECT_EQ(ed.CaretXY(), P(7, 0));
}

// In Johab text a trail byte may have the value of punctuation ('{' is 0x7B): word moves and
// bracket matching must step over whole characters.
TEST_F(Fx, JohabTrailBytesAreNotDelimitersOrBrackets) {
  // The code type is set before Load because setting it afterwards converts the loaded lines (see
  // HanguelCodeTypeConvertsEveryLine), which would change these bytes.
  ed.SetHanguelCodeType(aectJohab);
  Load({"\x88\x7B\x88\x7Bx y", "{\x88\x7D}"});
  // Bytes 0..3 are two Johab characters and 'x' follows at 4, so the first delimiter is the space
  // at 5 and the next word starts at 6.
  EXPECT_EQ(ed.NextWordPos(0, 0, true), 6);
  EXPECT_EQ(ed.PrevWordPos(0, 5, true), 0);
  ed.SetCaretXY(P(0, 1));
  ed.FindMatchingBracket(true);
  EXPECT_EQ(ed.CaretXY(), P(3, 1));
  ed.SetCaretXY(P(3, 1));
  ed.FindMatchingBracket(false);
  EXPECT_EQ(ed.CaretXY(), P(0, 1));
}

TEST_F(Fx, FindMatchingBracketMovesOrSelects) {
  Load({"if (a) {", "  x(1);", "}"});
  ed.SetCaretXY(P(0, 0));
  ed.FindMatchingBracket(true);
  EXPECT_EQ(ed.CaretXY(), P(5, 0));
  ed.SetCaretXY(P(6, 0));
  ed.FindMatchingBracket(true);
  EXPECT_EQ(ed.CaretXY(), P(0, 2));
  ed.SetOption(aeoSelectMatchingBracket, true);
  ed.SetCaretXY(P(6, 0));
  // With aeoSelectMatchingBracket on, the pair is selected instead: from '{' at 7 to just past '}'
  // at (0, 2), with the caret at the selection end.
  ed.FindMatchingBracket(true);
  EXPECT_EQ(ed.BlockBegin(), P(7, 0));
  EXPECT_EQ(ed.BlockEnd(), P(1, 2));
  EXPECT_EQ(ed.CaretXY(), P(1, 2));
  ed.SetOption(aeoSelectMatchingBracket, false);
  ed.SetCaretXY(P(0, 2));
  ed.FindMatchingBracket(false);
  EXPECT_EQ(ed.CaretXY(), P(7, 0));
  // Unmatched: nothing moves.
  Load({"(("});
  ed.SetCaretXY(P(0, 0));
  ed.FindMatchingBracket(true);
  EXPECT_EQ(ed.CaretXY(), P(0, 0));
}

TEST_F(Fx, MatchingBracketPairIsFoundOnRequest) {
  Load({"a(b)", "()"});
  TVelPoint o, c;
  ed.SetCaretXY(P(2, 0));
  // With the caret on 'b', between '(' at 1 and ')' at 3, both bracket positions are returned
  // through the out-parameters.
  ASSERT_TRUE(ed.GetMatchingBracketPair(o, c));
  EXPECT_EQ(o, P(1, 0));
  EXPECT_EQ(c, P(3, 0));
  ed.SetCaretXY(P(1, 1));  // nothing between the two: no pair
  EXPECT_FALSE(ed.GetMatchingBracketPair(o, c));
}

TEST_F(Fx, GoToLineBoundsAndCentring) {
  std::vector<std::string> lines(100, "x");
  Load(lines);
  // GoToLine takes numbers from 1, so 0 and 101 lie outside the 100 lines and leave the caret at
  // the origin.
  ed.GoToLine(0);
  ed.GoToLine(101);
  EXPECT_EQ(ed.CaretXY(), P(0, 0));
  ed.GoToLine(50);
  EXPECT_EQ(ed.CaretXY(), P(0, 49));
  EXPECT_EQ(ed.TopLine(), 50 - 10 - 1);
  ed.GoToPos(3, 1);
  EXPECT_EQ(ed.CaretXY(), P(1, 2));
}

TEST_F(Fx, PagesAndScreenMoves) {
  std::vector<std::string> lines(100, "abc");
  Load(lines);
  ed.MoveToNextPage();
  // A page is the 20 visible lines, so the caret and the top line both move down by 20.
  EXPECT_EQ(ed.CaretY(), 20);
  EXPECT_EQ(ed.TopLine(), 20);
  ed.MoveToBottomOfScreen();
  // The bottom row of the screen is the top line plus 19: 20 + 19 = 39.
  EXPECT_EQ(ed.CaretXY(), P(0, 39));
  ed.MoveToTopOfScreen();
  EXPECT_EQ(ed.CaretXY(), P(0, 20));
  ed.MoveToPrevPage();
  EXPECT_EQ(ed.CaretY(), 0);
  ed.MoveToBottom();
  EXPECT_EQ(ed.CaretXY(), P(3, 99));
  EXPECT_EQ(ed.TopLine(), 80);
  ed.ScrollUp();
  EXPECT_EQ(ed.TopLine(), 79);
  EXPECT_EQ(ed.CaretY(), 98);  // kept on the last visible row
  ed.MoveToTop();
  EXPECT_EQ(ed.CaretXY(), P(0, 0));
}

TEST_F(Fx, SelectingExtendsAndPlainMovesCollapse) {
  Load({"hello world"});
  // While selecting is on, each move extends the selection from where the caret started: the word
  // move reaches 'w' at 6 and the character move reaches 7.
  ed.SetSelecting(true);
  ed.MoveToNextWord();
  ed.MoveToNextChar();
  ed.SetSelecting(false);
  EXPECT_EQ(ed.SelText(), "hello w");
  // A move made with selecting off drops the selection.
  ed.MoveToEOL();
  EXPECT_FALSE(ed.SelectAvail());
  ed.SelectLine();
  EXPECT_EQ(ed.SelText(), "hello world");
  ed.SetBlockMode(abmColumn);
  // SelectAll switches column mode back to line mode before selecting.
  ed.SelectAll();
  EXPECT_EQ(ed.BlockMode(), abmLine);
  EXPECT_EQ(ed.SelText(), "hello world");
}

TEST_F(Fx, BookmarksMoveAndToggle) {
  std::vector<std::string> lines(12, "x");
  Load(lines);
  ed.SetBookmark(2, 3);
  ed.SetBookmark(5, 3);
  EXPECT_EQ(ed.Lines().GetBookmarkNo(2), -2);
  EXPECT_EQ(ed.Lines().GetBookmarkNo(5), 3);
  // Setting the same number again on the line that holds it toggles the bookmark off.
  ed.SetBookmark(5, 3);
  EXPECT_EQ(ed.Lines().GetBookmarkNo(5), -2);
  // Number -1 marks a line without a number. The string lists such a line by its line alone and
  // writes numbered marks as line:number.
  ed.SetBookmark(3, -1);
  ed.SetBookmark(10, 2);
  ed.SetBookmark(99, 1);  // outside: ignored
  EXPECT_EQ(ed.GetBookmarkStr(), "3,10:2");
  // Next and previous bookmark step through both kinds in line order and return false when there
  // is no further mark.
  EXPECT_TRUE(ed.NextBookmark());
  EXPECT_EQ(ed.CaretY(), 3);
  EXPECT_TRUE(ed.NextBookmark());
  EXPECT_EQ(ed.CaretY(), 10);
  EXPECT_FALSE(ed.NextBookmark());
  EXPECT_TRUE(ed.PrevBookmark());
  EXPECT_EQ(ed.CaretY(), 3);
  EXPECT_FALSE(ed.PrevBookmark());
  ed.GoToBookmark(2);
  EXPECT_EQ(ed.CaretY(), 10);
  ed.SetBookmark(3, -1);
  EXPECT_EQ(ed.GetBookmarkStr(), "10:2");
  ed.ClearBookmark();
  EXPECT_EQ(ed.GetBookmarkStr(), "");
}

TEST_F(Fx, HexCodeOfCharactersAndLineEnds) {
  Load({"a\xB0\xA1"});
  struct Case {
    TVelTextEncoding enc;
    TVelLineBreakStyle style;
    std::string atEnd;
  };
  // At the line end the code is the first character of the line break in the current encoding.
  // That is CR for DOS and Mac and LF for Unix, as two bytes in UTF-16 LE or BE order and as one
  // byte in ANSI and UTF-8.
  const Case cases[] = {{ateAnsi, albDos, "0D"},      {ateAnsi, albUnix, "0A"},
                        {ateUnicodeLE, albDos, "0D00"}, {ateUnicodeLE, albUnix, "0A00"},
                        {ateUnicodeBE, albDos, "000D"}, {ateUTF8, albMac, "0D"}};
  for (const Case& c : cases) {
    ed.Lines().SetEncoding(c.enc);
    ed.Lines().SetLineBreakStyle(c.style);
    ed.SetCaretXY(P(3, 0));
    EXPECT_EQ(ed.GetHexCode(), c.atEnd);
  }
  ed.SetCaretXY(P(0, 0));
  // Inside the line the code is the bytes of the character under the caret as the line holds them.
  // The syllable gives both bytes, even with the last case's UTF-8 encoding still set.
  EXPECT_EQ(ed.GetHexCode(), "61");
  ed.SetCaretXY(P(1, 0));
  EXPECT_EQ(ed.GetHexCode(), "B0A1");
  // With scroll past end of line on, column 5 is beyond the break, where there is nothing to show,
  // so the code is empty.
  ed.SetOption(aeoScrollPastEOL, true);
  ed.SetCaretXY(P(5, 0));
  EXPECT_EQ(ed.GetHexCode(), "");
}

TEST_F(Fx, BlockModeRefusedUnderWordWrap) {
  // Word wrap is on, so the request for column mode is refused and line mode stays.
  ed.SetWordWrap(true);
  ed.SetBlockMode(abmColumn);
  EXPECT_EQ(ed.BlockMode(), abmLine);
}

TEST_F(Fx, LocksRefuseEditingOfTheCaretLine) {
  Load({"abc", "def"});
  ed.SetSelStart(P(0, 0));
  ed.SetSelEnd(P(1, 1));
  ed.ToggleLock();
  EXPECT_TRUE(ed.Lines().GetLock(0));
  EXPECT_TRUE(ed.Lines().GetLock(1));
  ed.SelectNone();
  ed.SetCaretXY(P(0, 0));
  // On the locked line both the insert and the delete are refused and the text stays 'abc'.
  ed.InsertChar("x");
  ed.DeleteChar();
  EXPECT_EQ(ed.LineString(0), "abc");
  ed.LockLine(0, false);
  ed.InsertChar("x");
  EXPECT_EQ(ed.LineString(0), "xabc");
}

TEST_F(Fx, EventsFireAndUpdateBracketDefers) {
  int changed = 0, moved = 0;
  ed.OnChanged = [&](TVelEditor&) { ++changed; };
  ed.OnPosChanged = [&](TVelEditor&) { ++moved; };
  ed.InsertChar("a");
  EXPECT_GT(changed, 0);
  EXPECT_GT(moved, 0);
  changed = moved = 0;
  // Between BeginUpdate and EndUpdate notifications are held back. EndUpdate then fires each one
  // once for the two edits.
  ed.BeginUpdate();
  ed.InsertChar("b");
  ed.InsertChar("c");
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(moved, 0);
  ed.EndUpdate();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(moved, 1);
  EXPECT_TRUE(ed.Modified());
}

// Creates a fresh directory under the system temp path and removes it, with its contents, when the
// test ends.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "qe-editor-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place and creates the directory, so the pattern
    // is built in a writable string first.
    path = mkdtemp(t.data());
  }
  ~TempDir() {
    std::error_code ec;
    // Owner permissions that a test may have taken away are added back to the directory and each
    // entry before removal. The error code keeps the destructor from throwing.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& e : fs::directory_iterator(path, ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  std::string Write(const std::string& name, const std::string& data) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before its name is returned.
    std::ofstream(path / name, std::ios::binary) << data;
    return (path / name).string();
  }
};

TEST_F(Fx, LoadSaveReloadClearEmptyTheUndoLists) {
  TempDir dir;
  std::string file = dir.Write("a.txt", "one\ntwo\n");
  ed.InsertChar("x");
  // Loading replaces the text and starts a new history: the 'x' typed before cannot be undone, and
  // the document is unmodified.
  ed.LoadFromFile(file);
  EXPECT_EQ(Text(), (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(ed.CanUndo());
  EXPECT_FALSE(ed.Modified());
  EXPECT_FALSE(ed.HasOption(aeoReadOnly));
  // SetFileName gives Reload the file to read again.
  ed.SetFileName(file);
  ed.InsertChar("x");
  ed.Undo();
  EXPECT_TRUE(ed.CanRedo());
  // Reloading empties both the undo and redo lists; the redo left by Undo is gone.
  ASSERT_TRUE(ed.Reload());
  EXPECT_FALSE(ed.CanUndo());
  EXPECT_FALSE(ed.CanRedo());
  ed.InsertChar("y");
  // Clear leaves one line, no undo and an unmodified document.
  ed.Clear();
  EXPECT_FALSE(ed.CanUndo());
  EXPECT_EQ(ed.LineCount(), 1);
  EXPECT_FALSE(ed.Modified());
}

TEST_F(Fx, LoadNotifiesOnceAndOpenContextFileFindsTheName) {
  TempDir dir;
  std::string file = dir.Write("b.txt", "#include <sub/dir.h> x\n");
  int changed = 0;
  ed.OnChanged = [&](TVelEditor&) { ++changed; };
  ed.LoadFromFile(file);
  EXPECT_EQ(changed, 1);
  std::string opened;
  ed.OnOpenFile = [&](TVelEditor&, const std::string& name) { opened = name; };
  // Column 15 lies inside 'dir' of '<sub/dir.h>'. OpenContextFile passes the word under the caret
  // to OnOpenFile.
  ed.SetCaretXY(P(15, 0));
  ed.OpenContextFile();
  // '/' and '.' are word delimiters by default, so the name stops at them.
  EXPECT_EQ(opened, "dir");
}

TEST_F(Fx, MissingFileLoadsEmptyAndStaysWritable) {
  TempDir dir;
  // The read-only option is set before loading so the test can see that loading a missing file
  // clears it.
  ed.SetOption(aeoReadOnly, true);
  ed.LoadFromFile((dir.path / "missing.txt").string());
  EXPECT_EQ(ed.LineCount(), 1);
  EXPECT_EQ(ed.LineString(0), "");
  EXPECT_FALSE(ed.HasOption(aeoReadOnly));
}

TEST_F(Fx, ReadOnlyFileAndSaveReportsRefusal) {
  TempDir dir;
  std::string file = dir.Write("ro.txt", "text\n");
  // The file loses its write permission, so it loads read-only, typing is refused, and SaveToFile
  // fails without creating the output file.
  fs::permissions(file, fs::perms::owner_read);
  ed.LoadFromFile(file);
  EXPECT_TRUE(ed.HasOption(aeoReadOnly));
  ed.InsertChar("x");
  EXPECT_EQ(ed.LineString(0), "text");
  std::string out = (dir.path / "out.txt").string();
  EXPECT_FALSE(ed.SaveToFile(out));
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Fx, SaveKeepsOrEmptiesUndoByOption) {
  TempDir dir;
  std::string out = (dir.path / "o.txt").string();
  ed.InsertChar("a");
  ed.InsertChar("b");
  // The undo leaves a redo step, which the save must drop along with the undo list.
  ed.Undo();
  ASSERT_TRUE(ed.SaveToFile(out));
  EXPECT_FALSE(ed.CanUndo());
  EXPECT_FALSE(ed.CanRedo());
  EXPECT_FALSE(ed.Modified());
  // With aeoUndoAfterSave on, the history survives the save.
  ed.SetOption(aeoUndoAfterSave, true);
  ed.InsertChar("c");
  ASSERT_TRUE(ed.SaveToFile(out));
  EXPECT_TRUE(ed.CanUndo());
}

TEST_F(Fx, ReloadOfDeletedFileChangesNothing) {
  TempDir dir;
  std::string file = dir.Write("r.txt", "a\nb\nc\n");
  ed.LoadFromFile(file);
  ed.SetFileName(file);
  ed.SetCaretXY(P(1, 2));
  fs::remove(file);
  EXPECT_FALSE(ed.Reload());
  EXPECT_EQ(ed.LineCount(), 3);
  dir.Write("r.txt", "a\n");
  EXPECT_TRUE(ed.Reload());
  EXPECT_EQ(ed.CaretY(), 0);  // clamped into the shorter file
}

TEST_F(Fx, HanguelCodeTypeConvertsEveryLine) {
  Load({"\xB0\xA1 a", "plain"});
  // Changing the code type rewrites the bytes of the line with Hangul and leaves the ASCII line
  // alone. It counts as a modification, and switching back to Wansung restores the original bytes.
  ed.SetHanguelCodeType(aectJohab);
  EXPECT_NE(ed.LineString(0), "\xB0\xA1 a");
  EXPECT_EQ(ed.LineString(1), "plain");
  EXPECT_TRUE(ed.Modified());
  ed.SetHanguelCodeType(aectWansung);
  EXPECT_EQ(ed.LineString(0), "\xB0\xA1 a");
}

TEST_F(Fx, GeometryHelpers) {
  std::vector<std::string> lines(50, "x");
  Load(lines);
  ed.SetTopLine(10);
  ed.SetLeftCol(2);
  EXPECT_EQ(ed.GetPixelPosFromPoint(P(5, 12)), (TVelPixel{24, 32}));
  EXPECT_EQ(ed.GetLineAt({0, -5}), 10);
  EXPECT_EQ(ed.GetLineAt({0, 33}), 12);
  EXPECT_EQ(ed.GetLineAt({0, 400}), 29);
  EXPECT_TRUE(ed.IsLineVisible(29));
  EXPECT_FALSE(ed.IsLineVisible(30));
  ed.SetTopLine(50);  // outside: ignored
  EXPECT_EQ(ed.TopLine(), 10);
}

}  // namespace

namespace {

struct Moves : ::testing::Test, EditorFixture {};

// Every movement command, in any order and on any text, keeps the caret inside the document
// and never inside a double-byte character.
TEST_F(Moves, RandomMovesKeepTheCaretOnCharacterBoundaries) {
  // A fixed seed makes each run make the same moves, so a round/step printed on failure can be
  // reproduced.
  std::mt19937 rng(7);
  // The remainder keeps the value in 0..n-1; n must be positive.
  auto rand = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  // Letters, blanks, a tab, brackets, a comma and two syllables give the moves tabs, brackets and
  // double-byte characters to cross. rand(10) picks among exactly these ten.
  const char* pieces[] = {"a", " ", "\t", "\xB0\xA1", "(", ")", "{", "}", ",", "\xC7\xD1"};
  ed.SetTabSize(4);
  for (int round = 0; round < 30; ++round) {
    std::vector<std::string> lines;
    // Each round builds 1 to 30 lines of 0 to 19 pieces each.
    for (int l = 0, n = 1 + rand(30); l < n; ++l) {
      std::string line;
      for (int k = 0, m = rand(20); k < m; ++k) line += pieces[rand(10)];
      lines.push_back(line);
    }
    Load(lines);
    // Over the 30 rounds all four combinations of the two options occur, for example rounds 0, 1,
    // 2 and 3.
    ed.SetOption(aeoScrollPastEOL, round % 3 == 0);
    ed.SetOption(aeoSelectMatchingBracket, round % 2 == 0);
    for (int step = 0; step < 300; ++step) {
      // About one step in three runs with selecting on, so moves also extend selections.
      ed.SetSelecting(rand(3) == 0);
      switch (rand(20)) {
        case 0: ed.MoveToPrevChar(); break;
        case 1: ed.MoveToNextChar(); break;
        case 2: ed.MoveToPrevWord(); break;
        case 3: ed.MoveToNextWord(); break;
        case 4: ed.MoveToPrevLine(); break;
        case 5: ed.MoveToNextLine(); break;
        case 6: ed.MoveToPrevPage(); break;
        case 7: ed.MoveToNextPage(); break;
        case 8: ed.MoveToBOL(); break;
        case 9: ed.MoveToEOL(); break;
        case 10: ed.MoveToTop(); break;
        case 11: ed.MoveToBottom(); break;
        case 12: ed.ScrollUp(); break;
        case 13: ed.ScrollDown(); break;
        case 14: ed.FindMatchingBracket(rand(2) == 0); break;
        case 15: ed.SelectWord(); break;
        // GoToLine gets 1..LineCount+1, so it is also handed one number past the end.
        case 16: ed.GoToLine(1 + rand(ed.LineCount() + 1)); break;
        case 17: ed.MoveToTopOfScreen(); break;
        case 18: ed.MoveToBottomOfScreen(); break;
        default: {
          TVelPoint o, c;
          ed.GetMatchingBracketPair(o, c);
        }
      }
      // Selecting is turned off before the checks so each step starts from a plain state.
      ed.SetSelecting(false);
      ASSERT_GE(ed.CaretY(), 0);
      ASSERT_LT(ed.CaretY(), ed.LineCount());
      // The column is checked against the tab-expanded line. It may not pass the end unless
      // scrolling past it is allowed, and the byte at the caret must not be the trail byte of a
      // double-byte character.
      std::string expanded = ed.ExpandedCurLine();
      int col = ed.CaretX();
      if (!ed.HasOption(aeoScrollPastEOL)) {
        ASSERT_LE(col, static_cast<int>(expanded.size())) << round << "/" << step;
      }
      if (col > 0 && col < static_cast<int>(expanded.size())) {
        ASSERT_NE(CodePage::Ansi().ByteType(expanded, col + 1), btTrail) << round << "/" << step;
      }
    }
  }
}

}  // namespace

TEST_F(Fx, WrappingAndUnwrappingKeepTheCaretInView) {
  ed.SetColumnCount(80);
  Load({std::string(100000, 'a') + "z"});
  // Column 100001 is just after the 'z', the line's last character.
  ed.SetCaretXY(P(100001, 0));  // after the last character
  // Wrapping 100001 characters at 80 columns gives about 1251 pieces. The caret must follow its
  // character into the last piece and be scrolled into view.
  ed.SetWordWrap(true);
  ASSERT_GT(ed.LineCount(), 1000);
  EXPECT_EQ(ed.CaretY(), ed.LineCount() - 1);
  EXPECT_EQ(ed.LineString(ed.CaretY()).back(), 'z');
  EXPECT_TRUE(ed.IsLineVisible(ed.CaretY()));
  ed.SetWordWrap(false);
  EXPECT_EQ(ed.LineCount(), 1);
  EXPECT_EQ(ed.CaretY(), 0);
  EXPECT_EQ(ed.TopLine(), 0);
}
