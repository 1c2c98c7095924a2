/*
 * Tests reading and writing key-mapping files and applying them to the editor key map.
 * TVelKeyMappingFile keeps the text line by line, so saving gives back the bytes it read, and
 * added entries follow the file's own line breaks. LoadKeyMappings first resets the key map to its
 * 64 defaults, then appends the file's editor command bindings after them and returns the action
 * bindings. Bad entries become warnings, and damaged files raise EFileError. KeyMappingFileName
 * picks which file is used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "extensions/VelKeyMappingFile.h"
#include "text/FileIO.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

using testutil::Slurp;
using testutil::TempDir;

// QE_TEST_DIR and QE_SOURCE_DIR are paths given at build time; the fixture is a small sample, and
// Shipped is the map delivered with the program.
const fs::path Fixture = fs::path(QE_TEST_DIR) / "fixtures" / "sample.qkm";
const fs::path Shipped = fs::path(QE_SOURCE_DIR) / "data" / "KeyMappings" / "default.qkm";

}  // namespace

TEST(KeyMappingFile, ReadsSectionsAndSplitsAtEquals) {
  TVelKeyMappingFile file;
  file.LoadFromFile(Fixture.string());
  auto actions = file.Entries("actions");
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].Name, "actSaveFile");
  EXPECT_EQ(actions[1].Name, "actFind");
  EXPECT_EQ(actions[1].Value, "Ctrl+F");
  auto commands = file.Entries("EditorCommand");
  ASSERT_EQ(commands.size(), 6u);
  EXPECT_EQ(commands[2].Name, "aecSelectLine");
  EXPECT_EQ(commands[2].Value, "Ctrl+L");  // text between the first and second "="
  EXPECT_EQ(commands[2].LineNo, 9);
}

TEST(KeyMappingFile, RoundTripsByteForByte) {
  TempDir dir;
  TVelKeyMappingFile file;
  file.LoadFromFile(Fixture.string());
  file.SaveToFile((dir / "copy.qkm").string());
  EXPECT_EQ(Slurp(dir / "copy.qkm"), Slurp(Fixture));

  // LF files, a byte-order mark and a lone CR survive too.
  const std::string texts[] = {"\xEF\xBB\xBF[Actions]\nactFind=Ctrl+F\n", "[EditorCommand]\raecUndo=Ctrl+Z",
                               "", "\n\n", "[Actions]\r\nx=y\n\r\n"};
  // Each text is loaded and saved in memory: a byte-order mark before LF lines, a lone CR as the
  // break, an empty text, nothing but line breaks, and CR LF mixed with LF; each must come back
  // unchanged.
  for (const std::string& text : texts) {
    TVelKeyMappingFile f;
    f.LoadFromText(text);
    EXPECT_EQ(f.SaveToText(), text);
  }
}

TEST(KeyMappingFile, AddingEntriesKeepsTheRestAndUsesTheFilesLineBreak) {
  TVelKeyMappingFile file;
  file.LoadFromText("; mine\n[Actions]\nactFind=Ctrl+F\n\n[Other]\nx=1\n");
  // The name matches the [Actions] section without regard to letter case, and the new entry goes
  // right after that section's last entry, ahead of its blank line.
  file.AddEntry("actions", "actReplace", "Ctrl+H");
  // A missing section is appended at the end after a blank line, using the LF breaks that the
  // loaded text already uses.
  file.AddEntry("EditorCommand", "aecDeleteLine", "Ctrl+Y");
  EXPECT_EQ(file.SaveToText(),
            "; mine\n[Actions]\nactFind=Ctrl+F\nactReplace=Ctrl+H\n\n[Other]\nx=1\n\n[EditorCommand]\naecDeleteLine=Ctrl+Y\n");

  // SetEntries replaces every entry of the section and leaves comments, other sections and blank
  // lines in place; LineNo 0 marks an entry that came from no line.
  file.SetEntries("Actions", {{"actFindNext", "F3", 0}});
  EXPECT_EQ(file.SaveToText(),
            "; mine\n[Actions]\nactFindNext=F3\n\n[Other]\nx=1\n\n[EditorCommand]\naecDeleteLine=Ctrl+Y\n");

  TVelKeyMappingFile fresh;  // a new file is written with CR LF
  fresh.SetEntries("Actions", {{"actSaveFile", "Ctrl+S", 0}});
  // An empty list still writes the section header, and in a new file the sections follow each
  // other with no blank line between them.
  fresh.SetEntries("EditorCommand", {});
  EXPECT_EQ(fresh.SaveToText(), "[Actions]\r\nactSaveFile=Ctrl+S\r\n[EditorCommand]\r\n");

  TVelKeyMappingFile noFinalBreak;
  // The last line has no break, so adding an entry first ends it with the file's CR LF, and the
  // new line gets one too.
  noFinalBreak.LoadFromText("[Actions]\r\nactFind=Ctrl+F");
  noFinalBreak.AddEntry("Actions", "actReplace", "Ctrl+H");
  EXPECT_EQ(noFinalBreak.SaveToText(), "[Actions]\r\nactFind=Ctrl+F\r\nactReplace=Ctrl+H\r\n");
}

TEST(KeyMappingFile, BindingsGoAfterTheDefaults) {
  TVelEditorShortCut keyMap;
  std::vector<std::string> warnings;
  // Warnings are collected in the vector whose address is passed, and the call returns the action
  // bindings in file order.
  auto actions = LoadKeyMappings(keyMap, Fixture.string(), &warnings);

  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].ActionName, "actSaveFile");
  EXPECT_EQ(actions[0].ShortCut, scCtrl | 'S');
  EXPECT_EQ(actions[1].ShortCut, scCtrl | 'F');

  // All six editor entries are appended after the 64 defaults, including the one that names an
  // unknown command.
  EXPECT_EQ(keyMap.ShortCut().Count(), 64 + 6);
  EXPECT_EQ(keyMap.FindCommand('Y', {ssCtrl}), aecDeleteLine);
  EXPECT_EQ(keyMap.FindCommand(VK_LEFT, {}), aecMoveLeft);  // a default key keeps its command
  EXPECT_EQ(keyMap.FindCommand('L', {ssCtrl}), aecSelectLine);
  EXPECT_EQ(keyMap.FindCommand(VK_F12, {ssCtrl, ssShift, ssAlt}), aecCopy);
  // An unknown command name still takes its key (so it is consumed) but names no command.
  EXPECT_EQ(keyMap.FindCommand('Q', {ssCtrl}), aecUnknownCommand);

  // Each warning carries the file's name and the line number before the problem itself.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("sample.qkm: line 10: unknown editor command \"aecNoSuchThing\""), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("unknown shortcut \"Hyper+V\""), std::string::npos) << warnings[1];
}

TEST(KeyMappingFile, MissingFileLeavesDefaultsAndDamagedFileSaysWhy) {
  TempDir dir;
  TVelEditorShortCut keyMap;
  // This extra binding shows that loading starts again from the defaults: the count drops back to
  // 64.
  keyMap.ShortCut().AddShortCut(aecUndo, 'Z', {ssCtrl});
  EXPECT_TRUE(LoadKeyMappings(keyMap, (dir / "none.qkm").string()).empty());
  EXPECT_EQ(keyMap.ShortCut().Count(), 64);

  struct Case {
    std::string bytes;
    std::string reason;
  };
  // The first text is given a length of 28 so that the embedded NULs are kept. The 11 bytes of
  // "[Actions]\r\n" and the 14 bytes of "actFind=Ctrl+F" put the first NUL at offset 25. The
  // second text starts with a UTF-16 byte-order mark, and the third is 2 MiB of one letter.
  const Case cases[] = {
      {std::string("[Actions]\r\nactFind=Ctrl+F\0\0\x13", 28), "NUL byte at offset 25"},
      {"\xFF\xFE[\0A\0", "UTF-16"},
      {std::string(2 << 20, 'x'), "too large"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "bad.qkm", std::ios::binary) << c.bytes;
    // Clearing first means that the count of 64 afterwards can only come from the defaults being
    // reloaded despite the error.
    keyMap.Clear();
    try {
      LoadKeyMappings(keyMap, (dir / "bad.qkm").string());
      ADD_FAILURE() << "no error for " << c.reason;
    } catch (const EFileError& e) {
      // The message must name the file and also give the reason.
      EXPECT_NE(std::string(e.what()).find("bad.qkm"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(keyMap.ShortCut().Count(), 64);  // the defaults are in place all the same
  }
}

TEST(KeyMappingFile, FileInForceFallsBackToDefaultQkm) {
  TempDir user, shipped;
  std::ofstream(shipped / "default.qkm") << "[Actions]\n";
  std::ofstream(user / "mine.qkm") << "[Actions]\n";
  const std::vector<std::string> folders = {user.Path().string(), shipped.Path().string()};
  // An existing file is used as given.
  EXPECT_EQ(KeyMappingFileName((user / "mine.qkm").string(), folders), (user / "mine.qkm").string());
  // A missing file falls back to default.qkm in the first listed folder that holds one, and an
  // empty name does the same.
  EXPECT_EQ(KeyMappingFileName((user / "gone.qkm").string(), folders), (shipped / "default.qkm").string());
  EXPECT_EQ(KeyMappingFileName("", folders), (shipped / "default.qkm").string());
  std::ofstream(user / "default.qkm") << "[Actions]\n";
  // Once the user folder has its own default.qkm it wins, because folders are searched in the
  // order listed.
  EXPECT_EQ(KeyMappingFileName("", folders), (user / "default.qkm").string());
  // When no folder holds default.qkm, the result is an empty name.
  EXPECT_EQ(KeyMappingFileName("", {(user / "sub").string()}), "");
}

// The shipped key map: every entry understood, no action key stolen from another action or
// from a default editor key (actions are matched first and would take it silently).
TEST(KeyMappingFile, ShippedDefaultIsClean) {
  TVelEditorShortCut keyMap;
  std::vector<std::string> warnings;
  auto actions = LoadKeyMappings(keyMap, Shipped.string(), &warnings);
  // The streamed message is only evaluated when the check fails, and then warnings is not empty,
  // so front() has an element.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  ASSERT_GT(actions.size(), 20u);

  TVelEditorShortCut defaults;
  defaults.LoadDefault();
  std::set<TShortCut> seen;
  for (const TVelActionShortCut& action : actions) {
    EXPECT_NE(action.ShortCut, scNone) << action.ActionName;
    EXPECT_TRUE(seen.insert(action.ShortCut).second) << action.ActionName << " shares its key";
    // A map holding only the defaults must find nothing here; otherwise the action would silently
    // take a default editor key.
    EXPECT_EQ(defaults.FindCommand(action.ShortCut), aecNone) << action.ActionName;
  }
  // Added editor keys are not dead: each reaches its own command.
  for (int i = 64; i < keyMap.ShortCut().Count(); ++i) {
    const TVelShortCutItem& item = keyMap.ShortCut().Items(i);
    // The first match wins, so an item shadowed by a default or by an earlier item would return
    // another command here.
    EXPECT_EQ(keyMap.FindCommand(item.ShortCut()), item.EditorCommand()) << ShortCutToMenuText(item.ShortCut());
    EXPECT_EQ(seen.count(item.ShortCut()), 0u) << ShortCutToMenuText(item.ShortCut()) << " is taken by an action";
  }
  // What a programmer expects.
  auto actionKey = [&](std::string_view name) {
    for (const TVelActionShortCut& action : actions)
      if (action.ActionName == name) return ShortCutToMenuText(action.ShortCut);
    return std::string("(none)");
  };
  EXPECT_EQ(actionKey("actSaveFile"), "Ctrl+S");
  EXPECT_EQ(actionKey("actUndo"), "Ctrl+Z");
  EXPECT_EQ(actionKey("actRedo"), "Ctrl+Y");
  EXPECT_EQ(actionKey("actFind"), "Ctrl+F");
  EXPECT_EQ(actionKey("actFindNext"), "F3");
  EXPECT_EQ(actionKey("actReplace"), "Ctrl+H");
  EXPECT_EQ(actionKey("actGoToLineNumber"), "Ctrl+G");
}
