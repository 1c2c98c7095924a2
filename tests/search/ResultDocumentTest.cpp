/*
 * Checks the text result document and how it is read back. ResultDocumentLines renders parameters,
 * per-file groups and a summary as lines. ParseResultDocumentLine turns a clicked line into a
 * file, line and column, and ResultLineHighlight turns it into a byte range. It also checks the
 * search history list with its '|' joined form, bool reading from settings, and message formatting
 * with a replaceable message source. Expected texts go through A(), so they are code page 949
 * bytes like the document.
 */
#include "search/ResultDocument.h"

#include <gtest/gtest.h>

#include "search/SearchHistory.h"
#include "search/SearchMessages.h"
#include "text/CodePage.h"

namespace {

// Converts UTF-8 text to code page 949 bytes, the form every document line is compared in.
std::string A(const std::string& utf8) { return CodePage::Get(949).FromUtf8(utf8); }

TEST(ResultDocumentTest, LayoutAndDoubleClickTargets) {
  // Sets the global ANSI code page so that A() and the document produce the same bytes.
  CodePage::SetAnsi(949);
  TSearchParameters p;
  p.FindText = A("검색");
  p.Directory = "/home/사용자/src";
  std::vector<std::unique_ptr<TVelSearchResults>> groups;
  groups.push_back(std::make_unique<TVelSearchResults>("/home/사용자/src/a.c"));
  // Traced against the expected "\t(5, 34) : 4 : foo 검색": 34 is the line, 5 the position shown
  // first and 4 the match length, which is the two double-byte characters.
  groups.back()->Add({A("foo 검색"), 34, 5, 4});
  // The quoted text itself looks like a prefix, so parsing must stop at the first "(a, b) : c : ".
  groups.back()->Add({"\t(1, 2) : 3 : tricky", 40, 1, 4});
  groups.push_back(std::make_unique<TVelSearchResults>("/home/사용자/src/b.c"));
  groups.back()->Add({A("검색"), 12, 1, 4});
  TSearchSummary s;
  // Printed with three decimals, so 12.3456789 becomes "12.346 ms" on the totals line.
  s.ElapsedMs = 12.3456789;
  std::vector<std::string> lines = ResultDocumentLines(p, groups, s);
  const std::vector<std::string> expected = {
      "",
      A("'검색' 검색 결과 /home/사용자/src"),
      "",
      A("/home/사용자/src/a.c"),
      A("\t(5, 34) : 4 : foo 검색"),
      "\t(1, 40) : 4 : \t(1, 2) : 3 : tricky",
      A("'검색' : 2개 찾음"),
      "",
      A("/home/사용자/src/b.c"),
      A("\t(1, 12) : 4 : 검색"),
      A("'검색' : 1개 찾음"),
      "",
      "",
      A("2개 파일, 3개 찾음 (12.346 ms)"),
  };
  EXPECT_EQ(lines, expected);

  struct Case {
    int index;
    bool ok;
    std::string file;
    int line, column;
  };
  // Index 4 gives column 4 from "(5, 34)", which is position 5 made 0-based. Index 0 is the
  // leading blank line and 13 the totals line, so neither resolves.
  const Case cases[] = {
      {4, true, "/home/사용자/src/a.c", 34, 4},
      {5, true, "/home/사용자/src/a.c", 40, 0},  // the first "(a, b) : c : " wins
      {9, true, "/home/사용자/src/b.c", 12, 0},
      {3, false, "", 0, 0},   // a file name line
      {0, false, "", 0, 0},
      {13, false, "", 0, 0},
  };
  for (const Case& c : cases) {
    TResultLineTarget t;
    // The index is streamed so that a failure names the line.
    EXPECT_EQ(ParseResultDocumentLine(lines, c.index, t), c.ok) << c.index;
    if (!c.ok) continue;
    EXPECT_EQ(t.FileName, A(c.file));
    EXPECT_EQ(t.LineNo, c.line);
    EXPECT_EQ(t.Column, c.column);
  }
  // the documented example: "(12, 34) : 5 : " opens line 34 at column 12 (0-based 11)
  std::vector<std::string> doc = {"", "h", "", "/x/f.c", "\t(12, 34) : 5 : text"};
  TResultLineTarget t;
  ASSERT_TRUE(ParseResultDocumentLine(doc, 4, t));
  EXPECT_EQ(t.LineNo, 34);
  EXPECT_EQ(t.Column, 11);
  // no file name line at index 2 or below the clicked line
  EXPECT_FALSE(ParseResultDocumentLine({"", "/x/f.c", "\t(1, 1) : 1 : a"}, 2, t));

  // the inverted part is the match inside the quoted line, in bytes
  int start = 0, length = 0;
  // In lines[4] the quoted text is "foo 검색" with match position 5, so the range covers the 4 bytes
  // after "foo ".
  ASSERT_TRUE(ResultLineHighlight(lines[4], start, length));
  EXPECT_EQ(lines[4].substr(start, length), A("검색"));
  // A file name line has no "(a, b) : c : " prefix, so it has nothing to highlight.
  EXPECT_FALSE(ResultLineHighlight(lines[3], start, length));

  // With Cancelled set, the last line is the cancel message instead of the totals.
  s.Cancelled = true;
  EXPECT_EQ(ResultDocumentLines(p, groups, s).back(), A("검색을 취소했습니다."));
}

TEST(SearchHistoryTest, NewestFirstAtMostFifteenBarJoined) {
  std::vector<std::string> h;
  // Sixteen additions into a 15-entry history drop t1, leave t16 first and t2 last.
  for (int i = 1; i <= 16; ++i) {
    std::string text = "t";
    text += std::to_string(i);
    AddToHistory(h, text);
  }
  ASSERT_EQ(h.size(), 15u);
  EXPECT_EQ(h.front(), "t16");
  EXPECT_EQ(h.back(), "t2");
  AddToHistory(h, "t10");  // moves to the top, no duplicate
  EXPECT_EQ(h.front(), "t10");
  EXPECT_EQ(std::count(h.begin(), h.end(), "t10"), 1);
  // An empty text is not added, so the size stays 15.
  AddToHistory(h, "");
  EXPECT_EQ(h.size(), 15u);
  EXPECT_EQ(BarTextToList(ListToBarText(h)), h);
  EXPECT_EQ(ListToBarText({"a b", "c"}), "a b|c");
  EXPECT_TRUE(BarTextToList("").empty());

  TMemorySearchSettings s;
  // "FALSE" reads as false and "no" as true; a missing key gives back the default.
  s.WriteString("S", "a", "FALSE");
  s.WriteString("S", "b", "no");
  EXPECT_FALSE(s.ReadBool("S", "a", true));
  EXPECT_TRUE(s.ReadBool("S", "b", false));
  EXPECT_TRUE(s.ReadBool("S", "missing", true));
}

TEST(SearchMessagesTest, ArgumentsAreNeverFormats) {
  // Arguments are inserted as plain text, so "%s%d" is not expanded again; "%%" becomes "%", and
  // %x with no argument left stays as written.
  EXPECT_EQ(FormatSearchText("%s / %d%% %x", {"%s%d", "7"}), "%s%d / 7% %x");
  // The source only answers 34; the empty string it returns for any other number makes SearchMsg
  // use its built-in text, as 108 shows.
  SetSearchMessageSource([](int n) { return n == 34 ? std::string("none: %d") : std::string(); });
  EXPECT_EQ(SearchMsg(34, {"3"}), "none: 3");
  EXPECT_EQ(SearchMsg(108), "검색 결과");  // falls back to the default
  // Clears the global source so that later tests see the defaults.
  SetSearchMessageSource(nullptr);
}

}  // namespace
