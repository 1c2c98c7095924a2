/*
 * Checks how print options are read from and written to the "Print Settings" section. The cases
 * cover the defaults for a missing section and the parsing of booleans, numbers, pages per sheet
 * and font strings. They also check the key order of a save and round trips through a memory store
 * and through a file. The last test covers placeholder expansion in header and footer text. Each
 * test builds its own settings store, so no test depends on another's state.
 */
#include "printing/VelEditorPrintOptions.h"

#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "printing/VelPrintNoteText.h"
#include "view/VelKeyValueSettings.h"

namespace {

// The section name that LoadFromIni and SaveToIni use; ReadSection in the save test lists its
// keys.
const std::string Sec = "Print Settings";

TEST(PrintOptions, MissingSectionGivesTheReaderDefaults) {
  TVelMemorySettings empty;
  TVelEditorPrintOptions o;
  o.PrintSeperator = false;  // the component default; the reader's default is on
  o.Header.Visible = false;
  // The fields set just above are the opposite of what the reader yields, so the checks below show
  // that a missing section still writes every default rather than leaving fields as they were.
  o.LoadFromIni(empty);
  EXPECT_EQ(o.MarginLeft, 15);
  EXPECT_EQ(o.MarginRight, 15);
  EXPECT_EQ(o.MarginTop, 15);
  EXPECT_EQ(o.MarginBottom, 15);
  EXPECT_TRUE(o.PrintSeperator);
  EXPECT_FALSE(o.PrintLineNo);
  EXPECT_FALSE(o.WordWrap);
  EXPECT_TRUE(o.SyntaxHighlight);
  EXPECT_EQ(o.PagesPerSheet, apps1);
  EXPECT_TRUE(o.Header.Visible);
  EXPECT_TRUE(o.Footer.Visible);
  for (const TVelPrintNote* n : {&o.Header, &o.Footer}) {
    EXPECT_EQ(n->TextLeft + n->TextCenter + n->TextRight, "");
    EXPECT_EQ(n->Font.Name, "굴림체");
    EXPECT_EQ(n->Font.Size, 10);
  }
  // The date and time formats default to the system's long forms, so these two checks follow the
  // machine's locale.
  EXPECT_EQ(o.DateFormat, SystemDateTimeFormats().LongDate);
  EXPECT_EQ(o.TimeFormat, SystemDateTimeFormats().LongTime);
}

TEST(PrintOptions, ReadsValuesAsTheSettingsFileWritesThem) {
  TVelMemorySettings s;
  s.WriteString(Sec, "PrintLineNo", "true");  // any text but "False" reads true
  s.WriteString(Sec, "PrintSeperator", "FALSE");
  // An empty value is not "False", so word wrap reads as true.
  s.WriteString(Sec, "PrintWordWrap", "");
  // Spaces around a number are accepted: this reads as 20.
  s.WriteString(Sec, "MarginLeft", " 20 ");
  s.WriteString(Sec, "MarginTop", "x");  // no number: the default
  // The stored value is not a page count: "2" reads as apps9, whose PagesPerSide is 3.
  s.WriteString(Sec, "PagesPerSheet", "2");
  s.WriteString(Sec, "HeaderCenter", "%f% - %p%/%P%");
  s.WriteString(Sec, "PrintFooter", "False");
  // Fields are split by "|": the name is the fourth field, the size the sixth, and the style set
  // is in brackets.
  s.WriteString(Sec, "PrintFont", "1|0|-13|Courier New|fpFixed|9|[fsBold]");
  s.WriteString(Sec, "PrintHeaderFont", "");  // empty: unchanged
  TVelEditorPrintOptions o;
  o.LoadFromIni(s);
  EXPECT_TRUE(o.PrintLineNo);
  EXPECT_FALSE(o.PrintSeperator);
  EXPECT_TRUE(o.WordWrap);
  EXPECT_EQ(o.MarginLeft, 20);
  EXPECT_EQ(o.MarginTop, 15);
  EXPECT_EQ(o.PagesPerSheet, apps9);
  EXPECT_EQ(PagesPerSide(o.PagesPerSheet), 3);
  EXPECT_EQ(o.Header.TextCenter, "%f% - %p%/%P%");
  EXPECT_FALSE(o.Footer.Visible);
  EXPECT_EQ(o.Font.Name, "Courier New");
  EXPECT_EQ(o.Font.Size, 9);
  EXPECT_TRUE(o.Font.Style.Contains(fsBold));
  // The empty header-font value leaves the default print font in place.
  EXPECT_EQ(o.Header.Font, DefaultPrintFont());

  // The same store and options object are reused, so each load replaces the apps9 read earlier;
  // any value the reader does not accept falls back to apps1.
  for (const char* bad : {"4", "-1", "16"}) {
    s.WriteString(Sec, "PagesPerSheet", bad);
    o.LoadFromIni(s);
    EXPECT_EQ(o.PagesPerSheet, apps1) << bad;
  }
}

TEST(PrintOptions, SavesEveryKeyInOrderAndReadsItBack) {
  TVelEditorPrintOptions o;
  o.PrintLineNo = true;
  o.MarginBottom = 42;
  o.PagesPerSheet = apps16;
  o.Header.TextLeft = "%F%";
  o.Footer.TextRight = "%p% / %P% 쪽";
  o.Footer.Visible = false;
  o.Font.Name = "NanumGothicCoding";
  o.DateFormat = "yyyy'년' M'월' d'일'";
  TVelMemorySettings s;
  o.SaveToIni(s);
  std::vector<std::string> keys;
  // The keys are compared as an ordered list, so SaveToIni must write every key and in exactly
  // this sequence.
  for (const auto& [key, value] : s.ReadSection(Sec)) keys.push_back(key);
  const std::vector<std::string> order = {
      "PrintLineNo", "PrintSeperator", "PrintWordWrap", "PrintDateFormat", "PrintTimeFormat", "SyntaxHighlight",
      "MarginLeft", "MarginTop", "MarginRight", "MarginBottom", "PagesPerSheet", "PrintHeader", "HeaderLeft",
      "HeaderCenter", "HeaderRight", "PrintFooter", "FooterLeft", "FooterCenter", "FooterRight", "PrintFont",
      "PrintHeaderFont", "PrintFooterFont"};
  EXPECT_EQ(keys, order);
  // Booleans are written as "True" and "False", the forms the reader's "False" test expects.
  EXPECT_EQ(s.ReadString(Sec, "PrintLineNo", ""), "True");
  EXPECT_EQ(s.ReadString(Sec, "PrintFooter", ""), "False");
  // The header font was never changed, so its default is written in the same "|"-separated form
  // the reader parses.
  EXPECT_EQ(s.ReadString(Sec, "PrintHeaderFont", ""), "129|-2147483640|-13|굴림체|fpDefault|10|[]");

  TVelEditorPrintOptions back;
  back.LoadFromIni(s);
  // Comparing the whole object shows that the Korean text, the quoted date literals and the font
  // survive a save and a load.
  EXPECT_EQ(back, o);
}

TEST(PrintOptions, SettingsFileRoundTrip) {
  TempFolder dir;
  const std::string ini = dir.Path() + "/QUOREDIT.INI";
  TVelEditorPrintOptions o;
  o.WordWrap = true;
  o.Header.TextCenter = "머리말 %d%";
  // This overload takes a file path, and the file must hold the section in INI form with a
  // bracketed header.
  o.SaveToIni(ini);
  EXPECT_NE(ReadFile(ini).find("[Print Settings]"), std::string::npos);
  TVelEditorPrintOptions back;
  back.LoadFromIni(ini);
  EXPECT_EQ(back, o);
}

TEST(PrintNoteText, PlaceholdersAreReplacedOnce) {
  struct Case {
    const char* text;
    const char* fileName;
    int page, count;
    const char* expected;
  } const cases[] = {
      {"%f% - %p%/%P%", "/a/b.txt", 2, 5, "b.txt - 2/5"},
      {"%p% %p%", "/a/b.txt", 3, 5, "3 %p%"},
      {"%F%", "/home/user/소스/main.c", 1, 1, "/home/user/소스/main.c"},
      {"[%d%] [%t%]", "x", 1, 1, "[2024-05-06] [13:04:05]"},
      {"%f%: %p%", "/tmp/%p%.txt", 4, 9, "%p%.txt: 4"},  // a name's own text is not expanded
      {"%f%", "FTP:site:/pub/readme.txt", 1, 1, "readme.txt"},
      {"100% %P%", "x", 1, 12, "100% 12"},
      {"", "x", 1, 1, ""},
  };
  // The date and time are fixed strings, so %d% and %t% are replaced literally. Each placeholder
  // is replaced at its first place only, %f% keeps only the part after the last "/", text coming
  // from the file name is not expanded again, and a lone "%" stays.
  for (const Case& c : cases) {
    TVelPrintNoteContext ctx{"2024-05-06", "13:04:05", c.fileName, c.page, c.count};
    EXPECT_EQ(ExpandPrintNote(c.text, ctx), c.expected) << c.text;
  }
}

}  // namespace
