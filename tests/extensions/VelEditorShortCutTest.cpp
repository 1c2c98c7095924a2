/*
 * Checks the editor key map's built-in table of 64 defaults and how FindCommand searches it.
 * LoadDefault and Loaded fill the list, and AddShortCut appends to it. FindCommand returns the
 * command of the first item whose key and modifiers match, so an appended key that repeats a
 * default never wins. Each item stores one combined shortcut value, and Key and ShiftState split
 * it back into its parts.
 */
#include <gtest/gtest.h>

#include "extensions/VelEditorShortCut.h"

namespace {
const TShiftState None{};
const TShiftState Shift{ssShift};
const TShiftState Ctrl{ssCtrl};
const TShiftState CtrlShift{ssCtrl, ssShift};
}  // namespace

TEST(EditorShortCut, DefaultTableInItsOrder) {
  TVelEditorShortCut keyMap;
  keyMap.LoadDefault();
  const TVelShortCut& list = keyMap.ShortCut();
  ASSERT_EQ(list.Count(), 64);
  struct Case {
    int index;
    TVelEditorCommand command;
    uint16_t key;
    TShiftState shift;
  };
  // The sampled indices pin the order. Moves come first and insert keys sit at 31 to 34. Ten Set
  // Bookmark keys take 35 to 44 and ten Goto Bookmark keys take 45 to 54. Clipboard keys come
  // last, with Cut, Copy and Paste each bound twice.
  const Case cases[] = {
      {0, aecMoveLeft, VK_LEFT, None},          {1, aecMoveWordLeft, VK_LEFT, Ctrl},
      {14, aecMoveBottomScreen, VK_NEXT, Ctrl}, {15, aecMoveTopScreen, VK_PRIOR, Ctrl},
      {28, aecSelectWord, 'W', CtrlShift},      {31, aecInsertCR, VK_RETURN, None},
      {32, aecInsertTab, VK_TAB, None},         {33, aecInsertNewLine, VK_RETURN, Shift},
      {34, aecToggleEditMode, VK_INSERT, None}, {35, aecSetBookmark0, '0', CtrlShift},
      {44, aecSetBookmark9, '9', CtrlShift},    {45, aecGotoBookmark0, '0', Ctrl},
      {54, aecGotoBookmark9, '9', Ctrl},        {55, aecSelectNone, VK_ESCAPE, None},
      {56, aecOpenFile, VK_RETURN, Ctrl},       {57, aecCut, VK_DELETE, Shift},
      {58, aecCopy, VK_INSERT, Ctrl},           {59, aecPaste, VK_INSERT, Shift},
      {60, aecCut, 'X', Ctrl},                  {61, aecCopy, 'C', Ctrl},
      {62, aecPaste, 'V', Ctrl},                {63, aecBlockUnindent, VK_TAB, Shift},
  };
  for (const Case& c : cases) {
    const TVelShortCutItem& item = list.Items(c.index);
    EXPECT_EQ(item.EditorCommand(), c.command) << c.index;
    EXPECT_EQ(item.Key(), c.key) << c.index;
    EXPECT_EQ(item.ShiftState(), c.shift) << c.index;
  }
  // No two defaults share a key, so none of them is dead.
  for (int i = 0; i < list.Count(); ++i)
    for (int j = i + 1; j < list.Count(); ++j)
      EXPECT_NE(list.Items(i).ShortCut(), list.Items(j).ShortCut()) << i << " " << j;
}

TEST(EditorShortCut, FindCommandFirstMatchWins) {
  TVelEditorShortCut keyMap;
  // Before any load the list is empty, so nothing matches.
  EXPECT_EQ(keyMap.FindCommand(VK_LEFT, None), aecNone);
  keyMap.Loaded();  // empty after loading -> defaults
  ASSERT_EQ(keyMap.ShortCut().Count(), 64);
  EXPECT_EQ(keyMap.FindCommand('3', CtrlShift), aecSetBookmark3);
  EXPECT_EQ(keyMap.FindCommand('3', Ctrl), aecGotoBookmark3);
  EXPECT_EQ(keyMap.FindCommand(VK_TAB, Shift), aecBlockUnindent);
  // Mouse-button and double-click flags are ignored, so Shift+Left still finds the selecting
  // command.
  EXPECT_EQ(keyMap.FindCommand(VK_LEFT, TShiftState{ssShift, ssLeft, ssDouble}), aecSelLeft);
  // Modifiers must match exactly: the default Ctrl+X is Cut, yet Ctrl+Alt+X finds nothing.
  EXPECT_EQ(keyMap.FindCommand('X', TShiftState{ssCtrl, ssAlt}), aecNone);
  EXPECT_EQ(keyMap.FindCommand('3', None), aecNone);

  keyMap.ShortCut().AddShortCut(aecSelectAll, VK_LEFT, None);  // shadowed by aecMoveLeft
  keyMap.ShortCut().AddShortCut(aecDeleteLine, 'Y', Ctrl);
  EXPECT_EQ(keyMap.FindCommand(VK_LEFT, None), aecMoveLeft);
  EXPECT_EQ(keyMap.FindCommand('Y', Ctrl), aecDeleteLine);

  // Loaded keeps a list that is not empty.
  keyMap.Loaded();
  // 64 defaults plus the two appended items, none of them replaced.
  EXPECT_EQ(keyMap.ShortCut().Count(), 66);
  keyMap.Clear();
  EXPECT_EQ(keyMap.FindCommand('3', Ctrl), aecNone);
}

TEST(EditorShortCut, ItemShortCutSplitsBackAndAssignCopies) {
  TVelShortCutItem item;
  // The combined value holds the key and the modifier flags together; the getters recover each
  // part.
  item.SetShortCut(scCtrl | scAlt | VK_F5);
  EXPECT_EQ(item.Key(), VK_F5);
  EXPECT_EQ(item.ShiftState(), (TShiftState{ssCtrl, ssAlt}));
  item.SetEditorCommand(aecUndo);
  EXPECT_EQ(item.DisplayName(), "Undo");

  TVelShortCutItem copy;
  copy.Assign(item);
  EXPECT_EQ(copy, item);

  TVelEditorShortCut a, b;
  a.LoadDefault();
  // SetShortCut takes a whole list, and comparing the lists shows that every item came across.
  b.SetShortCut(a.ShortCut());
  EXPECT_EQ(b.ShortCut(), a.ShortCut());
}
