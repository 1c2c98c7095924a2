/*
 * Tests the XML and CSV streaming of collections: the save helpers write a collection into a
 * string through an ostringstream, and the load helpers feed a string back through an
 * istringstream and return the load report. Most tests save a collection, reload it into a fresh
 * collection with the same class name and compare the fields. They then save the loaded copy again
 * and require the second text to equal the first byte for byte. Other tests feed hand-written or
 * fixture texts and check both the values that were read and the issues the report lists.
 */
#include "extensions/VelCollectionStreaming.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SampleItems.h"
#include "extensions/VelPropertyText.h"

using namespace samples;

namespace {

// Default options are a value-initialised TVelSaveOptions; only the OmitDefaults test passes its
// own.
std::string Xml(const TVelCollection& c, TVelSaveOptions options = {}) {
  std::ostringstream out;
  SaveCollectionToXml(c, out, options);
  return out.str();
}

std::string Csv(const TVelCollection& c) {
  std::ostringstream out;
  SaveCollectionToCsv(c, out);
  return out.str();
}

// itemTag is the element name every item must carry. The root element must match the class name
// the target collection was constructed with, as the wrong-root case in
// WrongHeaderOrRootReadsNothing shows.
TVelLoadReport FromXml(const std::string& text, std::string_view itemTag, TVelCollection& c) {
  std::istringstream in(text);
  return LoadCollectionFromXml(in, itemTag, c);
}

TVelLoadReport FromCsv(const std::string& text, std::string_view itemClass, TVelCollection& c) {
  std::istringstream in(text);
  return LoadCollectionFromCsv(in, itemClass, c);
}

// Binary mode keeps CRLF line endings intact on their way to the loader. A missing file only
// raises a non-fatal expectation, and the empty string that results then fails the caller's own
// checks.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(QE_TEST_DIR) + "/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first item sets most fields. The second sets only three and keeps the new-item values for
// the rest, including an empty shortcut that the layout test looks for.
void FillTools(TVelTools& tools) {
  TVelToolItem& make = tools.Add();
  make.Title = "Make";
  make.Command = "/usr/bin/make";
  make.Parameters = "-C %P%";
  make.ShortCut = 0x4000 | 0x2000 | 0x74;  // Ctrl+Shift+F5
  make.FileRegExpr = "^([^:]+):([0-9]+):";
  make.SubExprNoForFile = 1;
  make.SubExprNoForLine = 2;
  make.Show = true;
  TVelToolItem& grep = tools.Add();
  grep.Title = "Grep";
  grep.Command = "grep";
  grep.Capture = false;
}

// Compares the twenty fields one by one; a field not listed here goes unchecked by the round-trip
// tests that use it.
bool SameTool(const TVelToolItem& a, const TVelToolItem& b) {
  return a.Title == b.Title && a.Command == b.Command && a.Parameters == b.Parameters && a.WorkDir == b.WorkDir &&
         a.ClearOutput == b.ClearOutput && a.Capture == b.Capture && a.SaveAllFirst == b.SaveAllFirst &&
         a.SaveActiveFirst == b.SaveActiveFirst && a.Show == b.Show && a.Wait == b.Wait && a.ShortCut == b.ShortCut &&
         a.Prompt == b.Prompt && a.DosFormat == b.DosFormat && a.FileRegExpr == b.FileRegExpr &&
         a.LineRegExpr == b.LineRegExpr && a.ColumnRegExpr == b.ColumnRegExpr &&
         a.SubExprNoForFile == b.SubExprNoForFile && a.SubExprNoForLine == b.SubExprNoForLine &&
         a.SubExprNoForColumn == b.SubExprNoForColumn && a.NewOutputWindow == b.NewOutputWindow;
}

}  // namespace

// Properties come out in alphabetical order of their names (Capture first, WorkDir last), not in
// the order the fields were set. Each property sits on its own tab-indented line ended by CRLF,
// and booleans are written as True/False. The header and the root tag share the first line.
TEST(VelCollectionXml, ToolListLayoutIsByteExact) {
  TVelTools tools("TVelTools");
  FillTools(tools);
  const std::string text = Xml(tools);
  const std::string expectedStart =
      "<?xml version = \"1.0\" ?><TVelTools>\r\n"
      "\t<TVelToolItem>\r\n"
      "\t\t<Capture>True</Capture>\r\n"
      "\t\t<ClearOutput>True</ClearOutput>\r\n"
      "\t\t<ColumnRegExpr></ColumnRegExpr>\r\n"
      "\t\t<Command>/usr/bin/make</Command>\r\n"
      "\t\t<DosFormat>False</DosFormat>\r\n"
      "\t\t<FileRegExpr>^([^:]+):([0-9]+):</FileRegExpr>\r\n"
      "\t\t<LineRegExpr></LineRegExpr>\r\n"
      "\t\t<NewOutputWindow>False</NewOutputWindow>\r\n"
      "\t\t<Parameters>-C %P%</Parameters>\r\n"
      "\t\t<Prompt>False</Prompt>\r\n"
      "\t\t<SaveActiveFirst>True</SaveActiveFirst>\r\n"
      "\t\t<SaveAllFirst>True</SaveAllFirst>\r\n"
      "\t\t<ShortCut>Ctrl+Shift+F5</ShortCut>\r\n"
      "\t\t<Show>True</Show>\r\n"
      "\t\t<SubExprNoForColumn>0</SubExprNoForColumn>\r\n"
      "\t\t<SubExprNoForFile>1</SubExprNoForFile>\r\n"
      "\t\t<SubExprNoForLine>2</SubExprNoForLine>\r\n"
      "\t\t<Title>Make</Title>\r\n"
      "\t\t<Wait>True</Wait>\r\n"
      "\t\t<WorkDir></WorkDir>\r\n"
      "\t</TVelToolItem>\r\n"
      "\t<TVelToolItem>\r\n";
  // Only the first item is pinned in full; the second is checked by the closing tags at the very
  // end, with no CRLF after the root, and by its empty ShortCut element.
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  EXPECT_TRUE(text.ends_with("\t</TVelToolItem>\r\n</TVelTools>"));
  EXPECT_NE(text.find("\t\t<ShortCut></ShortCut>\r\n"), std::string::npos);  // no shortcut: empty text
}

TEST(VelCollectionXml, ToolListRoundTripsByteForByte) {
  TVelTools tools("TVelTools");
  FillTools(tools);
  const std::string text = Xml(tools);
  TVelTools read("TVelTools");
  // The report must list no issues at all, and the re-save below must equal the first text, so
  // saving and loading are exact inverses for this data.
  const TVelLoadReport report = FromXml(text, "TVelToolItem", read);
  EXPECT_TRUE(report.Clean()) << report.Text();
  ASSERT_EQ(read.Count(), 2);
  EXPECT_TRUE(SameTool(read[0], tools[0]));
  EXPECT_TRUE(SameTool(read[1], tools[1]));
  EXPECT_EQ(Xml(read), text);
}

// One property of each kind is set on the first item: string, negative integer, colour, character,
// enumeration, float, font-style set, string list and key. The second item keeps every default.
TEST(VelCollectionXml, EveryKindRoundTrips) {
  TSampleItems items("TSampleItems");
  TSampleItem& a = items.Add();
  a.SetName("first");
  a.SetCount(-42);
  a.SetColor(RGBColor(0x12, 0xAB, 0xEF));
  a.SetSeparator(';');
  a.SetMode(smCareful);
  a.SetRatio(0.1);
  a.SetStyle({fsBold, fsStrikeOut});
  a.SetLines({"one", "  two indented", "", "four"});
  a.SetKey(0x8000 | 'X');
  items.Add();  // all defaults
  const std::string text = Xml(items);
  EXPECT_NE(text.find("<Style>[fsBold,fsStrikeOut]</Style>"), std::string::npos);
  // Six lowercase hex digits, in the same order as the RGBColor arguments 0x12, 0xAB, 0xEF.
  EXPECT_NE(text.find("<Color>12abef</Color>"), std::string::npos);
  // A character property is written as its numeric code: ';' becomes 59.
  EXPECT_NE(text.find("<Separator>59</Separator>"), std::string::npos);
  // Every list line is followed by CRLF, the last one included, so the empty third line shows up
  // as two breaks in a row.
  EXPECT_NE(text.find("<Lines>one\r\n  two indented\r\n\r\nfour\r\n</Lines>"), std::string::npos);
  EXPECT_NE(text.find("<Key>Alt+X</Key>"), std::string::npos);
  EXPECT_NE(text.find("<Ratio>0.1</Ratio>"), std::string::npos);

  TSampleItems read("TSampleItems");
  const TVelLoadReport report = FromXml(text, "TSampleItem", read);
  EXPECT_TRUE(report.Clean()) << report.Text();
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(read[0].Name(), "first");
  EXPECT_EQ(read[0].Count(), -42);
  EXPECT_EQ(read[0].Color(), RGBColor(0x12, 0xAB, 0xEF));
  EXPECT_EQ(read[0].Separator(), ';');
  EXPECT_EQ(read[0].Mode(), smCareful);
  // Exact comparison: the text "0.1" has to parse back to the very same double.
  EXPECT_EQ(read[0].Ratio(), 0.1);
  EXPECT_EQ(read[0].Style(), (TFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(read[0].Lines(), a.Lines());
  EXPECT_EQ(read[0].Key(), 0x8000 | 'X');
  // The default colour is a system colour: it comes back as its plain RGB value.
  EXPECT_EQ(read[1].Color(), ColorToRGB(clWindow));
  // The loaded default colour differs from clWindow, yet the re-saved text is equal, so the writer
  // already writes the system colour as its RGB value.
  EXPECT_EQ(Xml(read), text);
}

// Plain tag layout would cut a value at "<", drop its leading blanks and line breaks, and
// "&" makes the file unreadable to XML tools. Such values go into CDATA and come back.
TEST(VelCollectionXml, AwkwardValuesSurviveARoundTrip) {
  // Besides "<", "&", line breaks and edge blanks, the list holds the CDATA terminator alone,
  // embedded, after extra brackets and inside a complete CDATA section. Wrapping a value once
  // would not protect these. The empty string checks the plain path.
  const std::string values[] = {
      "sort < in.txt > out.txt", "a && b", "first line\r\nsecond line", "\r\nstarts with a break",
      "  leading blanks",        "\tleading tab", "trailing blanks  ", "ends with ]]> inside", "<![CDATA[x]]>",
      "]]>", "]]]]>", "",
  };
  TVelTools tools("TVelTools");
  for (const std::string& v : values) {
    TVelToolItem& t = tools.Add();
    t.Parameters = v;
    // Every Title is the plain word so the test can confirm that values needing no protection keep
    // the plain tag form.
    t.Title = "plain";
  }
  // String lists get the same protection: an empty first line or a leading blank would otherwise
  // be lost. The third list stays plain, as checked below.
  TSampleItems lists("TSampleItems");
  lists.Add().SetLines({"", "after an empty first line"});
  lists.Add().SetLines({" leading blank", "x < y"});
  lists.Add().SetLines({"plain", "list"});

  const std::string text = Xml(tools);
  EXPECT_NE(text.find("<Title>plain</Title>"), std::string::npos);  // untouched values stay as they are
  TVelTools read("TVelTools");
  EXPECT_TRUE(FromXml(text, "TVelToolItem", read).Clean());
  ASSERT_EQ(read.Count(), tools.Count());
  for (int i = 0; i < tools.Count(); ++i) EXPECT_EQ(read[i].Parameters, tools[i].Parameters) << i;
  // A byte-equal re-save shows that the form chosen for each value depends only on the value
  // itself.
  EXPECT_EQ(Xml(read), text);

  const std::string listText = Xml(lists);
  TSampleItems readLists("TSampleItems");
  EXPECT_TRUE(FromXml(listText, "TSampleItem", readLists).Clean());
  ASSERT_EQ(readLists.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(readLists[i].Lines(), lists[i].Lines()) << i;
  EXPECT_NE(listText.find("<Lines>plain\r\nlist\r\n</Lines>"), std::string::npos);
  EXPECT_EQ(Xml(readLists), listText);
}

// Each case loads a single element into a fresh item and reads it back with GetPropertyText.
// Surrounding blanks are trimmed and enumeration and key names match in any case. A set is
// accepted without brackets and comes back in the set's own order, and a comma works as the
// decimal separator. A number that fails to parse gives 0, and a key that fails gives empty text.
TEST(VelCollectionXml, ColoursAndOtherValueForms) {
  struct Case {
    const char* element;
    std::string expect;  // GetPropertyText after reading
  };
  const Case cases[] = {
      {"<Color>ff0000</Color>", "ff0000"},
      {"<Color> 00ff00 </Color>", "00ff00"},
      {"<Color>ff000</Color>", ColorToText(clBtnFace)},      // five digits: button face
      {"<Color>zz00ff</Color>", "0000ff"},                  // a bad pair counts as 0
      {"<Count> 12 </Count>", "12"},
      {"<Count>twelve</Count>", "0"},
      {"<Mode>smNone</Mode>", "smNone"},
      {"<Mode>SMCAREFUL</Mode>", "smCareful"},
      {"<Style>[fsItalic,fsUnderline]</Style>", "[fsItalic,fsUnderline]"},
      {"<Style>fsUnderline fsBold</Style>", "[fsBold,fsUnderline]"},
      {"<Ratio>2,25</Ratio>", "2.25"},
      {"<Key>ctrl+shift+a</Key>", "Ctrl+Shift+A"},
      {"<Key>Ctrl+Nothing</Key>", ""},
      {"<Separator>9</Separator>", "9"},
  };
  for (const Case& c : cases) {
    TSampleItems items("TSampleItems");
    const std::string text = std::string("<?xml version = \"1.0\" ?><TSampleItems><TSampleItem>") + c.element +
                             "</TSampleItem></TSampleItems>";
    // The report is ignored here; only the values that result are checked.
    FromXml(text, "TSampleItem", items);
    ASSERT_EQ(items.Count(), 1) << c.element;
    // The property name is the text between the opening "<" and the first ">": "<Count> 12
    // </Count>" gives "Count".
    const std::string name = std::string(c.element).substr(1, std::string(c.element).find('>') - 1);
    const TVelPropInfo* p = TSampleItem::StaticClassInfo().Find(name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetPropertyText(items[0], *p), c.expect) << c.element;
  }
  EXPECT_EQ(TextToColor("ff0000"), clRed);
}

// Empty text, text without the XML header, and a root other than the collection's class name are
// all rejected. Each leaves the collection empty, Recognised false and at least one issue in the
// report.
TEST(VelCollectionXml, WrongHeaderOrRootReadsNothing) {
  const std::string texts[] = {
      "",
      "<TVelTools><TVelToolItem></TVelToolItem></TVelTools>",
      "<?xml version = \"1.0\" ?><TFTPSites><TVelToolItem></TVelToolItem></TFTPSites>",
  };
  for (const std::string& text : texts) {
    TVelTools tools("TVelTools");
    const TVelLoadReport report = FromXml(text, "TVelToolItem", tools);
    EXPECT_FALSE(report.Recognised) << text;
    EXPECT_EQ(tools.Count(), 0);
    EXPECT_FALSE(report.Issues.empty());
  }
}

// A hand-edited file: odd spacing, unknown and missing properties, bad values, a missing
// closing tag, stray text and a cut-off end. What can be read is read; the rest is listed.
TEST(VelCollectionXml, DamagedFileReadsWhatItCan) {
  TVelTools tools("TVelTools");
  // The loader keeps going after each fault, keeps the items it can and records every fault, with
  // a line number where it has one.
  const TVelLoadReport report = FromXml(Fixture("damaged_tools.qut"), "TVelToolItem", tools);
  EXPECT_TRUE(report.Recognised);
  ASSERT_EQ(tools.Count(), 4);

  EXPECT_EQ(tools[0].Title, "Build");
  EXPECT_EQ(tools[0].Command, "make");
  EXPECT_EQ(tools[0].ShortCut, 0x4000 | 0x78);  // Ctrl+F9
  EXPECT_FALSE(tools[0].Capture);
  // Each item starts out as a new item, so a property absent from the file keeps that value.
  EXPECT_TRUE(tools[0].ClearOutput);  // missing: the new-item value
  EXPECT_EQ(tools[0].SubExprNoForLine, 0);  // "two" is no number

  EXPECT_EQ(tools[1].Title, "Run");
  EXPECT_EQ(tools[1].Parameters, "%F%");  // read although its closing tag is missing
  EXPECT_EQ(tools[1].WorkDir, "/tmp");

  EXPECT_EQ(tools[2].Title, "Lower case tags");
  EXPECT_TRUE(tools[2].Prompt);

  EXPECT_EQ(tools[3].Title, "Cut off");

  const std::string issues = report.Text();
  // These messages are matched as substrings of the report text, so their wording is part of what
  // this test pins.
  for (const char* expected : {
           "line 8: unknown property <Colour> of TVelToolItem ignored",
           "line 10: SubExprNoForLine: \"two\" is not a whole number; 0 used",
           "<Parameters> is not closed by </Parameters>",
           "text outside an element ignored",
           "line 13: Show: \"Maybe\" is not one of the names allowed; value left unchanged",
           "the file ends before </TVelTools>",
       })
    EXPECT_NE(issues.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << issues;
}

TEST(VelCollectionXml, OmitDefaultsLeavesOutUnchangedProperties) {
  TVelTools tools("TVelTools");
  tools.Add().Title = "Only title";
  // OmitDefaults drops properties whose value equals their published default. Properties without a
  // published default, such as Command, are still written. On reload every item starts from
  // new-item values, so the dropped properties come back equal.
  const std::string text = Xml(tools, {.OmitDefaults = true});
  EXPECT_NE(text.find("<Title>Only title</Title>"), std::string::npos);
  EXPECT_EQ(text.find("<Capture>"), std::string::npos);
  EXPECT_NE(text.find("<Command></Command>"), std::string::npos);  // no published default: always written
  TVelTools read("TVelTools");
  EXPECT_TRUE(FromXml(text, "TVelToolItem", read).Clean());
  ASSERT_EQ(read.Count(), 1);
  EXPECT_TRUE(SameTool(read[0], tools[0]));
}

// The CSV holds the class name on the first line and the header of property names on the second,
// then one record per item. Columns are sorted by name regardless of case, which is why "name"
// sits between Mode and Ratio. The string list Lines gets no column. Values are quoted with inner
// quotes doubled, except Key, which is bare and left empty when unset.
TEST(VelCollectionCsv, LayoutQuotingAndRoundTrip) {
  TSampleItems items("TSampleItems");
  TSampleItem& a = items.Add();
  a.SetName("say \"hi\", then go");
  a.SetKey(0x4000 | 'K');
  a.SetLines({"not written"});
  items.Add().SetName("plain");
  const std::string text = Csv(items);
  EXPECT_EQ(text,
            "TSampleItems\r\n"
            "Color,Count,Key,Mode,name,Ratio,Separator,Style\r\n"
            "\"ffffff\",\"7\",Ctrl+K,\"smFast\",\"say \"\"hi\"\", then go\",\"1.5\",\"44\",\"[]\"\r\n"
            "\"ffffff\",\"7\",,\"smFast\",\"plain\",\"1.5\",\"44\",\"[]\"\r\n");
  TSampleItems read("TSampleItems");
  const TVelLoadReport report = FromCsv(text, "TSampleItem", read);
  EXPECT_TRUE(report.Clean()) << report.Text();
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(read[0].Name(), "say \"hi\", then go");
  EXPECT_EQ(read[0].Key(), 0x4000 | 'K');
  EXPECT_TRUE(read[0].Lines().empty());
  EXPECT_EQ(Csv(read), text);

  TSampleItems none("TSampleItems");
  // An empty collection writes only the class-name line, without a header.
  EXPECT_EQ(Csv(none), "TSampleItems\r\n");
}

// One physical line per item would lose an item whose value holds a line break.
TEST(VelCollectionCsv, ValuesWithLineBreaksRoundTrip) {
  // The values cover a CRLF, a bare LF next to quotes and a comma, and a leading lone CR. The
  // plain last item checks that the reader still finds the record boundary after these.
  TSampleItems items("TSampleItems");
  items.Add().SetName("two\r\nlines");
  items.Add().SetName("unix\nbreak and \"quotes\",\n");
  items.Add().SetName("\rlone CR first");
  items.Add().SetName("after");
  const std::string text = Csv(items);
  TSampleItems read("TSampleItems");
  const TVelLoadReport report = FromCsv(text, "TSampleItem", read);
  EXPECT_TRUE(report.Clean()) << report.Text();
  ASSERT_EQ(read.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(read[i].Name(), items[i].Name()) << i;
  EXPECT_EQ(Csv(read), text);
}

TEST(VelCollectionCsv, OpenQuoteDoesNotSwallowTheNextLine) {
  TSampleItems items("TSampleItems");
  const TVelLoadReport report =
      FromCsv("TSampleItems\r\nname,Count\r\n\"broken,1\r\n\"next\",\"2\"\r\n", "TSampleItem", items);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items[0].Name(), "next");
  ASSERT_EQ(report.Issues.size(), 1u);
  EXPECT_EQ(report.Issues[0].Line, 3);
}

TEST(VelCollectionCsv, LineWithTheWrongFieldCountIsSkipped) {
  TSampleItems items("TSampleItems");
  const TVelLoadReport report =
      FromCsv("TSampleItems\r\nname,Count\r\n\"a\",\"1\"\r\n\"c\",\"2\",\"e\"\r\n\"f\",\"3\"\r\n", "TSampleItem", items);
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items[0].Name(), "a");
  EXPECT_EQ(items[1].Name(), "f");
  EXPECT_EQ(items[1].Count(), 3);
  ASSERT_EQ(report.Issues.size(), 1u);
  EXPECT_EQ(report.Issues[0].Line, 4);
}

// A class-name line naming another collection reads nothing. It sets a warning text, with the
// target's class name as its caption, instead of adding issues about the content.
TEST(VelCollectionCsv, OtherCollectionGivesTheWarning) {
  TSampleItems items("TSampleItems");
  const TVelLoadReport report = FromCsv("TVelAutoCorrectItems\r\nname\r\n\"a\"\r\n", "TSampleItem", items);
  EXPECT_FALSE(report.Recognised);
  EXPECT_EQ(report.Warning, "Invalid Collection Class");
  EXPECT_EQ(report.WarningCaption, "TSampleItems");
  EXPECT_EQ(items.Count(), 0);
}

TEST(VelCollectionCsv, DamagedFileReadsWhatItCan) {
  TSampleItems items("TSampleItems");
  const TVelLoadReport report = FromCsv(Fixture("damaged_samples.csv"), "TSampleItem", items);
  EXPECT_TRUE(report.Recognised);
  ASSERT_EQ(items.Count(), 3) << report.Text();
  EXPECT_EQ(items[0].Name(), "alpha");
  EXPECT_EQ(items[0].Count(), 7);  // its column is unknown, so the new-item value stays
  EXPECT_EQ(items[0].Mode(), smCareful);
  EXPECT_EQ(items[1].Name(), "beta, with comma");
  // The five-digit "12345" is reported and gives clBtnFace, as the five-digit XML colour case
  // does.
  EXPECT_EQ(items[1].Color(), clBtnFace);
  EXPECT_EQ(items[2].Name(), "unquoted");
  const std::string issues = report.Text();
  for (const char* expected : {
           "line 2: unknown property \"Cnt\"; its column is ignored",
           "line 4: Color: \"12345\" is not a colour",
           "line 5: 2 fields where the header names 4; line skipped",
           "line 6: 1 fields where the header names 4; line skipped",  // its quote is never closed
       })
    EXPECT_NE(issues.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << issues;
}
