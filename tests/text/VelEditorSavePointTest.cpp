// The modified flag follows undo and redo back to and away from the text last loaded or saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "VelEditorTestUtil.h"
#include "text/FileIO.h"

namespace {

namespace fs = std::filesystem;

struct SavePoint : ::testing::Test, EditorFixture {
  fs::path dir;
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "qe-savepoint-XXXXXX").string();
    dir = mkdtemp(t.data());
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string File(const char* name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) ed.InsertChar(std::string_view(c, 1));
  }
};

TEST_F(SavePoint, UndoBackToTheLoadedTextClearsTheMarkAndRedoBringsItBack) {
  ed.LoadFromFile(File("a.txt", "one\ntwo\n"));
  ed.SetCaretXY({3, 0});
  Type("xy");
  EXPECT_TRUE(ed.Modified());
  ed.Undo();
  EXPECT_TRUE(ed.Modified());  // "onex" is not what the file holds
  ed.Undo();
  EXPECT_FALSE(ed.Modified());
  ed.Redo();
  EXPECT_TRUE(ed.Modified());
  ed.Undo();
  EXPECT_FALSE(ed.Modified());
  // A new edit from the save point, undone, leads back to it as well.
  Type("z");
  EXPECT_TRUE(ed.Modified());
  ed.Undo();
  EXPECT_FALSE(ed.Modified());
}

TEST_F(SavePoint, AnUntitledDocumentIsUnmodifiedWhenEmptyAgain) {
  Type("ab");
  ed.Undo();
  ed.Undo();
  EXPECT_FALSE(ed.Modified());
  ed.Redo();
  EXPECT_TRUE(ed.Modified());
}

TEST_F(SavePoint, SavingMovesThePoint) {
  ed.SetOption(aeoUndoAfterSave, true);
  const std::string name = File("b.txt", "base\n");
  ed.LoadFromFile(name);
  ed.SetCaretXY({4, 0});
  Type("1");
  ASSERT_TRUE(ed.SaveToFile(name));
  EXPECT_FALSE(ed.Modified());
  ed.Undo();
  EXPECT_TRUE(ed.Modified());  // the loaded text is no longer the saved one
  ed.Redo();
  EXPECT_FALSE(ed.Modified());
  // Undone below the save point and edited anew: no undo leads back to the saved text.
  ed.Undo();
  Type("2");
  ed.Undo();
  EXPECT_TRUE(ed.Modified());
}

TEST_F(SavePoint, ChangesTheUndoListsDoNotKnowKeepTheMark) {
  const std::string name = File("c.txt", "text\n");
  ed.LoadFromFile(name);
  ed.SetCaretXY({4, 0});
  // A change made straight through the line store, then an undone edit.
  ed.Lines().SetStrings(0, "TEXT");
  Type("!");
  ed.Undo();
  EXPECT_TRUE(ed.Modified());
  // Another program changed the file: the document no longer matches it.
  ed.LoadFromFile(name);
  ed.SetCaretXY({4, 0});
  Type("!");
  std::ofstream(name, std::ios::binary) << "changed\n";
  ed.Undo();
  EXPECT_TRUE(ed.Modified());
  // A new encoding is a change of the file as well.
  ed.LoadFromFile(File("d.txt", "plain\n"));
  ed.Lines().SetEncoding(ateUTF8);
  ed.SetCaretXY({5, 0});
  Type("!");
  ed.Undo();
  EXPECT_TRUE(ed.Modified());
}

}  // namespace
