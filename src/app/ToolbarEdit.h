// The edit behind the toolbar customisation window: the entries that can be put on the main
// toolbar and the entries on it now, changed by add, delete, move and drag and drop, and the
// layout text that the window stores and hands to the toolbar builder.
#pragma once

#include "app/MainToolbarLayout.h"

#include <span>
#include <string>
#include <vector>

struct TMainActionDef;

// One row of either list: an action name, or empty for a separator.
struct TToolbarEntry {
  std::string Action;
  bool IsSeparator() const { return Action.empty(); }
  bool operator==(const TToolbarEntry&) const = default;
};

// The separator first, then every action with an image and a category, in action-list order.
std::vector<TToolbarEntry> AvailableToolbarEntries(std::span<const TMainActionDef> actions);
// One entry per toolbar item in order; an item without action is a separator.
std::vector<TToolbarEntry> InUseToolbarEntries(const std::vector<TToolbarItem>& items);

class TToolbarEdit {
 public:
  TToolbarEdit(std::vector<TToolbarEntry> available, std::vector<TToolbarEntry> inUse);

  const std::vector<TToolbarEntry>& Available() const { return m_available; }
  const std::vector<TToolbarEntry>& InUse() const { return m_inUse; }

  // Each operation returns the in-use row to select afterwards (-1: none) and does nothing for
  // rows outside the lists.
  // Puts available[from] before inUse[before]; with no row there (before < 0 or past the end,
  // as when the list is empty) it goes to the end, so an emptied toolbar can be filled again.
  int Add(int from, int before);
  int Delete(int row);
  int MoveUp(int row);
  int MoveDown(int row);
  // Dragging within the in-use list: the two rows change places; a drop below the last row
  // moves the entry to the end.
  int Exchange(int row, int with);

  // Action names and "Separator" joined by commas, no trailing comma.
  std::string Layout() const;

 private:
  bool InUseRow(int row) const { return row >= 0 && row < static_cast<int>(m_inUse.size()); }
  std::vector<TToolbarEntry> m_available;
  std::vector<TToolbarEntry> m_inUse;
};
