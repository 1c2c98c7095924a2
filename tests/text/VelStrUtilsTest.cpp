/*
 * Pins the ANSI code page to 949 before each test through the Pinned fixture, so double-byte
 * scanning, case changes and locale comparison all follow one set of lead and trail byte rules.
 * Each test then checks one group of string helpers against fixed expected values. Positions given
 * to the search, scanning, replacing and column functions are 1-based, and tab handling takes the
 * tab size as an argument. The last test checks TVelIntegers on its own, without the fixture.
 */
#include "text/VelStrUtils.h"

#include <gtest/gtest.h>

#include "text/CodePage.h"

namespace {
struct Pinned : ::testing::Test {
  // SetUp runs before every TEST_F, so each StrUtils case sees code page 949 even if an earlier
  // test changed the ANSI code page.
  void SetUp() override { CodePage::SetAnsi(949); }
};
using StrUtils = Pinned;
}  // namespace

TEST_F(StrUtils, ExpandTab) {
  struct Case { std::string in; int tab; std::string out; };
  // A tab fills up to the next stop: in "a\tb" with size 4 the "a" takes column 0, so the tab adds
  // three blanks, while "abcd\t" already sits on a stop and gets all four. An embedded NUL counts
  // as one column. With tab size 0 each tab becomes a single blank.
  const Case cases[] = {
      {"a\tb", 4, "a   b"},   {"\t", 4, "    "},      {"abcd\t", 4, "abcd    "},
      {"no tabs", 4, "no tabs"}, {std::string("a\0\tb", 4), 4, std::string("a\0  b", 5)}, {"\t\t", 0, "  "},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandTab(c.in, c.tab), c.out) << c.in;
}

TEST_F(StrUtils, ColumnAndByteCountMapping) {
  struct Case { std::string text; int col; int count; };
  // With tab size 4 the tab in "a\tb" covers columns 2 to 4, so each of those maps to byte 2 and
  // column 5 maps to the "b" at byte 3. Past the end of the text ("" at 7, "ab" at 5) the column
  // comes back unchanged.
  const Case cases[] = {{"a\tb", 1, 1}, {"a\tb", 2, 2}, {"a\tb", 3, 2}, {"a\tb", 4, 2},
                        {"a\tb", 5, 3}, {"", 7, 7},     {"ab", 5, 5}};
  for (const auto& c : cases) EXPECT_EQ(GetActualPosInStr(c.text, c.col, 4), c.count) << c.text << " col " << c.col;
  // This is the reverse mapping: byte 2, the tab, gives 4, the last column it covers; byte 3 gives
  // 5; a byte past the end is returned as is.
  EXPECT_EQ(GetExpandedPosInStr("a\tb", 2, 4), 4);
  EXPECT_EQ(GetExpandedPosInStr("a\tb", 3, 4), 5);
  EXPECT_EQ(GetExpandedPosInStr("ab", 5, 4), 5);
}

TEST_F(StrUtils, DoubleByteBoundariesAreFoundByScanning) {
  // B0 B0 B0 A1: the second B0 is a trail byte although it lies in the lead range.
  const std::string text = "\xB0\xB0\xB0\xA1";
  // Byte values alone cannot separate lead from trail bytes here, so ByteType scans from the
  // start: the pairs are bytes 1-2 and 3-4.
  const CodePage& cp = CodePage::Ansi();
  EXPECT_EQ(cp.ByteType(text, 1), btLead);
  EXPECT_EQ(cp.ByteType(text, 2), btTrail);
  EXPECT_EQ(cp.ByteType(text, 3), btLead);
  EXPECT_EQ(cp.ByteType(text, 4), btTrail);
  // On a lead byte the position moves to the trail byte of the same character (1 to 2). A position
  // already on a trail byte stays where it is, and one past the end is returned unchanged.
  EXPECT_EQ(AlignToCharBoundary(text, 1), 2);
  EXPECT_EQ(AlignToCharBoundary(text, 2), 2);
  EXPECT_EQ(AlignToCharBoundary(text, 9), 9);
  // A trail byte equal to 'A' is never the start of a match.
  const std::string withA = "\x81\x41" "A";
  // The standalone "A" at byte 3 is the only match. InvertCase changes that byte and leaves the
  // two-byte character alone.
  EXPECT_EQ(PosFrom("A", withA, 1), 3);
  EXPECT_EQ(InvertCase(withA), "\x81\x41" "a");
}

TEST_F(StrUtils, SetScanning) {
  const TCharSet digits = TCharSet::Range('0', '9');
  // Each scanner moves pos, which is passed by reference. CopyNotInSet starts at 1 and stops on
  // the first digit, byte 4, and CopyInSet then stops at 7.
  int pos = 1;
  EXPECT_EQ(CopyNotInSet("abc123def", digits, pos), "abc");
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(CopyInSet("abc123def", digits, pos), "123");
  EXPECT_EQ(pos, 7);
  pos = 9;
  // Going backward from 9, the scan skips "def" and stops at 6, the last digit. The second scan
  // skips the digits and stops at 3, the byte before them.
  SkipBackNotInSet("abc123def", digits, pos);
  EXPECT_EQ(pos, 6);
  SkipBackInSet("abc123def", digits, pos);
  EXPECT_EQ(pos, 3);
  std::string holder = "xy12";
  pos = 1;
  // CutNotInSet also removes the returned text from holder.
  EXPECT_EQ(CutNotInSet(holder, digits, pos), "xy");
  EXPECT_EQ(holder, "12");
  pos = 0;
  EXPECT_EQ(CopyInSet("abc", digits, pos), "");
  // The default delimiter set has 33 members, including the blank but not the underscore, so
  // identifiers with underscores count as one word.
  EXPECT_TRUE(DefaultWordDelimiters.Contains(' '));
  EXPECT_FALSE(DefaultWordDelimiters.Contains('_'));
  EXPECT_EQ(DefaultWordDelimiters.Count(), 33u);
}

TEST_F(StrUtils, SplitWordFields) {
  const TCharSet comma{','};
  struct Case { std::string in; std::vector<std::string> out; };
  const Case cases[] = {
      {"a,b", {"a", "b"}},         {"a,,b", {"a", "", "b"}}, {"a,", {"a", ""}},
      {"\"x,y\",z", {"x,y", "z"}}, {"\"x\"y,z", {}},          {"\"x", {}},
      {"", {}},                    {"a\"b,c", {"a\"b", "c"}},
  };
  for (const auto& c : cases) {
    // The "stale" entry proves that SplitWord replaces the vector instead of appending to it. A
    // quoted field may contain the separator, and a quote inside an unquoted field is kept. Text
    // after a closing quote, an unclosed quote and empty input all give an empty vector.
    std::vector<std::string> words{"stale"};
    SplitWord(c.in, comma, words);
    EXPECT_EQ(words, c.out) << c.in;
  }
  // GetWord counts fields from 1 and returns an empty string past the last field.
  EXPECT_EQ(GetWord("a,b,c", 2, comma), "b");
  EXPECT_EQ(GetWord("a,b,c", 4, comma), "");
  EXPECT_EQ(GetWordCount("a,b,c", comma), 3);
}

TEST_F(StrUtils, ReplacingAndCase) {
  EXPECT_EQ(ReplaceString("aXbxc", "x", "-", rfReplaceAll | rfIgnoreCase), "a-b-c");
  // Without rfReplaceAll only the first match is replaced. The next case shows that inserted text
  // is not scanned again, so "aaa" grows to six letters and then stops.
  EXPECT_EQ(ReplaceString("axbxc", "x", "-", 0), "a-bxc");
  EXPECT_EQ(ReplaceString("aaa", "a", "aa", rfReplaceAll), "aaaaaa");
  // ReplaceAtPos replaces the one character at the 1-based position. When that character is
  // double-byte, both of its bytes go, as the next line shows.
  EXPECT_EQ(ReplaceAtPos("abcd", "XY", 2), "aXYd");
  EXPECT_EQ(ReplaceAtPos("a\xB0\xA1z", "x", 2), "axz");
  // A capital follows a blank, a hyphen or a digit ("1St") but not an underscore ("A_b").
  EXPECT_EQ(CapitalizeWords("hello-world 1st a_b"), "Hello-World 1St A_b");
  EXPECT_EQ(CharIndex('c', "abc"), 3);
  EXPECT_EQ(CharIndex('z', "abc"), -1);
  EXPECT_TRUE(EndsWith("file.txt", ".txt"));
  EXPECT_FALSE(EndsWith("t", "txt"));
}

TEST_F(StrUtils, PathsSplitAtSlashOnlyForLocalNames) {
  // For a local path only '/' splits the name from the path, so colons and backslashes stay inside
  // the name. With the "FTP:" prefix the name also splits after the last ':' when no '/' follows
  // it.
  EXPECT_EQ(ExtractName("/home/u/a:b\\c.txt"), "a:b\\c.txt");
  EXPECT_EQ(ExtractPath("/home/u/a:b.txt"), "/home/u/");
  EXPECT_EQ(ExtractName("FTP:site:readme"), "readme");
  EXPECT_EQ(ExtractPath("FTP:site:/pub/x.c"), "FTP:site:/pub/");
  EXPECT_EQ(ExtractName("plain"), "plain");
}

TEST_F(StrUtils, SearchDoesNotStopAtNul) {
  // The length of the std::string bounds the search, not the first NUL. In "ab\0cd cd" the matches
  // are at 4 and 7.
  const std::string text("ab\0cd cd", 8);
  EXPECT_EQ(PosFrom("cd", text, 1), 4);
  EXPECT_EQ(PosFrom("cd", text, 5), 7);
  // A start of 0, or a LastPos start past the end, gives 0 (no match) instead of being clamped.
  EXPECT_EQ(PosFrom("cd", text, 0), 0);
  EXPECT_EQ(LastPos("cd", text, 8), 7);
  EXPECT_EQ(LastPos("cd", text, 20), 0);
}

TEST_F(StrUtils, SmallConversions) {
  EXPECT_EQ(TrimLineBreaks("ab\r\n\n"), "ab");
  EXPECT_EQ(TrimTrailingBlanks("ab \t "), "ab");
  EXPECT_EQ(StripLeadingChar("#x", '#'), "x");
  EXPECT_EQ(StrToFloatDefault("abc", 0), 0);
  EXPECT_DOUBLE_EQ(StrToFloatDefault(" 3.25 ", 0), 3.25);
  EXPECT_DOUBLE_EQ(StrToFloatDefault("-1e3", 0), -1000);
  // The count covers the first n bytes: two bytes " \t" are all blanks, but three bytes include
  // the "x". With zero bytes the answer is true.
  EXPECT_TRUE(AllBlanksBefore(" \tx", 2));
  EXPECT_FALSE(AllBlanksBefore(" \tx", 3));
  EXPECT_TRUE(AllBlanksBefore("x", 0));
}

TEST_F(StrUtils, Utf8AndUtf16) {
  // The byte order mark is kept as U+FEFF, not stripped. A four-byte sequence becomes a surrogate
  // pair.
  EXPECT_EQ(Utf8ToWide("\xEF\xBB\xBF" "A"), std::u16string(u"\uFEFFA"));
  EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
  // Truncated and invalid sequences give U+FFFD and never read past the data.
  EXPECT_EQ(Utf8ToWide(std::string_view("\xE0\xA4", 2)), (std::u16string{0xFFFD, 0xFFFD}));
  // The overlong two-byte form gives one U+FFFD per byte, not one for the whole sequence.
  EXPECT_EQ(Utf8ToWide("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));
  EXPECT_EQ(WideToUtf8(std::u16string{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
  EXPECT_EQ(WideToUtf8(u"\uAC00A"), "\xEA\xB0\x80" "A");
  std::u16string s{0x1234, 0x00FF};
  // SwapByteOrder works in place on the given count of 16-bit units.
  SwapByteOrder(s.data(), s.size());
  EXPECT_EQ(s, (std::u16string{0x3412, 0xFF00}));
}

TEST_F(StrUtils, CompareTextLocaleOrdersHangulAndIgnoresCaseOnRequest) {
  EXPECT_LT(CompareTextLocale("\xB0\xA1", "\xB3\xAA", 0), 0);  // 가 < 나
  EXPECT_EQ(CompareTextLocale("abc", "ABC", ctlIgnoreCase), 0);
  // With flags 0 case matters, so the two strings differ.
  EXPECT_NE(CompareTextLocale("abc", "ABC", 0), 0);
  EXPECT_LT(CompareTextLocale("apple", "Banana", ctlIgnoreCase), 0);
}

TEST(VelIntegers, ResizeKeepsValuesAndOutOfRangeIsZero) {
  // Growing the list keeps the old values and fills the new slots with 0. Items outside
  // 0..Count()-1 read as 0, and a negative SetCount leaves the count unchanged.
  TVelIntegers v(1);
  v.Fill(7);
  v.SetCount(3);
  EXPECT_EQ(v.Items(0), 7);
  EXPECT_EQ(v.Items(2), 0);
  EXPECT_EQ(v.Items(3), 0);
  EXPECT_EQ(v.Items(-1), 0);
  v.SetCount(-1);
  EXPECT_EQ(v.Count(), 3);
}
