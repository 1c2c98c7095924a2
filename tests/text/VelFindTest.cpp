/*
 * Checks the free search helpers: SearchLine, FindAllInText, ReplaceAllInText and IsWholeWord,
 * plus a prepared TVelLineSearcher. Table-driven cases cover plain, case-folded, whole-word,
 * backward and expression searches. A random round then compares the plain search with a
 * byte-by-byte reference that only accepts matches at character starts. Positions are 1-based byte
 * offsets: 0 means no match and -1 means an expression error, which the helpers report through the
 * handler installed in SetUp.
 */
#include "text/VelFind.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/CodePage.h"
#include "text/VelRegExpr.h"

namespace {

using namespace std::string_literals;

// Shortcut option sets; tests combine them with +, as in Back + afoWholeWord, or Regex +
// afoMatchCase.
const TVelFindOptions None{};
const TVelFindOptions MatchCase{afoMatchCase};
const TVelFindOptions Word{afoWholeWord};
const TVelFindOptions Back{afoBackward};
const TVelFindOptions Regex{afoRegular};

// Every test pins the code page and records the warning boxes instead of showing them.
class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CodePage::SetAnsi(949);
    // Each report is stored as "caption|text", so one string check covers both the box title and
    // its message.
    SetRegExprErrorHandler([this](const std::string& caption, const std::string& text) {
      shown.push_back(caption + "|" + text);
    });
  }
  // The handler captures this, so it is cleared before the fixture goes away.
  void TearDown() override { SetRegExprErrorHandler(nullptr); }

  std::vector<std::string> shown;
};

// IsWholeWord takes the text, the delimiters, the match length and the 1-based start. "ab_c" fails
// because '_' counts as part of a word. The double-byte case fails because the character after 'a'
// is not a delimiter.
TEST_F(FindTest, WholeWordNeedsDelimitersOnBothSides) {
  struct Case {
    std::string text;
    int pos, len;
    bool whole;
  } const cases[] = {
      {"ab", 1, 2, true},     {"ab-c", 1, 2, true},  {"ab_c", 1, 2, false},
      {"xab", 2, 2, false},   {"x ab", 3, 2, true},  {"x\tab.", 3, 2, true},
      {"_ab", 2, 2, false},   {"(ab)", 2, 2, true},  {"a\xB0\xA1", 1, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsWholeWord(c.text, DefaultWordDelimiters, c.len, c.pos), c.whole) << c.text;
}

// start is the 1-based byte where a forward search begins, so "xab" from 3 finds nothing: the only
// 'ab' starts at 2. "abab" from 2 skips the first match and returns 3.
TEST_F(FindTest, SearchLineForwardBackwardCaseAndWholeWord) {
  struct Case {
    std::string text, pattern;
    int start;
    TVelFindOptions options;
    int pos, len;
  } const cases[] = {
      {"xab", "ab", 1, None, 2, 2},
      {"xab", "ab", 3, None, 0, 0},
      {"abab", "ab", 2, None, 3, 2},
      {"xAB", "ab", 1, None, 2, 2},        // without match case both sides are upper-cased
      {"xAB", "ab", 1, MatchCase, 0, 0},
      {"xab ab_c ab-c", "ab", 1, Word, 10, 2},
      {"ab_c", "ab", 1, Word, 0, 0},
      // Backwards the match must end at or before byte `start` (the caret).
      {"ab", "ab", 2, Back, 1, 2},
      {"ab", "ab", 1, Back, 0, 0},
      {"ab ab ab", "ab", 7, Back, 4, 2},
      {"aaa", "aa", 3, Back, 2, 2},        // the last occurrence, even overlapping another
      {"ab abx", "ab", 6, Back + afoWholeWord, 1, 2},  // 'ab' of 'abx' is not a word
      {"ab abx", "ab", 5, Back + afoWholeWord, 1, 2},  // the test sees past the caret
      // Regular expressions.
      {"x12 345", "[0-9]+", 1, Regex, 2, 2},
      {"x12 345", "[0-9]+", 4, Regex, 5, 3},
      {"ab AB", "ab", 2, Regex, 4, 2},
      {"ab AB", "ab", 2, Regex + afoMatchCase, 0, 0},
      {"ab_ ab", "ab", 1, Regex + afoWholeWord, 5, 2},
      {"x ab", "ab", 4, Regex + afoBackward, 3, 2},   // ends exactly at the caret
      {"xyb", "b", 3, Regex + afoBackward, 3, 1},     // one byte right before the caret
      {"xyb", "b", 2, Regex + afoBackward, 0, 0},
      {"b b b", "b", 5, Regex + afoBackward, 5, 1},   // a match on the last byte of the line
  };
  for (const auto& c : cases) {
    int len = 0;
    EXPECT_EQ(SearchLine(c.text, c.pattern, c.start, c.options, len, DefaultWordDelimiters), c.pos)
        << c.text << " / " << c.pattern << " from " << c.start;
    // len is compared only for cases that find a match.
    if (c.pos > 0) {
      EXPECT_EQ(len, c.len) << c.text << " / " << c.pattern;
    }
  }
  int len = 0;
  // Neither empty text nor an empty expression is a match, and neither one raises an error box.
  EXPECT_EQ(SearchLine("", "a", 1, None, len, DefaultWordDelimiters), 0);
  EXPECT_EQ(SearchLine("a", "", 1, Regex, len, DefaultWordDelimiters), 0);
  EXPECT_TRUE(shown.empty());
}

TEST_F(FindTest, PlainSearchDoesNotStopAtNul) {
  // The s literal keeps the embedded NULs: the bytes are x,NUL,a,b,NUL,a,b, so 'ab' sits at 3 and
  // 6 and NUL-'a' at 2.
  const std::string text = "x\0ab\0ab"s;
  int len = 0;
  EXPECT_EQ(SearchLine(text, "ab", 1, None, len, DefaultWordDelimiters), 3);
  EXPECT_EQ(SearchLine(text, "ab", 4, MatchCase, len, DefaultWordDelimiters), 6);
  EXPECT_EQ(SearchLine(text, "\0a"s, 1, None, len, DefaultWordDelimiters), 2);
  // Backwards from 7, the 'ab' ending on the last byte starts at 6.
  EXPECT_EQ(SearchLine(text, "ab", 7, Back, len, DefaultWordDelimiters), 6);
  TVelFindResults results;
  EXPECT_EQ(FindAllInText(text, "AB", DefaultWordDelimiters, results, None), 2);
}

// A plain pattern may only match at a character start, so a pattern that would begin on the second
// byte of a double-byte character is never found. Expressions are exempt, as the last case shows.
TEST_F(FindTest, PlainMatchNeverStartsOnATrailByte) {
  // 0x81 0x41 is one extended Hangul syllable whose trail byte is 'A'.
  const std::string ext = "\x81\x41";
  const std::string gaga = "\xB0\xA1\xB0\xA1";  // two syllables, every byte in the lead range
  struct Case {
    std::string text, pattern;
    TVelFindOptions options;
    int pos;
  } const cases[] = {
      {ext + "B", "AB", MatchCase, 0},
      {ext + "B", "ab", None, 0},          // folding must not turn the trail byte into a match
      {ext + "b", "AB", None, 0},
      {ext + "AB", "AB", MatchCase, 3},
      {gaga, "\xA1\xB0", MatchCase, 0},
      {gaga, "\xB0\xA1", MatchCase, 1},
      {"a" + gaga, "\xA1\xB0", MatchCase, 0},
      {ext + "B", "AB", Regex, 2},          // an expression may start on a trail byte
  };
  for (const auto& c : cases) {
    int len = 0;
    EXPECT_EQ(SearchLine(c.text, c.pattern, 1, c.options, len, DefaultWordDelimiters), c.pos)
        << c.pattern;
  }
  int len = 0;
  // The text is 4 bytes, and backwards from 5 the second syllable, at byte 3, is the last one
  // ending in range.
  EXPECT_EQ(SearchLine(gaga, "\xB0\xA1", 5, Back + afoMatchCase, len, DefaultWordDelimiters), 3);
  TVelFindResults results;
  // Three syllables in a row still give no match that starts inside one.
  EXPECT_EQ(FindAllInText("\xB0\xA1\xB0\xA1\xB0\xA1", "\xA1\xB0", DefaultWordDelimiters, results, MatchCase), 0);
}

TEST_F(FindTest, CaseFoldingKeepsBytePositions) {
  // Full-width Latin letters are double-byte characters with a case in the code page.
  const std::string fwLower = "\xA3\xE1", fwUpper = "\xA3\xC1";  // U+FF41, U+FF21
  int len = 0;
  // len is 3: the two bytes of the full-width letter plus 'Y'. Folding leaves every byte at its
  // position.
  EXPECT_EQ(SearchLine("x" + fwLower + "Y", fwUpper + "y", 1, None, len, DefaultWordDelimiters), 2);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(SearchLine("x" + fwLower + "Y", fwUpper + "y", 1, MatchCase, len, DefaultWordDelimiters), 0);
  // A single-byte code page folds its own letters.
  CodePage::SetAnsi(1252);
  EXPECT_EQ(SearchLine("caf\xE9!", "CAF\xC9", 1, None, len, DefaultWordDelimiters), 1);
  CodePage::SetAnsi(949);
}

// Matches are listed left to right and never overlap, so "aaaa"/"aa" gives 1 and 3. For "bab"/"a*"
// an empty match appears at 1, 'a' at 2, and empty matches at 3 and at 4, just past the end.
TEST_F(FindTest, FindAllInTextListsNonOverlappingMatches) {
  struct Case {
    std::string text, pattern;
    TVelFindOptions options;
    TVelFindResults expected;
  } const cases[] = {
      {"aaaa", "aa", None, {{1, 2}, {3, 2}}},
      {"ab Ab aB", "AB", None, {{1, 2}, {4, 2}, {7, 2}}},
      {"ab Ab aB", "AB", MatchCase, {}},
      {"ab ab_ xab ab", "ab", Word, {{1, 2}, {12, 2}}},
      {"a1 b22 c333", "[0-9]+", Regex, {{2, 1}, {5, 2}, {9, 3}}},
      {"1 22 333", "\\d\\d", Regex + afoWholeWord, {{3, 2}}},
      {"bab", "a*", Regex, {{1, 0}, {2, 1}, {3, 0}, {4, 0}}},
  };
  for (const auto& c : cases) {
    // The results start with a stale entry, to show that FindAllInText replaces the list instead
    // of appending to it.
    TVelFindResults results{{99, 99}};
    EXPECT_EQ(FindAllInText(c.text, c.pattern, DefaultWordDelimiters, results, c.options),
              static_cast<int>(c.expected.size()))
        << c.text << " / " << c.pattern;
    EXPECT_EQ(results, c.expected) << c.text << " / " << c.pattern;
  }
  TVelFindResults results{{1, 1}};
  EXPECT_EQ(FindAllInText("", "a", DefaultWordDelimiters, results, None), 0);
  EXPECT_TRUE(results.empty());
}

TEST_F(FindTest, ReplaceAllInTextReplacesLiterally) {
  struct Case {
    std::string text, pattern, replacement;
    TVelFindOptions options;
    std::string expected;
    int count;
  } const cases[] = {
      {"aaa", "a", "aa", None, "aaaaaa", 3},
      {"one two one", "ONE", "1", None, "1 two 1", 2},
      {"x=1 y=22", "([a-z])=(\\d+)", "$1", Regex, "$1 $1", 2},  // groups are not substituted
      {"\xB0\xA1\xB0\xA1", "x*", "-", Regex, "-\xB0\xA1-\xB0\xA1-", 3},  // never splits a syllable
      {"abc", "z", "y", None, "abc", 0},
  };
  for (const auto& c : cases) {
    // out and count start with junk so the test proves the call overwrites both.
    std::string out = "junk";
    int count = -5;
    ReplaceAllInText(c.text, c.pattern, c.replacement, out, count, c.options, DefaultWordDelimiters);
    EXPECT_EQ(out, c.expected) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
}

// Each free helper call that hits a bad expression returns -1 and adds exactly one report.
// ReplaceAllInText then leaves out equal to the input text.
TEST_F(FindTest, ExpressionErrorsAreShownOncePerCallAndGiveMinusOne) {
  TVelFindResults results;
  EXPECT_EQ(FindAllInText("ab", "a(b", DefaultWordDelimiters, results, Regex), -1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "RegExpr Compilation Error|RegExpr Compilation Error : "
                      "missing closing parenthesis - Position : 4");
  int len = 0;
  EXPECT_EQ(SearchLine("ab", "a(b", 1, Regex, len, DefaultWordDelimiters), -1);
  EXPECT_EQ(shown.size(), 2u);

  std::string out;
  int count = 0;
  ReplaceAllInText("ab", "(", "x", out, count, Regex, DefaultWordDelimiters);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(out, "ab");
  EXPECT_EQ(shown.size(), 3u);

  // A prepared searcher reports nothing itself: its caller shows one box for many lines.
  TVelLineSearcher searcher(SharedRegExpr());
  EXPECT_FALSE(searcher.Prepare("[", Regex, DefaultWordDelimiters));
  EXPECT_EQ(searcher.FindAll("abc", results), -1);
  EXPECT_EQ(searcher.FindAll("def", results), -1);
  EXPECT_EQ(shown.size(), 3u);
}

// 20000 'a' characters followed by '!' make the pattern backtrack without end; the call must
// return -1 with a run-time error.
TEST_F(FindTest, CatastrophicPatternEndsWithAnErrorNotAFrozenCall) {
  const std::string line = std::string(20000, 'a') + "!";
  TVelFindResults results;
  EXPECT_EQ(FindAllInText(line, "(a+)+$", DefaultWordDelimiters, results, Regex), -1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("RegExpr Error|RegExpr Error : ", 0), 0u) << shown[0];
}

TEST_F(FindTest, PreparedSearcherSurvivesOtherUsersOfTheSharedEngine) {
  TVelLineSearcher searcher(SharedRegExpr());
  ASSERT_TRUE(searcher.Prepare("b+", Regex, DefaultWordDelimiters));
  // The shared engine gets a different expression between Prepare and Search, yet the searcher
  // still finds "bb" at 2.
  SharedRegExpr().SetExpression("zzz");  // e.g. a number-format test in between
  int len = 0;
  EXPECT_EQ(searcher.Search("abbc", 1, len), 2);
  EXPECT_EQ(len, 2);
}

}  // namespace

namespace {

// Reference for the plain search: byte classes by scanning from `from`, then a byte-by-byte
// comparison of the upper-cased texts at every character start.
std::vector<bool> CharStarts(const std::string& text, size_t from) {
  // One slot per byte plus one past the end. Bytes before from are never marked, so the reference
  // only accepts starts reached by stepping from from.
  std::vector<bool> starts(text.size() + 1, false);
  for (size_t i = from; i < text.size(); i += CodePage::Ansi().CharLength(text, i)) starts[i] = true;
  return starts;
}

// Upper-cases both strings when case is ignored, then compares bytes at each marked character
// start. After a hit it steps by 1 when overlapping, otherwise by the pattern length. Positions
// are returned 1-based.
std::vector<int> ReferenceOccurrences(std::string text, std::string pattern, bool matchCase,
                                      size_t from, bool overlapping) {
  if (!matchCase) {
    text = CodePage::Ansi().UpperCase(text);
    pattern = CodePage::Ansi().UpperCase(pattern);
  }
  const std::vector<bool> starts = CharStarts(text, from);
  std::vector<int> found;
  // A candidate position is tried only while the whole pattern still fits in the text.
  for (size_t p = from; p + pattern.size() <= text.size();) {
    if (starts[p] && text.compare(p, pattern.size(), pattern) == 0) {
      found.push_back(static_cast<int>(p) + 1);
      p += overlapping ? 1 : pattern.size();
    } else {
      ++p;
    }
  }
  return found;
}

TEST_F(FindTest, PlainSearchAgreesWithByteByByteReference) {
  // The alphabet mixes ASCII, NUL and high bytes so the random text often holds double-byte
  // characters and bytes that only work as trail bytes. The fixed seed keeps every run the same.
  const char alphabet[] = {'a', 'b', 'A', ' ', '\0', '\x81', '\xB0', '\xA1', 'n'};
  std::mt19937 rng(12);
  auto randomText = [&](size_t maxLength) {
    std::string s(rng() % (maxLength + 1), ' ');
    for (char& c : s) c = alphabet[rng() % sizeof alphabet];
    return s;
  };
  TVelFindResults results;
  for (int round = 0; round < 20000; ++round) {
    const std::string text = randomText(90);
    std::string pattern = randomText(5);
    // An empty random pattern becomes "a", so the reference never compares an empty pattern.
    if (pattern.empty()) pattern = "a";
    const bool matchCase = rng() % 2;
    const TVelFindOptions options = matchCase ? MatchCase : None;
    const std::string where = "text '" + text + "' pattern '" + pattern + "'";

    std::vector<int> expected = text.empty() ? std::vector<int>{}
                                             : ReferenceOccurrences(text, pattern, matchCase, 0, false);
    ASSERT_EQ(FindAllInText(text, pattern, DefaultWordDelimiters, results, options),
              static_cast<int>(expected.size())) << where;
    for (size_t k = 0; k < expected.size(); ++k) ASSERT_EQ(results[k].Position, expected[k]) << where;

    if (text.empty()) continue;
    int len = 0;
    // Callers start at a character, never on a trail byte.
    const std::vector<bool> starts = CharStarts(text, 0);
    // A random 1-based start is moved back until its 0-based byte is a character start.
    int start = 1 + static_cast<int>(rng() % text.size());
    while (!starts[static_cast<size_t>(start) - 1]) --start;
    expected = ReferenceOccurrences(text, pattern, matchCase, static_cast<size_t>(start) - 1, false);
    ASSERT_EQ(SearchLine(text, pattern, start, options, len, DefaultWordDelimiters),
              expected.empty() ? 0 : expected.front()) << where << " from " << start;

    const int limit = static_cast<int>(rng() % (text.size() + 1));
    // Backwards, a match must end at or before limit, so the reference searches only the first
    // limit bytes. It allows overlaps and takes the last hit. For "aaa"/"aa" with limit 3, the
    // hits are 1 and 2, so 2 is expected.
    expected = ReferenceOccurrences(text.substr(0, static_cast<size_t>(limit)), pattern, matchCase, 0, true);
    ASSERT_EQ(SearchLine(text, pattern, limit, options + afoBackward, len, DefaultWordDelimiters),
              expected.empty() ? 0 : expected.back()) << where << " back from " << limit;
  }
}

}  // namespace
