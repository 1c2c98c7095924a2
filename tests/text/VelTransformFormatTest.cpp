// The number formatter of auto numbering and block filling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/VelNumberFormat.h"

namespace {

TEST(VelNumberFormat, Formats) {
  struct Case {
    const char* format;
    long double value;
    const char* expected;
  };
  // The value is long double. "%d" truncates toward zero, so -2.9 gives -2. "%u" of -1 wraps to
  // 2^64 - 1. "%x" writes capital digits. Plain "%f" gives two decimals, unlike C's six. "%.0f"
  // rounds 2.5 to the even 2. "%n" groups thousands with commas and shows two decimals.
  const Case cases[] = {
      {"%d", 42, "42"},
      {"%d", -2.9L, "-2"},
      {"%5d", 42, "   42"},
      {"%-5d|", 42, "42   |"},
      {"%05d", -42, "-0042"},
      {"%.3d", 7, "007"},
      {"%u", 7, "7"},
      {"%u", -1, "18446744073709551615"},
      {"%x", 48879, "BEEF"},
      {"%4x", 10, "   A"},
      {"%f", 1.5L, "1.50"},
      {"%.0f", 2.5L, "2"},
      {"%8.3f", -3.14159L, "  -3.142"},
      {"%e", 1500, "1.500000e+03"},
      {"%.2e", 0.000123L, "1.23e-04"},
      {"%g", 0.1L, "0.1"},
      {"%g", 1234567, "1234567"},
      {"%.3g", 1234567, "1.23e+06"},
      {"%n", 1234567.891L, "1,234,567.89"},
      {"%.0n", 999, "999"},
      {"no conversion", 1, "no conversion"},
      {"%% %d %%", 5, "% 5 %"},
      {"a%db", 0, "a0b"},
  };
  // FormatNumber returns an optional. Every format here is valid and every value fits, so each
  // call must give a value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const auto out = FormatNumber(c.format, c.value);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, c.expected);
  }
}

TEST(VelNumberFormat, InvalidFormatsRaise) {
  // None of these may reach a C formatter: each would read a missing argument or write memory.
  for (const char* bad : {"%s", "%n%d", "%d%d", "%", "abc%", "%ld", "%lld", "%*d", "%.*f", "%1000d", "%.99f",
                          "%+d", "% d", "%#x", "%c", "%p", "%X"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(CheckNumberFormat(bad), EVelFormatError);
    EXPECT_THROW((void)FormatNumber(bad, 1), EVelFormatError);
  }
}

TEST(VelNumberFormat, ValuesThatCannotBeShown) {
  // A value out of range, infinite or NaN gives an empty optional instead of an exception.
  EXPECT_FALSE(FormatNumber("%d", 1e30L).has_value());
  EXPECT_FALSE(FormatNumber("%d", std::numeric_limits<long double>::infinity()).has_value());
  EXPECT_FALSE(FormatNumber("%f", std::nanl("")).has_value());
  // 2^63 - 1 - 1024 still fits in the signed 64-bit range and prints as 19 digits.
  EXPECT_EQ(FormatNumber("%d", 9223372036854775807.0L - 1024).value_or("?").size(), 19u);
}

TEST(VelNumberFormat, IntegerPatternOfTheSharedEngine) {
  // The pattern accepts a zero flag, a precision and leading text, but it rejects the '-' flag and
  // an upper-case D.
  EXPECT_TRUE(IsIntegerNumberFormat("%03d"));
  EXPECT_TRUE(IsIntegerNumberFormat("No. %.2x"));
  EXPECT_FALSE(IsIntegerNumberFormat("%.2f"));
  EXPECT_FALSE(IsIntegerNumberFormat("%-5d"));  // the pattern misses it; the formatter does not
  EXPECT_FALSE(IsIntegerNumberFormat("%D"));
}

}  // namespace
