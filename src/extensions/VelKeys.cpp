/*
 * Converts between 16-bit shortcut values and their menu text with three name tables: digits and
 * letters located by code offset, F1 to F12, and fifteen named keys. Parsing strips modifier
 * prefixes in a loop and looks up the remaining text. Writing emits the modifier prefixes in a
 * fixed order before the key name.
 */
#include "extensions/VelKeys.h"

#include <array>

#include "text/VelStrUtils.h"

namespace {

struct NamedKey {
  uint16_t key;
  std::string_view name;
};

// Shared by KeyName and KeyFromName, so each name here parses back to the key it is written for.
constexpr std::array<NamedKey, 15> NamedKeys = {{
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"}, {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},
    {VK_HOME, "Home"}, {VK_LEFT, "Left"}, {VK_UP, "Up"}, {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
}};

constexpr std::array<std::string_view, 12> FunctionKeyNames = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

// Indexed by offset: digits at 0–9, letters at 10–35, e.g. 'C' (0x43) is 10 + 2.
constexpr std::array<std::string_view, 36> LetterDigitNames = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H",
    "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

// The prefix is compared ignoring ASCII case, so "ctrl+" counts as "Ctrl+".
bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

uint16_t KeyFromName(std::string_view name) {
  // A single character is a digit or a letter, with lower case folded up; any other single
  // character, such as "+", is no key.
  if (name.size() == 1) {
    char c = name[0];
    if (c >= '0' && c <= '9') return static_cast<uint16_t>(c);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(c);
    return 0;
  }
  for (const NamedKey& named : NamedKeys)
    if (SameTextAscii(named.name, name)) return named.key;
  for (size_t i = 0; i < FunctionKeyNames.size(); ++i)
    if (SameTextAscii(FunctionKeyNames[i], name)) return static_cast<uint16_t>(VK_F1 + i);
  return 0;
}

}  // namespace

std::string_view KeyName(uint16_t key) {
  if (key >= VK_0 && key <= VK_9) return LetterDigitNames[key - VK_0];
  if (key >= VK_A && key <= VK_Z) return LetterDigitNames[10 + key - VK_A];
  if (key >= VK_F1 && key <= VK_F12) return FunctionKeyNames[key - VK_F1];
  for (const NamedKey& named : NamedKeys)
    if (named.key == key) return named.name;
  return {};
}

std::string ShortCutToMenuText(TShortCut shortCut) {
  std::string_view name = KeyName(ShortCutKey(shortCut));
  // A key without a name gives empty text even when modifiers are set; a zero shortcut ends here
  // too, since key 0 has no name.
  if (name.empty()) return {};
  std::string text;
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  if (shortCut & scShift) text += "Shift+";
  text += name;
  return text;
}

TShortCut MenuTextToShortCut(std::string_view text) {
  text = TrimBlanks(text);
  TShortCut modifiers = 0;
  // Prefixes are removed repeatedly, in any order; a repeated prefix just sets its bit again. For
  // example, "shift+Ctrl+f3" gives scShift | scCtrl | 0x72.
  for (;;) {
    if (StartsWithText(text, "Shift+")) {
      modifiers |= scShift;
      text.remove_prefix(6);
    } else if (StartsWithText(text, "Ctrl+")) {
      modifiers |= scCtrl;
      text.remove_prefix(5);
    } else if (StartsWithText(text, "Alt+")) {
      modifiers |= scAlt;
      text.remove_prefix(4);
    } else {
      break;
    }
  }
  // Blanks are trimmed only around the whole text, so "Ctrl + S" finds no prefix and gives scNone.
  // "Ctrl+" alone leaves empty text, which is key 0 and therefore scNone.
  uint16_t key = KeyFromName(text);
  return key == 0 ? scNone : static_cast<TShortCut>(key | modifiers);
}
