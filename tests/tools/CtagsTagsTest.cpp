/*
 * Tests the ctags support: parsing a tag file's bytes into name and line pairs, deriving the tag
 * file's name and the ctags arguments, and reading and writing the function-list settings in an
 * INI file.
 */
#include "tools/CtagsTags.h"

#include <gtest/gtest.h>

#include "../extensions/TempDir.h"
#include "app/VelIniFile.h"
#include "tools/FunctionListSettings.h"

namespace {

// Reduces the parsed nodes to name and line pairs, in the order ParseTagFile returns them.
std::vector<std::pair<std::string, int>> Entries(std::string_view bytes) {
  std::vector<std::pair<std::string, int>> out;
  for (const TClassBrowserNode& n : ParseTagFile(bytes)) out.emplace_back(n.Name, n.Line);
  return out;
}
using E = std::vector<std::pair<std::string, int>>;

TEST(CtagsTagsTest, TagLinesGiveNameAndLine) {
  // Header lines starting with "!_TAG" and empty lines give no entry.
  EXPECT_EQ(Entries("!_TAG_FILE_FORMAT\t2\n!_TAG_FILE_SORTED\t1\n\nmain\ta.c\t12;\"\tf\n"), (E{{"main", 12}}));
  EXPECT_EQ(Entries("seven\ta.c\t7;\""), (E{{"seven", 7}}));
  EXPECT_EQ(Entries("pat\ta.c\t/^int pat(void)$/;\"\tf\r\nnone\r\n\tempty.c\t3;\"\n"),
            (E{{"pat", 1}, {"none", 1}, {"", 3}}));
  // the file's order, not sorted; CR LF and CR line ends
  EXPECT_EQ(Entries("b\tx\t2;\"\rz\tx\t9;\"\r\na\tx\t1;\"\n"), (E{{"b", 2}, {"z", 9}, {"a", 1}}));
  EXPECT_EQ(Entries("big\tx\t99999999999;\"\nneg\tx\t-4;\"\n"), (E{{"big", 1}, {"neg", 1}}));  // no line to go to: the first
  EXPECT_EQ(Entries(""), E{});
}

TEST(CtagsTagsTest, TagFileNameAndArguments) {
  // The extension is replaced by ".tag", a name without one gets ".tag" appended, a dot in a
  // directory name does not count, and a name already ending in ".tag" is kept.
  EXPECT_EQ(TagFileName("/d/a.c"), "/d/a.tag");
  EXPECT_EQ(TagFileName("/d/Makefile"), "/d/Makefile.tag");
  EXPECT_EQ(TagFileName("/d.x/y"), "/d.x/y.tag");
  EXPECT_EQ(TagFileName("/d/a.b.tag"), "/d/a.b.tag");
  EXPECT_EQ(CtagsArguments("/tmp/q/a.tag", "/d/a.c"), (std::vector<std::string>{"-n", "-f", "/tmp/q/a.tag", "/d/a.c"}));
}

TEST(CtagsTagsTest, SettingsReadAndWrite) {
  testutil::TempDir dir;
  const std::string name = (dir / "QUOREDIT.INI").string();
  TVelIniFile ini(name);
  // A fresh INI file gives the defaults: active, a 500 change delay, and an executable only when
  // ctags is found.
  TFunctionListSettings s = ReadFunctionListSettings(ini);
  EXPECT_TRUE(s.Active);
  EXPECT_EQ(s.ChangeDelay, 500);
  EXPECT_EQ(s.Executable.empty(), !std::filesystem::exists("/usr/bin/ctags"));  // found along PATH
  struct Case {
    const char* active;
    bool expected;
  };
  // Only "0" turns the setting off; every other value, including an empty one, reads as active.
  for (const Case& k : {Case{"1", true}, Case{"0", false}, Case{"2", true}, Case{"-1", true}, Case{"False", true},
                        Case{"", true}}) {
    ini.WriteString("CTAGS", "Active", k.active);
    EXPECT_EQ(ReadFunctionListSettings(ini).Active, k.expected) << k.active;
  }
  s.Executable = "";
  s.Active = false;
  s.ChangeDelay = 1500;
  WriteFunctionListSettings(ini, s);
  // Reading through a new TVelIniFile on the same path shows the values reached the file, with
  // Active stored as "0".
  const TFunctionListSettings back = ReadFunctionListSettings(TVelIniFile(name));
  EXPECT_EQ(back.Executable, "");  // an empty value stays empty
  EXPECT_FALSE(back.Active);
  EXPECT_EQ(back.ChangeDelay, 1500);
  EXPECT_EQ(TVelIniFile(name).ReadString("CTAGS", "Active", ""), "0");
}

}  // namespace
