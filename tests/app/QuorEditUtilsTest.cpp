/*
 * Tests free helper functions and the TQuorEdit settings object. The helpers cover the /L: and /C:
 * suffix on file names, history lists and their bar-separated text, file-dialog filter parsing,
 * FTP name detection, one-key INI access, recursive file collection, lock detection, the
 * context-menu library entry points and path expansion. Other tests check where the program folder
 * and data files are found. Most tests work inside a TempFolder, and several set environment
 * variables such as QUOREDIT_HOME and unset them afterwards. A final test checks that old FTP site
 * sections are taken out of the INI once and then erased.
 */
#include "app/QuorEditUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

#include "TempFolder.h"
#include "app/QuorEdit.h"
#include "app/VelIniFile.h"

namespace {

// Creates or truncates the file and writes text into it.
void Touch(const std::string& name, const std::string& text = "x") { std::ofstream(name) << text; }

TEST(QuorEditUtils, LineSuffixAndLineColumn) {
  struct Case {
    const char* arg;
    const char* file;
    int line, column;
  };
  const Case cases[] = {
      {"a.txt/L:5/C:3", "a.txt", 5, 3}, {"a.txt/L:5", "a.txt", 5, 1},  {"a.txt/L:x", "a.txt", 1, 1},
      {"a.txt", "a.txt", 0, 1},         {"/L:5", "", 5, 1},            {"d/a.c/L:120/C:", "d/a.c", 120, 1},
      {"a/l:5", "a/l:5", 0, 1},         {"a/L:2/c:4", "a", 2, 1},      {"x/C:3", "x/C:3", 0, 1},
  };
  for (const auto& c : cases) {
    auto split = SplitLineSuffix(c.arg);
    EXPECT_EQ(split.fileName, c.file) << c.arg;
    auto lc = ParseLineColumn(split.suffix);
    EXPECT_EQ(lc.line, c.line) << c.arg;
    EXPECT_EQ(lc.column, c.column) << c.arg;
  }
}

// After adding t1 to t20, the list is capped at fifteen, newest first: t20 down to t6.
TEST(QuorEditUtils, HistoryKeepsFifteenNewestFirstWithoutDuplicates) {
  std::vector<std::string> items;
  for (int i = 1; i <= 20; ++i) AddToHistory(items, std::string("t").append(std::to_string(i)));
  ASSERT_EQ(items.size(), 15u);
  EXPECT_EQ(items.front(), "t20");
  EXPECT_EQ(items.back(), "t6");
  // t10 is already present, so it moves to the front and the size stays 15.
  AddToHistory(items, "t10");
  EXPECT_EQ(items.size(), 15u);
  EXPECT_EQ(items.front(), "t10");
  EXPECT_EQ(std::count(items.begin(), items.end(), "t10"), 1);
  // Empty entries survive both directions, but an empty text gives no entries at all.
  EXPECT_EQ(ListToBarText({"a", "b", ""}), "a|b|");
  EXPECT_EQ(BarTextToList("a||b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(BarTextToList("").empty());
}

// The filter is description|pattern pairs. FilterExtension counts pairs from 1, takes the first
// pattern's extension, and falls back to the default for *.* or an index out of range. A pattern
// without "*." is returned whole. FilterDescription counts from 0, cuts at '(' and keeps the space
// before it.
TEST(QuorEditUtils, FilterExtensionAndDescription) {
  const std::string filter = "Text(*.txt;*.log)|*.txt;*.log|All(*.*)|*.*|Make|Makefile|C Files (*.c)|*.c";
  EXPECT_EQ(FilterExtension(filter, 1, "TXT"), "txt");
  EXPECT_EQ(FilterExtension(filter, 2, "TXT"), "TXT");
  EXPECT_EQ(FilterExtension(filter, 3, "TXT"), "Makefile");
  EXPECT_EQ(FilterExtension(filter, 9, "TXT"), "TXT");
  EXPECT_EQ(FilterDescription(filter, 0), "Text");
  EXPECT_EQ(FilterDescription(filter, 3), "C Files ");
  EXPECT_EQ(FilterDescription(filter, 4), "");
}

// Only a name that begins with upper-case "FTP:" counts.
TEST(QuorEditUtils, FtpNamesStartWithTheTag) {
  EXPECT_TRUE(IsFtpName("FTP:site:/a.txt"));
  EXPECT_FALSE(IsFtpName("/home/u/FTP:notes.txt"));
  EXPECT_FALSE(IsFtpName("ftp:site:/a.txt"));
}

// "yes" reads true and "FALSE" reads false, each against the opposite default.
TEST(QuorEditUtils, IniOneKeyHelpersReadTheBooleanRule) {
  TempFolder dir;
  std::string ini = dir.Path() + "/QUOREDIT.INI";
  Touch(ini, "[General]\nMultipleInstance=yes\nSaveBookmark=FALSE\n");
  EXPECT_TRUE(ReadIniBool(ini, "General", "MultipleInstance", false));
  EXPECT_FALSE(ReadIniBool(ini, "General", "SaveBookmark", true));
  WriteIniInteger(ini, "General", "OpenFilter", 3);
  EXPECT_EQ(ReadIniInteger(ini, "General", "OpenFilter", 0), 3);
  WriteIniString(ini, "General", "WorkDir", "/tmp");
  EXPECT_EQ(ReadIniString(ini, "General", "WorkDir", ""), "/tmp");
}

// The pattern list is split on ';' with spaces trimmed, and matching ignores case, so a.TXT is
// found. Subfolder files are listed before a folder's own files, the symlink back to root is not
// followed, and the FIFO is skipped.
TEST(QuorEditUtils, CollectFilesRecursesWithoutFollowingLinkLoops) {
  TempFolder dir;
  std::string root = dir.Path();
  std::filesystem::create_directories(root + "/sub/deeper");
  Touch(root + "/a.TXT");
  Touch(root + "/b.c");
  Touch(root + "/sub/c.txt");
  Touch(root + "/sub/deeper/d.txt");
  std::filesystem::create_directory_symlink(root, root + "/sub/loop");
  ASSERT_EQ(mkfifo((root + "/sub/pipe.txt").c_str(), 0600), 0);  // would block a reader: never listed
  std::vector<std::string> list;
  CollectFiles(root, "*.txt; *.c", list, true);
  std::vector<std::string> expected = {root + "/sub/deeper/d.txt", root + "/sub/c.txt", root + "/a.TXT",
                                       root + "/b.c"};
  EXPECT_EQ(list, expected);
  list.clear();
  // Non-recursive with *.* lists only the two top-level files, and the trailing slash on the
  // folder is accepted.
  CollectFiles(root + "/", "*.*", list, false);
  EXPECT_EQ(list.size(), 2u);
}

// A file counts as locked only when it exists and cannot be opened; the missing file and the
// writable file both report false.
TEST(QuorEditUtils, FileLockedMeansExistingButNotOpenable) {
  TempFolder dir;
  std::string name = dir.Path() + "/f.txt";
  EXPECT_FALSE(IsFileLocked(name, true));  // missing files are not locked
  Touch(name);
  EXPECT_FALSE(IsFileLocked(name, false));
  std::string reason;
  std::string fifoDir = dir.Path() + "/d";
  std::filesystem::create_directory(fifoDir);
  // A folder cannot be opened for writing, not even by root; it is no file either.
  EXPECT_FALSE(IsFileLocked(fifoDir, false, &reason));
  // Root ignores file modes, so the read-only case runs only for other users; the reason then
  // starts with the quoted name followed by a blank line.
  if (geteuid() != 0) {
    chmod(name.c_str(), 0444);
    EXPECT_TRUE(IsFileLocked(name, false, &reason));
    EXPECT_EQ(reason.rfind("\"" + name + "\"\n\n", 0), 0u);
  }
}

// A missing library file fails with a message, and so does a real library that lacks
// DllRegisterServer.
TEST(QuorEditUtils, ContextMenuLibraryAbsenceIsReported) {
  std::string error;
  EXPECT_FALSE(RegisterContextMenu("/nonexistent/libqeditcm.so", true, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // A library without the entry points.
  EXPECT_FALSE(RegisterContextMenu("libm.so.6", true, &error));
  EXPECT_NE(error.find("DllRegisterServer"), std::string::npos);
}

// The probe library's register entry creates the file named by QE_PROBE_MARK, and its unregister
// entry reports failure.
TEST(QuorEditUtils, ContextMenuLibraryEntriesAreCalled) {
  TempFolder dir;
  std::string mark = dir.Path() + "/mark";
  setenv("QE_PROBE_MARK", mark.c_str(), 1);
  std::string error;
  EXPECT_TRUE(RegisterContextMenu(QE_CONTEXT_MENU_PROBE, true, &error)) << error;
  EXPECT_TRUE(std::filesystem::exists(mark));
  EXPECT_FALSE(RegisterContextMenu(QE_CONTEXT_MENU_PROBE, false, &error));  // the entry reports failure
  EXPECT_NE(error.find("DllUnregisterServer failed"), std::string::npos) << error;
  unsetenv("QE_PROBE_MARK");
}

// The cases show the rules: "." and ".." are resolved, doubled and trailing slashes are dropped,
// and ':' and '\' are ordinary characters. ".." past the root stops at "/".
TEST(QuorEditUtils, ExpandFileNameResolvesAgainstTheGivenFolder) {
  struct Case {
    const char* name;
    const char* base;
    const char* expected;
  };
  const Case cases[] = {{"a.txt", "/home/u", "/home/u/a.txt"},   {"../b/./c", "/home/u", "/home/b/c"},
                        {"/abs//x/", "/home/u", "/abs/x"},       {"a:b\\c", "/w", "/w/a:b\\c"},
                        {"../../..", "/a", "/"}};
  for (const auto& c : cases) EXPECT_EQ(ExpandFileName(c.name, c.base), c.expected) << c.name;
  // A dot in a folder name is no extension, so ChangeFileExt appends the new one.
  EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
  EXPECT_EQ(ChangeFileExt("/a.b/c", ".BAK"), "/a.b/c.BAK");
  EXPECT_EQ(ChangeFileExt("/d/c.txt", ".BAK"), "/d/c.BAK");
}

// Precedence, last to first: HOME/.config, then an absolute XDG_CONFIG_HOME (a relative one is
// ignored), then a QUOREDIT.INI in the given folder, then QUOREDIT_HOME. Each result ends in '/'.
TEST(QuorEdit, ProgramFolderOverridesAndPortableUse) {
  TempFolder dir;
  std::map<std::string, std::string> vars = {{"HOME", "/home/u"}};
  auto env = [&](const std::string& n) { return vars.count(n) ? vars[n] : std::string(); };
  EXPECT_EQ(ResolveProgramFolder(env, dir.Path()), "/home/u/.config/quoredit/");
  vars["XDG_CONFIG_HOME"] = "relative/ignored";
  EXPECT_EQ(ResolveProgramFolder(env, dir.Path()), "/home/u/.config/quoredit/");
  vars["XDG_CONFIG_HOME"] = "/cfg";
  EXPECT_EQ(ResolveProgramFolder(env, dir.Path()), "/cfg/quoredit/");
  Touch(dir.Path() + "/QUOREDIT.INI");
  EXPECT_EQ(ResolveProgramFolder(env, dir.Path()), dir.Path() + "/");
  vars["QUOREDIT_HOME"] = "/tests/home";
  EXPECT_EQ(ResolveProgramFolder(env, dir.Path()), "/tests/home/");
}

TEST(QuorEdit, UserFileBeforeShippedDefault) {
  TempFolder dir;
  setenv("QUOREDIT_HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(ProgramFolder(), dir.Path() + "/");
  // FindDataFile names the program-folder path even when no such file exists there.
  EXPECT_EQ(FindDataFile("nothing-here.dat"), dir.Path() + "/nothing-here.dat");
  Touch(dir.Path() + "/autocorr.dat");
  EXPECT_EQ(FindDataFile("autocorr.dat"), dir.Path() + "/autocorr.dat");
  TQuorEdit q;
  // InitPaths derives the INI name and the key-mappings folder from the program folder.
  q.InitPaths();
  EXPECT_EQ(q.IniFileName, dir.Path() + "/QUOREDIT.INI");
  EXPECT_EQ(q.KeyMappingsFolder, dir.Path() + "/KeyMappings/");
  unsetenv("QUOREDIT_HOME");
}

TEST(QuorEdit, ColumnIndicatorsAndBackupMode) {
  TQuorEdit q;
  // Numbers are read across commas, semicolons, spaces and stray text, then sorted with the
  // duplicate 40 removed; the result also starts with 0.
  q.SetColumnIndicators("80, 40;120 x 40  8");
  EXPECT_EQ(q.ColumnIndicators, (std::vector<int>{0, 8, 40, 80, 120}));
  q.SetColumnIndicators("");
  EXPECT_TRUE(q.ColumnIndicators.empty());

  TempFolder dir;
  TVelIniFile ini(dir.Path() + "/QUOREDIT.INI");
  struct Case {
    const char *no, *bak, *tilt;
    int mode;
  };
  const Case cases[] = {{nullptr, nullptr, nullptr, 0}, {"False", "True", nullptr, 1}, {"True", "True", "yes", 2},
                        {"True", "False", "False", 0},  {"False", "false", "FALSE", 0}};
  for (const auto& c : cases) {
    // Erasing the section before each case keeps one row's flags out of the next; absent keys
    // count as unset.
    ini.EraseSection("General");
    if (c.no) ini.WriteString("General", "NoBackUp", c.no);
    if (c.bak) ini.WriteString("General", "BackUpBAK", c.bak);
    if (c.tilt) ini.WriteString("General", "BackUpTilt", c.tilt);
    q.ReadBackupMode(ini);
    EXPECT_EQ(q.BackupMode, c.mode);
  }
  ini.WriteString("General", "DefaultExtensions", ".c");
  q.ReadDocumentDefaults(ini);
  // The leading dot of the stored extension is dropped.
  EXPECT_EQ(q.DefaultExtension, "c");
}

}  // namespace

#include "app/OldFtpSites.h"

namespace {

// Each "SITE :" section becomes a site entry with defaults for missing or bad values: the
// non-numeric port reads 21, and the empty section gets user anonymous and timeout 15. The
// sections are then erased from the file, so the password text is gone, the other sections remain,
// and a second call finds nothing.
TEST(OldFtpSites, TakenOverOnceAndErased) {
  TempFolder dir;
  std::string name = dir.Path() + "/QUOREDIT.INI";
  Touch(name,
        "[General]\nA=1\n[SITE : home]\nADDR=ftp.example.org\nPASSWORD=secret\nPORT=x\nPASSIVE=yes\n"
        "[SITE : bare]\n[Other]\nB=2\n");
  TVelIniFile ini(name);
  auto sites = TakeOverOldFtpSites(ini);
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[0].Name, "home");
  EXPECT_EQ(sites[0].Host, "ftp.example.org");
  EXPECT_EQ(sites[0].Password, "secret");
  EXPECT_EQ(sites[0].Port, 21);
  EXPECT_TRUE(sites[0].Passive);
  EXPECT_EQ(sites[1].User, "anonymous");
  EXPECT_EQ(sites[1].Timeout, 15);
  std::ifstream in(name);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"General", "Other"}));
  EXPECT_TRUE(TakeOverOldFtpSites(ini).empty());
}

}  // namespace
