// Memory for large buffers (a file's bytes, a long line array), taken straight from the system
// in 2 MB pages. Faulting memory in 4 KB at a time is most of the cost of loading a large file,
// and far more so on virtual machines; large pages cut the number of faults 512-fold.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

// Blocks from this size on come from the system; smaller ones from the ordinary heap.
constexpr size_t LargeBlockThreshold = size_t{1} << 20;

// Raises std::bad_alloc. The block is not zero-filled by contract (it happens to be).
void* AllocateLarge(size_t bytes);
void FreeLarge(void* block, size_t bytes) noexcept;

// Either kind by size: blocks below the threshold use operator new.
void* AllocateBlock(size_t bytes);
void FreeBlock(void* block, size_t bytes) noexcept;

struct TLargeDeleter {
  size_t Size = 0;
  void operator()(char* block) const noexcept { FreeBlock(block, Size); }
};
using TLargeBuffer = std::unique_ptr<char[], TLargeDeleter>;
TLargeBuffer MakeLargeBuffer(size_t bytes);

// A standard allocator over AllocateBlock, for containers that may grow to millions of items.
template <class T>
struct TLargeAllocator {
  using value_type = T;
  TLargeAllocator() = default;
  template <class U>
  TLargeAllocator(const TLargeAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateBlock(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TLargeAllocator<U>&) const noexcept { return true; }
};
