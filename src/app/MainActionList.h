// The main window's named commands. Key-mapping files, the stored toolbar layout and the
// toolbar customisation window refer to actions by these names, so the names are data.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum TMainActionKind : std::uint8_t {
  aakPlain,      // a command
  aakCheck,      // shows a state the idle update sets (word wrap, read-only…)
  aakAutoCheck,  // toggles its own check mark when run (lock toolbars, shrink mode)
  aakRadio       // one of the side-pane page group; exactly one is checked
};

enum TMainActionFlag : std::uint8_t {
  aafKeyMapOnly = 1,  // a name for key mapping only: no handler, always disabled
  aafKoreanOnly = 2   // needs a Korean code page (Hangul codes, Hanja conversion)
};

struct TMainActionDef {
  const char* Name;
  const char* Category;  // groups actions in the toolbar customisation window; may be empty
  const char* Caption;   // built-in (Korean); language files can replace it
  const char* Hint;
  const char* ImageName;  // freedesktop icon name; empty for none
  int Tag;
  const char* ShortCut;  // built-in shortcut in menu notation ("Ctrl+E"); empty for none
  TMainActionKind Kind;
  std::uint8_t Flags;

  bool KeyMapOnly() const { return (Flags & aafKeyMapOnly) != 0; }
  bool KoreanOnly() const { return (Flags & aafKoreanOnly) != 0; }
};

// Every action in the order of the action list.
std::span<const TMainActionDef> MainActionDefs();
// Index into MainActionDefs() of the action with this exact name; -1 when none.
int FindMainAction(std::string_view name);
// As FindMainAction, but a name that is no action is a programming error (throws).
int MainActionIndex(std::string_view name);
