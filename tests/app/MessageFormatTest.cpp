/*
 * Tests FormatMessage, a printf-like formatter that takes a span of TMsgArg values, and
 * FormatConversions, which lists the conversion letters a format expects. Widths, precision, star
 * widths and "n:" argument indexes are supported. Unsupported conversions, length modifiers and
 * missing or mismatched arguments put "%!" markers into the output instead of failing.
 */
#include "app/MessageFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// A null expected text means only the output size is checked.
struct Case {
  const char* format;
  std::vector<TMsgArg> args;
  const char* expected;
};

// Wraps the vector in a read-only span, the form FormatMessage takes.
std::string FormatCase(const Case& c) { return FormatMessage(c.format, std::span<const TMsgArg>(c.args)); }

}  // namespace

// For "%1:d/%d", the indexed conversion takes 9; the plain %d then continues from index 2, which
// is missing and becomes a marker.
TEST(FormatMessage, ConversionsWidthsAndPrecision) {
  const Case cases[] = {
      {"'%s' 을(를) 찾을 수 없습니다.", {"a.txt"}, "'a.txt' 을(를) 찾을 수 없습니다."},
      {"%d개 파일, %d개 (%s)", {3, 12, "1.5 ms"}, "3개 파일, 12개 (1.5 ms)"},
      {"%s %d", {"검색 결과", 2}, "검색 결과 2"},
      {"100%% 완료", {}, "100% 완료"},
      {"%5d|%-5d|%05d", {42, 42, -42}, "   42|42   |-0042"},
      {"%x %X %u", {255, 255, 7u}, "ff FF 7"},
      {"%x", {-1}, "ffffffff"},
      {"%u", {-1}, "4294967295"},
      {"%.3d", {7}, "007"},
      {"%*d", {4, 7}, "   7"},
      {"%.5g ms", {12.3456789}, "12.346 ms"},
      {"%g", {0.5}, "0.5"},
      {"%.2f KB", {1.5}, "1.50 KB"},
      {"%g", {3}, "3"},  // an integer where a float is expected is harmless
      {"%lld", {1}, "%!lld"},  // length modifiers are not ours: marker, nothing consumed
      // widths count characters, so Hangul pads like ASCII
      {"[%4s]", {"한글"}, "[  한글]"},
      {"[%-4s]", {"한"}, "[한   ]"},
      {"[%.1s]", {"한글"}, "[한]"},
      {"%s %s", {"a", "b", "extra"}, "a b"},
      {"trailing %", {}, "trailing %"},
      {"%d", {LLONG_MIN}, "-9223372036854775808"},
      // argument indexes let a translation reorder: category, file -> file, category
      {"%1:s ← %0:s", {"cat", "file"}, "file ← cat"},
      {"%1:d/%d", {5, 9}, "9/%!d(missing)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCase(c), c.expected) << c.format;
}

TEST(FormatMessage, MissingAndMismatchedArgumentsShowMarkers) {
  const Case cases[] = {
      {"%s: %d", {"a"}, "a: %!d(missing)"},
      {"%d", {"abc"}, "%!d(abc)"},
      {"%s", {42}, "%!s(42)"},
      {"%d", {1.5}, "%!d(1.5)"},
      {"%g", {"x"}, "%!g(x)"},
      {"%n %p", {1, 2}, "%!n %!p"},   // never write through or print pointers
      {"%q%s", {"z"}, "%!qz"},
      {"%99999999999d", {1}, nullptr},  // width is capped, no huge allocation
  };
  // The huge width is capped, so only the output length (at most 1024) is checked.
  for (const Case& c : cases) {
    const std::string out = FormatCase(c);
    if (c.expected) EXPECT_EQ(out, c.expected) << c.format;
    else EXPECT_LE(out.size(), 1024u) << c.format;
  }
}

TEST(FormatMessage, ConversionKindsInOrder) {
  EXPECT_EQ(FormatConversions("%d개 %5d, %s 100%% %.5g"), (std::vector<char>{'d', 'd', 's', 'g'}));
  EXPECT_TRUE(FormatConversions("no placeholders, 100%% done %").empty());
  // Conversions are listed in argument-index order, and an index that no conversion uses shows
  // '?'.
  EXPECT_EQ(FormatConversions("%1:d then %0:s"), (std::vector<char>{'s', 'd'}));
  EXPECT_EQ(FormatConversions("%1:d"), (std::vector<char>{'?', 'd'}));
  EXPECT_EQ(FormatConversions("%s %q"), (std::vector<char>{'s', 'q'}));
}
