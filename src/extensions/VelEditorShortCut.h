// The key map: an ordered list of (key, shift state) -> editor command bindings, shared by
// every editor of the program. The first binding in list order wins.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "extensions/VelEditorCommand.h"
#include "extensions/VelKeys.h"

class TVelShortCutItem {
 public:
  TVelShortCutItem() = default;
  TVelShortCutItem(TVelEditorCommand command, uint16_t key, TShiftState shift)
      : m_editorCommand(command), m_key(key), m_shiftState(shift) {}

  TVelEditorCommand EditorCommand() const { return m_editorCommand; }
  void SetEditorCommand(TVelEditorCommand command) { m_editorCommand = command; }
  uint16_t Key() const { return m_key; }
  void SetKey(uint16_t key) { m_key = key; }
  TShiftState ShiftState() const { return m_shiftState; }
  void SetShiftState(TShiftState shift) { m_shiftState = shift; }
  // Derived from Key and the Shift, Ctrl and Alt members of ShiftState.
  TShortCut ShortCut() const { return ::ShortCut(m_key, m_shiftState); }
  void SetShortCut(TShortCut shortCut);
  std::string_view DisplayName() const { return EditorCommandDisplayName(m_editorCommand); }
  // Copies ShortCut and EditorCommand (mouse-button members of ShiftState are not kept).
  void Assign(const TVelShortCutItem& source);

  bool operator==(const TVelShortCutItem&) const = default;

 private:
  TVelEditorCommand m_editorCommand = aecNone;
  uint16_t m_key = 0;
  TShiftState m_shiftState;
};

class TVelShortCut {
 public:
  int Count() const { return static_cast<int>(m_items.size()); }
  const TVelShortCutItem& Items(int index) const { return m_items.at(index); }
  TVelShortCutItem& Items(int index) { return m_items.at(index); }
  TVelShortCutItem& Add();
  TVelShortCutItem& AddShortCut(TVelEditorCommand command, uint16_t key, TShiftState shift);
  void Delete(int index);
  void Clear() { m_items.clear(); }
  void Assign(const TVelShortCut& source);

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  bool operator==(const TVelShortCut&) const = default;

 private:
  std::vector<TVelShortCutItem> m_items;
};

class TVelEditorShortCut {
 public:
  TVelEditorShortCut() = default;

  const TVelShortCut& ShortCut() const { return m_shortCut; }
  TVelShortCut& ShortCut() { return m_shortCut; }
  // Copies the items.
  void SetShortCut(const TVelShortCut& shortCut) { m_shortCut.Assign(shortCut); }

  void Clear() { m_shortCut.Clear(); }
  // Clear, then the built-in default table in its order.
  void LoadDefault();
  // The command of the first binding whose shortcut value equals that of (key, shift), only
  // Shift, Ctrl and Alt counting; aecNone when no binding matches.
  TVelEditorCommand FindCommand(uint16_t key, TShiftState shift) const;
  TVelEditorCommand FindCommand(TShortCut shortCut) const;
  // End of loading: an empty key map gets the defaults.
  void Loaded();

 private:
  TVelShortCut m_shortCut;
};
