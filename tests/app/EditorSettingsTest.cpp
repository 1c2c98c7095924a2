// The editor's keys in the settings file: the value forms, defaults, ranges and a damaged file.
#include "app/EditorSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "app/FileFilters.h"
#include "app/SettingsKeys.h"
#include "app/VelIniFile.h"
#include "view/VelEditorOptionsText.h"

namespace {

// Each test gets its own settings file in a temporary folder, and Load reads its editor section
// into an editor and a presentation.
class EditorSettingsTest : public ::testing::Test {
 protected:
  TempFolder m_dir;
  std::string m_file = m_dir.Path() + "/QUOREDIT.INI";
  void Write(const std::string& text) { std::ofstream(m_file, std::ios::binary | std::ios::trunc) << text; }
  void Load(TVelEditor& editor, TVelEditorPresentation& look) {
    LoadEditorSettings(TVelIniFile(m_file), EditorSettingsSection, editor, look);
  }
};

// The black set beforehand shows that Load overwrites every colour with the table default. Without
// a Font key the font name keeps its own value.
TEST_F(EditorSettingsTest, MissingKeysGiveTheTableDefaults) {
  TVelEditor editor;
  TVelEditorPresentation look;
  look.Color = clBlack;
  Load(editor, look);
  EXPECT_EQ(look.Color, clWindow);
  EXPECT_EQ(look.GutterColor, clBtnFace);
  EXPECT_EQ(look.LockedLineColor, clBtnFace);
  EXPECT_EQ(look.CurrentLineColor, clInfoBk);
  EXPECT_EQ(look.NewLineMarkColor, clTeal);
  EXPECT_EQ(look.DiffColorDeletion, clRed);
  EXPECT_EQ(look.HyperLinkBackColor, clWindow);
  EXPECT_EQ(look.HyperLinkTextColor, clBlue);
  EXPECT_EQ(editor.ColumnCount(), 80);
  EXPECT_EQ(look.GutterWidth, 30);
  EXPECT_EQ(editor.TabSize(), 2);
  EXPECT_EQ(editor.IndentSize(), 2);
  EXPECT_EQ(look.LineSpace, 0);
  EXPECT_EQ(editor.Options(), DocumentEditorOptions);
  EXPECT_EQ(look.FontName, "Courier");  // the editor's own font stays
}

TEST_F(EditorSettingsTest, ValueFormsAsTheFileGivesThem) {
  struct Case {
    const char* line;
    std::function<bool(const TVelEditor&, const TVelEditorPresentation&)> check;
  };
  // A colour must have six hex digits, otherwise it takes clBtnFace rather than the clWindow of a
  // missing key. An unreadable pair counts as zero, so zz00ff is blue. A Font size of 0 is taken
  // from the height, -16 giving 12. The accepted ranges shown are TabSize 1 to 64, GutterWidth
  // from above 21, ColumnCount from above 2 and LineSpace from 0.
  const Case cases[] = {
      // pairs are red, green, blue in hexadecimal of either case
      {"BackColor=0000FF", [](auto&, auto& l) { return l.Color == clBlue; }},
      {"BackColor=ff0000", [](auto&, auto& l) { return l.Color == clRed; }},
      {"BackColor=0000F", [](auto&, auto& l) { return l.Color == clBtnFace; }},
      {"BackColor=", [](auto&, auto& l) { return l.Color == clBtnFace; }},
      {"BackColor=zz00ff", [](auto&, auto& l) { return l.Color == clBlue; }},
      // the set is read by name anywhere in the text
      {"Options=junk aeoShowGutter junk", [](auto& e, auto&) { return e.Options() == TVelEditorOptions{aeoShowGutter}; }},
      {"Options=[]", [](auto& e, auto&) { return e.Options().Empty(); }},
      {"Font=129|0|-13|굴림체|fpDefault|10|[fsBold]",
       [](auto&, auto& l) {
         return l.FontName == "굴림체" && l.FontSize == 10 && l.FontStyle == TFontStyles{fsBold} && l.FontCharset == 129;
       }},
      {"Font=1|0|-16|Mono|fpFixed|0|[]", [](auto&, auto& l) { return l.FontName == "Mono" && l.FontSize == 12; }},
      {"Font=garbage", [](auto&, auto& l) { return l.FontName == "Courier" && l.FontSize == 10; }},
      // a value out of range or no number takes the default
      {"TabSize=0", [](auto& e, auto&) { return e.TabSize() == 2; }},
      {"TabSize=65", [](auto& e, auto&) { return e.TabSize() == 2; }},
      {"TabSize=64", [](auto& e, auto&) { return e.TabSize() == 64; }},
      {"IndentSize=x", [](auto& e, auto&) { return e.IndentSize() == 2; }},
      {"GutterWidth=21", [](auto&, auto& l) { return l.GutterWidth == 30; }},
      {"GutterWidth=200", [](auto&, auto& l) { return l.GutterWidth == 200; }},
      {"ColumnCount=2", [](auto& e, auto&) { return e.ColumnCount() == 80; }},
      {"ColumnCount=1000", [](auto& e, auto&) { return e.ColumnCount() == 1000; }},
      {"LineSpace=-1", [](auto&, auto& l) { return l.LineSpace == 0; }},
      {"LineSpace=99999999999", [](auto&, auto& l) { return l.LineSpace == 0; }},
  };
  // Fresh objects for each case, so no value carries over from the case before.
  for (const Case& c : cases) {
    Write(std::string("[Editor Settings]\n") + c.line + "\n");
    TVelEditor editor;
    TVelEditorPresentation look;
    Load(editor, look);
    EXPECT_TRUE(c.check(editor, look)) << c.line;
  }
}

// Every key is written. System colours become RGB hex, and Options leaves out aeoReadOnly and
// lists the set in a fixed order whatever order it was given in. Reading and saving again must
// give the identical file.
TEST_F(EditorSettingsTest, SaveWritesEveryKeyAndReadsBackIdentically) {
  TVelEditor editor;
  TVelEditorPresentation look;
  editor.SetTabSize(8);
  editor.SetIndentSize(4);
  editor.SetColumnCount(120);
  editor.SetOptions({aeoShowLineNo, aeoShowGutter, aeoReadOnly});
  look.GutterWidth = 40;
  look.LineSpace = 3;
  look.Color = RGBColor(0x12, 0x34, 0x56);
  look.FontName = "굴림체";
  look.FontSize = 12;
  look.FontStyle = {fsItalic};
  {
    TVelIniFile ini(m_file);
    SaveEditorSettings(ini, EditorSettingsSection, editor, look);
  }
  const std::string text = ReadFile(m_file);
  EXPECT_NE(text.find("BackColor=123456\n"), std::string::npos);
  EXPECT_NE(text.find("GutterColor=f0f0f0\n"), std::string::npos);  // system colours as RGB
  EXPECT_NE(text.find("NewLineMarkColor=008080\n"), std::string::npos);
  EXPECT_NE(text.find("DiffColorDeletion=ff0000\n"), std::string::npos);
  EXPECT_NE(text.find("Options=[aeoShowGutter,aeoShowLineNo]\n"), std::string::npos);  // not the read-only state
  EXPECT_NE(text.find("Font=1|-2147483640|-16|굴림체|fpDefault|12|[fsItalic]\n"), std::string::npos);
  for (const char* key : {"LineNoColor", "LockedLineColor", "BookmarkColor", "CurrentLineColor", "DiffColorAddition",
                          "DiffColorChanged", "MatchingBracketBackColor", "MatchingBracketTextColor",
                          "HyperLinkBackColor", "HyperLinkTextColor", "ColumnCount", "GutterWidth", "TabSize",
                          "IndentSize", "LineSpace"})
    EXPECT_NE(text.find(std::string("\n") + key + "="), std::string::npos) << key;

  TVelEditor back;
  TVelEditorPresentation backLook;
  Load(back, backLook);
  EXPECT_EQ(back.TabSize(), 8);
  EXPECT_EQ(back.IndentSize(), 4);
  EXPECT_EQ(back.ColumnCount(), 120);
  EXPECT_EQ(back.Options(), (TVelEditorOptions{aeoShowLineNo, aeoShowGutter}));
  EXPECT_EQ(backLook.GutterWidth, 40);
  EXPECT_EQ(backLook.LineSpace, 3);
  EXPECT_EQ(backLook.Color, RGBColor(0x12, 0x34, 0x56));
  EXPECT_EQ(EditorFontText(backLook), EditorFontText(look));
  // Saving what was read gives the same file.
  {
    TVelIniFile ini(m_file);
    SaveEditorSettings(ini, EditorSettingsSection, back, backLook);
  }
  EXPECT_EQ(ReadFile(m_file), text);
}

// Load neither sets nor clears aeoReadOnly: the file's value is ignored, and the editor's own flag
// survives a later load.
TEST_F(EditorSettingsTest, ReadOnlyBelongsToTheDocument) {
  Write("[Editor Settings]\nOptions=[aeoReadOnly,aeoShowGutter]\n");
  TVelEditor editor;
  TVelEditorPresentation look;
  Load(editor, look);
  EXPECT_FALSE(editor.HasOption(aeoReadOnly));
  editor.SetOption(aeoReadOnly, true);
  Write("[Editor Settings]\nOptions=[aeoShowLineNo]\n");
  Load(editor, look);
  EXPECT_TRUE(editor.HasOption(aeoReadOnly));
  EXPECT_TRUE(editor.HasOption(aeoShowLineNo));
}

// Binary junk, duplicate keys, stray lines and sections without a header: what can be read is
// read (the first of two keys wins), the rest takes its default.
TEST_F(EditorSettingsTest, DamagedFileReadsWhatItCanAndDefaultsTheRest) {
  // TabSize=7 sits before any header and is not read. In the section the first TabSize wins, the
  // unreadable GutterWidth falls back to 30, and "[]" opens a nameless section that takes
  // LineSpace=4.
  std::string junk = "\x01\x02\xff\xfe[[[\n=novalue\nTabSize=7\n";
  junk += std::string("\0\0\0garbage\x80\x81\n", 13);
  junk += "[Editor Settings]\nTabSize=6\nTabSize=9\nGutterWidth=\xff\xfe\nColumnCount=77\n[]\nLineSpace=4\n";
  junk += "[Editor Settings]\nIndentSize=5\n";  // a second section of the name is never read
  Write(junk);
  TVelEditor editor;
  TVelEditorPresentation look;
  Load(editor, look);
  EXPECT_EQ(editor.TabSize(), 6);
  EXPECT_EQ(look.GutterWidth, 30);
  EXPECT_EQ(editor.ColumnCount(), 77);
  EXPECT_EQ(look.LineSpace, 0);  // under a section of no name
  EXPECT_EQ(editor.IndentSize(), 2);
  // Writing keeps the unreadable lines as they were and changes only the key written.
  TVelIniFile(m_file).WriteInteger("Editor Settings", "TabSize", 3);
  std::string after = ReadFile(m_file);
  EXPECT_NE(after.find("TabSize=3\nTabSize=9\n"), std::string::npos);
  EXPECT_NE(after.find(std::string("\0\0\0garbage", 10)), std::string::npos);
}

// Lines of 1024 bytes, written MaxFileSize/1024 + 1 times, plus the header push the file past
// MaxFileSize. Reading then gives defaults, and a write moves the old file to ".damaged" and
// starts over with only the written key.
TEST_F(EditorSettingsTest, OversizedFileGivesDefaultsAndIsKeptAsideOnWrite) {
  {
    std::ofstream out(m_file, std::ios::binary);
    out << "[General]\nMaximizeEditor=True\n";
    const std::string line(1023, 'x');
    for (long long n = 0; n <= TVelIniFile::MaxFileSize / 1024; ++n) out << line << '\n';
  }
  TVelIniFile ini(m_file);
  EXPECT_FALSE(ini.ReadBool("General", "MaximizeEditor", false));
  ini.WriteBool("General", "MonitorFile", false);
  EXPECT_EQ(ReadFile(m_file), "[General]\nMonitorFile=False\n");
  EXPECT_GT(std::filesystem::file_size(m_file + ".damaged"), static_cast<uintmax_t>(TVelIniFile::MaxFileSize));
}

// Two programs store their settings in the one file at the same time (the editor its editor
// settings and options, the compare program its window): no key of either is lost.
TEST_F(EditorSettingsTest, TwoProgramsWritingAtOnceLoseNoKey) {
  Write("[General]\nKeep=1\n");
  // Each child runs 25 rounds. The editor child saves its settings and then one key per round, and
  // the other batches two writes between BeginUpdate and EndUpdate.
  auto run = [this](int program) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (int round = 0; round < 25; ++round) {
      TVelIniFile ini(m_file);
      if (program == 0) {
        TVelEditor editor;
        TVelEditorPresentation look;
        editor.SetTabSize(1 + round % 8);
        SaveEditorSettings(ini, EditorSettingsSection, editor, look);
        ini.WriteInteger("General", "EditorRound" + std::to_string(round), round);
      } else {
        ini.BeginUpdate();
        ini.WriteInteger("QuorDiff", "Left", round);
        ini.WriteInteger("QuorDiff", "DiffRound" + std::to_string(round), round);
        ini.EndUpdate();
      }
    }
    // _exit ends the child without running the destructors or exit handlers copied from the test
    // process.
    _exit(0);
  };
  const pid_t editor = run(0), diff = run(1);
  for (pid_t pid : {editor, diff}) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TVelIniFile ini(m_file);
  EXPECT_EQ(ini.ReadInteger("General", "Keep", 0), 1);
  for (int round = 0; round < 25; ++round) {
    EXPECT_EQ(ini.ReadInteger("General", "EditorRound" + std::to_string(round), -1), round);
    EXPECT_EQ(ini.ReadInteger("QuorDiff", "DiffRound" + std::to_string(round), -1), round);
  }
  // The editor's last round is 24, so TabSize is 1 + 24 % 8 = 1. The section must hold all 21
  // keys.
  EXPECT_EQ(ini.ReadInteger(EditorSettingsSection, "TabSize", 0), 1 + 24 % 8);
  EXPECT_EQ(ini.ReadSection(EditorSettingsSection).size(), 21u);
}

// LargeFileSize 0 and DefaultEncoding 9 are out of range and fall back to 10 and 1, while style 2
// is kept. Key lookup ignores case, and an unknown key throws.
TEST(SettingsKeys, RangedIntegersFallBackToTheirDefault) {
  TempFolder dir;
  const std::string file = dir.Path() + "/QUOREDIT.INI";
  std::ofstream(file) << "[General]\nLargeFileSize=0\nDefaultLineBreakStyle=2\nDefaultEncoding=9\n";
  TVelIniFile ini(file);
  EXPECT_EQ(ReadSettingInteger(ini, "General", "LargeFileSize"), 10);
  EXPECT_EQ(ReadSettingInteger(ini, "General", "DefaultLineBreakStyle"), 2);
  EXPECT_EQ(ReadSettingInteger(ini, "General", "DefaultEncoding"), 1);
  // the two defaults of a key differ where the table says so
  EXPECT_STREQ(FindSettingKey("general", "maximizeeditor")->ReaderDefault, "False");
  EXPECT_STREQ(FindSettingKey("General", "MaximizeEditor")->PageDefault, "True");
  EXPECT_THROW(ReadSettingInteger(ini, "General", "NoSuchKey"), std::logic_error);
}

// The text alternates description and pattern separated by "|". A trailing "|" adds nothing, an
// empty leading pair is dropped, and a lone description becomes a row with no pattern, which
// Compose leaves out. FilterExtensions keeps only "*.ext" masks, trimmed, dropping "*", "*.*" and
// "x.y".
TEST(FileFilters, TextAndRows) {
  struct Case {
    const char* text;
    std::vector<TFileFilterRow> rows;
    const char* composed;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"Text(*.txt)|*.txt", {{"Text(*.txt)", "*.txt"}}, "Text(*.txt)|*.txt"},
      {"A|*.a|B|*.b;*.c|", {{"A", "*.a"}, {"B", "*.b;*.c"}}, "A|*.a|B|*.b;*.c"},
      {"A|*.a|Lonely", {{"A", "*.a"}, {"Lonely", ""}}, "A|*.a"},  // incomplete rows are not written
      {"||A|*.a", {{"A", "*.a"}}, "A|*.a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseFileFilters(c.text), c.rows) << c.text;
    EXPECT_EQ(ComposeFileFilters(c.rows), c.composed) << c.text;
  }
  EXPECT_EQ(FilterExtensions("*.c; *.h;*;*.*;x.y;*.tar-gz"), (std::vector<std::string>{".c", ".h", ".tar-gz"}));
}

}  // namespace
