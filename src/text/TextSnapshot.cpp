/*
 * Builds a snapshot as a list of string views. Stable pieces are referenced where they lie. Other
 * pieces are copied into growing blocks that the snapshot owns. A piece that starts where the
 * previous one ends extends it instead of adding an entry. TakeSnapshot keeps the store's loaded
 * buffers before walking its lines, and TakeSplitText fills the store from one loaded buffer.
 */
#include "text/TextSnapshot.h"

#include <algorithm>
#include <cstring>

#include "text/VelEditorStrings.h"
#include "text/VelEditorStringsRuns.h"

namespace {
constexpr size_t FirstBlock = size_t{64} << 10;
constexpr size_t LargestBlock = size_t{64} << 20;
}  // namespace

void TTextSnapshot::Append(std::string_view piece) {
  // The size counts every piece, merged or not.
  m_size += piece.size();
  if (!m_pieces.empty()) {
    std::string_view& last = m_pieces.back();
    // Consecutive copies into the same block lie side by side, so they become one piece.
    if (last.data() + last.size() == piece.data()) {
      last = std::string_view(last.data(), last.size() + piece.size());
      return;
    }
  }
  m_pieces.push_back(piece);
}

void TTextSnapshot::AddStable(std::string_view piece) {
  if (!piece.empty()) Append(piece);
}

void TTextSnapshot::AddCopy(std::string_view piece, std::string_view more) {
  const size_t size = piece.size() + more.size();
  if (size == 0) return;
  // When the current block is too small for the piece, its unused tail is left behind.
  const size_t room = m_blocks.empty() ? 0 : m_blocks.back().get_deleter().Size - m_blockUsed;
  if (room < size) {
    // Sizes double from 64 KB, where half of it stands in for the missing previous block, up to 64
    // MB; a larger piece gets a block of exactly its size.
    const size_t previous = m_blocks.empty() ? FirstBlock / 2 : m_blocks.back().get_deleter().Size;
    m_blocks.push_back(MakeLargeBuffer(std::max(size, std::min(previous * 2, LargestBlock))));
    m_blockUsed = 0;
  }
  char* at = m_blocks.back().get() + m_blockUsed;
  if (!piece.empty()) std::memcpy(at, piece.data(), piece.size());
  if (!more.empty()) std::memcpy(at + piece.size(), more.data(), more.size());
  m_blockUsed += size;
  Append(std::string_view(at, size));
}

void TTextSnapshot::WriteTo(const std::function<void(std::string_view)>& sink) const {
  for (std::string_view piece : m_pieces) sink(piece);
}

std::string TTextSnapshot::Text() const {
  std::string text;
  text.reserve(m_size);
  for (std::string_view piece : m_pieces) text.append(piece);
  return text;
}

TTextSnapshot TVelEditorStrings::TakeSnapshot() const {
  TTextSnapshot snapshot;
  for (const SharedBuffer& b : m_buffers) snapshot.Keep(b.Data);
  // Runs lie in the loaded buffers just kept, or are break literals; edited lines are copied.
  WalkAnsiRuns([&](std::string_view piece) { snapshot.AddStable(piece); },
               [&](std::string_view text, std::string_view tail) { snapshot.AddCopy(text, tail); });
  return snapshot;
}

void TVelEditorStrings::TakeSplitText(TLargeBuffer data, size_t offset, size_t length, TVelLineBreakStyle style) {
  BeginUpdate();
  Clear();
  m_lineBreakStyle = style;
  const std::string_view brk = LineBreakText();
  const std::string_view text(data.get() + offset, length);
  // With "\n" as the break, "a\n\nb" gives "a", "" and "b"; a final break adds no empty line, and
  // empty text gives no lines at all.
  for (size_t start = 0; start < length;) {
    const size_t found = text.find(brk, start);
    const size_t end = found == std::string_view::npos ? length : found;
    m_lines.emplace_back(text.data() + start, end - start);
    start = found == std::string_view::npos ? length : found + brk.size();
  }
  // Every new line starts with the default attribute record.
  m_attrs.Resize(m_lines.size());
  m_buffers.push_back(std::move(data));
  if (OnInsertLine)
    for (int i = 0; i < Count(); ++i) OnInsertLine(i);
  Changed();
  EndUpdate();
}
