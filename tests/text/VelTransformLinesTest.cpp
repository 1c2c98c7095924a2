// Whole-line transformations: sorting, duplicate and empty line removal, trimming, tab and
// blank conversion, alignment, column insertion and deletion, joining.
#include <gtest/gtest.h>

#include "VelTransformTestUtil.h"
#include "text/VelEditorStrings.h"
#include "text/VelSortKey.h"
#include "text/VelSortOptions.h"
#include "text/VelStrUtils.h"

namespace {

using Lines = std::vector<std::string>;

struct Transform : ::testing::Test, EditorFixture {
  // The selection is set both before and after the caret moves, so it holds whatever moving the
  // caret does to it. The caret ends on b.
  void Select(TVelPoint a, TVelPoint b) {
    ed.SetSelStart(a);
    ed.SetSelEnd(b);
    ed.SetCaretXY(b);
    ed.SetSelStart(a);
    ed.SetSelEnd(b);
  }
};

// --- sorting ---

TEST_F(Transform, SortEntireIsCaseInsensitiveAndOneUndoStep) {
  Load({"b", "A", "a"});
  ed.Sort(aessEntire);
  // The comparison ignores case, so "A" and "a" may come in either order. The test only checks
  // that both come before "b".
  EXPECT_EQ(ed.LineString(2), "b");
  EXPECT_EQ(CodePage::Ansi().UpperCase(ed.LineString(0)), "A");
  EXPECT_EQ(CodePage::Ansi().UpperCase(ed.LineString(1)), "A");
  ed.Undo();
  EXPECT_EQ(Text(), (Lines{"b", "A", "a"}));
  EXPECT_FALSE(ed.CanUndo());
}

TEST_F(Transform, SortScopes) {
  struct Case {
    const char* name;
    TVelEditorSortScope scope;
    TVelPoint selFrom, selTo;  // selFrom == selTo: no selection, caret at selFrom
    Lines expected;
  };
  const Lines start{"f", "e", "d", "c", "b", "a", "g"};
  const Case cases[] = {
      {"entire", aessEntire, P(0, 0), P(0, 0), {"a", "b", "c", "d", "e", "f", "g"}},
      {"from cursor", aessFromCursor, P(0, 3), P(0, 3), {"f", "e", "d", "a", "b", "c", "g"}},
      {"block ending at column 0 leaves its last line", aessSelectedBlock, P(0, 2), P(0, 5),
       {"f", "e", "b", "c", "d", "a", "g"}},
      {"block ending inside a line takes it", aessSelectedBlock, P(1, 2), P(1, 5),
       {"f", "e", "a", "b", "c", "d", "g"}},
      {"block without selection does nothing", aessSelectedBlock, P(0, 2), P(0, 2), start},
      {"from the last line: one line, nothing", aessFromCursor, P(0, 6), P(0, 6), start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(start);
    Select(c.selFrom, c.selTo);
    // Each case starts again from the same seven lines.
    ExpectOneUndoStep(*this, [&] { ed.Sort(c.scope); }, c.expected);
  }
}

TEST_F(Transform, SortKoreanWithTabsAndBookmarksTravel) {
  const Lines start{GUL "\tx", HAN, "b\t" HAN, "a"};
  Load(start);
  ed.SetBookmark(0, 3);  // on the GUL line
  ed.Sort(aessEntire);
  // The Korean collation puts Hangul before Latin letters; GUL (gu) before HAN (ha).
  EXPECT_EQ(Text(), (Lines{GUL "\tx", HAN, "a", "b\t" HAN}));
  EXPECT_EQ(ed.Lines().GetBookmarkNo(0), 3);
  ed.Undo();
  EXPECT_EQ(Text(), start);
}

TEST_F(Transform, SortCompareHandlerDecidesWhenDone) {
  Load({"1", "3", "2", "10"});
  // Descending by number; the handler leaves pairs with "10" to the default comparison.
  ed.OnSortCompare = [](TVelEditor&, std::string_view a, std::string_view b, int& result, bool& done) {
    // The handler returns early and leaves done false for any pair with "10". Those pairs fall
    // back to the default comparison, which puts "10" first.
    if (a == "10" || b == "10") return;
    result = std::stoi(std::string(b)) - std::stoi(std::string(a));
    done = true;
  };
  ed.Sort(aessEntire);
  EXPECT_EQ(Text(), (Lines{"10", "3", "2", "1"}));
}

TEST_F(Transform, SortRefusals) {
  Load({"b", "a"});
  // A read-only editor refuses the sort. The locked line below refuses it too, and neither attempt
  // leaves an undo record.
  ed.SetOption(aeoReadOnly, true);
  ed.Sort(aessEntire);
  EXPECT_EQ(Text(), (Lines{"b", "a"}));
  ed.SetOption(aeoReadOnly, false);
  ed.LockLine(0, true);
  ed.Sort(aessEntire);
  EXPECT_EQ(Text(), (Lines{"b", "a"}));
  EXPECT_FALSE(ed.CanUndo());
}

TEST(VelSortKey, OrdersAsTheLocaleComparison) {
  CodePage::SetAnsi(949);
  const Lines words{"apple", "Apple", "b", "B-side", "b side", "bside", "10", "9", "", " x", HAN, GUL, GUL HAN,
                    "\xA4\xA1", "_", "zeta", "\xFF\x80", "\x80", "co-op", "coop", "it's", "its", "-", "--"};
  // For each of the four flag combinations and every ordered pair of words, the byte comparison of
  // the two keys must agree in sign with CompareTextLocale. Sorting by keys is then the same as
  // sorting by the locale comparison.
  for (int flags : {ctlIgnoreCase, ctlIgnoreCase | ctlStringSort, 0, ctlStringSort}) {
    TVelSortKeyBuilder builder(flags);
    for (const auto& a : words)
      for (const auto& b : words) {
        const int byKey = builder.Key(a).compare(builder.Key(b));
        const int byCompare = CompareTextLocale(a, b, flags);
        EXPECT_EQ(byKey < 0, byCompare < 0) << a << " / " << b << " flags " << flags;
        EXPECT_EQ(byKey == 0, byCompare == 0) << a << " / " << b << " flags " << flags;
      }
  }
}

TEST(VelSortOptions, Keys) {
  CodePage::SetAnsi(949);
  struct Case {
    const char* name;
    TVelSortOptions options;
    int caretX;
    const char* line;
    const char* key;
  };
  TVelSortOptions field2;
  field2.KeyKind = askField;
  field2.Field = 2;
  TVelSortOptions blankField = field2;
  blankField.Separator = assBlank;
  TVelSortOptions col3;
  col3.KeyKind = askSpecifiedColumn;
  col3.Column = 3;
  TVelSortOptions col0 = col3;
  col0.Column = 0;
  TVelSortOptions trimmed = field2;
  trimmed.IgnoreBeginningWhiteSpace = true;
  TVelSortOptions noExpand;
  noExpand.TabToSpace = false;
  // The default key starts at the caret's X, which is 0-based (2 gives "cdef"). A caret past the
  // end gives the whole line, and tabs are expanded with size 4 before the cut, so "a\tb" gives "
  // b". A specified column is 1-based, and 0 counts as 1. A field key takes the second separated
  // field. A blank separator treats a run of blanks as one, and trimming drops the blanks at the
  // start of the field.
  const Case cases[] = {
      {"current column", {}, 2, "abcdef", "cdef"},
      {"current column past the end: whole line", {}, 5, "abcdef", "abcdef"},
      {"tabs expanded first", {}, 2, "a\tb", "  b"},
      {"tabs kept", noExpand, 1, "a\tb", "\tb"},
      {"specified column", col3, 0, "abcdef", "cdef"},
      {"column 0 counts as 1", col0, 0, "abc", "abc"},
      {"comma field", field2, 0, "x," HAN ",z", HAN},
      {"blank runs reduced", blankField, 0, "x    y  z", "y"},
      {"leading blanks ignored", trimmed, 0, "x,  y", "y"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.options.Key(c.line, 4, c.caretX), c.key) << c.name;

  TVelSortOptions desc;
  desc.Ascending = false;
  // Descending reverses the sign of the comparison. The default options match case, so "abc" and
  // "ABC" differ.
  EXPECT_GT(desc.Compare("a", "b", 4, 0), 0);
  TVelSortOptions caseless;
  caseless.MatchCase = false;
  EXPECT_EQ(caseless.Compare("abc", "ABC", 4, 0), 0);
  EXPECT_NE(TVelSortOptions{}.Compare("abc", "ABC", 4, 0), 0);
}

TEST(VelSortOptions, StringSortDecidesWhereHyphensGo) {
  CodePage::SetAnsi(949);
  // A word sort keeps a hyphenated word with the plain one; a string sort puts the hyphen, a
  // symbol, before every letter.
  struct Case {
    bool matchCase, stringSort;
    Lines sorted;
  };
  // Case-insensitive word sort and case-sensitive word sort give the same order. Only the string
  // sort moves "c-anto" ahead of "cane".
  const Case cases[] = {
      {false, false, {"cane", "c-anto", "canto", "co-op", "coop", "Cop"}},
      {true, false, {"cane", "c-anto", "canto", "co-op", "coop", "Cop"}},
      {false, true, {"c-anto", "cane", "canto", "co-op", "coop", "Cop"}},
  };
  for (const Case& c : cases) {
    TVelSortOptions options;
    options.MatchCase = c.matchCase;
    options.StringSort = c.stringSort;
    options.KeyKind = askSpecifiedColumn;
    TVelEditor ed;
    // Each case gets a new editor. The options are captured by reference, and the key starts at
    // column 1 because Column is left at its default.
    ed.SetText("Cop\ncanto\nco-op\ncane\nc-anto\ncoop\n");
    ed.OnSortCompare = [&options](TVelEditor& e, std::string_view a, std::string_view b, int& result, bool& done) {
      result = options.Compare(a, b, e.TabSize(), e.CaretX());
      done = true;
    };
    ed.Sort(aessEntire);
    Lines got;
    for (int i = 0; i < 6; ++i) got.emplace_back(ed.LineString(i));
    EXPECT_EQ(got, c.sorted) << "match case " << c.matchCase << ", string sort " << c.stringSort;
  }
}

TEST(VelEditorStringsBulk, SortReorderRemove) {
  TVelEditorStrings s;
  for (const char* t : {"d", "c", "b", "a", "e"}) s.Add(t);
  s.SetBookmarkNo(0, 1);
  s.SortLines(0, 3, [](std::string_view a, std::string_view b) { return a.compare(b); });
  EXPECT_EQ(s.GetTextStr(), std::string("a\r\nb\r\nc\r\nd\r\ne\r\n"));
  EXPECT_EQ(s.GetBookmarkNo(3), 1);
  int deleted = 0;
  s.OnDeleteLine = [&](int) { ++deleted; };
  s.RemoveLines(1, {1, 0, 1});
  EXPECT_EQ(s.GetTextStr(), std::string("a\r\nc\r\ne\r\n"));
  EXPECT_EQ(deleted, 2);
  // A comparison that contradicts itself stays inside the range.
  int calls = 0;
  // The comparison contradicts itself on purpose. The sort must end without losing or adding
  // lines.
  s.SortLines(0, 2, [&](std::string_view, std::string_view) { return ++calls % 2 ? -1 : 1; });
  EXPECT_EQ(s.Count(), 3);
}

// --- duplicate and empty lines ---

TEST_F(Transform, RemoveDuplicatedAndEmptyLines) {
  struct Case {
    const char* name;
    bool empty;  // RemoveEmptyLines, else RemoveDuplicatedLines
    Lines start;
    TVelPoint selFrom, selTo;
    Lines expected;
  };
  // Only runs of adjacent lines equal byte for byte are reduced. The run removal starts at the
  // caret line or covers the selected lines.
  const Case cases[] = {
      {"adjacent duplicates only", false, {"a", "a", "b", "a"}, P(0, 0), P(0, 0), {"a", "b", "a"}},
      {"byte equality, case counts", false, {"a", "A", "a", "a"}, P(0, 0), P(0, 0), {"a", "A", "a"}},
      {"Korean and tabs", false, {HAN "\t", HAN "\t", HAN " ", GUL, GUL}, P(0, 0), P(0, 0), {HAN "\t", HAN " ", GUL}},
      {"from the caret line", false, {"x", "x", "y", "y"}, P(0, 1), P(0, 1), {"x", "x", "y"}},
      {"selected lines only", false, {"x", "x", "x", "x"}, P(0, 1), P(1, 2), {"x", "x", "x"}},
      {"last lines duplicate", false, {"p", "q", "q", "q"}, P(0, 0), P(0, 0), {"p", "q"}},
      {"the last line is never removed", true, {"", "a", "", "b", ""}, P(0, 0), P(0, 0), {"a", "b", ""}},
      {"blanks are not empty", true, {"a", " ", "", "\t", "b"}, P(0, 0), P(0, 0), {"a", " ", "\t", "b"}},
      {"selection may take the last line", true, {"a", "", "b", ""}, P(0, 1), P(0, 3), {"a", "b"}},
      {"a document is never emptied", true, {"", "", ""}, P(0, 0), P(0, 2), {""}},
      {"empty leading run", true, {"", "", "a", "b"}, P(0, 0), P(0, 0), {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.start);
    Select(c.selFrom, c.selTo);
    ExpectOneUndoStep(*this, [&] { c.empty ? ed.RemoveEmptyLines() : ed.RemoveDuplicatedLines(); }, c.expected);
  }
}

TEST_F(Transform, RemoveLinesPutsTheCaretBackAndDropsTheSelection) {
  Load({"a", "a", "a", "b"});
  // After the removal the caret ends on row 1, the last line, and the selection is gone. Undo
  // brings the selection back.
  Select(P(0, 0), P(1, 3));
  ed.RemoveDuplicatedLines();
  EXPECT_EQ(Text(), (Lines{"a", "b"}));
  EXPECT_FALSE(ed.SelectAvail());
  EXPECT_EQ(ed.CaretY(), 1);
  ed.Undo();
  EXPECT_TRUE(ed.SelectAvail());
  EXPECT_EQ(ed.BlockEnd(), P(1, 3));
}

// --- trimming and tabs ---

TEST_F(Transform, LineConversions) {
  enum Op { Trim, ToSpace, ToTab, LeadingToTab };
  struct Case {
    const char* name;
    Op op;
    int tabSize;
    Lines start;
    Lines expected;
  };
  // In ToTab, a run of blanks that reaches a tab stop becomes a tab, and the blanks after the last
  // stop stay. In "ab     c", two blanks reach column 4, and the three after them do not reach 8.
  // In "a  b" the run never reaches column 4.
  const Case cases[] = {
      {"trim blanks and tabs", Trim, 4, {"a \t ", HAN "  ", " ", "b"}, {"a", HAN, "", "b"}},
      {"trim keeps inner blanks", Trim, 4, {" a b"}, {" a b"}},
      {"tabs to blanks", ToSpace, 4, {"a\tb", HAN "\tx", "\t\t"}, {"a   b", HAN "  x", "        "}},
      {"blank reaching a tab stop", ToTab, 4, {"abc d"}, {"abc\td"}},
      {"eight leading blanks", ToTab, 4, {"        x"}, {"\t\tx"}},
      {"run longer than the stop", ToTab, 4, {"ab     c"}, {"ab\t   c"}},
      {"run shorter than the stop", ToTab, 4, {"a  b"}, {"a  b"}},
      {"double-byte counts two columns", ToTab, 4, {HAN "  x"}, {HAN "\tx"}},
      {"existing tabs kept", ToTab, 4, {"\t    x  y"}, {"\t\tx  y"}},
      {"leading only", LeadingToTab, 4, {"    a    b"}, {"\ta    b"}},
      {"leading with a tab inside", LeadingToTab, 4, {"  \t    " HAN "    "}, {"  \t\t" HAN "    "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.start);
    ed.SetTabSize(c.tabSize);
    ExpectOneUndoStep(*this, [&] {
      switch (c.op) {
        case Trim: ed.TrimTrailingSpace(); break;
        case ToSpace: ed.TabToSpace(); break;
        case ToTab: ed.SpacesToTab(); break;
        case LeadingToTab: ed.BeginningSpacesToTab(); break;
      }
    }, c.expected);
  }
}

TEST_F(Transform, BulkCommandsDoNotStrandEarlierUndoRecords) {
  // Typed text, then a bulk change, then two undos: the typing must come off the text it was
  // recorded against, not against the converted lines.
  Load({"x\ty", "a  "});
  ed.SetTabSize(4);
  ed.SetCaretXY(P(0, 0));
  ed.InsertChar("Q");
  ed.TabToSpace();
  ed.TrimTrailingSpace();
  // Three undo steps follow: the trim, the tab conversion and the typed "Q", in that order.
  EXPECT_EQ(Text(), (Lines{"Qx  y", "a"}));
  ed.Undo();
  ed.Undo();
  ed.Undo();
  EXPECT_EQ(Text(), (Lines{"x\ty", "a  "}));
}

TEST_F(Transform, TrimMovesACaretBeyondTheEnd) {
  Load({"ab   "});
  ed.SetCaretXY(P(5, 0));
  // The caret at column 5 is past the new end, so it moves to column 2. With scroll past end of
  // line it may stay where it is.
  ed.TrimTrailingSpace();
  EXPECT_EQ(ed.CaretXY(), P(2, 0));
  ed.SetOption(aeoScrollPastEOL, true);
  Load({"ab   "});
  ed.SetCaretXY(P(5, 0));
  ed.TrimTrailingSpace();
  EXPECT_EQ(ed.CaretXY(), P(5, 0));
}

TEST_F(Transform, TabConversionOnSelectedLinesAndLockedLines) {
  Load({"\ta", "\tb", "\tc"});
  ed.SetTabSize(2);
  Select(P(0, 1), P(1, 2));
  ed.TabToSpace();
  EXPECT_EQ(Text(), (Lines{"\ta", "  b", "  c"}));
  Load({"\ta", "\tb"});
  // A locked line is skipped while the other lines are converted. A read-only editor changes
  // nothing.
  ed.LockLine(1, true);
  ed.TabToSpace();
  EXPECT_EQ(Text(), (Lines{"  a", "\tb"}));
  ed.SetOption(aeoReadOnly, true);
  Load({"\ta"});
  ed.TabToSpace();
  ed.TrimTrailingSpace();
  EXPECT_EQ(Text(), (Lines{"\ta"}));
}

// --- alignment ---

TEST_F(Transform, AlignLine) {
  struct Case {
    const char* name;
    TAlignment alignment;
    Lines start;
    Lines expected;
  };
  // With a column count of 10, blanks and tabs at both ends are trimmed first. "abcd" has 6 spare
  // columns, giving 3 blanks on each side. "abc" gets 3 blanks before and 3 after. Left alignment
  // removes only the leading blanks. Right alignment drops the trailing ones and pads to column
  // 10.
  const Case cases[] = {
      {"center", taCenter, {"abcd"}, {"   abcd   "}},
      {"center odd", taCenter, {"  abc \t"}, {"   abc   "}},
      {"right", taRightJustify, {" ab "}, {"        ab"}},
      {"left", taLeftJustify, {" \t ab  "}, {"ab  "}},
      {"Korean counts two columns", taRightJustify, {HAN GUL}, {"      " HAN GUL}},
      {"longer than the column count: trimmed only", taCenter, {" 0123456789ab "}, {"0123456789ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.start);
    ed.SetColumnCount(10);
    ExpectOneUndoStep(*this, [&] { ed.AlignLine(c.alignment); }, c.expected);
  }
}

TEST_F(Transform, AlignSelectedLinesKeepsSelectionAndBlockMode) {
  Load({"a", " b", "c", "d"});
  ed.SetColumnCount(4);
  ed.SetBlockMode(abmColumn);
  Select(P(0, 1), P(1, 2));
  ExpectOneUndoStep(*this, [&] { ed.AlignLine(taRightJustify); }, {"a", "   b", "   c", "d"});
  EXPECT_EQ(ed.BlockMode(), abmColumn);
  EXPECT_TRUE(ed.SelectAvail());
}

// --- columns ---

TEST_F(Transform, InsertAndDeleteColumn) {
  struct Case {
    const char* name;
    bool insert;
    int column;
    Lines start;
    Lines expected;
  };
  // Each line gets a blank at the display column, and short lines are padded with blanks to reach
  // it. A column inside a double-byte character or a tab puts the blank after it. Deleting on
  // either byte of a double-byte character removes both bytes. Deleting a column the tab covers
  // removes the whole tab.
  const Case cases[] = {
      {"insert", true, 1, {"abc", "xy"}, {"a bc", "x y"}},
      {"insert pads short lines", true, 3, {"ab", ""}, {"ab  ", "    "}},
      {"insert at the end", true, 2, {"ab"}, {"ab "}},
      {"insert inside a double-byte character goes after it", true, 1, {HAN "x"}, {HAN " x"}},
      {"insert before a double-byte character", true, 2, {"a" "b" HAN}, {"ab " HAN}},
      {"insert inside a tab goes after it", true, 2, {"a\tb"}, {"a\t b"}},
      {"delete", false, 1, {"abc", "x"}, {"ac", "x"}},
      {"delete both bytes of a double-byte character", false, 3, {"a" HAN GUL}, {"a" HAN}},
      {"delete on its trail byte", false, 2, {"a" HAN "z"}, {"az"}},
      {"delete a tab", false, 2, {"a\tb"}, {"ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.start);
    ed.SetTabSize(4);
    ExpectOneUndoStep(*this, [&] { c.insert ? ed.InsertColumn(c.column) : ed.DeleteColumn(c.column); }, c.expected);
  }
}

// --- joining ---

TEST_F(Transform, JoinLines) {
  Load({"ab", "cd", "ef", "gh"});
  Select(P(1, 0), P(1, 2));
  ExpectOneUndoStep(*this, [&] { ed.JoinLines(); }, {"abcdef", "gh"});
  ed.Undo();
  EXPECT_EQ(ed.BlockBegin(), P(1, 0));
  EXPECT_EQ(ed.BlockEnd(), P(1, 2));
  ed.Redo();
  EXPECT_EQ(ed.BlockBegin(), P(1, 0));
  ed.Undo();
  Select(P(1, 0), P(1, 2));
  ed.JoinLines();
  EXPECT_EQ(ed.SelAnchor(), P(1, 0));
  EXPECT_EQ(ed.SelMovingEnd(), P(5, 0));
  EXPECT_EQ(ed.CaretXY(), P(5, 0));
}

TEST_F(Transform, JoinKoreanLinesWithTabs) {
  Load({HAN "\t", GUL "x", "y"});
  ed.SetTabSize(4);
  Select(P(0, 0), P(2, 1));
  ExpectOneUndoStep(*this, [&] { ed.JoinLines(); }, {HAN "\t" GUL "x", "y"});
  ed.Undo();
  Select(P(0, 0), P(2, 1));
  ed.JoinLines();
  // The old end (after GUL) in the joined line: HAN, tab to 4, GUL ends at 6.
  EXPECT_EQ(ed.SelMovingEnd(), P(6, 0));
}

TEST_F(Transform, JoinRefusals) {
  Load({"a", "b"});
  // Without a selection nothing is joined. The read-only editor below refuses the join too.
  ed.JoinLines();  // no selection
  Select(P(0, 0), P(1, 0));
  ed.SetOption(aeoReadOnly, true);
  ed.JoinLines();
  EXPECT_EQ(Text(), (Lines{"a", "b"}));
}

}  // namespace
