// The line store of a document: byte-string lines in the ANSI code page with one attribute
// record each, and the document's file format (encoding, line breaks, NUL handling).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/LargeMemory.h"
#include "text/LineAttributes.h"
#include "text/VelLineAttribute.h"

class TFileReader;
struct TFileBytes;
class TTextSnapshot;

enum TVelTextEncoding : uint8_t {
  ateUnknown,
  ateAnsi,
  ateUnicodeLE,
  ateUnicodeBE,
  ateUTF8,
  ateUTF8NoBOM,  // UTF-8 without a byte-order mark, the usual form on Linux
};
enum TVelLineBreakStyle : uint8_t { albDos, albUnix, albMac };
enum TVelEditorCodeType { aectWansung, aectJohab };

class TVelEditorStrings {
 public:
  TVelEditorStrings();
  ~TVelEditorStrings();
  TVelEditorStrings(const TVelEditorStrings&) = delete;
  TVelEditorStrings& operator=(const TVelEditorStrings&) = delete;

  // --- the list ---
  int Count() const { return static_cast<int>(m_lines.size()); }
  // The view stays valid until this line or the list changes; empty outside 0..Count-1.
  std::string_view Strings(int index) const {  // inline: painting and searching call it per line
    return static_cast<size_t>(index) < m_lines.size() ? m_lines[static_cast<size_t>(index)].Text() : std::string_view();
  }
  std::string_view operator[](int index) const { return Strings(index); }
  void SetStrings(int index, std::string_view text);  // keeps the line's attribute record
  int Add(std::string_view text);
  void Insert(int index, std::string_view text);
  void Delete(int index);
  void Clear();
  void Exchange(int i, int j);
  // Bulk forms for large edits: one move of the line array, one notification per line.
  void InsertLines(int index, const std::vector<std::string>& lines);
  // Appends the lines of text split at LF; they share one buffer, so a flood of appended lines
  // (captured tool output) costs one allocation rather than one per line.
  void AppendSplitText(std::string_view text);
  void DeleteLines(int index, int count);
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return m_updateCount; }

  // --- bulk reordering and removal (bodies in VelEditorStringsBulk.cpp) ---
  // Sorts lines first..last by compare (negative, 0, positive); lines keep their attribute
  // records, so bookmarks and marks travel with them. A merge sort: an inconsistent
  // comparison cannot make it leave the range.
  void SortLines(int first, int last, const std::function<int(std::string_view, std::string_view)>& compare);
  // Line first + k becomes the line that stood at first + order[k] (a permutation of 0..n-1).
  void ReorderLines(int first, const std::vector<int>& order);
  // Removes, in one pass, every line first + k whose remove[k] is set.
  void RemoveLines(int first, const std::vector<char>& remove);
  // --- end of bulk reordering and removal ---

  // --- attributes ---
  // The record of a line, or nullptr outside the list. Valid until lines are inserted or deleted.
  TVelLineAttribute* GetLineAttribute(int index);
  const TVelLineAttribute* GetLineAttribute(int index) const;
  // Writes a record without making room for a default one.
  void SetLineAttribute(int index, const TVelLineAttribute& value);
  // Clears a flag on every line at the cost of the lines that carry records.
  void ClearFlagOfAll(TVelLineFlag flag);
  int GetBookmarkNo(int index) const;
  void SetBookmarkNo(int index, int value);
  // The bookmarked lines as "index[:number],..." (a numbered bookmark carries its number).
  std::string BookmarkStr() const;
  bool GetFlag(int index, TVelLineFlag flag) const;
  void SetFlag(int index, TVelLineFlag flag, bool value);
  bool GetBreaked(int i) const { return GetFlag(i, alfBreaked); }
  void SetBreaked(int i, bool v) { SetFlag(i, alfBreaked, v); }
  bool GetParsed(int i) const { return GetFlag(i, alfParsed); }
  void SetParsed(int i, bool v) { SetFlag(i, alfParsed, v); }
  bool GetInComment(int i) const { return GetFlag(i, alfInComment); }
  void SetInComment(int i, bool v) { SetFlag(i, alfInComment, v); }
  bool GetLock(int i) const { return GetFlag(i, alfLock); }
  void SetLock(int i, bool v) { SetFlag(i, alfLock, v); }
  bool GetModified(int i) const { return GetFlag(i, alfModified); }
  void SetModified(int i, bool v) { SetFlag(i, alfModified, v); }
  bool GetHasHyperLink(int i) const { return GetFlag(i, alfHasHyperLink); }
  void SetHasHyperLink(int i, bool v) { SetFlag(i, alfHasHyperLink, v); }
  bool GetHasError(int i) const { return GetFlag(i, alfHasError); }
  void SetHasError(int i, bool v) { SetFlag(i, alfHasError, v); }
  bool GetBreakPoint(int i) const { return GetFlag(i, alfBreakPoint); }
  void SetBreakPoint(int i, bool v) { SetFlag(i, alfBreakPoint, v); }
  int GetBlockCommentDepth(int index) const;
  void SetBlockCommentDepth(int index, int value);
  int GetDiffMark(int index) const;
  void SetDiffMark(int index, int value);

  // --- file format ---
  TVelTextEncoding Encoding() const { return m_encoding; }
  void SetEncoding(TVelTextEncoding value);
  TVelLineBreakStyle LineBreakStyle() const { return m_lineBreakStyle; }
  void SetLineBreakStyle(TVelLineBreakStyle value);
  std::string_view LineBreakText() const;
  bool ConvertNullToSpace() const { return m_convertNullToSpace; }
  void SetConvertNullToSpace(bool value) { m_convertNullToSpace = value; }
  // True when the last Unicode load met characters the code page cannot hold ('?' stands
  // in for them); saving such a document loses them, so the document asks first.
  bool HasUnrepresentableChars() const { return m_lossy; }
  void SetHasUnrepresentableChars(bool value) { m_lossy = value; }

  // Whether a file without a byte-order mark that is valid UTF-8 with a byte above 0x7F is
  // read as ateUTF8NoBOM (a process-wide setting, on by default).
  static bool DetectUtf8WithoutMark();
  static void SetDetectUtf8WithoutMark(bool value);

  static TVelTextEncoding DetectEncoding(std::string_view data);
  // Whether text without a mark would be read as UTF-8: valid, with a byte above 0x7F, and the
  // detection on.
  static bool ReadsAsUtf8(std::string_view data);
  static TVelTextEncoding DetectEncoding(std::istream& stream);
  // Replaces the whole content by the lines of the buffer (taken over, not copied).
  void SetTextBuffer(std::string_view data);
  void LoadFromBuffer(std::string_view data);  // decodes by Encoding (detected when unknown)
  void LoadFromStream(std::istream& stream);
  // A missing file loads nothing and raises nothing; other errors raise EFileError.
  void LoadFromFile(const std::string& fileName);

  std::string GetTextStr() const;
  // The ANSI text as saving joins it (every line with its break), held apart from the store:
  // unchanged lines are shared with the loaded buffers, so taking one costs little even for a
  // very large document, and later edits or loads leave it untouched (bodies in TextSnapshot.cpp).
  TTextSnapshot TakeSnapshot() const;
  // Replaces the whole content by the text at data[offset, offset + length), taken over without
  // a copy and split only at style's own break; NUL bytes and other line-break bytes stay in
  // their lines, so the text saves back byte for byte. The line-break style becomes style.
  void TakeSplitText(TLargeBuffer data, size_t offset, size_t length, TVelLineBreakStyle style);
  // Counts every change announced through OnChange (also inside an update); a watcher compares
  // it to learn that the text or its format changed without listening to every edit.
  uint64_t ChangeCount() const { return m_changeCount; }
  // The bytes SaveToStream writes; an unknown encoding becomes ateAnsi.
  std::string EncodeText();
  // The same bytes, handed to sink piece by piece (a mark, then the text in chunks).
  void EncodeTo(const std::function<void(std::string_view)>& sink);
  void SaveToStream(std::ostream& stream);
  // Writes safely (see WriteFileSafely); raises EFileError, the original stays intact.
  void SaveToFile(const std::string& fileName);

  // --- notifications ---
  std::function<void()> OnChange;
  std::function<void(int)> OnInsertLine;
  std::function<void(int)> OnDeleteLine;
  std::function<void()> OnCleared;
  // Fired at the first NUL byte of a load; the handler may change ConvertNullToSpace.
  std::function<void()> OnConfirmConvert;

 private:
  // An unchanged loaded line points into a loaded buffer; an edited one owns its bytes. Eight
  // bytes a line (the attribute records live apart, in TLineAttributes): a 1 GB file has twenty
  // million lines, and their index is most of what a document costs beyond its text.
  // The word holds a 48-bit address (what user space uses on 64-bit Linux), a 15-bit length and
  // the owned bit; a line too long for the length field points to a LongText record instead.
  class Line {
   public:
    Line() = default;
    explicit Line(std::string_view text) { Assign(text); }
    Line(const char* data, size_t length) {
      const auto address = reinterpret_cast<uintptr_t>(data);
      if (length < LongLength && !(address & ~AddressMask)) [[likely]]
        m_bits = address | uint64_t{length} << LengthShift;
      else
        MakeLong(data, length);
    }
    Line(Line&& o) noexcept : m_bits(o.m_bits) { o.m_bits = 0; }
    Line& operator=(Line&& o) noexcept {
      if (this != &o) {
        Free();
        m_bits = o.m_bits;
        o.m_bits = 0;
      }
      return *this;
    }
    ~Line() { Free(); }
    std::string_view Text() const {
      const auto length = static_cast<uint32_t>(m_bits >> LengthShift) & LengthField;
      const auto* p = reinterpret_cast<const char*>(m_bits & AddressMask);
      if (length != LongLength) [[likely]] return {p, length};
      const auto* text = reinterpret_cast<const LongText*>(p);
      return {text->Data, text->Length};
    }
    uint32_t Length() const { return static_cast<uint32_t>(Text().size()); }
    bool Owned() const { return (m_bits & OwnedBit) != 0; }
    void Assign(std::string_view text);

   private:
    struct LongText {
      const char* Data;
      size_t Length;
    };
    static constexpr int LengthShift = 48;
    static constexpr uint64_t AddressMask = (uint64_t{1} << LengthShift) - 1;
    static constexpr uint32_t LengthField = 0x7FFF;
    static constexpr uint32_t LongLength = LengthField;  // the length is in a LongText record
    static constexpr uint64_t OwnedBit = uint64_t{1} << 63;
    static uint64_t Pack(const void* address, size_t length, bool owned);
    bool IsLong() const { return (static_cast<uint32_t>(m_bits >> LengthShift) & LengthField) == LongLength; }
    void Free() {
      if (m_bits & OwnedBit || IsLong()) Release();
      m_bits = 0;
    }
    void Release();
    void MakeLong(const char* data, size_t length);
    void SetLong(const char* data, size_t length, bool owned);
    uint64_t m_bits = 0;
  };
  static_assert(sizeof(Line) == 8, "the line index packs 64-bit addresses");
  void Changed();
  // Whether line index is a soft break's continuation (false past the end).
  bool Breaked(size_t index) const { return index < m_lines.size() && m_attrs.Get(index).Has(alfBreaked); }
  template <class Change>
  void ChangeAttribute(int index, Change&& change) {
    if (index < 0 || index >= Count()) return;
    TVelLineAttribute record = m_attrs.Get(static_cast<size_t>(index));
    change(record);
    m_attrs.Set(static_cast<size_t>(index), record);
  }
  // Saves ANSI text: runs of unchanged lines go to sink straight from the loaded buffers.
  void WriteAnsiRuns(const std::function<void(std::string_view)>& sink) const;
  // The text as saving joins it, in order: run(piece) for a stretch of a loaded buffer or a
  // break literal, edited(text, tail) for an edited line and the break after it (tail may be
  // empty). Body in VelEditorStringsRuns.h, for the two files that walk it.
  template <class Run, class Edited>
  void WalkAnsiRuns(Run&& run, Edited&& edited) const;
  struct SplitScan {
    bool HasNul;
    size_t AsciiPrefix;  // bytes before the first one above 0x7F
  };
  // Appends the lines of data split at CR, LF and CR LF, and sets the break style it shows.
  SplitScan SplitBuffer(const char* data, size_t length);
  // The split with a given block scanner; SplitAvx2 is the one for processors with AVX2.
  template <class Scanner>
  SplitScan SplitWith(const char* data, size_t length, Scanner scanBlock);
  SplitScan SplitAvx2(const char* data, size_t length);
  // Asks once (OnConfirmConvert) and turns NUL bytes into spaces when the answer says so.
  void ConvertNul(char* data, size_t length);
  // A whole-text replacement: StartSplit empties the store inside an update, AdoptBuffer keeps
  // the bytes the new lines point into and ends it.
  void StartSplit();
  void AdoptBuffer(TLargeBuffer data);
  void DecodeAndSplit(std::string_view data);
  // Decodes a Unicode text read piece by piece (read returns 0 at the end) and splits it.
  void DecodeStream(const std::function<size_t(char*, size_t)>& read, size_t sizeHint);
  void TakeBuffer(TLargeBuffer data, size_t length);
  // The encoding a byte-order mark at the start names, or ateUnknown; rewinds the file.
  static TVelTextEncoding DetectMark(TFileReader& reader);
  // For a file without a mark: decodes the bytes read in place and sets ateUTF8NoBOM when they
  // are valid UTF-8 with a byte above 0x7F; returns the length of the text. ascii: the length
  // of the bytes' ASCII head; rewritten is set when the bytes changed.
  size_t DecodeIfUtf8(TFileReader& reader, TFileBytes& bytes, size_t ascii, bool& rewritten);

  // A loaded buffer, shared with the snapshots that point into it.
  struct SharedBuffer {
    SharedBuffer(TLargeBuffer buffer) : Size(buffer.get_deleter().Size), Data(std::move(buffer)) {}  // NOLINT: implicit on purpose
    const char* get() const { return Data.get(); }
    size_t Size;
    std::shared_ptr<const char[]> Data;
  };

  std::vector<Line, TLargeAllocator<Line>> m_lines;
  TLineAttributes m_attrs;  // one record per line, always m_lines.size() of them
  std::vector<SharedBuffer> m_buffers;
  uint64_t m_changeCount = 0;
  int m_updateCount = 0;
  bool m_changedInUpdate = false;
  TVelTextEncoding m_encoding = ateUnknown;
  TVelLineBreakStyle m_lineBreakStyle = albDos;
  bool m_convertNullToSpace = true;
  bool m_lossy = false;
};
