// Undo records and the lists that hold them. A record describes one elementary change;
// one user-visible step is a record followed by the records marked Linked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/VelEditorTypes.h"

enum TVelUndoKind : uint8_t {
  aukInsert,  // Text now occupies RangeStart..RangeEnd
  aukDelete,  // Text was removed from RangeStart..RangeEnd
  aukSelect,  // no text change: RangeStart..RangeEnd is a selection to restore
  // Lines RangeStart.Line.. were reordered: line first + k came from first + Order[k]. A sort
  // of a million lines costs 4 bytes a line here instead of two copies of its text.
  aukReorder,
};

struct TVelUndoItem {
  TVelUndoKind Kind = aukInsert;
  TVelBlockMode BlockMode = abmLine;
  TVelPoint CaretBefore;
  TVelPoint CaretAfter;
  TVelPoint RangeStart;
  TVelPoint RangeEnd;
  std::string Text;
  std::vector<int> Order;  // aukReorder only
  bool Linked = false;
  bool Reselect = false;
};

class TVelUndoItems {
 public:
  void Add(TVelUndoKind kind, TVelBlockMode blockMode, TVelPoint caretBefore, TVelPoint caretAfter,
           TVelPoint rangeStart, TVelPoint rangeEnd, std::string text, bool linked, bool reselect);
  int Count() const { return static_cast<int>(m_items.size()); }
  bool Empty() const { return m_items.empty(); }
  // nullptr outside 0..Count-1.
  const TVelUndoItem* Items(int index) const;
  TVelUndoItem* Items(int index);
  // nullptr when empty.
  const TVelUndoItem* Last() const { return m_items.empty() ? nullptr : &m_items.back(); }
  TVelUndoItem* Last() { return m_items.empty() ? nullptr : &m_items.back(); }
  void Push(const TVelUndoItem& item) { m_items.push_back(item); }
  void Push(TVelUndoItem&& item) { m_items.push_back(std::move(item)); }
  void DeleteLast();
  void Clear();

 private:
  std::vector<TVelUndoItem> m_items;
};
