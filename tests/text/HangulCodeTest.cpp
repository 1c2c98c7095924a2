/*
 * Checks the conversion between Wansung and Johab two-byte codes: fixed pairs in both directions,
 * a round trip over the covered Wansung rows, agreement with the system iconv JOHAB converter, and
 * ConvertHangulCode on mixed byte strings.
 */
#include "text/HangulCode.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "text/CodePage.h"

TEST(HangulCode, ExamplesOfBothDirections) {
  struct Case { uint16_t wansung, johab; };
  const Case cases[] = {{0xB0A1, 0x8861}, {0xA4A1, 0xDAA1}, {0xA1A1, 0xD931}, {0xCAA1, 0xE031}};
  for (const auto& c : cases) {
    EXPECT_EQ(WansungToJohab(c.wansung), c.johab) << std::hex << c.wansung;
    EXPECT_EQ(JohabToWansung(c.johab), c.wansung) << std::hex << c.johab;
  }
  // Two different Johab jamo codes both map back to the same Wansung 0xA4A1.
  EXPECT_EQ(JohabToWansung(0x8841), 0xA4A1);  // jamo table A
  EXPECT_EQ(JohabToWansung(0x8442), 0xA4A1);  // jamo table B
  EXPECT_EQ(JohabToWansung(0xD4A0), 0xECED);
  EXPECT_EQ(WansungToJohab(0xADA1), 0xD480);
  // Rows 0xAD to 0xAF lie outside the rows the round-trip test visits, and these checks pin what
  // their positions give.
  EXPECT_EQ(WansungToJohab(0xAFA1), 0x2020);
}

TEST(HangulCode, EveryCoveredPositionRoundTrips) {
  // Visits columns 0xA1 to 0xFE of rows a to b as row * 256 + column, so row 0xB0 with column 0xA1
  // gives 0xB0A1.
  auto rows = [](int a, int b, auto f) { for (int r = a; r <= b; ++r) for (int c = 0xA1; c <= 0xFE; ++c) f(r * 256 + c); };
  auto check = [](int w) {
    ASSERT_EQ(JohabToWansung(WansungToJohab(static_cast<uint16_t>(w))), w) << std::hex << w;
  };
  rows(0xA1, 0xAC, check);
  rows(0xB0, 0xC8, check);
  rows(0xCA, 0xFD, check);
}

TEST(HangulCode, AgreesWithTheSystemJohabConverterOutsideTheJamoRow) {
  iconv_t cd = iconv_open("JOHAB", "UTF-16LE");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  const CodePage& cp = CodePage::Get(949);
  int compared = 0, differing = 0;
  for (int row = 0xA1; row <= 0xFD; ++row) {
    // Row 0xA4, rows 0xAD to 0xAF and row 0xC9 are left out, matching the rows the round trip
    // skips.
    if (row == 0xA4 || (row > 0xAC && row < 0xB0) || row == 0xC9) continue;
    for (int col = 0xA1; col <= 0xFE; ++col) {
      const char w[2] = {static_cast<char>(row), static_cast<char>(col)};
      std::u16string u = cp.ToWide(std::string_view(w, 2));
      // Skips positions that do not decode to exactly one UTF-16 unit, or that fall in the private
      // use range U+E000 to U+F8FF.
      if (u.size() != 1 || (u[0] >= 0xE000 && u[0] < 0xF900)) continue;
      char out[8];
      char* in = reinterpret_cast<char*>(u.data());
      char* o = out;
      size_t inLeft = 2, outLeft = sizeof(out);
      // Resets the converter's shift state before each character.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) || o - out != 2) continue;
      // The two output bytes are joined high byte first, the form WansungToJohab returns.
      const uint16_t expected = static_cast<uint16_t>(static_cast<uint8_t>(out[0]) << 8 | static_cast<uint8_t>(out[1]));
      ++compared;
      if (WansungToJohab(static_cast<uint16_t>(row << 8 | col)) != expected) ++differing;
    }
  }
  iconv_close(cd);
  EXPECT_GT(compared, 7000);
  EXPECT_EQ(differing, 0);
}

TEST(HangulCode, TextConversionLeavesAsciiAndATrailingLeadByte) {
  const std::string wansung = "a\xB0\xA1 b\xA4\xA1\xB0";
  const std::string johab = ConvertHangulCode(wansung, ToJohab);
  // 0xB0A1 becomes 0x8861 and 0xA4A1 becomes 0xDAA1, while ASCII and the lone trailing 0xB0 pass
  // through; converting back restores the input exactly.
  EXPECT_EQ(johab, "a\x88\x61 b\xDA\xA1\xB0");
  EXPECT_EQ(ConvertHangulCode(johab, ToWansung), wansung);
}
