// The numbered editor commands shared by the key map, recorded macros and key-mapping files.
// Header-only so that the editor model can name commands without linking this library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Each value is the index into EditorCommandNames and EditorCommandDisplayNames, and the helpers
// below test contiguous ranges of values, so inserting or reordering enumerators shifts both
// arrays and those ranges. Files spell the names, not the numbers.
enum TVelEditorCommand : uint8_t {
  aecNone,
  aecMoveLeft,
  aecMoveWordLeft,
  aecMoveRight,
  aecMoveWordRight,
  aecMoveUp,
  aecScrollUp,
  aecMoveDown,
  aecScrollDown,
  aecPageUp,
  aecPageDown,
  aecLineBegin,
  aecLineEnd,
  aecTop,
  aecBottom,
  aecGotoLine,
  aecMoveBottomScreen,
  aecMoveTopScreen,
  // aecSelLeft (18) through aecSelBottom (29) must stay one unbroken block, because
  // IsSelectingCommand tests only its two ends.
  aecSelLeft,
  aecSelWordLeft,
  aecSelRight,
  aecSelWordRight,
  aecSelUp,
  aecSelDown,
  aecSelPageUp,
  aecSelPageDown,
  aecSelLineBegin,
  aecSelLineEnd,
  aecSelTop,
  aecSelBottom,
  aecSelectAll,
  aecDeleteChar,
  aecDeletePrevChar,
  aecDeleteWord,
  aecDeletePrevWord,
  aecDeleteLine,
  aecDeleteBOL,
  aecDeleteEOL,
  aecInsertCR,
  aecInsertTab,
  aecInsertNewLine,
  aecUndo,
  aecRedo,
  aecCut,
  aecCopy,
  aecPaste,
  aecToggleBlockMode,
  aecToggleEditMode,
  aecBlockIndent,
  aecBlockUnindent,
  // The ten set-bookmark values (50–59) and the ten go-to values (60–69) must stay consecutive,
  // because the bookmark number is computed as the distance from the block's first member.
  aecSetBookmark0,
  aecSetBookmark1,
  aecSetBookmark2,
  aecSetBookmark3,
  aecSetBookmark4,
  aecSetBookmark5,
  aecSetBookmark6,
  aecSetBookmark7,
  aecSetBookmark8,
  aecSetBookmark9,
  aecGotoBookmark0,
  aecGotoBookmark1,
  aecGotoBookmark2,
  aecGotoBookmark3,
  aecGotoBookmark4,
  aecGotoBookmark5,
  aecGotoBookmark6,
  aecGotoBookmark7,
  aecGotoBookmark8,
  aecGotoBookmark9,
  aecSelectNone,
  aecOpenFile,
  aecForwardMatchingBracket,
  aecBackwardMatchingBracket,
  aecShowCodeTemplates,
  aecInsert,
  aecSort,
  aecToggleImeInputMode,
  aecSelectWord,
  aecAddLineComment,
  aecRemoveLineComment,
  // Must stay the last enumerator, because EditorCommandCount is derived from it. A command
  // appended after it needs this count updated and a new entry in both name arrays.
  aecSelectLine,
};

// 81 + 1 = 82. A std::array initializer with fewer than 82 strings still compiles and leaves the
// missing trailing names empty, so a forgotten entry shows up only as a blank name at run time.
constexpr int EditorCommandCount = aecSelectLine + 1;

// What a key-mapping entry with an unknown command name binds to: not aecNone, so its key is
// still consumed, but it runs nothing.
constexpr TVelEditorCommand aecUnknownCommand = static_cast<TVelEditorCommand>(0xFF);

// Enumerator names, as key-mapping and macro files spell them.
inline constexpr std::array<std::string_view, EditorCommandCount> EditorCommandNames = {
    "aecNone", "aecMoveLeft", "aecMoveWordLeft", "aecMoveRight", "aecMoveWordRight",
    "aecMoveUp", "aecScrollUp", "aecMoveDown", "aecScrollDown", "aecPageUp",
    "aecPageDown", "aecLineBegin", "aecLineEnd", "aecTop", "aecBottom",
    "aecGotoLine", "aecMoveBottomScreen", "aecMoveTopScreen", "aecSelLeft", "aecSelWordLeft",
    "aecSelRight", "aecSelWordRight", "aecSelUp", "aecSelDown", "aecSelPageUp",
    "aecSelPageDown", "aecSelLineBegin", "aecSelLineEnd", "aecSelTop", "aecSelBottom",
    "aecSelectAll", "aecDeleteChar", "aecDeletePrevChar", "aecDeleteWord", "aecDeletePrevWord",
    "aecDeleteLine", "aecDeleteBOL", "aecDeleteEOL", "aecInsertCR", "aecInsertTab",
    "aecInsertNewLine", "aecUndo", "aecRedo", "aecCut", "aecCopy",
    "aecPaste", "aecToggleBlockMode", "aecToggleEditMode", "aecBlockIndent", "aecBlockUnindent",
    "aecSetBookmark0", "aecSetBookmark1", "aecSetBookmark2", "aecSetBookmark3", "aecSetBookmark4",
    "aecSetBookmark5", "aecSetBookmark6", "aecSetBookmark7", "aecSetBookmark8", "aecSetBookmark9",
    "aecGotoBookmark0", "aecGotoBookmark1", "aecGotoBookmark2", "aecGotoBookmark3", "aecGotoBookmark4",
    "aecGotoBookmark5", "aecGotoBookmark6", "aecGotoBookmark7", "aecGotoBookmark8", "aecGotoBookmark9",
    "aecSelectNone", "aecOpenFile", "aecForwardMatchingBracket", "aecBackwardMatchingBracket",
    "aecShowCodeTemplates", "aecInsert", "aecSort", "aecToggleImeInputMode", "aecSelectWord",
    "aecAddLineComment", "aecRemoveLineComment", "aecSelectLine",
};

// The text shown for a binding, indexed by the command's value.
inline constexpr std::array<std::string_view, EditorCommandCount> EditorCommandDisplayNames = {
    "None", "Move Left", "Move Word Left", "Move Right", "Move Word Right",
    "Move Up", "Scroll Up", "Move Down", "Scroll Down", "Page Up",
    "Page Down", "Line Begin", "Line End", "Top", "Bottom",
    "Goto Line", "Move to Bottom Screen", "Move to Top Screen", "Select Left", "Select Word Left",
    "Select Right", "Select Word Right", "Select Up", "Select Down", "Select Page Up",
    "Select Page Down", "Select Line Begin", "Select Line End", "Select Top", "Select Bottom",
    "Select All", "Delete Char", "Delete Previous Char", "Delete Word", "Delete Previous Word",
    "Delete Line", "Delete To Beginning Of Line", "Delete To End Of Line", "Insert Carriage Return", "Insert Tab",
    "Insert New Line", "Undo", "Redo", "Cut", "Copy",
    "Paste", "Toggle Block Mode", "Toggle Edit Mode", "Block Indent", "Block Unindent",
    "Set Bookmark0", "Set Bookmark1", "Set Bookmark2", "Set Bookmark3", "Set Bookmark4",
    "Set Bookmark5", "Set Bookmark6", "Set Bookmark7", "Set Bookmark8", "Set Bookmark9",
    "Goto Bookmark0", "Goto Bookmark1", "Goto Bookmark2", "Goto Bookmark3", "Goto Bookmark4",
    "Goto Bookmark5", "Goto Bookmark6", "Goto Bookmark7", "Goto Bookmark8", "Goto Bookmark9",
    "Select None", "Open File", "Forward Bracket Matching", "Backward Bracket Matching",
    "Show Code Templates", "Insert", "Sort", "Toggle IME Input Mode", "Select Word",
    "Add Line Comment", "Remove Line Comment", "Select Line",
};

// Values at or past the count, such as aecUnknownCommand (255), give an empty view rather than
// indexing past the array.
inline std::string_view EditorCommandName(TVelEditorCommand command) {
  return command < EditorCommandCount ? EditorCommandNames[command] : std::string_view();
}

// Same bounds check as EditorCommandName, using the same index into the display table.
inline std::string_view EditorCommandDisplayName(TVelEditorCommand command) {
  return command < EditorCommandCount ? EditorCommandDisplayNames[command] : std::string_view();
}

// The command whose enumerator name is name, ASCII letter case ignored (as the loaders of
// both file kinds match identifiers); nullopt for an unknown name.
std::optional<TVelEditorCommand> EditorCommandFromName(std::string_view name);

// Commands 18–29 run their caret move with the selection extended.
constexpr bool IsSelectingCommand(TVelEditorCommand command) {
  // For example, aecSelUp (22) gives true. aecSelectAll (30) gives false even though it selects,
  // so it runs without the selecting mode.
  return command >= aecSelLeft && command <= aecSelBottom;
}
// n of aecSetBookmark<n> / aecGotoBookmark<n>, or -1.
constexpr int SetBookmarkNumber(TVelEditorCommand command) {
  // For example, aecSetBookmark3 is 53, and 53 − 50 gives 3. Every value outside 50–59 gives -1.
  return command >= aecSetBookmark0 && command <= aecSetBookmark9 ? command - aecSetBookmark0 : -1;
}
// For example, aecGotoBookmark7 is 67, and 67 − 60 gives 7. Every value outside 60–69 gives -1.
constexpr int GotoBookmarkNumber(TVelEditorCommand command) {
  return command >= aecGotoBookmark0 && command <= aecGotoBookmark9 ? command - aecGotoBookmark0 : -1;
}
