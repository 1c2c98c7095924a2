/*
 * Tests the editor command table and the shortcut encoding. Commands are numbered from 0, and each
 * has a display name and a program name that is matched without regard to letter case. A shortcut
 * packs a virtual key in the low byte, with Shift at 0x2000, Ctrl at 0x4000 and Alt at 0x8000.
 * MenuTextToShortCut and ShortCutToMenuText convert it to and from text such as "Ctrl+Shift+F3".
 */
#include <gtest/gtest.h>

#include "extensions/VelEditorCommand.h"
#include "extensions/VelKeys.h"

TEST(EditorCommand, TableHoldsEightyTwoCommandsWithTheirNames) {
  // Values run from 0 (aecNone) to 81 (aecSelectLine), which makes 82 in all.
  EXPECT_EQ(EditorCommandCount, 82);
  struct Case {
    TVelEditorCommand command;
    int value;
    std::string_view name, display;
  };
  const Case cases[] = {
      {aecNone, 0, "aecNone", "None"},
      {aecMoveBottomScreen, 16, "aecMoveBottomScreen", "Move to Bottom Screen"},
      {aecDeleteBOL, 36, "aecDeleteBOL", "Delete To Beginning Of Line"},
      {aecSetBookmark0, 50, "aecSetBookmark0", "Set Bookmark0"},
      {aecGotoBookmark9, 69, "aecGotoBookmark9", "Goto Bookmark9"},
      {aecForwardMatchingBracket, 72, "aecForwardMatchingBracket", "Forward Bracket Matching"},
      {aecToggleImeInputMode, 77, "aecToggleImeInputMode", "Toggle IME Input Mode"},
      {aecSelectLine, 81, "aecSelectLine", "Select Line"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.command), c.value);
    EXPECT_EQ(EditorCommandName(c.command), c.name);
    EXPECT_EQ(EditorCommandDisplayName(c.command), c.display);
  }
  // Every name reads back as its own command, whatever the letter case.
  for (int i = 0; i < EditorCommandCount; ++i) {
    // Each command's name, both as given and upper-cased, must read back as that command.
    auto command = static_cast<TVelEditorCommand>(i);
    EXPECT_EQ(EditorCommandFromName(EditorCommandName(command)), command);
    std::string upper(EditorCommandName(command));
    for (char& ch : upper) ch = static_cast<char>(toupper(ch));
    EXPECT_EQ(EditorCommandFromName(upper), command);
  }
  // EditorCommandFromName reports an unknown or empty name as a false result.
  EXPECT_FALSE(EditorCommandFromName("aecNoSuchThing"));
  EXPECT_FALSE(EditorCommandFromName(""));
  // aecUnknownCommand lies outside the table and has no name.
  EXPECT_EQ(EditorCommandName(aecUnknownCommand), "");
  EXPECT_TRUE(IsSelectingCommand(aecSelLeft));
  EXPECT_TRUE(IsSelectingCommand(aecSelBottom));
  EXPECT_FALSE(IsSelectingCommand(aecSelectAll));
}

TEST(ShortCut, ValueIsKeyPlusModifierBits) {
  // '3' is 0x33, and Shift 0x2000 plus Ctrl 0x4000 makes 0x6033.
  EXPECT_EQ(ShortCut('3', {ssCtrl, ssShift}), 0x6033);
  // VK_F3 is 0x72, and Alt adds 0x8000.
  EXPECT_EQ(ShortCut(VK_F3, {ssAlt}), 0x8072);
  // Mouse buttons and double clicks do not take part.
  EXPECT_EQ(ShortCut(VK_LEFT, {ssShift, ssLeft, ssDouble}), 0x2025);
  // 0xE041 holds all three modifier bits (0x8000, 0x4000 and 0x2000) over 0x41, the letter A.
  EXPECT_EQ(ShortCutKey(0xE041), 'A');
  EXPECT_EQ(ShortCutShift(0xE041), (TShiftState{ssShift, ssCtrl, ssAlt}));
}

TEST(ShortCut, MenuTextReadsAndWrites) {
  struct Case {
    std::string_view text;
    TShortCut value;
    std::string_view written;  // what ShortCutToMenuText gives back
  };
  // Reading accepts modifiers in any order and letter case and trims blanks. Writing puts the
  // modifiers as Ctrl, Alt, Shift and uses short key names such as BkSp, PgUp, Ins and Del.
  const Case cases[] = {
      {"Ctrl+Shift+F3", scCtrl | scShift | VK_F3, "Ctrl+Shift+F3"},
      {"Shift+Ctrl+F3", scCtrl | scShift | VK_F3, "Ctrl+Shift+F3"},
      {"ctrl+shift+f3", scCtrl | scShift | VK_F3, "Ctrl+Shift+F3"},
      {"Alt+Shift+Ctrl+Z", scCtrl | scShift | scAlt | 'Z', "Ctrl+Alt+Shift+Z"},
      {"  Ctrl+s  ", scCtrl | 'S', "Ctrl+S"},
      {"Ctrl+0", scCtrl | '0', "Ctrl+0"},
      {"F12", VK_F12, "F12"},
      {"Shift+Tab", scShift | VK_TAB, "Shift+Tab"},
      {"BkSp", VK_BACK, "BkSp"},
      {"Esc", VK_ESCAPE, "Esc"},
      {"Ctrl+Enter", scCtrl | VK_RETURN, "Ctrl+Enter"},
      {"Space", VK_SPACE, "Space"},
      {"PgUp", VK_PRIOR, "PgUp"},
      {"Shift+PgDn", scShift | VK_NEXT, "Shift+PgDn"},
      {"End", VK_END, "End"},
      {"Home", VK_HOME, "Home"},
      {"Alt+Left", scAlt | VK_LEFT, "Alt+Left"},
      {"Up", VK_UP, "Up"},
      {"Right", VK_RIGHT, "Right"},
      {"Down", VK_DOWN, "Down"},
      {"Ctrl+Ins", scCtrl | VK_INSERT, "Ctrl+Ins"},
      {"Shift+Del", scShift | VK_DELETE, "Shift+Del"},
      // Empty and unknown texts are no shortcut.
      {"", scNone, ""},
      {"Ctrl+", scNone, ""},
      {"Ctrl", scNone, ""},
      {"F13", scNone, ""},
      {"F0", scNone, ""},
      {"Hyper+V", scNone, ""},
      {"Ctrl+Semicolon", scNone, ""},
      {"Ctrl+;", scNone, ""},
      {"Ctrl+AB", scNone, ""},
  };
  // Each case reads to its value and writes back. A bare modifier, a missing key, F0 or F13, an
  // unknown modifier, named or punctuation keys and two letters all read as scNone, which writes
  // back as empty text.
  for (const Case& c : cases) {
    EXPECT_EQ(MenuTextToShortCut(c.text), c.value) << c.text;
    EXPECT_EQ(ShortCutToMenuText(c.value), c.written) << c.text;
  }
  // A key the notation cannot name is written as no shortcut.
  EXPECT_EQ(ShortCutToMenuText(scCtrl | VK_NUMPAD3), "");
  EXPECT_EQ(ShortCutToMenuText(scCtrl | VK_OEM_2), "");
}
