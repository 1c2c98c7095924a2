// Bulk reordering and removal of lines: one pass over the line array, so sorting or thinning
// a million-line document costs no more than copying its index.
#include <algorithm>
#include <numeric>

#include "text/VelEditorStrings.h"

void TVelEditorStrings::SortLines(int first, int last,
                                  const std::function<int(std::string_view, std::string_view)>& compare) {
  if (first < 0 || last >= Count() || last <= first) return;
  std::vector<int> order(static_cast<size_t>(last - first + 1));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return compare(Strings(first + a), Strings(first + b)) < 0;
  });
  ReorderLines(first, order);
}

void TVelEditorStrings::ReorderLines(int first, const std::vector<int>& order) {
  const size_t n = order.size();
  if (first < 0 || static_cast<size_t>(first) + n > m_lines.size() || n < 2) return;
  // Follows the permutation's cycles in place: no second array of a million lines.
  auto base = m_lines.begin() + first;
  std::vector<char> done(n, 0);
  for (size_t start = 0; start < n; ++start) {
    if (done[start] || static_cast<size_t>(order[start]) == start) continue;
    Line held = std::move(base[static_cast<std::ptrdiff_t>(start)]);
    size_t to = start;
    for (;;) {
      done[to] = 1;
      const size_t from = static_cast<size_t>(order[to]);
      if (from == start) break;
      base[static_cast<std::ptrdiff_t>(to)] = std::move(base[static_cast<std::ptrdiff_t>(from)]);
      to = from;
    }
    base[static_cast<std::ptrdiff_t>(to)] = std::move(held);
  }
  m_attrs.Reorder(static_cast<size_t>(first), order);
  Changed();
}

void TVelEditorStrings::RemoveLines(int first, const std::vector<char>& remove) {
  const size_t n = std::min(remove.size(), m_lines.size() - std::min(m_lines.size(), static_cast<size_t>(std::max(first, 0))));
  if (first < 0 || n == 0) return;
  size_t write = static_cast<size_t>(first);
  std::vector<int> removed;
  for (size_t k = 0; k < n; ++k) {
    const size_t read = static_cast<size_t>(first) + k;
    if (remove[k]) {
      removed.push_back(static_cast<int>(read));
      continue;
    }
    if (write != read) m_lines[write] = std::move(m_lines[read]);
    ++write;
  }
  if (removed.empty()) return;
  const size_t tail = static_cast<size_t>(first) + n;
  std::move(m_lines.begin() + static_cast<std::ptrdiff_t>(tail), m_lines.end(),
            m_lines.begin() + static_cast<std::ptrdiff_t>(write));
  m_lines.resize(m_lines.size() - removed.size());
  m_attrs.RemoveWhere(static_cast<size_t>(first), remove, removed.size());
  // From the bottom up, as single deletions would have announced them.
  if (OnDeleteLine)
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) OnDeleteLine(*it);
  Changed();
}
