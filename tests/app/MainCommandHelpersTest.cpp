/*
 * Tests the command helpers: expression evaluation and its number formatting, full-decimal
 * formatting, compare arguments chosen by document count, and the status panel texts built from a
 * TStatusState through a message callback.
 */
#include "app/MainCommandHelpers.h"
#include "app/MainStatusPanels.h"

#include <gtest/gtest.h>

TEST(EvaluateExpression, ValuesAndErrors) {
  struct Case {
    const char* text;
    bool ok;
    const char* shown;
  };
  // Commas act as thousand separators, so "1,000 * 2" gives 2000, while text of commas only fails.
  const Case cases[] = {
      {"1,000 * 2", true, "2000"},
      {" 3 + 4 * 2 ", true, "11"},
      {"0.1 + 0.2", true, "0.3"},
      {"(1+2)/4", true, "0.75"},
      {"1234567 + 0", true, "1234567"},  // "%g" would show 1.23457e+06
      {"2 +", false, ""},
      {"1/0", false, ""},  // no "inf" inserted into the text
      {"abc", false, ""},
      {",,,", false, ""},
  };
  for (const Case& c : cases) {
    TEvaluation e = EvaluateExpression(c.text);
    EXPECT_EQ(e.Ok, c.ok) << c.text;
    if (c.ok) EXPECT_EQ(FormatNumber(e.Value), c.shown) << c.text;
    else EXPECT_FALSE(e.Error.empty()) << c.text;
  }
  // FormatNumber shows -0.0 as "0" and keeps an exponent for 1e20, unlike FormatNumberInFull
  // below.
  EXPECT_EQ(FormatNumber(-0.0), "0");
  EXPECT_EQ(FormatNumber(1e20), "1e+20");
}

TEST(FormatNumberInFull, SumsAndAveragesNeverTakeAnExponent) {
  struct Case {
    double value;
    const char* shown;
  } const cases[] = {
      {1234567.0, "1234567"},
      {2234567.5, "2234567.5"},
      {0.1 + 0.2, "0.3"},
      {1e20, "100000000000000000000"},
      {123456789012345678.0, "123456789012345680"},  // the double's own digits
      {1e-7, "0.0000001"},
      {-2.5e-9, "-0.0000000025"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.0, "0"},
  };
  // 1e20 is spelled out as 21 digits, and 1/3 stops at 15 significant digits.
  for (const Case& c : cases) EXPECT_EQ(FormatNumberInFull(c.value), c.shown) << c.value;
}

TEST(CompareArguments, ByDocumentCount) {
  EXPECT_TRUE(CompareArguments({}, -1).empty());
  EXPECT_EQ(CompareArguments({"/a"}, 0), (std::vector<std::string>{"/a"}));
  EXPECT_EQ(CompareArguments({"/a", "/b \"q\""}, 0), (std::vector<std::string>{"/a", "/b \"q\""}));
  // Three documents with index 1 give only the second path, and an "FTP:" name next to a local
  // path leaves the local path alone.
  EXPECT_EQ(CompareArguments({"/a", "/b", "/c"}, 1), (std::vector<std::string>{"/b"}));
  EXPECT_EQ(CompareArguments({"/a", "FTP:site:/x"}, 1), (std::vector<std::string>{"/a"}));
}

TEST(MainStatusPanels, TextsForADocumentAndForNone) {
  // Renders message n as "Mn", plus ":arg" when there is an argument, so "M41:30" is message 41
  // with the line count 30.
  auto msg = [](int n, const std::string& arg) {
    std::string text = "M";
    text += std::to_string(n);
    if (!arg.empty()) text += ":";
    text += arg;
    return text;
  };
  TStatusState s;
  s.HasDocument = true;
  s.CaretX = 5;
  s.CaretY = 12;
  s.HexCode = "0x41";
  s.LineCount = 30;
  s.Overwrite = true;
  s.ColumnBlockMode = true;
  s.EncodingText = "U8-UNIX";
  s.Johab = true;
  s.ReadOnly = true;
  s.MacroRecording = true;
  auto p = MainStatusPanelTexts(s, msg);
  // Panel 5 shows M43 with Overwrite on; with it off, below, it shows M42 and loses its emphasis.
  const char* expected[] = {"5", "12", "0x41", "M41:30", "", "M43", "", "M47", "U8-UNIX", "M67", "M48", "M16", ""};
  for (int i = 0; i < MainStatusPanelCount; ++i) EXPECT_EQ(p[static_cast<size_t>(i)].Text, expected[i]) << i;
  EXPECT_TRUE(p[5].Emphasis);
  EXPECT_TRUE(p[7].Emphasis);
  EXPECT_TRUE(p[CapsPanel].Keep);
  EXPECT_TRUE(p[12].Keep);

  s.LanguageIndex = 1;  // the Hangul code panel is for the Korean interface only
  s.Overwrite = false;
  // With LanguageIndex 1, panel 9 is empty even though Johab is still set.
  EXPECT_EQ(MainStatusPanelTexts(s, msg)[9].Text, "");
  EXPECT_EQ(MainStatusPanelTexts(s, msg)[5].Text, "M42");
  EXPECT_FALSE(MainStatusPanelTexts(s, msg)[5].Emphasis);

  // A default state with no document leaves every panel but CapsPanel empty and not kept.
  auto none = MainStatusPanelTexts(TStatusState{}, msg);
  for (int i = 0; i < MainStatusPanelCount; ++i) {
    if (i == CapsPanel) continue;
    EXPECT_TRUE(none[static_cast<size_t>(i)].Text.empty()) << i;
    EXPECT_FALSE(none[static_cast<size_t>(i)].Keep) << i;
  }
  EXPECT_EQ(MainStatusPanelSpecs()[11].BoldRed, true);
  EXPECT_EQ(MainStatusPanelSpecs()[4].Width, 44);
}
