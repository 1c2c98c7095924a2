/*
 * Tests TVelIniFile, an INI reader and writer for the settings file, against files compared byte
 * for byte. The checks fix the rules for reading booleans, integers and floats, and show that
 * section and key names ignore case and the first duplicate key wins. Writes change only the lines
 * they touch and keep comments, blank lines and order, and values round-trip exactly. Further
 * tests cover rereading a file that another writer changed, batching writes between BeginUpdate
 * and EndUpdate, several processes writing at once, and writing through a symbolic link with the
 * mode kept. Failed writes must throw EIniFileError, leave no temporary file and never overwrite
 * an unreadable file.
 */
#include "app/VelIniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"

namespace {

// Gives "K0", "K1" and so on.
std::string Key(int n) {
  std::string k = "K";
  k += std::to_string(n);
  return k;
}

void WriteFile(const std::string& name, const std::string& text) {
  // Binary and truncating, so the file holds exactly the given bytes with no newline translation.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
}

class VelIniFileTest : public ::testing::Test {
 protected:
  TempFolder m_dir;
  // m_dir is declared first, so its path exists when this is built.
  std::string m_ini = m_dir.Path() + "/QUOREDIT.INI";
};

TEST_F(VelIniFileTest, BooleanAndIntegerReadingRules) {
  WriteFile(m_ini,
            "[General]\nF1=False\nF2=false\nF3= FALSE \nT1=True\nT2=yes\nT3=\nT4=0\n"
            "I1=12\nI2= 7 \nI3=-3\nI4=+4\nI5=x\nI6=12abc\nI7=\nI8=99999999999\nI9=+-1\n");
  TVelIniFile ini(m_ini);
  struct BoolCase {
    const char* key;
    bool expected;
  };
  // Only a spelling of false, in any case and with spaces trimmed, reads as false; an empty value,
  // "0" and "yes" all read as true. Each read passes the opposite default, so a pass cannot come
  // from the default.
  const BoolCase bools[] = {{"F1", false}, {"F2", false}, {"F3", false}, {"T1", true},
                            {"T2", true},  {"T3", true},  {"T4", true}};
  for (const auto& c : bools) {
    EXPECT_EQ(ini.ReadBool("General", c.key, !c.expected), c.expected) << c.key;
  }
  EXPECT_TRUE(ini.ReadBool("General", "Missing", true));
  EXPECT_FALSE(ini.ReadBool("General", "Missing", false));
  EXPECT_FALSE(ini.ReadBool("NoSection", "F1", false));

  struct IntCase {
    const char* key;
    int expected;
  };
  // Surrounding spaces and a single sign are accepted. Trailing text, an empty value, a number too
  // large for int and "+-" all fall back to the default 55.
  const IntCase ints[] = {{"I1", 12}, {"I2", 7},  {"I3", -3}, {"I4", 4},  {"I5", 55},
                          {"I6", 55}, {"I7", 55}, {"I8", 55}, {"I9", 55}, {"Missing", 55}};
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("General", c.key, 55), c.expected) << c.key;
}

TEST_F(VelIniFileTest, NamesIgnoreCaseAndFirstKeyWins) {
  // Neither the duplicate "0" nor the keys under the repeated heading show up in ReadSection. Key
  // and value are trimmed around the first '=', so later '=' signs stay in the value.
  WriteFile(m_ini, "; comment\n[Last Files]\n0=/a\n1=/b\n0=/dup\n[last files]\n2=/c\n[Other]\nK = spaced = value \n");
  TVelIniFile ini(m_ini);
  EXPECT_EQ(ini.ReadString("LAST FILES", "0", ""), "/a");
  EXPECT_EQ(ini.ReadSection("Last Files"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(ini.ReadString("other", "k", ""), "spaced = value");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Last Files", "Other"}));
  EXPECT_TRUE(ini.ValueExists("Other", "K"));
  EXPECT_FALSE(ini.ValueExists("Other", "L"));
}

TEST_F(VelIniFileTest, MissingFileReadsDefaultsAndIsCreatedOnWrite) {
  std::string nested = m_dir.Path() + "/sub/dir/QUOREDIT.INI";
  // None of the folders exist: reads give defaults, and the first write creates sub/dir and the
  // file.
  TVelIniFile ini(nested);
  EXPECT_EQ(ini.ReadString("General", "WorkDir", "def"), "def");
  EXPECT_TRUE(ini.ReadSections().empty());
  ini.WriteString("General", "WorkDir", "/home");
  EXPECT_EQ(ReadFile(nested), "[General]\nWorkDir=/home\n");
}

TEST_F(VelIniFileTest, WritesKeepFileOrderCommentsAndLayout) {
  const std::string original =
      "; settings\n[General]\nA=1\nB=2\n\n[Syntax]\nC=c, *.c, c.stx\n\n[Editor Settings]\nTabSize=4\n";
  WriteFile(m_ini, original);
  TVelIniFile ini(m_ini);
  // B is updated in place with its original spelling kept. New keys go at the end of their
  // section, before its blank line, and a new section is appended after a blank line.
  ini.WriteString("general", "b", "20");
  ini.WriteString("General", "New", "x");
  ini.WriteString("Syntax", "D", "d");
  ini.WriteString("Find", "LastFindOptions", "[]");
  EXPECT_EQ(ReadFile(m_ini),
            "; settings\n[General]\nA=1\nB=20\nNew=x\n\n[Syntax]\nC=c, *.c, c.stx\nD=d\n\n"
            "[Editor Settings]\nTabSize=4\n\n[Find]\nLastFindOptions=[]\n");
  // Removes the heading, the keys and the blank line after the section.
  ini.EraseSection("SYNTAX");
  ini.DeleteKey("General", "A");
  EXPECT_EQ(ReadFile(m_ini),
            "; settings\n[General]\nB=20\nNew=x\n\n[Editor Settings]\nTabSize=4\n\n[Find]\nLastFindOptions=[]\n");
}

TEST_F(VelIniFileTest, ValuesRoundTripExactly) {
  TVelIniFile ini(m_ini);
  // Values with leading spaces, quotes, '=', brackets, control characters, a tab, and the empty
  // value.
  const std::string values[] = {",:.=[](){} ", "  lead", "\"quoted\"", "a=b", "129|0|-13|굴림체|fpDefault|10|[]",
                                "", "\x02line\x02", "tab\t"};
  int n = 0;
  for (const auto& v : values) ini.WriteString("S", Key(n++), v);
  // A second object opened after the writes reads what reached the file.
  TVelIniFile other(m_ini);
  n = 0;
  for (const auto& v : values) EXPECT_EQ(other.ReadString("S", Key(n++), "?"), v);
  // A line break cannot live in one line; it must not create a stray key.
  ini.WriteString("S", "Multi", "a\nX=1");
  // other was opened before this write, so the expectations also show that it sees a change made
  // by another object. Exactly one key, Multi, is added.
  EXPECT_FALSE(other.ValueExists("S", "X=1"));
  EXPECT_EQ(other.ReadSection("S").size(), std::size(values) + 1);
}

TEST_F(VelIniFileTest, ReadsCrLfAndByteOrderMark) {
  // The byte order mark and the CR of each CR LF are dropped on reading.
  WriteFile(m_ini, "\xEF\xBB\xBF[General]\r\nMaximizeEditor=False\r\nDefaultExtensions=TXT\r\n");
  TVelIniFile ini(m_ini);
  EXPECT_FALSE(ini.ReadBool("General", "MaximizeEditor", true));
  EXPECT_EQ(ini.ReadString("General", "DefaultExtensions", ""), "TXT");
}

// Found by fuzzing: a write elsewhere in the file changed what these read as.
TEST_F(VelIniFileTest, AWriteChangesNoOtherValue) {
  struct Case {
    const char* what;
    std::string text, section, key, value;
  };
  const Case cases[] = {
      // the mark was dropped, so a second mark became the first and a stray line section A
      // ("?": no such key)
      {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "?"},
      // a final CR was written bare and read back as half of a CR LF
      {"a value ending in CR", "[A]\nk=\"quoted\"tail\r\r\n", "A", "k", "\"quoted\"tail\r"},
  };
  // Each case writes to an unrelated section, then rereads with a fresh object; the checked value
  // must not change.
  for (const Case& c : cases) {
    WriteFile(m_ini, c.text);
    TVelIniFile ini(m_ini);
    ASSERT_EQ(ini.ReadString(c.section, c.key, "?"), c.value) << c.what;
    ini.WriteString("Other", "Key", "1");
    EXPECT_EQ(TVelIniFile(m_ini).ReadString(c.section, c.key, "?"), c.value) << c.what;
  }
}

TEST_F(VelIniFileTest, SeesChangesOfAnotherWriterAndMergesInsteadOfOverwriting) {
  // Two objects on one file. b's write must reread the file and merge, or it would drop the Two
  // written by a after b cached the file.
  TVelIniFile a(m_ini), b(m_ini);
  a.WriteString("General", "One", "1");
  EXPECT_EQ(b.ReadString("General", "One", ""), "1");  // b caches the file now
  a.WriteString("General", "Two", "2");
  b.WriteString("Diff", "Three", "3");  // must not drop a's later key
  TVelIniFile c(m_ini);
  EXPECT_EQ(c.ReadString("General", "Two", ""), "2");
  EXPECT_EQ(c.ReadString("Diff", "Three", ""), "3");
  EXPECT_EQ(b.ReadString("General", "Two", ""), "2");
}

TEST_F(VelIniFileTest, UpdateBracketWritesOnceAndReadsPendingValues) {
  TVelIniFile ini(m_ini);
  // Writes are held until EndUpdate; reads in between see the pending values, and the file is not
  // created until then. false is written as "False".
  ini.BeginUpdate();
  ini.WriteInteger("MainWindow", "Left", 10);
  ini.WriteBool("MainWindow", "Maximized", false);
  EXPECT_EQ(ini.ReadInteger("MainWindow", "Left", 0), 10);
  EXPECT_FALSE(std::filesystem::exists(m_ini));
  ini.EndUpdate();
  EXPECT_EQ(ReadFile(m_ini), "[MainWindow]\nLeft=10\nMaximized=False\n");
}

TEST_F(VelIniFileTest, ConcurrentProcessesLoseNoKeys) {
  // Each of the 4 children writes 40 keys to its own section, and each write is a separate
  // read-modify-write.
  const int children = 4, keysEach = 40;
  std::vector<pid_t> pids;
  for (int c = 0; c < children; ++c) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TVelIniFile ini(m_ini);
      for (int k = 0; k < keysEach; ++k) ini.WriteInteger("P" + std::to_string(c), Key(k), k);
      _exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TVelIniFile ini(m_ini);
  // Every section must have all 40 keys; a write that lost a race would be missing some.
  for (int c = 0; c < children; ++c) EXPECT_EQ(ini.ReadSection("P" + std::to_string(c)).size(), size_t(keysEach));
}

TEST_F(VelIniFileTest, KeepsModeAndWritesThroughSymbolicLink) {
  std::string real = m_dir.Path() + "/real.ini";
  WriteFile(real, "[A]\nx=1\n");
  chmod(real.c_str(), 0640);
  // m_ini is a link to real. The write must go to the target, leave the link a link and keep the
  // target's 0640 mode.
  std::filesystem::create_symlink(real, m_ini);
  TVelIniFile ini(m_ini);
  ini.WriteString("A", "y", "2");
  EXPECT_TRUE(std::filesystem::is_symlink(m_ini));
  EXPECT_EQ(ReadFile(real), "[A]\nx=1\ny=2\n");
  struct stat st {};
  stat(real.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(VelIniFileTest, FailedWriteIsReportedAndLeavesNoTemporaryFile) {
  std::string blocker = m_dir.Path() + "/notafolder";
  WriteFile(blocker, "x");
  // The parent path is a regular file, so the folder cannot be created; the write throws with the
  // path in the message.
  TVelIniFile ini(blocker + "/QUOREDIT.INI");
  EXPECT_THROW(ini.WriteString("A", "B", "C"), EIniFileError);
  try {
    ini.WriteString("A", "B", "C");
  } catch (const EIniFileError& e) {
    EXPECT_NE(std::string(e.what()).find("notafolder"), std::string::npos);
  }
  // The failed write leaves no value behind in memory.
  EXPECT_EQ(ini.ReadString("A", "B", "none"), "none");
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(m_dir.Path())) ++entries;
  // Only the blocker file remains, so no temporary file was left.
  EXPECT_EQ(entries, 1u);
}

TEST_F(VelIniFileTest, UnreadableFileIsNeverOverwritten) {
  // A folder at the path opens but cannot be read: reads give the default, and a write refuses
  // with "Cannot read" instead of replacing it.
  std::filesystem::create_directory(m_ini);  // opens, but every read fails
  TVelIniFile ini(m_ini);
  EXPECT_EQ(ini.ReadString("A", "B", "def"), "def");
  try {
    ini.WriteString("A", "B", "C");
    FAIL() << "write succeeded";
  } catch (const EIniFileError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot read"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_directory(m_ini));
}

TEST_F(VelIniFileTest, FloatsUseThePointAndFallBack) {
  TVelIniFile ini(m_ini);
  ini.WriteFloat("Print Settings", "Margin", 2.5);
  ini.WriteString("Print Settings", "Bad", "2,5");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Print Settings", "Margin", 0), 2.5);
  // "2,5" does not parse with the point as separator, so the default 0 is returned.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Print Settings", "Bad", 0), 0);
  EXPECT_EQ(ini.ReadString("Print Settings", "Margin", ""), "2.5");
}

}  // namespace
