/*
 * Hands out large buffers as anonymous mappings aligned to 2 MB and asks the kernel for huge
 * pages. Smaller requests go to the ordinary heap instead. Freeing must pass the same byte count
 * given at allocation, because both the path taken and the unmapped length are derived from it.
 */
#include "text/LargeMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr size_t PageSize = size_t{2} << 20;

// Rounds up to whole 2 MB pages. For example, 1 byte becomes 2 MB and 3 MB becomes 4 MB.
size_t Rounded(size_t bytes) { return (bytes + PageSize - 1) & ~(PageSize - 1); }

}  // namespace

void* AllocateLarge(size_t bytes) {
  const size_t size = Rounded(bytes);
  // Rounding wraps past zero only for sizes near the top of size_t, which shows up here as size <
  // bytes.
  if (size < bytes) throw std::bad_alloc();
  // Over-allocate by one large page so the block can start on a large-page boundary.
  void* raw = ::mmap(nullptr, size + PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto begin = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t start = (begin + PageSize - 1) & ~(PageSize - 1);
  if (start > begin) ::munmap(raw, start - begin);
  const uintptr_t tail = start + size, end = begin + size + PageSize;
  // After the head and tail are trimmed, exactly size bytes stay mapped from an aligned start,
  // which is the range FreeLarge unmaps.
  if (end > tail) ::munmap(reinterpret_cast<void*>(tail), end - tail);
  void* block = reinterpret_cast<void*>(start);
  // Only advice: without transparent large pages the block still works, page by page.
  ::madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void FreeLarge(void* block, size_t bytes) noexcept {
  if (block) ::munmap(block, Rounded(bytes));
}

// The threshold picks the path, so FreeBlock gets the same answer only when it receives the same
// bytes.
void* AllocateBlock(size_t bytes) { return bytes >= LargeBlockThreshold ? AllocateLarge(bytes) : ::operator new(bytes); }

void FreeBlock(void* block, size_t bytes) noexcept {
  if (bytes >= LargeBlockThreshold) FreeLarge(block, bytes);
  else ::operator delete(block);
}

TLargeBuffer MakeLargeBuffer(size_t bytes) {
  return TLargeBuffer(static_cast<char*>(AllocateBlock(bytes)), TLargeDeleter{bytes});
}
