// A frozen copy of a document's text, taken on the window thread and read on any other.
// Pieces of unchanged lines point into the loaded buffers, which the snapshot keeps alive;
// only edited lines are copied. Taking one never touches fresh memory in proportion to the
// document, which on large documents is what costs the time.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/LargeMemory.h"

class TTextSnapshot {
 public:
  TTextSnapshot() = default;
  TTextSnapshot(TTextSnapshot&&) noexcept = default;
  TTextSnapshot& operator=(TTextSnapshot&&) noexcept = default;
  TTextSnapshot(const TTextSnapshot&) = delete;
  TTextSnapshot& operator=(const TTextSnapshot&) = delete;

  size_t Size() const { return m_size; }
  size_t PieceCount() const { return m_pieces.size(); }
  // Hands the text to sink piece by piece, in order.
  void WriteTo(const std::function<void(std::string_view)>& sink) const;
  std::string Text() const;

  // Building (the line store's TakeSnapshot): a piece that lives in kept storage is referenced,
  // any other is copied. Adjacent pieces merge.
  void Keep(std::shared_ptr<const char[]> buffer) { m_kept.push_back(std::move(buffer)); }
  void AddStable(std::string_view piece);
  void AddCopy(std::string_view piece, std::string_view more = {});  // the two in one piece

 private:
  void Append(std::string_view piece);
  std::vector<std::shared_ptr<const char[]>> m_kept;
  std::vector<std::string_view, TLargeAllocator<std::string_view>> m_pieces;
  // Copies of edited lines: blocks that never move once filled, so pieces may point into them.
  std::vector<TLargeBuffer> m_blocks;
  size_t m_blockUsed = 0;
  size_t m_size = 0;
};
