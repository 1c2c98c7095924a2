// Sorting is recorded as the order of the lines, not as their text: undo and redo must still
// give back the text, bookmarks, caret, selection and the modified state of each step, also
// after later edits and inside a grouped step; and the order, built from one collation key a
// line, must stay the one the locale comparison (or the sort dialog's comparison) gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>

#include "../app/TempFolder.h"
#include "VelTransformTestUtil.h"
#include "text/VelSortOptions.h"
#include "text/VelStrUtils.h"

namespace {

using Lines = std::vector<std::string>;

struct SortUndo : ::testing::Test, EditorFixture {
  TempFolder dir;
  // The state a step must give back besides the text.
  struct State {
    Lines text;
    std::vector<int> bookmarks;
    TVelPoint caret, anchor, end;
    bool modified;
    bool operator==(const State&) const = default;
  };
  State Now() const {
    // Without a selection only the caret counts: where the empty selection sits is not seen.
    const TVelPoint none{-1, -1};
    State s{Text(), {}, ed.CaretXY(), ed.SelectAvail() ? ed.SelAnchor() : none,
            ed.SelectAvail() ? ed.SelMovingEnd() : none, ed.Modified()};
    for (int i = 0; i < ed.LineCount(); ++i) s.bookmarks.push_back(ed.Lines().GetBookmarkNo(i));
    return s;
  }
  void LoadFile(const std::string& bytes) {
    const std::string path = dir.Path() + "/lines.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    ed.LoadFromFile(path);
    ed.Lines().SetLineBreakStyle(albUnix);
  }
};

// "b" twice and "B": equal keys, kept in their order; bookmarks on a duplicate and on the last line.
const char* const Fixture = "pear\nb\n" HAN "\nB\napple\nb\nzz\n";

TEST_F(SortUndo, EntireAndSelectedBlockUndoRedoEveryStateExactly) {
  struct Case {
    const char* name;
    TVelEditorSortScope scope;
    TVelPoint anchor, end;  // anchor == end: no selection
    Lines sorted;
  };
  const Case cases[] = {
      {"entire", aessEntire, P(2, 6), P(2, 6), {HAN, "apple", "b", "B", "b", "pear", "zz"}},
      {"selected block, moving end above", aessSelectedBlock, P(1, 5), P(2, 1),
       {"pear", HAN, "apple", "b", "B", "b", "zz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadFile(Fixture);
    ed.SetBookmark(1, 1);  // the first "b"
    ed.SetBookmark(6, 2);  // "zz"
    ed.SetCaretXY(c.end);
    ed.SetSelStart(c.anchor);
    ed.SetSelEnd(c.end);
    const State before = Now();
    ASSERT_FALSE(before.modified);
    ed.Sort(c.scope);
    const State after = Now();
    EXPECT_EQ(after.text, c.sorted);
    EXPECT_TRUE(after.modified);
    EXPECT_FALSE(ed.SelectAvail());
    // The bookmarks went with their lines: the first "b" and "zz".
    for (int i = 0; i < ed.LineCount(); ++i) {
      const int mark = after.bookmarks[static_cast<size_t>(i)];
      if (mark == 1) {
        EXPECT_EQ(after.text[static_cast<size_t>(i)], "b");
      } else if (mark == 2) {
        EXPECT_EQ(after.text[static_cast<size_t>(i)], "zz");
      }
    }
    EXPECT_EQ(std::count(after.bookmarks.begin(), after.bookmarks.end(), 1), 1);
    ed.Undo();
    EXPECT_EQ(Now(), before) << "undo gives back everything, the unmodified state included";
    EXPECT_FALSE(ed.CanUndo());
    ed.Redo();
    EXPECT_EQ(Now(), after);
    ed.Undo();
    EXPECT_EQ(Now(), before);

    // A later edit: undone first, then the sort.
    ed.Redo();
    ed.SetCaretXY(P(0, 0));
    ed.InsertChar("x");
    ed.Undo();
    EXPECT_EQ(Now().text, after.text);
    ed.Undo();
    EXPECT_EQ(Now(), before);
    ed.Redo();
    ed.Redo();
    Lines edited = after.text;
    edited[0] = "x" + edited[0];
    EXPECT_EQ(Text(), edited);
  }
}

TEST_F(SortUndo, InsideAGroupedStepAndAfterEditsBeforeIt) {
  LoadFile(Fixture);
  ed.SetCaretXY(P(4, 0));
  ed.InsertChar("s");  // "pears": its own step
  const Lines typed = Text();
  const int group = ed.UndoList().Count();
  ed.SetCaretXY(P(0, 6));
  ed.InsertChar("a");  // "azz", then the sort, grouped as a script groups its calls
  ed.Sort(aessEntire);
  ed.LinkUndoRecordsSince(group);
  const Lines sorted{HAN, "apple", "azz", "b", "B", "b", "pears"};
  EXPECT_EQ(Text(), sorted);
  ed.Undo();
  EXPECT_EQ(Text(), typed);
  EXPECT_EQ(Now().caret, P(0, 6));  // where the group began
  ed.Redo();
  EXPECT_EQ(Text(), sorted);
  ed.Undo();
  ed.Undo();
  EXPECT_EQ(Text(), (Lines{"pear", "b", HAN, "B", "apple", "b", "zz"}));
  EXPECT_FALSE(ed.Modified());
}

// The sort orders as a stable sort by CompareTextLocale with the default flags, over lines
// whose collation keys share long beginnings, differ only by case, hyphens or apostrophes
// (the word sort's tie-break), or are equal and must keep their order.
TEST_F(SortUndo, OrderIsTheStableLocaleOrder) {
  const Lines lines{"co-op", "Coop", "coop", "co'op", "  x", " x", "x", "X", "10", "9", "09", "a b", "a\tb",
                    "ab", "a-b", "", "-", "'", "!", "_x", HAN, GUL, GUL HAN, "\xA4\xA1", GAK, "a1", "A1",
                    "the same long beginning of a line-a", "the same long beginning of a line a",
                    "the same long beginning of a lineb", "the same long beginning of a line-a",
                    "THE SAME LONG BEGINNING OF A LINE A", "pre" HAN "x", "pre" HAN "-x", "zeta"};
  Load(lines);
  std::vector<int> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CompareTextLocale(lines[static_cast<size_t>(a)], lines[static_cast<size_t>(b)], ctlIgnoreCase) < 0;
  });
  Lines expected;
  for (int k : order) expected.push_back(lines[static_cast<size_t>(k)]);
  ed.Sort(aessEntire);
  EXPECT_EQ(Text(), expected);
  // Equal under the comparison and different in bytes: they kept their order.
  const Lines got = Text();
  const auto at = [&](const std::string& s) { return std::find(got.begin(), got.end(), s) - got.begin(); };
  EXPECT_LT(at("Coop"), at("coop"));
  EXPECT_LT(at("x"), at("X"));
}

TEST_F(SortUndo, DialogKeysOrderAsTheirComparisonHandler) {
  const Lines lines{"b,co-op,3", "B,coop,1", "a,Coop, 2", "  a,x,10", "c,,9", "a,x,10", "\tb," HAN ",7",
                    "b," GUL ",7", "A,co'op,", "", "a-b,zz,1", "ab,ZZ,1"};
  struct Case {
    const char* name;
    TVelSortOptions options;
    int caretX;
  };
  TVelSortOptions matchCase;  // the dialog's defaults: match case, string sort, from the caret column
  TVelSortOptions wordSortNoCase = matchCase;
  wordSortNoCase.MatchCase = false;
  wordSortNoCase.StringSort = false;
  TVelSortOptions descending = wordSortNoCase;
  descending.Ascending = false;
  TVelSortOptions field2 = matchCase;
  field2.KeyKind = askField;
  field2.Field = 2;
  TVelSortOptions field3Descending = field2;
  field3Descending.Field = 3;
  field3Descending.Ascending = false;
  field3Descending.IgnoreBeginningWhiteSpace = true;
  TVelSortOptions column3 = wordSortNoCase;
  column3.KeyKind = askSpecifiedColumn;
  column3.Column = 3;
  column3.TabToSpace = false;
  const Case cases[] = {{"defaults, caret at 0", matchCase, 0},
                        {"defaults, caret at 2", matchCase, 2},
                        {"word sort, case ignored", wordSortNoCase, 0},
                        {"descending: ties keep their order", descending, 0},
                        {"second field", field2, 0},
                        {"third field descending, leading blanks ignored", field3Descending, 0},
                        {"from column 3, tabs kept", column3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(lines);
    ed.SetTabSize(4);
    ed.SetCaretXY(P(c.caretX, 0));
    ed.OnSortCompare = [&c](TVelEditor& e, std::string_view a, std::string_view b, int& result, bool& done) {
      result = c.options.Compare(a, b, e.TabSize(), e.CaretX());
      done = true;
    };
    ed.Sort(aessEntire);
    const Lines byHandler = Text();
    ed.OnSortCompare = nullptr;
    Load(lines);
    ed.SetTabSize(4);
    ed.SetCaretXY(P(c.caretX, 0));
    ExpectOneUndoStep(*this, [&] { ed.Sort(aessEntire, c.options); }, byHandler);
  }
}

}  // namespace
