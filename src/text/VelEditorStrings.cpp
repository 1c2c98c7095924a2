/*
 * Holds the editor's lines as packed records that point either into a large buffer adopted from a
 * load, or into storage that a line owns, with an attribute array kept the same length. Loading
 * reads a byte-order mark, or optionally tests for UTF-8, and decodes non-ANSI text into the ANSI
 * code page. One pass then splits the bytes into lines while noting NUL bytes, the first high byte
 * and the line-break style. Every change goes through Changed, which holds OnChange back while
 * BeginUpdate and EndUpdate are nested. Saving joins lines with the chosen break and encodes them
 * to a sink.
 */
#include "text/VelEditorStrings.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <iterator>
#include <new>
#include <ostream>

#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/TextScan.h"
#include "text/Utf8.h"
#include "text/VelEditorStringsRuns.h"
#include "text/VelStrUtils.h"

namespace {

// Shared by every instance of the store; ReadsAsUtf8 and LoadFromFile both read it before testing
// unmarked text as UTF-8.
bool g_detectUtf8WithoutMark = true;

// Whether data is valid UTF-8; high is set when it holds a byte above 0x7F.
bool CheckUtf8(std::string_view data, bool& high) {
  const auto* d = reinterpret_cast<const unsigned char*>(data.data());
  const size_t n = data.size();
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII are skipped in bulk, so only the bytes from the first high byte on go through
    // the decoders.
    i += AsciiPrefixLength(data.data() + i, n - i);
    if (i >= n) break;
    const unsigned char b = d[i];
    // Set as soon as a high byte is reached, before its sequence is checked, so it can be true
    // even when the result is false; callers only trust it with a true result.
    high = true;
    // Three-byte sequences take a fast path; anything else goes through the general decoder, which
    // advances i past what it consumed.
    if ((b & 0xF0) == 0xE0 && i + 3 <= n && DecodeUtf8Three(d + i)) {
      i += 3;
      continue;
    }
    const size_t start = i;
    DecodeUtf8Char(d, n, i);
    if (i - start == 1) return false;  // a byte above 0x7F alone is never valid UTF-8
  }
  return true;
}

// Both must hold: pure ASCII text returns false, so it is not reported as UTF-8 without a mark and
// stays ANSI.
bool IsValidUtf8WithHighByte(std::string_view data) {
  bool high = false;
  return CheckUtf8(data, high) && high;
}

// Where a chunk of UTF-8 can be cut: the bytes after it begin a character the next chunk ends.
size_t Utf8Boundary(const char* data, size_t n) {
  // Looks back at most three bytes for a lead byte. Example: a chunk ending E3 81 gives a
  // continuation at k=1 and the lead E3 at k=2, whose length 3 exceeds 2, so n-2 is returned and
  // both bytes carry into the next chunk.
  for (size_t k = 1; k <= 3 && k <= n; ++k) {
    const unsigned char b = static_cast<unsigned char>(data[n - k]);
    if ((b & 0xC0) == 0x80) continue;
    const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return len > k ? n - k : n;
  }
  return n;
}

// The same for UTF-16: whole units, and never a high surrogate without its partner.
size_t Utf16Boundary(const char* data, size_t n, bool bigEndian) {
  // Drops a trailing odd byte: with n=7, m is 6 and the seventh byte carries over.
  size_t m = n & ~size_t{1};
  if (m >= 2) {
    const auto* d = reinterpret_cast<const unsigned char*>(data + m - 2);
    const unsigned unit = bigEndian ? (d[0] << 8 | d[1]) : (d[1] << 8 | d[0]);
    // A high surrogate as the last unit is held back, so it decodes together with the low
    // surrogate that follows in the next chunk.
    if (unit >= 0xD800 && unit < 0xDC00) m -= 2;
  }
  return m;
}

// Bytes asked of the reader per round in DecodeStream; the chunk buffer has a few bytes more for
// the carried tail.
constexpr size_t ChunkSize = size_t{1} << 20;
// How much of an unmarked file's head LoadFromFile scans for a high byte before it splits.
constexpr size_t EarlyLook = size_t{1} << 20;

// Room for the lines of a text before it is split: exact for a small one, else the densest of
// three samples with a margin. A large block is only reserved address space until written, so
// a generous guess costs no memory, where growing the array would copy it and hold it twice.
size_t EstimateLines(const char* data, size_t length) {
  constexpr size_t Sample = size_t{256} << 10;
  auto breaks = [&](size_t at, size_t n) {
    const TBreakCounts c = CountBreaks(data + at, n);
    return std::max(c.LF, c.CR);
  };
  // Up to 1 MiB is counted exactly. The larger of the LF and CR counts is used, since a CR LF pair
  // adds one to each.
  if (length <= 4 * Sample) return breaks(0, length) + 1;
  size_t densest = 0;
  for (size_t at : {size_t{0}, length / 2 - Sample / 2, length - Sample}) densest = std::max(densest, breaks(at, Sample));
  // Example: a 100 MiB file whose densest 256 KiB sample holds 5000 breaks gives 5000 * 401 / 4 *
  // 5 + 4096 = 2,510,346 lines. The result is capped at length + 1, the most lines the bytes can
  // hold.
  return std::min(length + 1, densest * (length / Sample + 1) / 4 * 5 + 4096);
}

bool StartsWith(std::string_view data, std::string_view mark) { return data.substr(0, mark.size()) == mark; }

// The byte-order marks of UTF-16 little endian, UTF-16 big endian and UTF-8.
const std::string_view MarkLE("\xFF\xFE", 2), MarkBE("\xFE\xFF", 2), MarkUtf8("\xEF\xBB\xBF", 3);

}  // namespace

TVelEditorStrings::TVelEditorStrings() = default;
TVelEditorStrings::~TVelEditorStrings() = default;

bool TVelEditorStrings::DetectUtf8WithoutMark() { return g_detectUtf8WithoutMark; }
void TVelEditorStrings::SetDetectUtf8WithoutMark(bool value) { g_detectUtf8WithoutMark = value; }

uint64_t TVelEditorStrings::Line::Pack(const void* address, size_t length, bool owned) {
  const auto a = reinterpret_cast<uintptr_t>(address);
  // Linux hands user space addresses below 2^47 unless asked for more; anything higher cannot
  // be indexed, which is reported like running out of memory.
  if (a & ~AddressMask) throw std::bad_alloc();
  // The stored length stops at LongLength, so a longer text's real length is kept in its LongText
  // record. OwnedBit marks the storage that the line itself allocated.
  return a | uint64_t{std::min<size_t>(length, LongLength)} << LengthShift | (owned ? OwnedBit : 0);
}

// Text shorter than LongLength packs its caller's pointer directly, unowned. Longer text gets an
// allocated record that points at data without copying it, so data must outlive the line.
void TVelEditorStrings::Line::MakeLong(const char* data, size_t length) {
  if (length < LongLength) {  // an address Pack refuses
    m_bits = Pack(data, length, false);
    return;
  }
  SetLong(data, length, false);
}

void TVelEditorStrings::Line::SetLong(const char* data, size_t length, bool owned) {
  // Every out-of-line block, owned text or not, is a char array: Release frees them alike. An
  // owned text follows its record in the same block.
  auto block = std::make_unique_for_overwrite<char[]>(sizeof(LongText) + (owned ? length : 0));
  const char* text = data;
  if (owned) text = static_cast<const char*>(std::memcpy(block.get() + sizeof(LongText), data, length));
  // The record is built at the front of the block; for owned text the bytes copied just above
  // follow it.
  new (block.get()) LongText{text, length};
  m_bits = Pack(block.get(), length, owned);
  // Ownership is let go only after Pack returned, so when Pack throws bad_alloc the unique_ptr
  // still frees the block.
  block.release();
}

// Frees whatever block the packed address names, as a char array, which matches how SetLong and
// Assign allocate.
void TVelEditorStrings::Line::Release() {
  std::unique_ptr<char[]>(reinterpret_cast<char*>(m_bits & AddressMask)).reset();
}

void TVelEditorStrings::Line::Assign(std::string_view text) {
  // Only an owned short line can be reused; its packed address is the text itself, whereas a long
  // line's address is its record.
  if (Owned() && !IsLong() && text.size() <= Length()) {
    // Shrinking or same-length edits reuse the line's own storage.
    char* own = reinterpret_cast<char*>(m_bits & AddressMask);
    std::memmove(own, text.data(), text.size());
    // The packed length is the only size kept, so after shrinking, any later growth beyond the new
    // length allocates afresh.
    m_bits = Pack(own, text.size(), true);
    return;
  }
  Free();
  // Empty text stops after Free and allocates nothing.
  if (text.empty()) return;
  if (text.size() < LongLength) {
    // Short text gets an owned array of exactly its size.
    auto bytes = std::make_unique_for_overwrite<char[]>(text.size());
    std::memcpy(bytes.get(), text.data(), text.size());
    m_bits = Pack(bytes.get(), text.size(), true);
    bytes.release();
    return;
  }
  SetLong(text.data(), text.size(), true);
}

static_assert(sizeof(TVelLineAttribute) == 4);

// m_changeCount rises on every change, even inside an update. OnChange is deferred to the
// outermost EndUpdate, which fires it once if anything changed.
void TVelEditorStrings::Changed() {
  ++m_changeCount;
  if (m_updateCount > 0) {
    m_changedInUpdate = true;
    return;
  }
  if (OnChange) OnChange();
}

void TVelEditorStrings::BeginUpdate() { ++m_updateCount; }

void TVelEditorStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
  if (m_updateCount == 0) return;
  if (--m_updateCount == 0 && m_changedInUpdate) {
    m_changedInUpdate = false;
    if (OnChange) OnChange();
  }
}

void TVelEditorStrings::SetStrings(int index, std::string_view text) {
  // An index out of range is ignored; nothing is changed or reported.
  if (index < 0 || index >= Count()) return;
  m_lines[static_cast<size_t>(index)].Assign(text);
  Changed();
}

int TVelEditorStrings::Add(std::string_view text) {
  Insert(Count(), text);
  return Count() - 1;
}

void TVelEditorStrings::Insert(int index, std::string_view text) {
  if (index < 0 || index > Count()) return;
  // m_attrs gets a slot at the same index, keeping attributes aligned with their lines; the
  // listener hears of the insert before Changed fires.
  m_lines.insert(m_lines.begin() + index, Line(text));
  m_attrs.Insert(static_cast<size_t>(index), 1);
  if (OnInsertLine) OnInsertLine(index);
  Changed();
}

void TVelEditorStrings::InsertLines(int index, const std::vector<std::string>& lines) {
  if (index < 0 || index > Count() || lines.empty()) return;
  // The new records are built first and moved in with one insert, so the tail of the array shifts
  // once; listeners then hear of each new index in ascending order.
  std::vector<Line> fresh;
  fresh.reserve(lines.size());
  for (const auto& s : lines) fresh.emplace_back(s);
  m_lines.insert(m_lines.begin() + index, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
  m_attrs.Insert(static_cast<size_t>(index), lines.size());
  if (OnInsertLine)
    for (size_t k = 0; k < lines.size(); ++k) OnInsertLine(index + static_cast<int>(k));
  Changed();
}

// Splits only at LF, so a CR before an LF stays in the line text. The lines point into a copy that
// m_buffers keeps alive. Empty text gives one empty line, and text ending in LF gives a final
// empty line.
void TVelEditorStrings::AppendSplitText(std::string_view text) {
  auto buffer = MakeLargeBuffer(text.size() + 1);
  std::memcpy(buffer.get(), text.data(), text.size());
  const char* data = buffer.get();
  const int first = Count();
  size_t start = 0;
  while (true) {
    const void* found = std::memchr(data + start, '\n', text.size() - start);
    const size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : text.size();
    m_lines.emplace_back(data + start, end - start);
    if (!found) break;
    start = end + 1;
  }
  // The attributes grow to the new line count in one step, rather than one insert per line.
  m_attrs.Resize(m_lines.size());
  m_buffers.push_back(std::move(buffer));
  if (OnInsertLine)
    for (int i = first; i < Count(); ++i) OnInsertLine(i);
  Changed();
}

void TVelEditorStrings::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  m_lines.erase(m_lines.begin() + index);
  m_attrs.Erase(static_cast<size_t>(index), 1);
  // Reported after the erase and before Changed.
  if (OnDeleteLine) OnDeleteLine(index);
  Changed();
}

void TVelEditorStrings::DeleteLines(int index, int count) {
  if (index < 0 || index >= Count() || count <= 0) return;
  // The count is cut to the lines that exist; listeners are then told from the highest index down.
  count = std::min(count, Count() - index);
  m_lines.erase(m_lines.begin() + index, m_lines.begin() + index + count);
  m_attrs.Erase(static_cast<size_t>(index), static_cast<size_t>(count));
  if (OnDeleteLine)
    for (int k = count - 1; k >= 0; --k) OnDeleteLine(index + k);
  Changed();
}

void TVelEditorStrings::Clear() {
  // An empty store fires neither OnCleared nor Changed.
  if (m_lines.empty() && m_buffers.empty()) return;
  m_lines.clear();
  m_lines.shrink_to_fit();
  m_attrs.Clear();
  // Dropping the buffers releases the loaded bytes; the lines that pointed into them are already
  // gone.
  m_buffers.clear();
  if (OnCleared) OnCleared();
  Changed();
}

void TVelEditorStrings::Exchange(int i, int j) {
  if (i < 0 || j < 0 || i >= Count() || j >= Count() || i == j) return;
  std::swap(m_lines[static_cast<size_t>(i)], m_lines[static_cast<size_t>(j)]);
  // The attributes swap along with their lines.
  m_attrs.Swap(static_cast<size_t>(i), static_cast<size_t>(j));
  Changed();
}

// --- attributes ---

TVelLineAttribute* TVelEditorStrings::GetLineAttribute(int index) {
  // Out of range gives nullptr, which the getters below turn into their defaults.
  return index >= 0 && index < Count() ? &m_attrs.Ref(static_cast<size_t>(index)) : nullptr;
}

const TVelLineAttribute* TVelEditorStrings::GetLineAttribute(int index) const {
  return index >= 0 && index < Count() ? &m_attrs.Peek(static_cast<size_t>(index)) : nullptr;
}

void TVelEditorStrings::SetLineAttribute(int index, const TVelLineAttribute& value) {
  if (index >= 0 && index < Count()) m_attrs.Set(static_cast<size_t>(index), value);
}

void TVelEditorStrings::ClearFlagOfAll(TVelLineFlag flag) { m_attrs.ClearFlag(flag); }

int TVelEditorStrings::GetBookmarkNo(int index) const {
  const auto* a = GetLineAttribute(index);
  // -2 stands for an index out of range, and BookmarkStr treats it as no bookmark.
  return a ? a->BookmarkNo : -2;
}

std::string TVelEditorStrings::BookmarkStr() const {
  std::string result;
  for (int i = 0; i < Count(); ++i) {
    const int no = GetBookmarkNo(i);
    if (no == -2) continue;
    result += std::to_string(i);
    if (no >= 0) result += ':' + std::to_string(no);
    result += ',';
  }
  if (!result.empty()) result.pop_back();
  return result;
}

void TVelEditorStrings::SetBookmarkNo(int index, int value) {
  // The value is narrowed to int8_t, so a number outside -128..127 wraps.
  ChangeAttribute(index, [&](TVelLineAttribute& a) { a.BookmarkNo = static_cast<int8_t>(value); });
}

bool TVelEditorStrings::GetFlag(int index, TVelLineFlag flag) const {
  const auto* a = GetLineAttribute(index);
  return a && a->Has(flag);
}

void TVelEditorStrings::SetFlag(int index, TVelLineFlag flag, bool value) {
  ChangeAttribute(index, [&](TVelLineAttribute& a) { a.Set(flag, value); });
}

int TVelEditorStrings::GetBlockCommentDepth(int index) const {
  const auto* a = GetLineAttribute(index);
  return a ? a->BlockCommentDepth : 0;
}

void TVelEditorStrings::SetBlockCommentDepth(int index, int value) {
  // Clamped to 0..255 so that the depth fits its byte without wrapping.
  ChangeAttribute(index, [&](TVelLineAttribute& a) { a.BlockCommentDepth = static_cast<uint8_t>(std::clamp(value, 0, 255)); });
}

int TVelEditorStrings::GetDiffMark(int index) const {
  const auto* a = GetLineAttribute(index);
  return a ? a->DiffMark : 0;
}

void TVelEditorStrings::SetDiffMark(int index, int value) {
  // Unlike the depth, the mark is narrowed without clamping.
  ChangeAttribute(index, [&](TVelLineAttribute& a) { a.DiffMark = static_cast<uint8_t>(value); });
}

// --- file format ---

void TVelEditorStrings::SetEncoding(TVelTextEncoding value) {
  // Setting the same value fires nothing.
  if (value == m_encoding) return;
  m_encoding = value;
  Changed();
}

void TVelEditorStrings::SetLineBreakStyle(TVelLineBreakStyle value) {
  if (value == m_lineBreakStyle) return;
  m_lineBreakStyle = value;
  Changed();
}

std::string_view TVelEditorStrings::LineBreakText() const {
  // Unix is LF and Mac is CR; every other style writes CR LF.
  switch (m_lineBreakStyle) {
    case albUnix: return "\n";
    case albMac: return "\r";
    default: return "\r\n";
  }
}

TVelTextEncoding TVelEditorStrings::DetectEncoding(std::string_view data) {
  // The marks decide before any content test, and the UTF-16 marks are tested first.
  if (StartsWith(data, MarkLE)) return ateUnicodeLE;
  if (StartsWith(data, MarkBE)) return ateUnicodeBE;
  if (StartsWith(data, MarkUtf8)) return ateUTF8;
  return ReadsAsUtf8(data) ? ateUTF8NoBOM : ateAnsi;
}

bool TVelEditorStrings::ReadsAsUtf8(std::string_view data) {
  // With detection off, unmarked text is always read as ANSI.
  return g_detectUtf8WithoutMark && IsValidUtf8WithHighByte(data);
}

TVelTextEncoding TVelEditorStrings::DetectEncoding(std::istream& stream) {
  const auto start = stream.tellg();
  // Reads the rest of the stream, then clears the end-of-file state and seeks back so the caller
  // can read the same bytes again.
  std::string data((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  stream.clear();
  stream.seekg(start);
  return DetectEncoding(data);
}

TVelEditorStrings::SplitScan TVelEditorStrings::SplitBuffer(const char* data, size_t length) {
  // Room is reserved from the estimate before any line is added.
  m_lines.reserve(m_lines.size() + EstimateLines(data, length));
#ifdef QE_SCAN_AVX2
  // The AVX2 scanner is chosen at run time, only when it was built in and the processor has it.
  if (CpuHasAvx2()) return SplitAvx2(data, length);
#endif
  return SplitWith(data, length, [](const char* block) { return ScanBlock64(block); });
}

#ifdef QE_SCAN_AVX2
namespace {
struct Avx2Scanner {
  [[gnu::target("avx2")]] TBlock64 operator()(const char* block) const { return ScanBlock64Avx2(block); }
};
}  // namespace

// Flattened, so the scanner is inlined into a body built for the instructions it uses.
[[gnu::target("avx2"), gnu::flatten]] TVelEditorStrings::SplitScan TVelEditorStrings::SplitAvx2(const char* data, size_t length) {
  return SplitWith(data, length, Avx2Scanner{});
}
#endif

template <class Scanner>
TVelEditorStrings::SplitScan TVelEditorStrings::SplitWith(const char* data, size_t length, Scanner scanBlock) {
  // AsciiPrefix starts at length, which means no high byte was seen; callers compare it with
  // length.
  SplitScan scan{false, length};
  bool highSeen = false;
  size_t lineStart = 0;
  bool seenCR = false, lfAfterCR = false;
  TVelLineBreakStyle firstCRStyle = albDos;
  auto takeBreak = [&](size_t pos) {
    // A CR LF pair has already moved lineStart past its LF, so the LF adds no line.
    if (pos < lineStart) return;  // the LF of a CR LF pair
    m_lines.emplace_back(data + lineStart, pos - lineStart);
    if (data[pos] == '\n') {
      // Any LF that ends a line by itself counts as a Unix break.
      lfAfterCR = true;
      lineStart = pos + 1;
      return;
    }
    const bool lfFollows = pos + 1 < length && data[pos + 1] == '\n';
    // Only the first CR picks between Dos and Mac, and it also forgets any LF-only lines before
    // it. Example: "a\nb\r\nc" ends with the Dos style.
    if (!seenCR) {
      seenCR = true;
      lfAfterCR = false;
      firstCRStyle = lfFollows ? albDos : albMac;
    }
    lineStart = pos + (lfFollows ? 2 : 1);
  };
  // One look at each byte: the breaks, and on the way whether NUL or a high byte occurs.
  size_t base = 0;
  for (; base + 64 <= length; base += 64) {
    const TBlock64 block = scanBlock(data + base);
    scan.HasNul |= block.Nul;
    if (block.High && !highSeen) {
      highSeen = true;
      // The offset of the first high byte, which LoadFromFile uses to decide on UTF-8 after the
      // split.
      scan.AsciiPrefix = base + AsciiPrefixLength(data + base, 64);
    }
    // If a CR LF pair had its CR in the last byte of the previous block, lineStart is already past
    // base, so this block goes through takeBreak, which skips that LF.
    if (block.CR == 0 && lineStart <= base) {
      // Only LF here (and no CR LF pair reaching in): each break ends a line, nothing else to ask.
      for (uint64_t mask = block.LF; mask; mask &= mask - 1) {
        const size_t pos = base + static_cast<size_t>(__builtin_ctzll(mask));
        m_lines.emplace_back(data + lineStart, pos - lineStart);
        lineStart = pos + 1;
      }
      lfAfterCR |= block.LF != 0;
      continue;
    }
    for (uint64_t mask = block.LF | block.CR; mask; mask &= mask - 1) takeBreak(base + static_cast<size_t>(__builtin_ctzll(mask)));
  }
  // The last bytes, fewer than 64, are scanned one at a time.
  for (size_t pos = base; pos < length; ++pos) {
    const auto c = static_cast<unsigned char>(data[pos]);
    if (c == '\n' || c == '\r') takeBreak(pos);
    scan.HasNul |= c == 0;
    if (c >= 0x80 && !highSeen) {
      highSeen = true;
      scan.AsciiPrefix = pos;
    }
  }
  // The text after the last break becomes a line; text that ends with a break adds no empty line.
  if (lineStart < length) m_lines.emplace_back(data + lineStart, length - lineStart);
  // Every LF on its own says Unix and the first CR says its own style: the last word stays.
  if (lfAfterCR) m_lineBreakStyle = albUnix;
  else if (seenCR) m_lineBreakStyle = firstCRStyle;
  return scan;
}

void TVelEditorStrings::ConvertNul(char* data, size_t length) {
  // NUL never ends a line: it is asked about once and then kept or turned into a space.
  if (OnConfirmConvert) OnConfirmConvert();
  // The flag is read only after OnConfirmConvert has run. The conversion works in place and keeps
  // lengths, so lines already split stay valid.
  if (m_convertNullToSpace)
    for (char* p = data; (p = static_cast<char*>(std::memchr(p, '\0', static_cast<size_t>(data + length - p))));)
      *p++ = ' ';
}

// Opens the update that AdoptBuffer closes, so the two must run as a pair. Dos is the style kept
// when the text holds no break.
void TVelEditorStrings::StartSplit() {
  BeginUpdate();
  m_lineBreakStyle = albDos;
  Clear();
}

void TVelEditorStrings::AdoptBuffer(TLargeBuffer data) {
  m_attrs.Resize(m_lines.size());
  m_buffers.push_back(std::move(data));
  if (OnInsertLine)
    for (int i = 0; i < Count(); ++i) OnInsertLine(i);
  // Forces a notice even when Clear returned early on an empty store and nothing else was marked.
  m_changedInUpdate = true;
  EndUpdate();
}

void TVelEditorStrings::TakeBuffer(TLargeBuffer data, size_t length) {
  StartSplit();
  // NUL is replaced only after the split, so it never ends a line.
  if (SplitBuffer(data.get(), length).HasNul) ConvertNul(data.get(), length);
  AdoptBuffer(std::move(data));
}

void TVelEditorStrings::SetTextBuffer(std::string_view data) {
  // A copy is taken because the lines will point into the buffer that the store keeps.
  auto copy = MakeLargeBuffer(data.size() + 1);
  std::memcpy(copy.get(), data.data(), data.size());
  TakeBuffer(std::move(copy), data.size());
}

void TVelEditorStrings::DecodeStream(const std::function<size_t(char*, size_t)>& read, size_t sizeHint) {
  const CodePage& cp = CodePage::Ansi();
  m_lossy = false;
  const bool utf16 = m_encoding == ateUnicodeLE || m_encoding == ateUnicodeBE;
  const bool bigEndian = m_encoding == ateUnicodeBE;
  // Decoded text is never longer than its Unicode form; only the written part is touched.
  size_t capacity = sizeHint + 16, length = 0;
  auto out = MakeLargeBuffer(capacity);
  auto chunk = MakeLargeBuffer(ChunkSize + 8);
  size_t carry = 0;
  bool first = true;
  for (;;) {
    const size_t got = read(chunk.get() + carry, ChunkSize);
    const size_t have = carry + got;
    const bool end = got == 0;
    size_t start = 0;
    if (first) {
      // The first round waits until three bytes are there to test for a mark, unless the reader is
      // already at its end.
      if (have < 3 && !end) {
        carry = have;
        continue;
      }
      first = false;
      // A forced encoding skips the mark only when it is there.
      const std::string_view head(chunk.get(), have);
      // Only the first round can have a nonzero start; every later round begins at the carried
      // bytes.
      if (utf16) start = StartsWith(head, bigEndian ? MarkBE : MarkLE) ? 2 : 0;
      else start = StartsWith(head, MarkUtf8) ? 3 : 0;
    }
    const char* piece = chunk.get() + start;
    // At the end everything is passed on, even a cut character; before that the tail of a split
    // character is kept back.
    const size_t usable = end ? have : start + (utf16 ? Utf16Boundary(piece, have - start, bigEndian)
                                                      : Utf8Boundary(piece, have - start));
    if (length + (usable - start) + 4 > capacity) {
      // The buffer grows at least twofold, and only the bytes written so far are copied across.
      capacity = std::max(capacity * 2, length + (usable - start) + 16);
      auto bigger = MakeLargeBuffer(capacity);
      std::memcpy(bigger.get(), out.get(), length);
      out = std::move(bigger);
    }
    length += utf16 ? cp.FromUtf16Bytes(piece, (usable - start) / 2, bigEndian, out.get() + length, &m_lossy)
                    : cp.FromUtf8(std::string_view(piece, usable - start), out.get() + length, &m_lossy);
    carry = have - usable;
    // The held-back bytes move to the front, where the next read appends after them.
    std::memmove(chunk.get(), chunk.get() + usable, carry);
    if (end) break;
  }
  TakeBuffer(std::move(out), length);
}

void TVelEditorStrings::DecodeAndSplit(std::string_view data) {
  // ANSI or undecided text is split as raw bytes.
  if (m_encoding == ateAnsi || m_encoding == ateUnknown) {
    SetTextBuffer(data);
    return;
  }
  size_t at = 0;
  DecodeStream(
      [&](char* buffer, size_t n) {
        const size_t take = std::min(n, data.size() - at);
        std::memcpy(buffer, data.data() + at, take);
        at += take;
        return take;
      },
      data.size());
}

// Reads until three bytes are in or the file ends, since one Read can return fewer. The rewind
// lets the load start at byte 0; DecodeStream then skips the mark itself.
TVelTextEncoding TVelEditorStrings::DetectMark(TFileReader& reader) {
  char head[3];
  size_t have = 0;
  while (have < sizeof head) {
    const size_t got = reader.Read(head + have, sizeof head - have);
    if (got == 0) break;
    have += got;
  }
  reader.Rewind();
  const std::string_view text(head, have);
  if (StartsWith(text, MarkLE)) return ateUnicodeLE;
  if (StartsWith(text, MarkBE)) return ateUnicodeBE;
  if (StartsWith(text, MarkUtf8)) return ateUTF8;
  return ateUnknown;
}

void TVelEditorStrings::LoadFromBuffer(std::string_view data) {
  BeginUpdate();
  // An encoding set beforehand is kept; only ateUnknown is detected. The update makes the decode
  // and split fire one OnChange.
  if (m_encoding == ateUnknown) m_encoding = DetectEncoding(data);
  DecodeAndSplit(data);
  EndUpdate();
}

void TVelEditorStrings::LoadFromStream(std::istream& stream) {
  std::string data((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  // Only bad() counts as a failure; reaching the end of the stream is expected.
  if (stream.bad()) throw EFileError("", "read error");
  LoadFromBuffer(data);
}

// Returns the text length after any decoding. ascii is the length of the leading ASCII, which
// needs no decoding.
size_t TVelEditorStrings::DecodeIfUtf8(TFileReader& reader, TFileBytes& bytes, size_t ascii, bool& rewritten) {
  if (ascii >= bytes.Size) return bytes.Size;
  // Most ANSI files fail the test within a few bytes of their first high one; checking a head
  // first keeps those from being decoded over at all.
  constexpr size_t Head = 65536;
  const std::string_view rest = bytes.View().substr(ascii);
  bool high = false;
  // Only the first 64 KiB after the ASCII, cut at a character boundary, is tested before anything
  // is overwritten.
  if (!CheckUtf8(rest.substr(0, Utf8Boundary(rest.data(), std::min(rest.size(), Head))), high)) return bytes.Size;
  bool lossy = false;
  // Decodes in place from ascii onward; the code page's bytes never outnumber the UTF-8 ones, so
  // the output never passes the input.
  const size_t length = CodePage::Ansi().FromWellFormedUtf8(rest, bytes.Data.get() + ascii, &lossy, &high);
  rewritten = true;  // decoded over, or read again below
  if (length != std::string_view::npos) {
    m_encoding = ateUTF8NoBOM;
    m_lossy = lossy;
    return ascii + length;
  }
  // Malformed far into the file, after part of it was decoded: read the bytes again.
  reader.Rewind();
  bytes = ReadAll(reader);
  return bytes.Size;
}

void TVelEditorStrings::LoadFromFile(const std::string& fileName) {
  bool exists = true;
  TFileReader reader(fileName, &exists);
  // A file that does not exist leaves the store unchanged, with no update opened.
  if (!exists) return;
  BeginUpdate();
  if (m_encoding == ateUnknown) m_encoding = DetectMark(reader);
  if (m_encoding == ateUnknown || m_encoding == ateAnsi) {
    // Read once: a file without a mark is mostly ANSI, whose lines point straight into the
    // bytes read; one that turns out to be UTF-8 is decoded over them (no character grows).
    m_lossy = false;
    TFileBytes bytes = ReadAll(reader);
    size_t length = bytes.Size;
    // A forced ANSI encoding is never tested for UTF-8.
    bool detect = m_encoding == ateUnknown && g_detectUtf8WithoutMark;
    if (m_encoding == ateUnknown) m_encoding = ateAnsi;
    bool rewritten = false;
    if (detect) {
      // Korean text shows a high byte early and is decided before the split; a file whose head
      // is ASCII is decided by the split's own look at every byte.
      const size_t head = std::min(length, EarlyLook);
      const size_t ascii = AsciiPrefixLength(bytes.Data.get(), head);
      // Example: a high byte at offset 10 is decided here, before the split; a file whose first 1
      // MiB is ASCII waits for the split's AsciiPrefix.
      if (ascii < head) {
        length = DecodeIfUtf8(reader, bytes, ascii, rewritten);
        detect = false;
      }
    }
    StartSplit();
    SplitScan scan = SplitBuffer(bytes.Data.get(), length);
    if (detect && scan.AsciiPrefix < length) {
      length = DecodeIfUtf8(reader, bytes, scan.AsciiPrefix, rewritten);
      // Decoding in place changed bytes that the lines point at, so they are split again from
      // scratch.
      if (rewritten) {  // the lines point at bytes that changed
        m_lines.clear();
        // SplitWith only sets the style when it sees a break, so the reset keeps the first split's
        // style from lingering.
        m_lineBreakStyle = albDos;
        scan = SplitBuffer(bytes.Data.get(), length);
      }
    }
    if (scan.HasNul) ConvertNul(bytes.Data.get(), length);
    AdoptBuffer(std::move(bytes.Data));
  } else {
    // A marked Unicode file is decoded chunk by chunk as it is read, without first reading it
    // whole.
    DecodeStream([&](char* buffer, size_t n) { return reader.Read(buffer, n); }, reader.SizeHint());
  }
  EndUpdate();
}

std::string TVelEditorStrings::GetTextStr() const {
  const std::string_view brk = LineBreakText();
  size_t total = 0;
  const int n = Count();
  // Two passes size the result exactly. A break follows each line except one whose next line is
  // Breaked; the last line always gets one.
  for (int i = 0; i < n; ++i) {
    total += m_lines[static_cast<size_t>(i)].Length();
    if (i + 1 >= n || !Breaked(static_cast<size_t>(i + 1))) total += brk.size();
  }
  std::string out;
  out.resize(total);
  char* o = out.data();
  for (int i = 0; i < n; ++i) {
    const std::string_view l = m_lines[static_cast<size_t>(i)].Text();
    if (!l.empty()) std::memcpy(o, l.data(), l.size());
    o += l.size();
    if (i + 1 >= n || !Breaked(static_cast<size_t>(i + 1))) {
      std::memcpy(o, brk.data(), brk.size());
      o += brk.size();
    }
  }
  return out;
}

void TVelEditorStrings::EncodeTo(const std::function<void(std::string_view)>& sink) {
  const CodePage& cp = CodePage::Ansi();
  // An undecided encoding is saved as ANSI and stays set to ANSI afterwards.
  if (m_encoding == ateUnknown) m_encoding = ateAnsi;
  switch (m_encoding) {
    case ateUnicodeLE: sink(MarkLE); break;
    case ateUnicodeBE: sink(MarkBE); break;
    case ateUTF8: sink(MarkUtf8); break;
    default: break;
  }
  if (m_encoding == ateAnsi) {
    // ANSI text needs no conversion and is handed to the sink piece by piece.
    WriteAnsiRuns(sink);
    return;
  }
  // Lines are joined and encoded a chunk at a time; a chunk always ends at a line break, so
  // no character is cut in two.
  const std::string_view brk = LineBreakText();
  std::string chunk, encoded;
  std::u16string wide;
  auto flush = [&] {
    switch (m_encoding) {
      case ateUnicodeLE:
      case ateUnicodeBE:
        wide.clear();
        cp.AppendWide(chunk, wide);
        if (m_encoding == ateUnicodeBE) SwapByteOrder(wide.data(), wide.size());
        sink(std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
        break;
      case ateUTF8:
      case ateUTF8NoBOM:
        encoded = cp.ToUtf8(chunk);
        sink(encoded);
        break;
      // Any other encoding is passed through as it is.
      default:
        sink(chunk);
        break;
    }
    chunk.clear();
  };
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    chunk.append(m_lines[static_cast<size_t>(i)].Text());
    if (i + 1 >= n || !Breaked(static_cast<size_t>(i + 1))) {
      chunk.append(brk);
      // Flushing only after a break is appended keeps each chunk whole-line; the remainder is
      // flushed after the loop.
      if (chunk.size() >= (1 << 20)) flush();
    }
  }
  if (!chunk.empty()) flush();
}

void TVelEditorStrings::WriteAnsiRuns(const std::function<void(std::string_view)>& sink) const {
  // Passes every piece WalkAnsiRuns yields to the sink, and for a text with a tail writes the text
  // before its tail.
  WalkAnsiRuns([&](std::string_view piece) { sink(piece); },
               [&](std::string_view text, std::string_view tail) {
                 sink(text);
                 sink(tail);
               });
}

std::string TVelEditorStrings::EncodeText() {
  std::string out;
  // Builds the whole encoded file in one string.
  EncodeTo([&](std::string_view piece) { out.append(piece); });
  return out;
}

void TVelEditorStrings::SaveToStream(std::ostream& stream) {
  const std::string data = EncodeText();
  // The text is encoded completely before any byte is written; a failed stream throws EFileError
  // with an empty name.
  stream.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!stream) throw EFileError("", "write error");
}

void TVelEditorStrings::SaveToFile(const std::string& fileName) {
  // The encoder writes straight into the sink that WriteFileSafely hands it.
  WriteFileSafely(fileName, [this](const TByteSink& sink) { EncodeTo(sink); });
}
