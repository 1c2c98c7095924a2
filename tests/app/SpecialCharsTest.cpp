#include <gtest/gtest.h>

#include "app/SpecialChars.h"
#include "text/CodePage.h"

TEST(SpecialChars, CellsAreTheSymbolRowsOfTheKoreanCode) {
  struct Case {
    int group, cell;
    const char* utf8;  // "" = an empty cell
  } const cases[] = {
      {0, 0, "\u3000"},  {0, 1, "\u3001"},  {3, 0, "\u3131"},  {3, 93, "\u318E"}, {4, 10, ""},  // 한글자모 starts with ㄱ; 0xA5AB is unassigned
      {4, 0, "\u2170"},  {9, 0, "\u3041"},  {10, 0, "\u30A1"}, {11, 0, "\u0410"},  // Roman, hiragana, katakana, Cyrillic
      {2, 15, "\uFF10"}, {0, 94, ""},       {0, 95, ""},       {12, 0, ""},       {-1, 0, ""}, {0, -1, ""},
  };
  for (const auto& c : cases) {
    const std::string code = SpecialCharCode(c.group, c.cell);
    EXPECT_EQ(CodePage::Get(949).ToUtf8(code), c.utf8) << c.group << "/" << c.cell;
    if (!code.empty()) {
      EXPECT_EQ(static_cast<unsigned char>(code[0]), 0xA1 + c.group);
      EXPECT_EQ(static_cast<unsigned char>(code[1]), 0xA1 + c.cell);
    }
  }
  // Every group fills the grid but its last two cells.
  for (int g = 0; g < SpecialCharGroups; ++g) EXPECT_FALSE(SpecialCharCode(g, 0).empty()) << g;
  EXPECT_EQ(SpecialCharColumns * SpecialCharRows, SpecialCharsPerGroup + 2);
}
