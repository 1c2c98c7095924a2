// The attribute records of a document's lines, kept apart from the text and in pages that exist
// only where some line has a record other than the default. A freshly loaded gigabyte has twenty
// million lines and no bookmark, mark or highlighting state among them: it costs no memory here.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "text/LargeMemory.h"
#include "text/VelLineAttribute.h"

class TLineAttributes {
 public:
  size_t Size() const { return m_size; }
  TVelLineAttribute Get(size_t index) const {
    const TVelLineAttribute* page = m_pages[index >> m_pageBits].get();
    return page ? page[index & PageMask()] : TVelLineAttribute{};
  }
  // A writable record; its page is made when it does not exist yet.
  TVelLineAttribute& Ref(size_t index) {
    TVelLineAttribute* page = m_pages[index >> m_pageBits].get();
    return (page ? page : MakePage(index >> m_pageBits))[index & PageMask()];
  }
  // A read-only record: the shared default where the line has none of its own.
  const TVelLineAttribute& Peek(size_t index) const;
  // Writes a record; a default written over no page makes none.
  void Set(size_t index, const TVelLineAttribute& value);

  // Shapes follow the line list: new lines get the default record.
  void Resize(size_t size);
  void Insert(size_t index, size_t count);
  void Erase(size_t index, size_t count);
  void Clear();
  // Record first + k becomes the one that stood at first + order[k].
  void Reorder(size_t first, const std::vector<int>& order);
  // Removes every record first + k whose remove[k] is set (at most remove.size() from first).
  void RemoveWhere(size_t first, const std::vector<char>& remove, size_t removedCount);
  void Swap(size_t i, size_t j);
  // Clears one flag on every line, visiting only the pages that exist.
  void ClearFlag(TVelLineFlag flag);
  // Whether any record in [first, first + count) may differ from the default.
  bool AnyPageIn(size_t first, size_t count) const;

 private:
  // Small pages for ordinary documents; a document of half a million lines and more gets pages of
  // 2 MB from the large-page allocator, as a walk that stores a state for every line would
  // otherwise fault its pages in 4 KB at a time. Chosen while no page exists.
  static constexpr int SmallPageBits = 12, LargePageBits = 19;
  static constexpr size_t LargeDocument = size_t{1} << 19;
  struct PageDeleter {
    size_t Bytes = 0;
    void operator()(TVelLineAttribute* page) const noexcept { FreeBlock(page, Bytes); }
  };
  using Page = std::unique_ptr<TVelLineAttribute[], PageDeleter>;
  size_t PageSize() const { return size_t{1} << m_pageBits; }
  size_t PageMask() const { return PageSize() - 1; }

  TVelLineAttribute* MakePage(size_t pageIndex);
  // Moves count records from from to to (the ranges may overlap), page piece by page piece.
  void Move(size_t from, size_t to, size_t count);
  void FillDefault(size_t index, size_t count);

  // Records past m_size in an existing page are always the default, so growing needs no fill.
  std::vector<Page> m_pages;
  size_t m_size = 0;
  size_t m_pageCount = 0;  // pages that exist
  int m_pageBits = SmallPageBits;
};
