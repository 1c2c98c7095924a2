// The settings section "Code Templates": rows, defaults, file names and the folder search.
#include "app/CodeTemplateFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "text/FileIO.h"

namespace {

namespace ct = codetemplates;

// Pairs a user folder under the given path, with the trailing slash the lookups need, with the
// default shared folder, so the shipped template files are found while user copies point at a test
// folder.
TVelDataFolders Folders(const std::string& user) { return {user + "/", TVelDataFolders::Default().Shared}; }

// With an empty section, ReadRows gives a row for each shipped file, at least 13 of them. FileFor
// matches extensions without regard to case, so ".H" finds c.cdt. It gives an empty string for an
// unmatched or empty extension.
TEST(CodeTemplateFiles, WithoutTheSectionEveryShippedFileServesItsSyntaxExtensions) {
  TempFolder dir;
  const TVelDataFolders folders = Folders(dir.Path());
  const std::vector<TCodeTemplateRow> rows = ct::ReadRows({}, folders);
  ASSERT_GE(rows.size(), 13u);
  auto masksOf = [&](const std::string& file) {
    for (const auto& row : rows)
      if (row.File == file) return row.Masks;
    return std::string("(none)");
  };
  EXPECT_EQ(masksOf("c.cdt"), "*.c;*.h");
  EXPECT_EQ(masksOf("python.cdt"), "*.py;*.pyw;*.pyi");
  const TVelMemorySettings none;
  const ct::TFolders templates = ct::FoldersOf(folders);
  EXPECT_EQ(ct::FileFor(".cpp", none.ReadSection(ct::Section), folders, templates), templates.Shared + "cpp.cdt");
  EXPECT_EQ(ct::FileFor(".H", none.ReadSection(ct::Section), folders, templates), templates.Shared + "c.cdt");
  EXPECT_EQ(ct::FileFor(".nothing", none.ReadSection(ct::Section), folders, templates), "");
  EXPECT_EQ(ct::FileFor("", none.ReadSection(ct::Section), folders, templates), "");
}

// WriteRows drops rows with an empty file or empty masks, so three of the five remain, keyed by
// their original indexes 0, 2 and 4. A name containing a comma is quoted, and after the round trip
// the fifth name has lost its leading space.
TEST(CodeTemplateFiles, RowsRoundTripThroughTheSection) {
  TVelMemorySettings settings;
  const std::vector<TCodeTemplateRow> rows = {
      {"c.cdt", "*.c;*.h"}, {"", "*.x"}, {"/opt/a,b.cdt", "*.ab"}, {"incomplete.cdt", ""}, {" spaced.cdt", "*.s"}};
  ct::WriteRows(settings, rows);
  const TVelKeyValueList section = settings.ReadSection(ct::Section);
  ASSERT_EQ(section.size(), 3u);
  EXPECT_EQ(section[0], (std::pair<std::string, std::string>{"0", "c.cdt,*.c;*.h"}));
  EXPECT_EQ(section[1], (std::pair<std::string, std::string>{"2", "\"/opt/a,b.cdt\",*.ab"}));
  EXPECT_EQ(ct::ReadRows(section, Folders("/none")),
            (std::vector<TCodeTemplateRow>{{"c.cdt", "*.c;*.h"}, {"/opt/a,b.cdt", "*.ab"}, {"spaced.cdt", "*.s"}}));
  // Reading trims the blanks around the name and the masks but keeps the blanks inside the masks.
  // ".y" still matches, and the bare name resolves into the user folder given, because no copy
  // exists anywhere.
  settings.WriteString(ct::Section, "9", "  x.cdt ,  *.x ; *.y  ");
  EXPECT_EQ(ct::ReadRows(settings.ReadSection(ct::Section), Folders("/none")).back(),
            (TCodeTemplateRow{"x.cdt", "*.x ; *.y"}));
  EXPECT_EQ(ct::FileFor(".y", settings.ReadSection(ct::Section), Folders("/none"), {"/u/", "/s/"}), "/u/x.cdt");
}

// Resolve tries the user folder, then the shared one, and falls back to the user path when neither
// has the file. An absolute path is returned unchanged. Compact shortens only files lying directly
// in one of the two folders.
TEST(CodeTemplateFiles, BareNamesPreferTheUsersCopy) {
  TempFolder user, shared;
  const ct::TFolders folders{user.Path() + "/", shared.Path() + "/"};
  WriteFileSafely(shared.Path() + "/a.cdt", "");
  EXPECT_EQ(ct::Resolve("a.cdt", folders), folders.Shared + "a.cdt");
  WriteFileSafely(user.Path() + "/a.cdt", "");
  EXPECT_EQ(ct::Resolve("a.cdt", folders), folders.User + "a.cdt");
  EXPECT_EQ(ct::Resolve("b.cdt", folders), folders.User + "b.cdt");
  EXPECT_EQ(ct::Resolve("/x/b.cdt", folders), "/x/b.cdt");
  EXPECT_EQ(ct::Compact(folders.User + "a.cdt", folders), "a.cdt");
  EXPECT_EQ(ct::Compact(folders.Shared + "a.cdt", folders), "a.cdt");
  EXPECT_EQ(ct::Compact(folders.Shared + "sub/a.cdt", folders), folders.Shared + "sub/a.cdt");
  EXPECT_EQ(ct::Compact("/x/b.cdt", folders), "/x/b.cdt");
}

// Within each folder, sub-folders are listed before files, in name order. two.CDT is left out, so
// the extension must be lower case. The symlink back to the root adds nothing, and a missing root
// gives an empty list.
TEST(CodeTemplateFiles, SearchFindsSubFoldersFirstAndSkipsLinkLoops) {
  TempFolder dir;
  const std::string root = dir.Path();
  std::filesystem::create_directories(root + "/b/deep");
  std::filesystem::create_directories(root + "/a");
  for (const char* f : {"/z.cdt", "/m.txt", "/a/one.cdt", "/b/two.CDT", "/b/deep/three.cdt", "/b/four.cdt"})
    WriteFileSafely(root + f, "");
  std::filesystem::create_directory_symlink(root, root + "/b/loop");
  EXPECT_EQ(ct::FindFiles(root), (std::vector<std::string>{root + "/a/one.cdt", root + "/b/deep/three.cdt",
                                                           root + "/b/four.cdt", root + "/z.cdt"}));
  EXPECT_TRUE(ct::FindFiles(root + "/missing").empty());
}

}  // namespace
