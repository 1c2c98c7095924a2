/*
 * Runs TSearchMatcher through a table of lines, patterns and options. Prepare compiles each
 * pattern, and FindAll then returns 1-based (position, length) pairs along with their count.
 * ReplaceAll and FindFirst work on the last prepared pattern. A runaway expression must end with
 * -1 and an ErrorText rather than hang.
 */
#include "search/SearchMatcher.h"

#include <gtest/gtest.h>

#include "text/CodePage.h"

namespace {

TEST(SearchMatcherTest, FindAllTable) {
  CodePage::SetAnsi(949);
  // The trail byte of this pair equals 'A', so the one real match is at byte 3, after the pair.
  const std::string ga = CodePage::Get(949).FromUtf8("갂");  // 0x81 0x41: its trail byte is 'A'
  ASSERT_EQ(ga, "\x81\x41");
  struct Case {
    std::string line, pattern;
    TVelFindOptions options;
    TVelFindResults expected;
  };
  // A case whose line does not match gives an empty result list with a count of 0.
  const Case cases[] = {
      {"foo Foo FOO", "foo", {}, {{1, 3}, {5, 3}, {9, 3}}},
      {"foo Foo FOO", "foo", {afoMatchCase}, {{1, 3}}},
      {"aaaa", "aa", {}, {{1, 2}, {3, 2}}},  // no overlaps
      {ga + "A", "A", {afoMatchCase}, {{3, 1}}},  // never inside a double-byte character
      {ga + "a", "a", {}, {{3, 1}}},
      {"x_foo foo,foo", "foo", {afoWholeWord}, {{7, 3}, {11, 3}}},
      {"ab12cd345", "[0-9]+", {afoRegular}, {{3, 2}, {7, 3}}},
      {"abc", "x*", {afoRegular}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},  // empty matches advance
      {std::string("a\0b\0b", 5), "b", {}, {{3, 1}, {5, 1}}},       // NUL does not end the line
      {"", "a", {}, {}},
  };
  for (const Case& c : cases) {
    TSearchMatcher m;
    // Every case calls Prepare on a fresh matcher before searching.
    ASSERT_TRUE(m.Prepare(c.pattern, c.options));
    TVelFindResults got;
    EXPECT_EQ(m.FindAll(c.line, got), static_cast<int>(c.expected.size())) << c.pattern;
    EXPECT_EQ(got, c.expected) << c.line << " / " << c.pattern;
  }
}

TEST(SearchMatcherTest, ReplaceIsLiteralAndDoesNotRescanInsertedText) {
  TSearchMatcher m;
  std::string out = "untouched";
  ASSERT_TRUE(m.Prepare("a", {}));
  // Each of the 3 "a"s becomes "aa" once, giving "aaaaaa"; the inserted text is not searched
  // again.
  EXPECT_EQ(m.ReplaceAll("aaa", "aa", out), 3);
  EXPECT_EQ(out, "aaaaaa");
  ASSERT_TRUE(m.Prepare("(b+)", {afoRegular}));
  // The replacement is literal, so "$1" is copied as written and not expanded to the group.
  EXPECT_EQ(m.ReplaceAll("abbc", "[$1]", out), 1);
  EXPECT_EQ(out, "a[$1]c");
  out = "kept";
  // With no match the output keeps its old value and the count is 0.
  EXPECT_EQ(m.ReplaceAll("xyz", "!", out), 0);
  EXPECT_EQ(out, "kept");
}

TEST(SearchMatcherTest, RunawayExpressionEndsWithAnError) {
  TSearchMatcher m;
  ASSERT_TRUE(m.Prepare("(a+)+$", {afoRegular}));
  int length = 0;
  // "(a+)+$" over 40 'a's followed by a 'b' backtracks hugely; FindFirst must give -1 and set an
  // error text.
  EXPECT_EQ(m.FindFirst(std::string(40, 'a') + "b", length), -1);
  EXPECT_EQ(m.ErrorText().rfind("RegExpr Error : ", 0), 0u) << m.ErrorText();
}

}  // namespace
