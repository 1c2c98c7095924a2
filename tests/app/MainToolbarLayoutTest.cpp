/*
 * Checks that a comma-separated toolbar layout text parses into TToolbarItem entries, each holding
 * a kind, an action name and a drop-down name, and composes back into text. Known names become
 * buttons or split buttons with their drop-down, and bare names get the act prefix. "Separator",
 * empty words and unknown names become separators. Composing the parsed default layout reproduces
 * it exactly.
 */
#include "app/MainToolbarLayout.h"

#include <gtest/gtest.h>

TEST(MainToolbarLayout, DefaultLayoutBuildsAndRoundTrips) {
  auto items = ParseMainToolbarLayout(DefaultMainToolbarLayout);
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(items[0], (TToolbarItem{atikSplitButton, "actNewFile", "NewFileTypes"}));
  EXPECT_EQ(items[1], (TToolbarItem{atikSplitButton, "actOpenFile", "mruFile"}));
  EXPECT_EQ(items[2], (TToolbarItem{atikButton, "actSaveFile", ""}));
  // A default-constructed item is what a separator parses to.
  EXPECT_EQ(items[3], TToolbarItem{});
  EXPECT_EQ(items.back(), (TToolbarItem{atikButton, "actSetting", ""}));
  EXPECT_EQ(ComposeMainToolbarLayout(items), DefaultMainToolbarLayout);
}

TEST(MainToolbarLayout, UnknownNamesBecomeSeparatorsAndPrefixIsAdded) {
  // Surrounding spaces are trimmed, and names without the act prefix, such as OpenProjectGroup,
  // get it added.
  auto items = ParseMainToolbarLayout("actNewFile,Separator,NoSuchAction,actFind, OpenProjectGroup ,Replace");
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].Kind, atikSplitButton);
  EXPECT_EQ(items[0].DropDown, "NewFileTypes");
  EXPECT_EQ(items[1].Kind, atikSeparator);
  EXPECT_EQ(items[2].Kind, atikSeparator);
  EXPECT_EQ(items[3], (TToolbarItem{atikButton, "actFind", ""}));
  EXPECT_EQ(items[4], (TToolbarItem{atikSplitButton, "actOpenProjectGroup", "mruProject"}));
  EXPECT_EQ(items[5], (TToolbarItem{atikButton, "actReplace", ""}));
  // Writing it back names what is there; the unknown name is not kept.
  EXPECT_EQ(ComposeMainToolbarLayout(items),
            "actNewFile,Separator,Separator,actFind,actOpenProjectGroup,actReplace");
  // A text that has already been composed parses and composes back to itself.
  EXPECT_EQ(ComposeMainToolbarLayout(ParseMainToolbarLayout(ComposeMainToolbarLayout(items))),
            ComposeMainToolbarLayout(items));
}

TEST(MainToolbarLayout, EmptyAndOddTexts) {
  EXPECT_TRUE(ParseMainToolbarLayout("").empty());
  EXPECT_TRUE(ParseMainToolbarLayout("  ").empty());
  // Both the doubled comma and the trailing comma yield an empty word, so two names give four
  // items.
  auto items = ParseMainToolbarLayout("actUndo,,actRedo,");
  ASSERT_EQ(items.size(), 4u);  // empty words are separators too
  EXPECT_EQ(items[1].Kind, atikSeparator);
  EXPECT_EQ(items[3].Kind, atikSeparator);
}
