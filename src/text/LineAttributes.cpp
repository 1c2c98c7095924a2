/*
 * Stores one attribute record per line as a sparse paged array. A page is allocated only when a
 * non-default record has to be written into it. A missing page reads as a shared default record.
 * Insert, Erase, Reorder and RemoveWhere all shift records with Move, which works page piece by
 * page piece. The page size, set by m_pageBits, is chosen from the document size, and it can
 * change only while no page is allocated.
 */
#include "text/LineAttributes.h"

#include <algorithm>
#include <cstring>

namespace {
const TVelLineAttribute DefaultRecord{};
}  // namespace

TVelLineAttribute* TLineAttributes::MakePage(size_t pageIndex) {
  Page& slot = m_pages[pageIndex];
  if (!slot) {
    const size_t bytes = PageSize() * sizeof(TVelLineAttribute);
    slot = Page(static_cast<TVelLineAttribute*>(AllocateBlock(bytes)), PageDeleter{bytes});
    // The memory is raw from AllocateBlock, so records are constructed in place and not assigned.
    std::uninitialized_fill_n(slot.get(), PageSize(), DefaultRecord);
    ++m_pageCount;
  }
  return slot.get();
}

const TVelLineAttribute& TLineAttributes::Peek(size_t index) const {
  const TVelLineAttribute* page = m_pages[index >> m_pageBits].get();
  // Reads never allocate; an absent page yields the shared default.
  return page ? page[index & PageMask()] : DefaultRecord;
}

void TLineAttributes::Set(size_t index, const TVelLineAttribute& value) {
  // Writing a default into an absent page is a no-op, so pages come to exist only for non-default
  // data.
  if (!m_pages[index >> m_pageBits] && value.IsDefault()) return;
  Ref(index) = value;
}

void TLineAttributes::Resize(size_t size) {
  // Shrinking resets the dropped tail inside pages that are kept, so growing again later reads
  // defaults and not stale records.
  if (size < m_size) FillDefault(size, m_size - size);
  const size_t pages = (size + PageMask()) >> m_pageBits;
  // m_pageCount must match the allocated pages that remain, because the page-size switch below
  // depends on it being zero.
  for (size_t p = pages; p < m_pages.size(); ++p) m_pageCount -= m_pages[p] ? 1 : 0;
  m_pages.resize(pages);
  // Changing m_pageBits would re-split any existing page, so it is done only when the count is
  // zero.
  if (m_pageCount == 0) {
    const int bits = size >= LargeDocument ? LargePageBits : SmallPageBits;
    if (bits != m_pageBits) {
      m_pageBits = bits;
      m_pages.clear();
      m_pages.resize((size + PageMask()) >> m_pageBits);
    }
  }
  m_size = size;
}

void TLineAttributes::Clear() {
  m_pages.clear();
  m_pages.shrink_to_fit();
  m_size = 0;
  m_pageCount = 0;
  m_pageBits = SmallPageBits;
}

void TLineAttributes::FillDefault(size_t index, size_t count) {
  while (count > 0) {
    // Each piece stops at a page boundary, and pieces in absent pages are skipped because they are
    // already default.
    const size_t offset = index & PageMask(), piece = std::min(count, PageSize() - offset);
    if (TVelLineAttribute* page = m_pages[index >> m_pageBits].get()) std::fill_n(page + offset, piece, DefaultRecord);
    index += piece;
    count -= piece;
  }
}

void TLineAttributes::Move(size_t from, size_t to, size_t count) {
  if (count == 0 || from == to) return;
  auto piece = [&](size_t s, size_t d, size_t n) {
    const TVelLineAttribute* source = m_pages[s >> m_pageBits].get();
    TVelLineAttribute* target = m_pages[d >> m_pageBits].get();
    if (!source && !target) return;  // defaults over defaults
    if (!source) {
      std::fill_n(target + (d & PageMask()), n, DefaultRecord);
      return;
    }
    // A target page is created only when real data has to land in it.
    if (!target) target = MakePage(d >> m_pageBits);
    std::memmove(target + (d & PageMask()), source + (s & PageMask()), n * sizeof(TVelLineAttribute));
  };
  if (to < from) {
    for (size_t s = from, d = to, left = count; left > 0;) {
      // n is bounded by what is left in both the source page and the target page. Each piece
      // therefore lies within one page on each side, and memmove handles overlap inside a single
      // page.
      const size_t n = std::min({left, PageSize() - (s & PageMask()), PageSize() - (d & PageMask())});
      piece(s, d, n);
      s += n;
      d += n;
      left -= n;
    }
  } else {
    // Back to front, so an overlapping move never reads what it has already written.
    for (size_t s = from + count, d = to + count, left = count; left > 0;) {
      // ((s - 1) & mask) + 1 is the number of records before s within its page, so the piece ends
      // at s without crossing back over a page start.
      const size_t n = std::min({left, ((s - 1) & PageMask()) + 1, ((d - 1) & PageMask()) + 1});
      s -= n;
      d -= n;
      piece(s, d, n);
      left -= n;
    }
  }
}

void TLineAttributes::Insert(size_t index, size_t count) {
  if (count == 0) return;
  const size_t old = m_size;
  Resize(old + count);
  // Resize runs first so the vector covers the shifted positions. The records from index onwards
  // move up by count, and the gap is then reset to defaults.
  Move(index, index + count, old - index);
  FillDefault(index, count);
}

void TLineAttributes::Erase(size_t index, size_t count) {
  if (count == 0) return;
  // The tail moves down over the erased records, and Resize then clears the vacated end.
  Move(index + count, index, m_size - index - count);
  Resize(m_size - count);
}

bool TLineAttributes::AnyPageIn(size_t first, size_t count) const {
  if (count == 0 || m_pages.empty()) return false;
  // The last page is clamped because the range may reach past the pages that exist.
  const size_t last = std::min((first + count - 1) >> m_pageBits, m_pages.size() - 1);
  for (size_t p = first >> m_pageBits; p <= last; ++p)
    if (m_pages[p]) return true;
  return false;
}

void TLineAttributes::Reorder(size_t first, const std::vector<int>& order) {
  // With no page in the range, every record is default and the reordering changes nothing.
  if (!AnyPageIn(first, order.size())) return;
  // A full copy is needed because order may read positions that have already been overwritten.
  std::vector<TVelLineAttribute> held(order.size());
  for (size_t k = 0; k < order.size(); ++k) held[k] = Get(first + k);
  for (size_t k = 0; k < order.size(); ++k) Set(first + k, held[static_cast<size_t>(order[k])]);
}

void TLineAttributes::RemoveWhere(size_t first, const std::vector<char>& remove, size_t removedCount) {
  // The shift and the shrink rely on removedCount matching the number of marked entries among the
  // first n.
  const size_t n = std::min(remove.size(), m_size - first);
  if (removedCount == 0 || n == 0) return;
  size_t write = first;
  // Compaction is skipped when the range is all defaults, since moving defaults changes nothing.
  if (AnyPageIn(first, n))
    for (size_t k = 0; k < n; ++k)
      if (!remove[k]) Set(write++, Get(first + k));
  // The kept records now fill [first, first + n - removedCount); the lines after the range follow.
  Move(first + n, first + n - removedCount, m_size - first - n);
  Resize(m_size - removedCount);
}

void TLineAttributes::Swap(size_t i, size_t j) {
  const TVelLineAttribute a = Get(i), b = Get(j);
  Set(i, b);
  Set(j, a);
}

// Walks every slot of each allocated page, including slots past m_size.
void TLineAttributes::ClearFlag(TVelLineFlag flag) {
  for (auto& page : m_pages)
    if (page)
      for (size_t k = 0; k < PageSize(); ++k) page[k].Set(flag, false);
}
