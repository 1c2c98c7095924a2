/*
 * Checks the tool list TVelEditorTools. Tools are added through Tools().AddTool, written by
 * SaveToStream or SaveToFile as XML with one element per TVelToolItem, and read back by
 * LoadFromStream or LoadFromFile, whose result says whether the text was recognised and loaded
 * cleanly. AddTwoTools builds one tool with most flags on and a second with opposite settings and
 * markup characters, so a round trip covers both values of each flag. Further tests show that
 * loading keeps item defaults for absent properties, leaves the list alone for foreign text and
 * reads CP949 files, and that Exchange swaps item contents in place.
 */
#include "tools/VelEditorTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../extensions/TempDir.h"
#include "extensions/VelKeys.h"
#include "text/CodePage.h"

namespace {

void AddTwoTools(TVelEditorTools& tools) {
  // The first tool has a Korean title containing "&", a Ctrl+F9 shortcut, and sub-expressions 1, 2
  // and 3 for file, line and column.
  tools.Tools().AddTool("GCC & 빌드", "/usr/bin/gcc", "-c \"%F%\"", "%P%", true, true, false, true, false, true,
                        MenuTextToShortCut("Ctrl+F9"), false, false, "^([^:]+):(\\d+):(\\d+):", "", "", 1, 2, 3,
                        false);
  // The second tool's parameters start with a blank and contain "<", ">" and "&", so a round trip
  // must keep leading blanks and markup characters intact.
  tools.Tools().AddTool("", "/bin/echo", " <leading blank & markup>", "", false, false, true, false, true, false, 0,
                        true, true, "", "x", "y", 0, 0, 0, true);
}

// Serializes to a string so that two lists can be compared as saved text.
std::string Saved(const TVelEditorTools& tools) {
  std::ostringstream out;
  tools.SaveToStream(out);
  return out.str();
}

TEST(VelEditorToolsTest, NewToolStartsWithThePublishedValues) {
  TVelToolItem t;
  // A new item has these five flags on, the four below off, and no shortcut.
  EXPECT_TRUE(t.ClearOutput && t.Capture && t.SaveAllFirst && t.SaveActiveFirst && t.Wait);
  EXPECT_FALSE(t.Show || t.Prompt || t.DosFormat || t.NewOutputWindow);
  EXPECT_EQ(t.ShortCut, 0);
  // With an empty Title the display name falls back to "TVelToolItem".
  EXPECT_EQ(t.DisplayName(), "TVelToolItem");
  t.Title = "make";
  EXPECT_EQ(t.DisplayName(), "make");
}

TEST(VelEditorToolsTest, FileRoundTripKeepsEveryProperty) {
  TVelEditorTools tools;
  AddTwoTools(tools);
  const std::string text = Saved(tools);
  // the tag layout: root element, one element per tool, properties by name, shortcut as text
  EXPECT_NE(text.find("<TVelTools>"), std::string::npos);
  EXPECT_NE(text.find("<ShortCut>Ctrl+F9</ShortCut>"), std::string::npos);
  EXPECT_NE(text.find("<Capture>True</Capture>"), std::string::npos);
  // The order of property tags is fixed: Capture comes before ClearOutput, and Title before Wait.
  EXPECT_LT(text.find("<Capture>"), text.find("<ClearOutput>"));
  EXPECT_LT(text.find("<Title>"), text.find("<Wait>"));

  TVelEditorTools back;
  std::istringstream in(text);
  // Clean() must hold for a file this class wrote itself.
  EXPECT_TRUE(back.LoadFromStream(in).Clean());
  ASSERT_EQ(back.Count(), 2);
  // Saving the loaded list gives the same text byte for byte, so loading keeps everything that
  // saving writes.
  EXPECT_EQ(Saved(back), text);
  EXPECT_EQ(back.Items(0).Title, "GCC & 빌드");
  EXPECT_EQ(back.Items(0).ShortCut, MenuTextToShortCut("Ctrl+F9"));
  EXPECT_EQ(back.Items(0).SubExprNoForColumn, 3);
  EXPECT_EQ(back.Items(1).Parameters, " <leading blank & markup>");
  EXPECT_TRUE(back.Items(1).NewOutputWindow);
  EXPECT_FALSE(back.Items(1).Wait);
}

TEST(VelEditorToolsTest, MissingPropertiesKeepNewItemValues) {
  // Only Title is present, with CR LF line ends; the other fields must keep the values of a new
  // item.
  std::istringstream in(
      "<?xml version = \"1.0\" ?>\r\n<TVelTools>\r\n<TVelToolItem>\r\n<Title>only</Title>\r\n"
      "</TVelToolItem>\r\n</TVelTools>\r\n");
  TVelEditorTools tools;
  tools.LoadFromStream(in);
  ASSERT_EQ(tools.Count(), 1);
  EXPECT_EQ(tools.Items(0).Title, "only");
  EXPECT_TRUE(tools.Items(0).Capture);
  EXPECT_TRUE(tools.Items(0).SaveActiveFirst);
  EXPECT_EQ(tools.Items(0).SubExprNoForFile, 0);
}

TEST(VelEditorToolsTest, AFileThatIsNoToolListLeavesTheListAlone) {
  TVelEditorTools tools;
  AddTwoTools(tools);
  // Well-formed XML with another root, plain text and empty input are each rejected, and the two
  // tools stay.
  for (const char* text : {"<?xml version = \"1.0\" ?>\r\n<TFTPSites>\r\n</TFTPSites>\r\n", "plain text", ""}) {
    std::istringstream in(text);
    EXPECT_FALSE(tools.LoadFromStream(in).Recognised) << text;
    EXPECT_EQ(tools.Count(), 2) << text;
  }
}

TEST(VelEditorToolsTest, FilesSaveSafelyAndOlderCp949FilesLoad) {
  testutil::TempDir dir;
  const std::string name = (dir / "usertools.qut").string();
  TVelEditorTools tools;
  // A missing file is not recognised and leaves the list unchanged.
  EXPECT_FALSE(tools.LoadFromFile(name).Recognised);  // missing: nothing changes
  TVelEditorTools two;
  AddTwoTools(two);
  two.SaveToFile(name);
  EXPECT_TRUE(tools.LoadFromFile(name).Clean());
  EXPECT_EQ(tools.Count(), 2);

  // a file written by an older version holds its titles in CP949
  const std::string legacy = "<?xml version = \"1.0\" ?>\r\n<TVelTools>\r\n<TVelToolItem>\r\n<Title>" +
                             CodePage::Get(949).FromUtf8("컴파일") + "</Title>\r\n</TVelToolItem>\r\n</TVelTools>\r\n";
  // Written in binary mode so the CP949 bytes and CR LF line ends reach the file unchanged.
  std::ofstream(name, std::ios::binary) << legacy;
  tools.LoadFromFile(name);
  ASSERT_EQ(tools.Count(), 1);
  // After loading, the title holds UTF-8 text again.
  EXPECT_EQ(tools.Items(0).Title, "컴파일");
}

TEST(VelEditorToolsTest, ShippedToolsLoad) {
  TVelEditorTools tools;
  // The shipped list must load cleanly, and each of its tools must have an absolute command and a
  // message expression.
  EXPECT_TRUE(tools.LoadFromFile(std::string(QE_SOURCE_DIR) + "/data/usertools.qut").Clean());
  ASSERT_GE(tools.Count(), 1);
  for (int i = 0; i < tools.Count(); ++i) {
    EXPECT_EQ(tools.Items(i).Command.front(), '/') << i;
    EXPECT_FALSE(tools.Items(i).FileRegExpr.empty()) << i;
  }
}

TEST(VelEditorToolsTest, ExchangeSwapsContentsAndKeepsItems) {
  TVelEditorTools tools;
  AddTwoTools(tools);
  TVelToolItem* first = &tools.Items(0);
  tools.Tools().Exchange(0, 1);
  // Exchange swaps the items' contents, not their addresses, so the pointer to slot 0 stays valid
  // and now sees the other tool.
  EXPECT_EQ(&tools.Items(0), first);
  EXPECT_EQ(tools.Items(0).Command, "/bin/echo");
  EXPECT_EQ(tools.Items(1).Command, "/usr/bin/gcc");
  EXPECT_EQ(tools.Items(1).SubExprNoForLine, 2);
  // An index outside the list is ignored.
  tools.Tools().Exchange(1, 5);  // outside the list: nothing
  EXPECT_EQ(tools.Items(1).Command, "/usr/bin/gcc");
}

}  // namespace
