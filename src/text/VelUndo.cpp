/*
 * Appends, reads and removes undo records held in a vector. Records are handed out by pointer, so
 * a pointer from Items or Last becomes invalid when a later Add or Push reallocates the vector.
 */
#include "text/VelUndo.h"

void TVelUndoItems::Add(TVelUndoKind kind, TVelBlockMode blockMode, TVelPoint caretBefore,
                        TVelPoint caretAfter, TVelPoint rangeStart, TVelPoint rangeEnd, std::string text,
                        bool linked, bool reselect) {
  // Order starts empty; only reorder records use it.
  m_items.push_back(TVelUndoItem{kind, blockMode, caretBefore, caretAfter, rangeStart, rangeEnd,
                                 std::move(text), {}, linked, reselect});
}

const TVelUndoItem* TVelUndoItems::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &m_items[static_cast<size_t>(index)];
}

TVelUndoItem* TVelUndoItems::Items(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return &m_items[static_cast<size_t>(index)];
}

void TVelUndoItems::DeleteLast() {
  if (!m_items.empty()) m_items.pop_back();
}

void TVelUndoItems::Clear() {
  m_items.clear();
  // shrink_to_fit also gives back the capacity that a long history built up.
  m_items.shrink_to_fit();
}
