/*
 * Tests the mapping from document file names to syntax definition files, and the settings around
 * it. TVelSyntaxMap::Resolve picks the first entry whose pattern matches a file name and locates
 * its .stx file through TVelDataFolders, where a user-folder copy hides the shared one. Entries
 * and the highlight option are read from and written to a TVelMemorySettings, and
 * LoadDefinitionFor combines these steps to load a definition into a TVelSyntax. Each TempFolders
 * instance builds its own user and shared folder tree and deletes it when it goes out of scope.
 */
#include "view/VelEditorOptionsText.h"
#include "view/VelSyntaxMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each instance gets a distinct root from the process id and a static counter, so tests in one run
// never share folders. Folder paths end with a slash so that relative names can be appended
// directly.
struct TempFolders {
  fs::path root;
  TVelDataFolders folders;
  TempFolders() {
    root = fs::temp_directory_path() / ("qe_map_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(root / "user" / "Syntax");
    fs::create_directories(root / "shared" / "Syntax");
    folders.User = (root / "user").string() + "/";
    folders.Shared = (root / "shared").string() + "/";
  }
  ~TempFolders() { fs::remove_all(root); }
  void Write(const std::string& rel, const std::string& text) {
    // Opens the file in binary mode so the CR LF endings in definition text are written unchanged.
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  static inline int counter = 0;
};

}  // namespace

TEST(VelSyntaxMap, ResolvesByExtensionInEntryOrder) {
  TempFolders t;
  // Each value is a name, patterns and a file, separated by commas; patterns are separated by
  // semicolons. Entry 4 lacks fields, and entry 3 has blanks around its fields and an absolute
  // file path.
  const TVelKeyValueList entries = {{"0", "C,*.c;*.h,c.stx"}, {"1", "Any,*.c,other.stx"},
                                    {"2", "Spaced,*.c; *.h2,sp.stx"}, {"3", "Abs, *.pas , /opt/x/pas.stx "},
                                    {"4", "Broken"}, {"5", "Make,*.mk;Makefile,make.stx"}};
  struct Case {
    const char* file;
    std::string expect;
  };
  // Matching ignores the directory part and letter case. Entry 0 wins over entry 1 for .c files. A
  // bare name such as Makefile matches only the whole file name. A file without an extension
  // matches nothing, even when its folder has a dot. A relative .stx name resolves under Syntax/
  // in the shared folder, while an absolute one is returned trimmed.
  const Case cases[] = {
      {"x.C", t.folders.Shared + "Syntax/c.stx"},
      {"/home/u/src/x.h", t.folders.Shared + "Syntax/c.stx"},
      {"x.cpp", ""},
      {"x.h2", ""},  // ' *.h2' keeps its blank and never matches
      {"a.b/noext", ""},
      {"unit.PaS", "/opt/x/pas.stx"},
      {"/src/Makefile", t.folders.Shared + "Syntax/make.stx"},
      {"MAKEFILE", t.folders.Shared + "Syntax/make.stx"},
      {"Makefile.am", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TVelSyntaxMap::Resolve(c.file, entries, t.folders), c.expect) << c.file;

  // A user copy of a definition wins over the shipped one.
  t.Write("user/Syntax/c.stx", "#SyntaxName=Mine\r\n");
  EXPECT_EQ(TVelSyntaxMap::Resolve("x.c", entries, t.folders), t.folders.User + "Syntax/c.stx");
}

TEST(VelSyntaxMap, EntriesRoundTripThroughSettings) {
  TVelMemorySettings ini;
  ini.WriteString("Syntax", "0", "C, *.c;*.h ,c.stx");
  ini.WriteString("Syntax", "1", "Pascal,*.pas,pascal.stx");
  // Reading trims the blanks around each field, so " *.c;*.h " becomes "*.c;*.h".
  auto rows = TVelSyntaxMap::ReadEntries(ini);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (TVelSyntaxMapEntry{"C", "*.c;*.h", "c.stx"}));
  rows.insert(rows.begin() + 1, TVelSyntaxMapEntry{"Half", "", "half.stx"});  // incomplete: not written
  // Keys are row positions. The incomplete row at position 1 is skipped without renumbering, which
  // leaves key 1 absent and Pascal under key 2, and the earlier key 1 is gone from the section.
  TVelSyntaxMap::WriteEntries(ini, rows);
  EXPECT_EQ(ini.ReadSection("Syntax"),
            (TVelKeyValueList{{"0", "C,*.c;*.h,c.stx"}, {"2", "Pascal,*.pas,pascal.stx"}}));
}

TEST(VelSyntaxMap, HighlightBitOfEditorOptions) {
  TVelMemorySettings ini;
  // A new settings file colours documents; switching it off keeps the other default options.
  EXPECT_TRUE(TVelSyntaxMap::ReadHighlightSyntax(ini));
  TVelSyntaxMap::WriteHighlightSyntax(ini, false);
  EXPECT_FALSE(TVelSyntaxMap::ReadHighlightSyntax(ini));
  EXPECT_EQ(ini.ReadString("Editor Settings", "Options", ""), EditorOptionsToText(DefaultEditorOptions));
  TVelSyntaxMap::WriteHighlightSyntax(ini, true);
  // rfind with position 0 tests for a prefix: the set is written as a bracketed, comma-separated
  // list of names in bit order, with the highlight bit between the two names shown.
  EXPECT_EQ(ini.ReadString("Editor Settings", "Options", "").rfind("[aeoAutoIndent,aeoHighlightCurrentLine,aeoHighlightSyntax,", 0),
            0u);
  // The set is read by name anywhere in the text and written back in bit order.
  ini.WriteString("Editor Settings", "Options", "junk aeoUseSpace aeoHighlightSyntax");
  EXPECT_TRUE(TVelSyntaxMap::ReadHighlightSyntax(ini));
  TVelSyntaxMap::WriteHighlightSyntax(ini, false);
  // Unknown words such as junk are dropped when the set is written back; only recognised option
  // names remain.
  EXPECT_EQ(ini.ReadString("Editor Settings", "Options", ""), "[aeoUseSpace]");
  EXPECT_FALSE(TVelSyntaxMap::ReadHighlightSyntax(ini));
}

TEST(VelSyntaxMap, AssociateAcceptsOnlyRealExtensions) {
  struct Case {
    const char* pattern;
    const char* ext;  // nullptr: refused
  };
  // The accepted cases are "*." followed by an extension of letters, "-" or "+", returned with its
  // dot. A lone star, a wildcard or empty extension, a missing star, a bare name, and any blank,
  // slash or semicolon are refused.
  const Case cases[] = {{"*.c", ".c"},   {"*.tar-gz", ".tar-gz"}, {"*.C++", ".C++"}, {"*", nullptr},
                        {"*.*", nullptr}, {"*.", nullptr},        {".c", nullptr},   {"*.c h", nullptr},
                        {"*.a/b", nullptr}, {"Makefile", nullptr}, {" *.c", nullptr}, {"*.x;rm", nullptr}};
  for (const Case& c : cases) {
    const auto got = TVelSyntaxMap::AssociationExtension(c.pattern);
    if (c.ext) {
      ASSERT_TRUE(got.has_value()) << c.pattern;
      EXPECT_EQ(*got, c.ext);
    } else {
      EXPECT_FALSE(got.has_value()) << c.pattern;
    }
  }
}

TEST(VelDataFolders, SyntaxFilesListTheUserFolderFirstWithoutShadowedCopies) {
  TempFolders t;
  t.Write("shared/Syntax/c.stx", "#SyntaxName=C\r\n#Extensions=*.c\r\n");
  t.Write("shared/Syntax/go.stx", "#SyntaxName=Go\r\n#Extensions=*.go\r\n");
  t.Write("shared/Syntax/readme.txt", "not a definition");
  t.Write("user/Syntax/c.stx", "#SyntaxName=My C\r\n#Extensions=*.c;*.h\r\n");
  // Only .stx files are listed, user folder first. The shared c.stx is left out because a user
  // file with the same name hides it, and readme.txt is ignored.
  const auto files = t.folders.SyntaxFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], t.folders.User + "Syntax/c.stx");
  EXPECT_EQ(files[1], t.folders.Shared + "Syntax/go.stx");
  // Default entries take the name and extensions from each file's header lines and keep only the
  // file name, so the user's My C definition replaces the shared C one.
  const auto rows = TVelSyntaxMap::DefaultEntries(t.folders);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (TVelSyntaxMapEntry{"My C", "*.c;*.h", "c.stx"}));
  // A shared definition maps to the same relative path in the user folder; a path outside the
  // shared folder is returned unchanged.
  EXPECT_EQ(t.folders.WritableSyntaxFile(t.folders.Shared + "Syntax/go.stx"), t.folders.User + "Syntax/go.stx");
  EXPECT_EQ(t.folders.WritableSyntaxFile("/elsewhere/x.stx"), "/elsewhere/x.stx");
  EXPECT_EQ(t.folders.Find("Syntax/go.stx"), t.folders.Shared + "Syntax/go.stx");
  EXPECT_EQ(t.folders.Find("nothing.dat"), "");
}

TEST(VelDataFolders, DefaultFollowsQuoreditHome) {
  // Saves the variable so it can be restored or removed afterwards, keeping other tests in the
  // process unaffected.
  const char* old = std::getenv("QUOREDIT_HOME");
  const std::string saved = old ? old : "";
  setenv("QUOREDIT_HOME", "/tmp/qe-home", 1);
  const TVelDataFolders f = TVelDataFolders::Default();
  // The user folder comes from QUOREDIT_HOME with a slash appended, and the shared one is the
  // build-time data directory.
  EXPECT_EQ(f.User, "/tmp/qe-home/");
  EXPECT_EQ(f.Shared, std::string(QE_SOURCE_DATA_DIR) + "/");
  if (old) setenv("QUOREDIT_HOME", saved.c_str(), 1);
  else unsetenv("QUOREDIT_HOME");
}

TEST(VelSyntaxMap, LoadDefinitionForADocument) {
  TempFolders t;
  t.Write("shared/Syntax/c.stx", "#SyntaxName=C\r\n#Keyword1=\r\nint\r\n");
  TVelMemorySettings ini;
  ini.WriteString("Syntax", "0", "C,*.c,c.stx");
  // Entry 1 names a file that exists in neither folder, so loading for a matching document must
  // fail.
  ini.WriteString("Syntax", "1", "Gone,*.x,gone.stx");
  TVelSyntax syntax;
  TVelSyntaxFont font;
  font.Name = "Noto Sans Mono CJK KR";
  // The caller's font becomes the loaded definition's base font.
  EXPECT_TRUE(TVelSyntaxMap::LoadDefinitionFor(syntax, "/src/a.c", font, ini, t.folders));
  EXPECT_EQ(syntax.SyntaxName(), "C");
  EXPECT_EQ(syntax.BaseFont().Name, "Noto Sans Mono CJK KR");
  TColor c;
  TVelSyntaxFontIndex f;
  EXPECT_TRUE(syntax.FindKeyword("int", c, f));
  EXPECT_FALSE(TVelSyntaxMap::LoadDefinitionFor(syntax, "a.x", font, ini, t.folders));  // file missing
  EXPECT_FALSE(TVelSyntaxMap::LoadDefinitionFor(syntax, "a.txt", font, ini, t.folders));  // no entry
}
