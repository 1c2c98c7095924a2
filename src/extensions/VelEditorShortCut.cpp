/*
 * Keeps the key map as a list of command, key and shift items searched front to back. LoadDefault
 * clears it and fills it from the DefaultBindings table, then from the bookmark digit keys, then
 * from the clipboard and remaining keys. FindCommand returns the first item whose combined
 * shortcut equals the one asked for, so with duplicate keys the earlier item wins. Loaded restores
 * the defaults when a load left the list empty.
 */
#include "extensions/VelEditorShortCut.h"

namespace {

struct DefaultBinding {
  TVelEditorCommand command;
  uint16_t key;
  TShiftState shift;
};

// The shortcut comparison matches the whole shift state, so Ctrl+Shift+Left does not match a
// binding made with Ctrl alone.
const TShiftState None{};
const TShiftState Shift{ssShift};
const TShiftState Ctrl{ssCtrl};
const TShiftState CtrlShift{ssCtrl, ssShift};

const DefaultBinding DefaultBindings[] = {
    {aecMoveLeft, VK_LEFT, None},         {aecMoveWordLeft, VK_LEFT, Ctrl},
    {aecMoveRight, VK_RIGHT, None},       {aecMoveWordRight, VK_RIGHT, Ctrl},
    {aecMoveUp, VK_UP, None},             {aecScrollUp, VK_UP, Ctrl},
    {aecMoveDown, VK_DOWN, None},         {aecScrollDown, VK_DOWN, Ctrl},
    {aecPageUp, VK_PRIOR, None},          {aecPageDown, VK_NEXT, None},
    {aecLineBegin, VK_HOME, None},        {aecLineEnd, VK_END, None},
    {aecTop, VK_HOME, Ctrl},              {aecBottom, VK_END, Ctrl},
    {aecMoveBottomScreen, VK_NEXT, Ctrl}, {aecMoveTopScreen, VK_PRIOR, Ctrl},
    {aecSelLeft, VK_LEFT, Shift},         {aecSelWordLeft, VK_LEFT, CtrlShift},
    {aecSelRight, VK_RIGHT, Shift},       {aecSelWordRight, VK_RIGHT, CtrlShift},
    {aecSelUp, VK_UP, Shift},             {aecSelDown, VK_DOWN, Shift},
    {aecSelPageUp, VK_PRIOR, Shift},      {aecSelPageDown, VK_NEXT, Shift},
    {aecSelLineBegin, VK_HOME, Shift},    {aecSelLineEnd, VK_END, Shift},
    {aecSelTop, VK_HOME, CtrlShift},      {aecSelBottom, VK_END, CtrlShift},
    {aecSelectWord, 'W', CtrlShift},
    {aecDeleteChar, VK_DELETE, None},     {aecDeletePrevChar, VK_BACK, None},
    {aecInsertCR, VK_RETURN, None},       {aecInsertTab, VK_TAB, None},
    {aecInsertNewLine, VK_RETURN, Shift},
    {aecToggleEditMode, VK_INSERT, None},
};

}  // namespace

void TVelShortCutItem::SetShortCut(TShortCut shortCut) {
  m_key = ShortCutKey(shortCut);
  m_shiftState = ShortCutShift(shortCut);
}

void TVelShortCutItem::Assign(const TVelShortCutItem& source) {
  SetShortCut(source.ShortCut());
  m_editorCommand = source.m_editorCommand;
}

TVelShortCutItem& TVelShortCut::Add() { return m_items.emplace_back(); }

TVelShortCutItem& TVelShortCut::AddShortCut(TVelEditorCommand command, uint16_t key, TShiftState shift) {
  return m_items.emplace_back(command, key, shift);
}

void TVelShortCut::Delete(int index) {
  // An out-of-range index is ignored rather than erasing anything.
  if (index < 0 || index >= Count()) return;
  m_items.erase(m_items.begin() + index);
}

void TVelShortCut::Assign(const TVelShortCut& source) {
  // Without this check, clearing m_items would also empty the source before it was copied.
  if (&source == this) return;
  m_items.clear();
  for (const TVelShortCutItem& item : source) Add().Assign(item);
}

void TVelEditorShortCut::LoadDefault() {
  Clear();
  for (const DefaultBinding& b : DefaultBindings) m_shortCut.AddShortCut(b.command, b.key, b.shift);
  // Ctrl+Shift+digit sets the bookmark with that number, and Ctrl+digit (next loop) goes to it.
  // For example, Ctrl+Shift+3 binds aecSetBookmark0 + 3, which is aecSetBookmark3.
  for (int n = 0; n <= 9; ++n)
    m_shortCut.AddShortCut(static_cast<TVelEditorCommand>(aecSetBookmark0 + n), VK_0 + n, CtrlShift);
  for (int n = 0; n <= 9; ++n)
    m_shortCut.AddShortCut(static_cast<TVelEditorCommand>(aecGotoBookmark0 + n), VK_0 + n, Ctrl);
  m_shortCut.AddShortCut(aecSelectNone, VK_ESCAPE, None);
  m_shortCut.AddShortCut(aecOpenFile, VK_RETURN, Ctrl);
  m_shortCut.AddShortCut(aecCut, VK_DELETE, Shift);
  m_shortCut.AddShortCut(aecCopy, VK_INSERT, Ctrl);
  m_shortCut.AddShortCut(aecPaste, VK_INSERT, Shift);
  // These add second keys for cut, copy and paste alongside the Shift+Delete and Insert keys
  // above; both bindings of each stay active.
  m_shortCut.AddShortCut(aecCut, 'X', Ctrl);
  m_shortCut.AddShortCut(aecCopy, 'C', Ctrl);
  m_shortCut.AddShortCut(aecPaste, 'V', Ctrl);
  m_shortCut.AddShortCut(aecBlockUnindent, VK_TAB, Shift);
}

TVelEditorCommand TVelEditorShortCut::FindCommand(uint16_t key, TShiftState shift) const {
  return FindCommand(::ShortCut(key, shift));
}

TVelEditorCommand TVelEditorShortCut::FindCommand(TShortCut shortCut) const {
  for (const TVelShortCutItem& item : m_shortCut)
    if (item.ShortCut() == shortCut) return item.EditorCommand();
  // aecNone means unbound, which KeyDown passes through without consuming the key.
  return aecNone;
}

void TVelEditorShortCut::Loaded() {
  // A load that yields no items gets the full default map instead of leaving every key unbound.
  if (m_shortCut.Count() == 0) LoadDefault();
}
