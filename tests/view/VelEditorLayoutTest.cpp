#include "view/VelEditorLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/CodePage.h"
#include "text/VelEditor.h"

namespace {
struct Layout : ::testing::Test {
  void SetUp() override { CodePage::SetAnsi(949); }
  // A 16-pixel row, 8-pixel cells, text from x = 0 (no gutter, no ruler).
  void Place(TVelEditor& e) {
    e.SetOptions(TVelEditorOptions{});
    e.SetCharWidth(8);
    e.SetLineHeight(16);
    e.SetEditRect({0, 0, 800, 320});
    e.SetTabSize(4);
  }
};
}  // namespace

TEST_F(Layout, LineNumberColumnTakesTheDigitsOfTheLineCountPlusOne) {
  EXPECT_EQ(LineNumberDigits(8), 1);
  EXPECT_EQ(LineNumberDigits(9), 2);
  EXPECT_EQ(LineNumberDigits(99), 3);
  const TVelRect r = ComputeTextRect({0, 0, 400, 300}, {aeoShowRuler, aeoShowGutter, aeoShowLineNo}, 16, 0, 30, 8, 9);
  EXPECT_EQ(r.Top, 26 + 2);  // ruler band: row height + 10, then the margin
  EXPECT_EQ(r.Left, 30 + (2 + 1) * 8 + 6 + 2);
  EXPECT_EQ(r.Right, 398);
}

TEST_F(Layout, PixelToCellSnapsToCharacterEdgesAndTabs) {
  TVelEditor e;
  Place(e);
  e.SetText("a\xB0\xA1z\n\tx");  // a 가 z / tab x
  struct Case { int x, y; TVelPoint cell; };
  const Case cases[] = {
      {8 + 3, 0, {1, 0}},    // left half of the Hangul cell pair: before it
      {8 + 13, 0, {3, 0}},   // right half: after it
      {200, 0, {4, 0}},      // beyond the end: the line end
      {1 * 8, 16, {0, 1}},   // inside the tab's first half: before the tab
      {3 * 8, 16, {4, 1}},   // later in the tab: after it
      {0, 500, {0, 1}},      // below the text: the last line
  };
  for (const auto& c : cases) {
    const TVelPoint p = PixelToCell(e, {c.x, c.y}, false);
    EXPECT_EQ(p.Col, c.cell.Col) << c.x << "," << c.y;
    EXPECT_EQ(p.Line, c.cell.Line) << c.x << "," << c.y;
  }
  EXPECT_EQ(PixelToCell(e, {200, 0}, true).Col, 25);  // a column drag may pass the end
}

TEST_F(Layout, RowBackgroundPriority) {
  TVelEditor e;
  e.SetText("a\nb\nc\nd");
  TVelEditorPresentation look;
  e.Lines().SetLock(1, true);
  e.Lines().SetBookmarkNo(1, 3);
  e.Lines().SetBookmarkNo(2, 3);
  e.Lines().SetDiffMark(3, 2);
  EXPECT_EQ(RowBackground(e, look, 0), look.Color);
  EXPECT_EQ(RowBackground(e, look, 1), look.LockedLineColor);
  EXPECT_EQ(RowBackground(e, look, 2), look.BookmarkColor);
  EXPECT_EQ(RowBackground(e, look, 3), look.DiffColorDeletion);
  e.SetOption(aeoFillCurrentLine, true);
  e.SetCaretXY({0, 1});
  EXPECT_EQ(RowBackground(e, look, 1), look.CurrentLineColor);
}

TEST_F(Layout, HyperLinksAndTheUrlsTheyOpen) {
  const auto spans = FindHyperLinks("mail john.doe@example.co.kr or see http://www.example.com/a/b.html now");
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].StartCol, 5);
  EXPECT_EQ(spans[0].Text, "john.doe@example.co.kr");
  EXPECT_EQ(spans[1].Text, "http://www.example.com/a/b.html now");
  EXPECT_TRUE(FindHyperLinks("no links here").empty());
  EXPECT_EQ(HyperLinkUrl("john@example.com"), "mailto:john@example.com");
  EXPECT_EQ(HyperLinkUrl("www.example.com"), "http://www.example.com");
  EXPECT_EQ(HyperLinkUrl("FTP://ftp.example.com/x"), "FTP://ftp.example.com/x");
  EXPECT_EQ(HyperLinkUrl("javascript://alert"), "");

  // https addresses and local file links (Hangul folder names included) are links as well.
  const auto more = FindHyperLinks("see https://example.com/x, or file:///tmp/\xC7\xD1/a.txt, then");
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(more[0].Text, "https://example.com/x");
  EXPECT_EQ(more[1].Text, "file:///tmp/\xC7\xD1/a.txt");
  EXPECT_EQ(HyperLinkUrl("file:///tmp/a.txt"), "file:///tmp/a.txt");
  EXPECT_EQ(HyperLinkUrl("file://host/share/a.txt"), "");
}

TEST_F(Layout, InputMethodResultEndingInADelimiterIsTwoTypingActions) {
  TVelEditor e;
  TypeInputMethodResult(e, "\xB0\xA1.");  // 가.
  EXPECT_EQ(e.LineString(0), "\xB0\xA1.");
  e.Undo();
  EXPECT_EQ(e.LineString(0), "\xB0\xA1");
  TVelEditor johab;
  johab.SetHanguelCodeType(aectJohab);
  TypeInputMethodResult(johab, "\xB0\xA1");
  EXPECT_EQ(johab.LineString(0), "\x88\x61");
}

TEST_F(Layout, DroppingASelectionMovesOrCopiesAsOneUndoStep) {
  TVelEditor e;
  e.SetText("hello world\nsecond");
  e.SetSelStart({0, 0});
  e.SetSelEnd({5, 0});
  ASSERT_TRUE(DropSelectedText(e, e, {6, 1}, false));
  EXPECT_EQ(e.LineString(0), " world");
  EXPECT_EQ(e.LineString(1), "secondhello");
  EXPECT_EQ(e.SelText(), "hello");
  e.Undo();
  EXPECT_EQ(e.LineString(0), "hello world");
  EXPECT_EQ(e.LineString(1), "second");
  // Dropping inside the selection only removes the selection.
  e.SetSelStart({0, 0});
  e.SetSelEnd({5, 0});
  EXPECT_FALSE(DropSelectedText(e, e, {2, 0}, false));
  EXPECT_FALSE(e.SelectAvail());
  EXPECT_EQ(e.LineString(0), "hello world");
  // Copy into another editor.
  TVelEditor other;
  e.SetSelStart({6, 0});
  e.SetSelEnd({11, 0});
  ASSERT_TRUE(DropSelectedText(e, other, {0, 0}, true));
  EXPECT_EQ(other.LineString(0), "world");
  EXPECT_EQ(e.LineString(0), "hello world");
  // Moved into another editor: the source loses the text, the target holds it selected.
  e.SetSelStart({0, 0});
  e.SetSelEnd({6, 0});
  ASSERT_TRUE(DropSelectedText(e, other, {5, 0}, false));
  EXPECT_EQ(e.LineString(0), "world");
  EXPECT_EQ(other.LineString(0), "worldhello ");
  EXPECT_EQ(other.SelText(), "hello ");
}

TEST_F(Layout, DroppingUnderWordWrapRewrapsAndUndoesTheLayout) {
  TVelEditor e;
  e.SetColumnCount(10);
  e.SetText("aaa bbb ccc ddd\nxx");
  e.SetWordWrap(true);
  auto layout = [&e] {
    std::vector<std::string> lines;
    for (int i = 0; i < e.LineCount(); ++i) lines.push_back((e.Lines().GetBreaked(i) ? "+" : "") + e.LineString(i));
    return lines;
  };
  const std::vector<std::string> before = layout();
  ASSERT_EQ(before, (std::vector<std::string>{"aaa bbb ", "+ccc ddd", "xx"}));
  e.SetSelStart({0, 0});
  e.SetSelEnd({4, 0});
  ASSERT_TRUE(DropSelectedText(e, e, {2, 2}, false));
  EXPECT_EQ(layout(), (std::vector<std::string>{"bbb ccc ", "+ddd", "xxaaa "}));
  EXPECT_EQ(e.SelText(), "aaa ");
  e.Undo();
  EXPECT_EQ(layout(), before);
  // The dragged text is selected again.
  EXPECT_EQ(e.BlockBegin(), (TVelPoint{0, 0}));
  EXPECT_EQ(e.BlockEnd(), (TVelPoint{4, 0}));
}
