#include "app/ProjectGroup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"

namespace {

// One line per node: level, NodeName, Folder.
std::string Dump(const TProjectNode& node) {
  std::string out;
  for (const auto& c : node.Children) {
    out += std::to_string(c->Level()) + ":" + c->NodeName + "|" + c->Folder + "\n";
    out += Dump(*c);
  }
  return out;
}

}  // namespace

TEST(ProjectGroup, ReaderRulesAndByteForByteRoundTrip) {
  struct Case {
    const char* text;
    const char* tree;
    const char* written;  // nullptr: the text itself
  };
  const Case cases[] = {
      {"A\r\n\tx/a.txt\r\n\t\ty.txt\r\n", "1:A|\n2:a.txt|x/\n3:y.txt|\n", nullptr},
      // Two tabs right after a category start a new category.
      {"A\r\n\t\tb/y.txt\r\n", "1:A|\n1:y.txt|\n", "A\r\ny.txt\r\n"},
      // A first line with a tab is a category.
      {"\tsrc/main.c\r\n", "1:main.c|\n", "main.c\r\n"},
      // An empty line is a category with an empty name and is written back as one.
      {"A\r\n\r\nB\r\n", "1:A|\n1:|\n1:B|\n", nullptr},
      // Any line-break convention reads; the writer uses CR LF.
      {"S\n\tm.c\rD\r\n\t../d/r.txt", "1:S|\n2:m.c|\n1:D|\n2:r.txt|../d/\n", "S\r\n\tm.c\r\nD\r\n\t../d/r.txt\r\n"},
      {"", "", nullptr},
      // Korean names in CP949 are bytes like any other.
      {"\xC7\xD1\xB1\xDB\r\n\t\xB9\xAE\xBC\xAD/a.txt\r\n", "1:\xC7\xD1\xB1\xDB|\n2:a.txt|\xB9\xAE\xBC\xAD/\n", nullptr},
  };
  for (const Case& c : cases) {
    TProjectNode root;
    ParseProjectGroup(c.text, root);
    EXPECT_EQ(Dump(root), c.tree) << c.text;
    EXPECT_EQ(SerializeProjectGroup(root), c.written ? c.written : c.text) << c.text;
  }
}

TEST(ProjectGroup, SavedClosedAndReopenedKeepsEveryByte) {
  TempFolder tmp;
  const std::string file = tmp.Path() + "/g.qpj";
  const std::string text = "Sources\r\n\tsrc/main.c\r\n\t/abs/x.h\r\nDocs\r\n\t../README\r\n";
  {
    std::ofstream(file, std::ios::binary) << text;
  }
  TProjectNode root;
  LoadProjectGroupFile(file, root);
  SaveProjectGroupFile(tmp.Path() + "/copy.qpj", root);
  EXPECT_EQ(ReadFile(tmp.Path() + "/copy.qpj"), text);
  TProjectNode again;
  LoadProjectGroupFile(tmp.Path() + "/copy.qpj", again);
  EXPECT_EQ(Dump(again), Dump(root));
}

TEST(ProjectGroup, RelativeFoldersAndFullNames) {
  EXPECT_EQ(ProjectRelativeFolder("/p/q/g.qpj", "/p/q/src/a.c"), "src/");
  EXPECT_EQ(ProjectRelativeFolder("/p/q/g.qpj", "/p/q/a.c"), "");
  EXPECT_EQ(ProjectRelativeFolder("/p/q/g.qpj", "/p/r/b.c"), "../r/");
  EXPECT_EQ(ProjectRelativeFolder("/p/q/g.qpj", "/z/b.c"), "../../z/");
  EXPECT_EQ(ProjectRelativeFolder("/p/q/g.qpj", "FTP://host/dir/f.c"), "FTP://host/dir/");

  TProjectNode root;
  TProjectNode* cat = root.AddChild("C", "");
  TProjectNode* rel = cat->AddChild("a.c", "src/../lib/");
  TProjectNode* abs = cat->AddChild("b.c", "/etc/");
  EXPECT_EQ(ProjectNodeFileName(*rel, "/p/q/g.qpj"), "/p/q/lib/a.c");
  EXPECT_EQ(ProjectNodeFileName(*abs, "/p/q/g.qpj"), "/etc/b.c");
  EXPECT_EQ(ProjectNodeFileName(*cat, "/p/q/g.qpj"), "");
}

TEST(ProjectGroup, RelativeFilesAreFoundAfterTheTreeMoves) {
  TempFolder tmp;
  namespace fs = std::filesystem;
  fs::create_directories(tmp.Path() + "/one/src");
  std::ofstream(tmp.Path() + "/one/src/a.c") << "x";
  TProjectNode root;
  TProjectNode* cat = root.AddChild("C", "");
  ASSERT_TRUE(AddFileToProjectTree(root, cat, tmp.Path() + "/one/g.qpj", tmp.Path() + "/one/src/a.c", true));
  SaveProjectGroupFile(tmp.Path() + "/one/g.qpj", root);
  fs::rename(tmp.Path() + "/one", tmp.Path() + "/two");
  TProjectNode moved;
  LoadProjectGroupFile(tmp.Path() + "/two/g.qpj", moved);
  const std::string name = ProjectNodeFileName(*moved.Children[0]->Children[0], tmp.Path() + "/two/g.qpj");
  EXPECT_EQ(name, tmp.Path() + "/two/src/a.c");
  EXPECT_TRUE(fs::exists(name));
}

TEST(ProjectGroup, AddingFollowsTheFocusAndTheDuplicateSetting) {
  const std::string group = "/p/g.qpj";
  TProjectNode root;
  TProjectNode* cat = root.AddChild("C", "");
  EXPECT_EQ(AddFileToProjectTree(root, nullptr, group, "/p/a.c", true), nullptr);
  EXPECT_EQ(AddFileToProjectTree(root, &root, group, "/p/a.c", true), nullptr);
  TProjectNode* a = AddFileToProjectTree(root, cat, group, "/p/a.c", true);
  ASSERT_NE(a, nullptr);
  // A focused file gives a sibling; with duplicates allowed the same file appears twice.
  EXPECT_NE(AddFileToProjectTree(root, a, group, "/p/a.c", true), nullptr);
  EXPECT_EQ(cat->Children.size(), 2u);
  // Refused when the stored relative name resolves to the same file.
  EXPECT_EQ(AddFileToProjectTree(root, a, group, "/p/x/../a.c", false), nullptr);
  EXPECT_NE(AddFileToProjectTree(root, a, group, "/p/b.c", false), nullptr);
}

TEST(ProjectGroup, SortIgnoresCaseOnEveryLevel) {
  TProjectNode root;
  ParseProjectGroup("b\r\n\tZ.c\r\n\ta.c\r\nA\r\n_x\r\n", root);
  SortProjectTree(root);
  EXPECT_EQ(SerializeProjectGroup(root), "_x\r\nA\r\nb\r\n\ta.c\r\n\tZ.c\r\n");
}
