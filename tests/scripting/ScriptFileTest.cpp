// Script file headers and the list of registered scripts in the settings file.
#include "scripting/ScriptFile.h"

#include <gtest/gtest.h>

#include "../app/TempFolder.h"
#include "app/VelIniFile.h"
#include "text/CodePage.h"

#include <fstream>

namespace {

// The value is the text between the first and second '=', trimmed; a marker counts only at the
// start of a line; a later line overrides an earlier one even with an empty value; and the key
// must match in case.
TEST(ScriptFile, HeaderValuesAreTheSecondWordAndTheLastLineWins) {
  struct Case {
    const char* text;
    TScriptHeader expected;
  } const cases[] = {
      {"//@@ Title=Sort=All\n", {"", "", "Sort", ""}},
      {"//@@ Title= Spaced \r\n//@@ ShortCut=Ctrl+Shift+F1\r\n", {"", "Ctrl+Shift+F1", "Spaced", ""}},
      {"begin // //@@ Author=Kim\nend.\n//@@ Author=Lee", {"Lee", "", "", ""}},
      {"//@@ Icon=sort.ico\n//@@ Icon=\n", {"", "", "", ""}},
      {"//@@ title=lower case is no marker\n", {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    const TScriptHeader h = ParseScriptHeader(c.text);
    EXPECT_EQ(h.Author, c.expected.Author) << c.text;
    EXPECT_EQ(h.ShortCut, c.expected.ShortCut) << c.text;
    EXPECT_EQ(h.Title, c.expected.Title) << c.text;
    EXPECT_EQ(h.Icon, c.expected.Icon) << c.text;
  }
}

TEST(ScriptFile, ScriptTextIsDecodedLikeADocument) {
  CodePage::SetAnsi(949);
  TempFolder folder;
  const std::string utf8 = folder.Path() + "/utf8.qsc";
  std::ofstream(utf8, std::ios::binary) << "//@@ Title=\xEC\xA0\x95\xEB\xA0\xAC\r\nbegin end.";
  // The UTF-8 file is turned into ANSI bytes for code page 949.
  EXPECT_EQ(ReadScriptHeader(utf8).Title, "\xC1\xA4\xB7\xC4");  // 정렬 in CP949
  // The text is converted too; CRLF becomes LF, and a final newline is added.
  EXPECT_EQ(ReadScriptText(utf8), "//@@ Title=\xC1\xA4\xB7\xC4\nbegin end.\n");
  // A missing file gives an empty header.
  EXPECT_EQ(ReadScriptHeader(folder.Path() + "/missing.qsc").Title, "");
}

TEST(ScriptFile, NewScriptIsTheSevenLineTemplate) {
  // Four empty header lines, then var, begin and end.
  EXPECT_STREQ(NewScriptText, "//@@ Author=\n//@@ ShortCut=\n//@@ Title=\n//@@ Icon=\nvar\nbegin\nend.\n");
}

TEST(ScriptFile, IconWithoutFolderLiesBesideTheScript) {
  // A bare icon name resolves to the script's folder; a path is kept, and an empty name stays
  // empty.
  EXPECT_EQ(ScriptIconFile("/s/a.qsc", "i.ico"), "/s/i.ico");
  EXPECT_EQ(ScriptIconFile("/s/a.qsc", "/icons/i.bmp"), "/icons/i.bmp");
  EXPECT_EQ(ScriptIconFile("/s/a.qsc", ""), "");
}

TEST(ScriptFile, RegisteredScriptsRoundTripAndStaleEntriesGo) {
  TempFolder folder;
  const std::string ini = folder.Path() + "/QUOREDIT.INI";
  WriteRegisteredScripts(ini, {"/a.qsc", "/b.qsc", "/c.qsc"});
  // Writing a shorter list removes the entry it no longer uses.
  WriteRegisteredScripts(ini, {"/c.qsc", "/a.qsc"});
  EXPECT_EQ(ReadRegisteredScripts(ini), (std::vector<std::string>{"/c.qsc", "/a.qsc"}));
  TVelIniFile file(ini);
  // ScriptCount and the remaining keys follow the new list.
  EXPECT_EQ(file.ReadInteger("Script", "ScriptCount", 0), 2);
  EXPECT_FALSE(file.ValueExists("Script", "Script3"));
}

}  // namespace
