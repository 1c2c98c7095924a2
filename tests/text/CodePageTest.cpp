#include "text/CodePage.h"

#include <gtest/gtest.h>

#include "text/VelStrUtils.h"

TEST(CodePage, EveryDoubleBytePairAndSingleByteRoundTripsThroughUnicode) {
  const CodePage& cp = CodePage::Get(949);
  for (int lead = 0; lead < 256; ++lead) {
    std::string text;
    for (int trail = 0; trail < 256; ++trail) {
      text += static_cast<char>(lead);
      text += static_cast<char>(trail);
    }
    bool lossy = false;
    ASSERT_EQ(cp.FromWide(cp.ToWide(text), &lossy), text) << "lead " << lead;
    EXPECT_FALSE(lossy);
    ASSERT_EQ(cp.FromUtf8(cp.ToUtf8(text)), text) << "lead " << lead;
  }
  // A lone lead byte at the end survives as well.
  EXPECT_EQ(cp.FromWide(cp.ToWide("a\xB0")), "a\xB0");
}

TEST(CodePage, ALeadByteBeforeAByteNoCharacterEndsWithStandsAlone) {
  const CodePage& cp = CodePage::Get(949);
  for (const char* next : {"\n", "\r", " ", "\t", "0"}) {
    const std::string text = std::string("\xA1") + next;
    const std::u16string wide = cp.ToWide(text);
    ASSERT_EQ(wide.size(), 3u) << next;  // the lead byte's private-use pair, then the byte itself
    EXPECT_EQ(wide[2], static_cast<char16_t>(next[0]));
    EXPECT_EQ(cp.FromWide(wide), text);
    EXPECT_EQ(cp.ToUtf8(text).back(), next[0]);
    EXPECT_EQ(cp.FromUtf8(cp.ToUtf8(text)), text);
  }
  EXPECT_TRUE(cp.CanBeTrailByte('A'));
  EXPECT_TRUE(cp.CanBeTrailByte(0xA1));
  EXPECT_FALSE(cp.CanBeTrailByte('\n'));
  EXPECT_FALSE(cp.CanBeTrailByte('0'));
  EXPECT_EQ(cp.ToWide("\x81\x41"), u"\uAC02");  // a trail byte in the ASCII range still pairs
}

TEST(CodePage, KnownCharactersDecodeToTheirUnicode) {
  const CodePage& cp = CodePage::Get(949);
  EXPECT_EQ(cp.ToWide("\xB0\xA1"), u"\uAC00");              // 가
  EXPECT_EQ(cp.ToWide("\xC7\xD1\xB1\xDB"), u"\uD55C\uAE00");  // 한글
  EXPECT_EQ(cp.ToWide("\x81\x41"), u"\uAC02");              // extended Hangul with an ASCII trail
  EXPECT_EQ(cp.ToUtf8("\xC7\xD1"), "\xED\x95\x9C");
  bool lossy = false;
  EXPECT_EQ(cp.FromWide(u"x\u4E00", &lossy), "x\xEC\xE9");  // 一 exists in CP949
  EXPECT_FALSE(lossy);
  EXPECT_EQ(cp.FromWide(u"\u0E01", &lossy), "?");  // Thai is not in CP949
  EXPECT_TRUE(lossy);
}

TEST(CodePage, CaseMappingKeepsLengthAndTrailBytes) {
  const CodePage& cp = CodePage::Get(949);
  // Full-width A (A3 C1) and a (A3 E1); 0x81 0x61 is a Hangul syllable whose trail is 'a'.
  EXPECT_EQ(cp.UpperCase("ab\xA3\xE1\x81\x61"), "AB\xA3\xC1\x81\x61");
  EXPECT_EQ(cp.LowerCase("AB\xA3\xC1\x81\x41"), "ab\xA3\xE1\x81\x41");
}

TEST(CodePage, SingleBytePageHasNoLeadBytes) {
  const CodePage& cp = CodePage::Get(1252);
  EXPECT_FALSE(cp.IsDoubleByte());
  EXPECT_EQ(cp.ByteType("\xB0\xA1", 2), btSingle);
  EXPECT_EQ(cp.ToWide("\xE9"), u"\u00E9");
  EXPECT_EQ(cp.UpperCase("\xE9"), "\xC9");
  EXPECT_EQ(cp.FromWide(cp.ToWide("\x81\x8D\x8F")), "\x81\x8D\x8F");  // bytes 1252 leaves undefined
}
