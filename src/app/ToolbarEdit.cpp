/*
 * Keeps the two lists behind the toolbar customisation. The available entries are built once from
 * the action definitions and never change. The in-use entries are edited by every operation by row
 * index, and each operation answers with the row to select next. Add copies from the available
 * list, so an action or the separator can be placed more than once. Layout turns the in-use list
 * back into toolbar items.
 */
#include "app/ToolbarEdit.h"

#include "app/MainActionList.h"

#include <algorithm>
#include <utility>

std::vector<TToolbarEntry> AvailableToolbarEntries(std::span<const TMainActionDef> actions) {
  // The separator is always row 0 of the available list.
  std::vector<TToolbarEntry> entries{TToolbarEntry{}};
  for (const TMainActionDef& def : actions)
    if (*def.ImageName && *def.Category) entries.push_back({def.Name});
  return entries;
}

std::vector<TToolbarEntry> InUseToolbarEntries(const std::vector<TToolbarItem>& items) {
  std::vector<TToolbarEntry> entries;
  entries.reserve(items.size());
  for (const TToolbarItem& item : items) entries.push_back({item.Kind == atikSeparator ? std::string() : item.Action});
  return entries;
}

TToolbarEdit::TToolbarEdit(std::vector<TToolbarEntry> available, std::vector<TToolbarEntry> inUse)
    : m_available(std::move(available)), m_inUse(std::move(inUse)) {}

int TToolbarEdit::Add(int from, int before) {
  // A bad source changes nothing and keeps before selected when it is a valid row.
  if (from < 0 || from >= static_cast<int>(m_available.size())) return InUseRow(before) ? before : -1;
  if (!InUseRow(before)) {
    m_inUse.push_back(m_available[static_cast<size_t>(from)]);
    return static_cast<int>(m_inUse.size()) - 1;
  }
  m_inUse.insert(m_inUse.begin() + before, m_available[static_cast<size_t>(from)]);
  return before;
}

int TToolbarEdit::Delete(int row) {
  if (!InUseRow(row)) return -1;
  m_inUse.erase(m_inUse.begin() + row);
  // For example, deleting row 2 of 3 returns 1, and emptying the list returns -1.
  return std::min(row, static_cast<int>(m_inUse.size()) - 1);
}

int TToolbarEdit::MoveUp(int row) {
  if (!InUseRow(row) || row == 0) return InUseRow(row) ? row : -1;
  std::swap(m_inUse[static_cast<size_t>(row)], m_inUse[static_cast<size_t>(row) - 1]);
  return row - 1;
}

int TToolbarEdit::MoveDown(int row) {
  if (!InUseRow(row) || !InUseRow(row + 1)) return InUseRow(row) ? row : -1;
  std::swap(m_inUse[static_cast<size_t>(row)], m_inUse[static_cast<size_t>(row) + 1]);
  return row + 1;
}

int TToolbarEdit::Exchange(int row, int with) {
  if (!InUseRow(row)) return -1;
  if (InUseRow(with)) {
    std::swap(m_inUse[static_cast<size_t>(row)], m_inUse[static_cast<size_t>(with)]);
    return with;
  }
  // A negative target changes nothing; a target at or past the end moves the entry there, so row 1
  // of 4 dropped at 7 ends up as row 3.
  if (with < static_cast<int>(m_inUse.size())) return row;
  TToolbarEntry entry = std::move(m_inUse[static_cast<size_t>(row)]);
  m_inUse.erase(m_inUse.begin() + row);
  m_inUse.push_back(std::move(entry));
  return static_cast<int>(m_inUse.size()) - 1;
}

std::string TToolbarEdit::Layout() const {
  std::vector<TToolbarItem> items;
  items.reserve(m_inUse.size());
  for (const TToolbarEntry& entry : m_inUse)
    items.push_back({entry.IsSeparator() ? atikSeparator : atikButton, entry.Action, {}});
  return ComposeMainToolbarLayout(items);
}
