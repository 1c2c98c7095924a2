/*
 * Tests TToolbarEdit, the model behind editing the main toolbar. It holds a list of available
 * entries and a list of in-use entries, where an empty TToolbarEntry stands for a separator. Every
 * edit returns the row to select afterwards, and Layout gives the comma-separated text that
 * ParseMainToolbarLayout and ComposeMainToolbarLayout convert back and forth. The checks cover
 * which actions are offered, how unknown names read back, and that the layout after each edit
 * survives a parse-and-compose round trip.
 */
#include "app/ToolbarEdit.h"

#include "app/MainActionList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Available: Separator, actUndo, actRedo, actFind. In use: actNewFile, Separator, actSaveFile.
TToolbarEdit Fixture() {
  // The first list is the available entries and the second the in-use entries; {} is a separator.
  return TToolbarEdit({{}, {"actUndo"}, {"actRedo"}, {"actFind"}}, {{"actNewFile"}, {}, {"actSaveFile"}});
}

}  // namespace

TEST(ToolbarEdit, AvailableEntriesAreTheSeparatorThenActionsWithImageAndCategory) {
  const TMainActionDef defs[] = {
      {"actA", "파일", "A", "", "document-new", 0, "", aakPlain, 0},
      {"actNoImage", "파일", "B", "", "", 0, "", aakPlain, 0},
      {"actNoCategory", "", "C", "", "edit-undo", 0, "", aakPlain, 0},
      {"actD", "편집", "D", "", "edit-redo", 0, "", aakPlain, 0},
  };
  // Only actA and actD have both an image and a category. The separator always comes first, even
  // though no definition names it.
  EXPECT_EQ(AvailableToolbarEntries(defs), (std::vector<TToolbarEntry>{{}, {"actA"}, {"actD"}}));

  // Every action of the default toolbar can be found again in the real list.
  const auto available = AvailableToolbarEntries(MainActionDefs());
  // Every action named in the default layout has to be offered, or it could not be put back after
  // being removed.
  for (const TToolbarEntry& entry : InUseToolbarEntries(ParseMainToolbarLayout(DefaultMainToolbarLayout)))
    EXPECT_NE(std::find(available.begin(), available.end(), entry), available.end()) << entry.Action;
}

TEST(ToolbarEdit, InUseEntriesFollowTheToolbar) {
  // An unknown action name reads back as an empty entry, the same as a separator.
  const auto entries = InUseToolbarEntries(ParseMainToolbarLayout("actNewFile,Separator,NoSuchAction,actFind"));
  EXPECT_EQ(entries, (std::vector<TToolbarEntry>{{"actNewFile"}, {}, {}, {"actFind"}}));
}

TEST(ToolbarEdit, EditsGiveTheLayoutText) {
  struct Case {
    const char* name;
    std::function<int(TToolbarEdit&)> edit;
    int selected;
    const char* layout;
  };
  // Add takes an available index and an in-use row, and -1 for the row appends. Exchange with a
  // row past the end moves the entry to the end. Each case checks the returned selection, where -1
  // means none.
  const Case cases[] = {
      {"unchanged", [](TToolbarEdit&) { return -1; }, -1, "actNewFile,Separator,actSaveFile"},
      {"add before the selected row", [](TToolbarEdit& e) { return e.Add(1, 1); }, 1,
       "actNewFile,actUndo,Separator,actSaveFile"},
      {"add a separator beside a separator keeps both", [](TToolbarEdit& e) { return e.Add(0, 1); }, 1,
       "actNewFile,Separator,Separator,actSaveFile"},
      {"add with no in-use row selected appends", [](TToolbarEdit& e) { return e.Add(3, -1); }, 3,
       "actNewFile,Separator,actSaveFile,actFind"},
      {"add with nothing available selected does nothing", [](TToolbarEdit& e) { return e.Add(-1, 0); }, 0,
       "actNewFile,Separator,actSaveFile"},
      {"emptied list filled again by add",
       [](TToolbarEdit& e) {
         while (!e.InUse().empty()) e.Delete(0);
         // Available index 2 is actRedo, appended as row 0.
         e.Add(2, -1);
         // Available index 0 is the separator, appended as row 1, which is the returned selection.
         return e.Add(0, -1);
       },
       1, "actRedo,Separator"},
      {"delete the middle row", [](TToolbarEdit& e) { return e.Delete(1); }, 1, "actNewFile,actSaveFile"},
      {"delete the last row selects the new last", [](TToolbarEdit& e) { return e.Delete(2); }, 1,
       "actNewFile,Separator"},
      {"delete outside the list", [](TToolbarEdit& e) { return e.Delete(7); }, -1, "actNewFile,Separator,actSaveFile"},
      {"up", [](TToolbarEdit& e) { return e.MoveUp(2); }, 1, "actNewFile,actSaveFile,Separator"},
      {"up at the top stays", [](TToolbarEdit& e) { return e.MoveUp(0); }, 0, "actNewFile,Separator,actSaveFile"},
      {"down", [](TToolbarEdit& e) { return e.MoveDown(0); }, 1, "Separator,actNewFile,actSaveFile"},
      {"down at the bottom stays", [](TToolbarEdit& e) { return e.MoveDown(2); }, 2,
       "actNewFile,Separator,actSaveFile"},
      {"drag onto another row exchanges", [](TToolbarEdit& e) { return e.Exchange(0, 2); }, 2,
       "actSaveFile,Separator,actNewFile"},
      {"drag below the last row moves to the end", [](TToolbarEdit& e) { return e.Exchange(0, 3); }, 2,
       "Separator,actSaveFile,actNewFile"},
  };
  for (const Case& c : cases) {
    TToolbarEdit edit = Fixture();
    EXPECT_EQ(c.edit(edit), c.selected) << c.name;
    // The expected text comes from Layout; parsing it and composing it again must give it back
    // unchanged.
    EXPECT_EQ(edit.Layout(), c.layout) << c.name;
    // The builder reads back what was written: separators stay where they are.
    EXPECT_EQ(ComposeMainToolbarLayout(ParseMainToolbarLayout(edit.Layout())), edit.Layout()) << c.name;
  }
}

TEST(ToolbarEdit, EmptyListGivesAnEmptyLayout) {
  // Only the separator is available and nothing is in use, so edits on rows that do not exist
  // return -1.
  TToolbarEdit edit({{}}, {});
  EXPECT_EQ(edit.Layout(), "");
  EXPECT_EQ(edit.Delete(0), -1);
  EXPECT_EQ(edit.MoveDown(0), -1);
}
