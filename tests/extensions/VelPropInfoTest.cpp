/*
 * Tests the byte scanner and the property reflection used to read and write objects as text.
 * TVelClassInfo lists a class's TVelPropInfo records, finds them by name without regard to letter
 * case and resets them to their defaults. Each record gets and sets its value on an object. The
 * VelPropertyText functions turn values into their stored text and back: hex colours, bracketed
 * font style sets, shortcut menu text, floats and line lists.
 */
#include "extensions/VelPropInfo.h"

#include <gtest/gtest.h>

#include <sstream>

#include "SampleItems.h"
#include "extensions/VelPropertyText.h"
#include "extensions/VelScanner.h"

using namespace samples;

TEST(VelScanner, ReadsBytesAndStopsCleanly) {
  std::istringstream in(" \t\r\nab<cd>ef");
  in.seekg(5);
  TVelScanner scanner(&in);
  EXPECT_EQ(scanner.Position(), 0);  // starts at the beginning whatever the stream's position
  scanner.SkipBlanks();
  // Space, tab, CR and LF are all skipped, which leaves position 4 at the "a".
  EXPECT_EQ(scanner.Position(), 4);
  // With false the stopper is left unread; with true, as in the next call, it is consumed and ends
  // the result.
  EXPECT_EQ(scanner.ReadUntil('<', false), "ab");
  EXPECT_EQ(scanner.ReadChar(), '<');
  EXPECT_EQ(scanner.ReadUntil('>', true), "cd>");
  // PutBack(1) steps one byte back, over the '>' just read.
  scanner.PutBack(1);
  EXPECT_EQ(scanner.ReadChar(), '>');
  EXPECT_EQ(scanner.ReadUntil(TVelScanner::Stoppers("xyz"), true), "ef");  // no stopper: the rest
  EXPECT_TRUE(scanner.AtEnd());
  // At the end ReadChar gives 0, and the position stays at the length, 12.
  EXPECT_EQ(scanner.ReadChar(), 0);
  EXPECT_EQ(scanner.Position(), 12);
  EXPECT_EQ(scanner.ReadUntil('>', true), "");

  // A scanner without a stream is at its end from the start.
  TVelScanner none(nullptr);
  EXPECT_TRUE(none.AtEnd());
  EXPECT_EQ(none.ReadChar(), 0);
}

TEST(VelPropInfo, PropertiesAreFoundAndOrderedWithoutRegardToCase) {
  const TVelClassInfo& info = TSampleItem::StaticClassInfo();
  EXPECT_EQ(info.Name(), "TSampleItem");
  std::vector<std::string> names;
  for (const TVelPropInfo* p : info.SortedProperties()) names.push_back(p->Name);
  // The order ignores letter case, so "name" sorts between "Mode" and "Ratio".
  EXPECT_EQ(names, (std::vector<std::string>{"Color", "Count", "Key", "Lines", "Mode", "name", "Ratio", "Separator",
                                             "Style"}));
  ASSERT_NE(info.Find("RATIO"), nullptr);
  EXPECT_EQ(info.Find("ratio")->Kind, pkFloat);
  EXPECT_EQ(info.Find("Missing"), nullptr);
  // Enum value names also match without regard to letter case.
  EXPECT_EQ(info.Find("Mode")->EnumValue("SMFAST"), smFast);
}

TEST(VelPropInfo, GettersSettersAndDefaults) {
  TSampleItem item;
  const TVelClassInfo& info = item.ClassInfo();
  // Every property that has a default must hold it in a new object.
  for (const TVelPropInfo& p : info.Properties())
    if (p.Default) {
      EXPECT_TRUE(p.IsDefault(item)) << p.Name;
    }

  // This overload finds the property by name, ignoring case, and reports whether it was set; a
  // name that is not there gives false.
  EXPECT_TRUE(SetPropertyText(item, "COUNT", "99"));
  EXPECT_TRUE(SetPropertyText(item, "mode", "smNone"));
  // Font styles use the bracketed set form.
  EXPECT_TRUE(SetPropertyText(item, "Style", "[fsBold]"));
  EXPECT_FALSE(SetPropertyText(item, "NoSuchThing", "1"));
  EXPECT_EQ(item.Count(), 99);
  EXPECT_EQ(item.Mode(), smNone);
  EXPECT_EQ(item.Style(), TFontStyles{fsBold});
  EXPECT_FALSE(info.Find("Count")->IsDefault(item));

  // ResetToDefaults puts each property that has a default back, here Count 7, Mode smFast and an
  // empty Style.
  info.ResetToDefaults(item);
  EXPECT_EQ(item.Count(), 7);
  EXPECT_EQ(item.Mode(), smFast);
  EXPECT_TRUE(item.Style().Empty());
}

TEST(VelPropInfo, CopyPropertiesAssignsEveryPublishedValue) {
  TSampleItem a;
  a.SetName("n");
  a.SetCount(3);
  a.SetLines({"x", "y"});
  a.SetStyle({fsItalic});
  TSampleItem b;
  // Every property of a is copied to b, including the list and the set.
  CopyProperties(a, b);
  EXPECT_EQ(b.Name(), "n");
  EXPECT_EQ(b.Count(), 3);
  EXPECT_EQ(b.Lines(), a.Lines());
  EXPECT_EQ(b.Style(), TFontStyles{fsItalic});
}

TEST(VelPropInfo, DataMembersBindDirectly) {
  TVelToolItem tool;
  const TVelPropInfo* port = tool.ClassInfo().Find("SubExprNoForFile");
  ASSERT_NE(port, nullptr);
  // The property writes the public field itself, so the change shows in SubExprNoForFile.
  port->Set(tool, int64_t{3});
  EXPECT_EQ(tool.SubExprNoForFile, 3);
  EXPECT_EQ(GetPropertyText(tool, *tool.ClassInfo().Find("Capture")), "True");
  // Boolean text is trimmed and matched without regard to letter case.
  SetPropertyText(tool, "Capture", " false ");
  EXPECT_FALSE(tool.Capture);
}

TEST(VelPropertyText, ValueForms) {
  // Colours are written as six lower-case hex digits: red, then green, then blue.
  EXPECT_EQ(ColorToText(clRed), "ff0000");
  EXPECT_EQ(ColorToText(RGBColor(1, 2, 3)), "010203");
  EXPECT_EQ(ColorToText(clBtnFace), "f0f0f0");  // system colour: its RGB value
  // A resolver replaces how system colours turn into RGB; passing nullptr afterwards keeps it from
  // reaching other tests.
  SetSystemColorResolver([](TColor) { return RGBColor(9, 8, 7); });
  EXPECT_EQ(ColorToText(clWindow), "090807");
  SetSystemColorResolver(nullptr);

  EXPECT_EQ(FontStylesToText({fsBold, fsItalic, fsUnderline, fsStrikeOut}), "[fsBold,fsItalic,fsUnderline,fsStrikeOut]");
  EXPECT_EQ(FontStylesToText({}), "[]");
  // Reading accepts the styles in any order.
  EXPECT_EQ(TextToFontStyles("[fsStrikeOut,fsItalic]"), (TFontStyles{fsItalic, fsStrikeOut}));

  struct Key {
    TShortCut shortCut;
    const char* text;
  };
  // Shortcut properties are stored in the key map's menu notation.
  const Key keys[] = {{0x4000 | 'S', "Ctrl+S"},       {0x2000 | 0x4000 | 0x74, "Ctrl+Shift+F5"},
                      {0x8000 | 0x2E, "Alt+Del"},     {0x0D, "Enter"},
                      {0x2000 | 0x09, "Shift+Tab"},   {0x4000 | '0', "Ctrl+0"},
                      {0x7B, "F12"},                  {0, ""}};
  TVelToolItem tool;
  const TVelPropInfo* shortCut = TVelToolItem::StaticClassInfo().Find("ShortCut");
  ASSERT_NE(shortCut, nullptr);
  for (const Key& k : keys) {
    tool.ShortCut = k.shortCut;
    EXPECT_EQ(GetPropertyText(tool, *shortCut), k.text);
    // Each parse starts from 1, so a match proves the text was written. This overload returns an
    // error text, which is empty on success.
    tool.ShortCut = 1;
    EXPECT_EQ(SetPropertyText(tool, *shortCut, k.text), "") << k.text;
    EXPECT_EQ(tool.ShortCut, k.shortCut) << k.text;
  }
  // Text that names no shortcut gives an error and leaves the property at 0.
  for (const char* text : {"Ctrl+F13", "Ctrl+"}) {
    EXPECT_NE(SetPropertyText(tool, *shortCut, text), "") << text;
    EXPECT_EQ(tool.ShortCut, 0) << text;
  }

  double d = 0;
  // Blanks are trimmed, and a comma is read as the decimal mark.
  EXPECT_TRUE(TextToFloat(" 3,5 ", d));
  EXPECT_EQ(d, 3.5);
  EXPECT_FALSE(TextToFloat("1.2.3", d));
  // A failed parse sets the result to 0 rather than keeping the 3.5 from before.
  EXPECT_EQ(d, 0);
  EXPECT_EQ(FloatToText(1e-7), "1e-07");

  // CR LF, LF and a lone CR all split lines, and the final break adds no empty line.
  EXPECT_EQ(TextToStringList("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Each line, including an empty one, ends with CR LF.
  EXPECT_EQ(StringListToText({"a", "", "b"}), "a\r\n\r\nb\r\n");
}
