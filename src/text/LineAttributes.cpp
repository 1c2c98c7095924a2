#include "text/LineAttributes.h"

#include <algorithm>
#include <cstring>

namespace {
const TVelLineAttribute DefaultRecord{};
}  // namespace

TLineAttributes::Page& TLineAttributes::MakePage(size_t pageIndex) {
  auto& slot = m_pages[pageIndex];
  if (!slot) slot = std::make_unique<Page>();  // value-initialised: every record the default
  return *slot;
}

TVelLineAttribute& TLineAttributes::Ref(size_t index) { return MakePage(index >> PageBits)[index & PageMask]; }

const TVelLineAttribute& TLineAttributes::Peek(size_t index) const {
  const Page* page = m_pages[index >> PageBits].get();
  return page ? (*page)[index & PageMask] : DefaultRecord;
}

void TLineAttributes::Set(size_t index, const TVelLineAttribute& value) {
  if (!m_pages[index >> PageBits] && value.IsDefault()) return;
  Ref(index) = value;
}

void TLineAttributes::Resize(size_t size) {
  if (size < m_size) FillDefault(size, m_size - size);
  m_pages.resize((size + PageMask) >> PageBits);
  m_size = size;
}

void TLineAttributes::Clear() {
  m_pages.clear();
  m_pages.shrink_to_fit();
  m_size = 0;
}

void TLineAttributes::FillDefault(size_t index, size_t count) {
  while (count > 0) {
    const size_t offset = index & PageMask, piece = std::min(count, PageSize - offset);
    if (Page* page = m_pages[index >> PageBits].get()) std::fill_n(page->begin() + static_cast<std::ptrdiff_t>(offset), piece, DefaultRecord);
    index += piece;
    count -= piece;
  }
}

void TLineAttributes::Move(size_t from, size_t to, size_t count) {
  if (count == 0 || from == to) return;
  auto piece = [&](size_t s, size_t d, size_t n) {
    Page* source = m_pages[s >> PageBits].get();
    Page* target = m_pages[d >> PageBits].get();
    if (!source && !target) return;  // defaults over defaults
    if (!source) {
      std::fill_n(target->begin() + static_cast<std::ptrdiff_t>(d & PageMask), n, DefaultRecord);
      return;
    }
    if (!target) target = &MakePage(d >> PageBits);
    std::memmove(target->data() + (d & PageMask), source->data() + (s & PageMask), n * sizeof(TVelLineAttribute));
  };
  if (to < from) {
    for (size_t s = from, d = to, left = count; left > 0;) {
      const size_t n = std::min({left, PageSize - (s & PageMask), PageSize - (d & PageMask)});
      piece(s, d, n);
      s += n;
      d += n;
      left -= n;
    }
  } else {
    // Back to front, so an overlapping move never reads what it has already written.
    for (size_t s = from + count, d = to + count, left = count; left > 0;) {
      const size_t n = std::min({left, ((s - 1) & PageMask) + 1, ((d - 1) & PageMask) + 1});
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
  Move(index, index + count, old - index);
  FillDefault(index, count);
}

void TLineAttributes::Erase(size_t index, size_t count) {
  if (count == 0) return;
  Move(index + count, index, m_size - index - count);
  Resize(m_size - count);
}

bool TLineAttributes::AnyPageIn(size_t first, size_t count) const {
  if (count == 0 || m_pages.empty()) return false;
  const size_t last = std::min((first + count - 1) >> PageBits, m_pages.size() - 1);
  for (size_t p = first >> PageBits; p <= last; ++p)
    if (m_pages[p]) return true;
  return false;
}

void TLineAttributes::Reorder(size_t first, const std::vector<int>& order) {
  if (!AnyPageIn(first, order.size())) return;
  std::vector<TVelLineAttribute> held(order.size());
  for (size_t k = 0; k < order.size(); ++k) held[k] = Get(first + k);
  for (size_t k = 0; k < order.size(); ++k) Set(first + k, held[static_cast<size_t>(order[k])]);
}

void TLineAttributes::RemoveWhere(size_t first, const std::vector<char>& remove, size_t removedCount) {
  const size_t n = std::min(remove.size(), m_size - first);
  if (removedCount == 0 || n == 0) return;
  size_t write = first;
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

void TLineAttributes::ClearFlag(TVelLineFlag flag) {
  for (auto& page : m_pages)
    if (page)
      for (auto& record : *page) record.Set(flag, false);
}
