// String and position helpers over NUL-safe byte strings in the ANSI code page.
// Byte positions are 1-based, columns 0-based and tab-expanded.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A set of byte values.
class TCharSet {
 public:
  TCharSet() = default;
  TCharSet(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) m_bits.set(b);
  }
  static TCharSet Range(uint8_t first, uint8_t last);

  bool Contains(uint8_t b) const { return m_bits.test(b); }
  bool Contains(char c) const { return m_bits.test(static_cast<uint8_t>(c)); }
  void Include(uint8_t b) { m_bits.set(b); }
  void Exclude(uint8_t b) { m_bits.reset(b); }
  void IncludeRange(uint8_t first, uint8_t last);
  bool Empty() const { return m_bits.none(); }
  size_t Count() const { return m_bits.count(); }

  TCharSet operator+(const TCharSet& o) const { return TCharSet(m_bits | o.m_bits); }
  TCharSet operator-(const TCharSet& o) const { return TCharSet(m_bits & ~o.m_bits); }
  TCharSet operator*(const TCharSet& o) const { return TCharSet(m_bits & o.m_bits); }
  TCharSet& operator+=(const TCharSet& o) { m_bits |= o.m_bits; return *this; }
  TCharSet& operator-=(const TCharSet& o) { m_bits &= ~o.m_bits; return *this; }
  bool operator==(const TCharSet&) const = default;

 private:
  explicit TCharSet(std::bitset<256> bits) : m_bits(bits) {}
  std::bitset<256> m_bits;
};

// ASCII punctuation except the underscore, the blank and the tab.
extern const TCharSet DefaultWordDelimiters;

// Fixed-size array of 32-bit integers (the character advance table of painting and printing).
class TVelIntegers {
 public:
  explicit TVelIntegers(int count = 0) { SetCount(count); }
  int Count() const { return static_cast<int>(m_items.size()); }
  void SetCount(int count);
  void Fill(int32_t value);
  int32_t Items(int index) const;
  void SetItems(int index, int32_t value);
  const int32_t* Data() const { return m_items.data(); }

 private:
  std::vector<int32_t> m_items;
};

// --- tabs and positions ---
std::string ExpandTab(std::string_view str, int tabSize);
// Column of 1-based byte position bytePos: length of the expansion of the first bytePos bytes.
int GetExpandedPosInStr(std::string_view str, int bytePos, int tabSize);
// Number of bytes whose expansion starts before column col; past the end one byte per column.
int GetActualPosInStr(std::string_view str, int col, int tabSize);
int AlignToCharBoundary(std::string_view text, int col);
bool AllBlanksBefore(std::string_view text, int n);

// --- character sets and scanning (bytePos is 1-based, by reference) ---
TCharSet StrToCharSet(std::string_view text);
void SkipNotInSet(std::string_view text, const TCharSet& set, int& bytePos);
void SkipInSet(std::string_view text, const TCharSet& set, int& bytePos);
void SkipBackNotInSet(std::string_view text, const TCharSet& set, int& bytePos);
void SkipBackInSet(std::string_view text, const TCharSet& set, int& bytePos);
std::string CopyNotInSet(std::string_view text, const TCharSet& set, int& bytePos);
std::string CopyInSet(std::string_view text, const TCharSet& set, int& bytePos);
std::string CutNotInSet(std::string& holder, const TCharSet& set, int& bytePos);

// --- fields, replacing, comparing ---
void SplitWord(std::string_view value, const TCharSet& delimiter, std::vector<std::string>& words);
std::string GetWord(std::string_view value, int index, const TCharSet& delimiter);
int GetWordCount(std::string_view value, const TCharSet& delimiter);

constexpr int rfReplaceAll = 1;
constexpr int rfIgnoreCase = 2;
std::string ReplaceString(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          int flags);
std::string ReplaceAtPos(std::string_view text, std::string_view sub, int bytePos);
std::string CapitalizeWords(std::string_view text);
std::string InvertCase(std::string_view text);
int CharIndex(char ch, std::string_view text);
bool EndsWith(std::string_view text, std::string_view tail);
// Histories and filter lists are stored as one "|"-joined text; splitting keeps empty fields.
std::string ListToBarText(const std::vector<std::string>& list);
std::vector<std::string> BarTextToList(std::string_view text);
// Puts text first in a drop-down history, removing an earlier copy; at most 15 entries stay.
// An empty text changes nothing.
constexpr int MaxHistoryItems = 15;
void AddToHistory(std::vector<std::string>& items, const std::string& text);
// Equal but for the case of ASCII letters (names in settings and mapping files).
bool SameTextAscii(std::string_view a, std::string_view b);
// Local paths split at "/" only; "FTP:site:path" names split at the last "/" or ":".
std::string ExtractName(std::string_view path);
std::string ExtractPath(std::string_view path);

constexpr int ctlIgnoreCase = 1;
constexpr int ctlIgnoreKanaType = 2;
constexpr int ctlIgnoreNonSpace = 4;
constexpr int ctlIgnoreSymbols = 8;
constexpr int ctlIgnoreWidth = 16;
constexpr int ctlStringSort = 32;
int CompareTextLocale(std::string_view s1, std::string_view s2, int flags);

// Double-byte aware search; a match never starts on a trail byte. Searches the full text,
// NUL bytes included.
int PosFrom(std::string_view pattern, std::string_view text, int start);
int LastPos(std::string_view pattern, std::string_view text, int limit);
std::string TrimLineBreaks(std::string_view text);
std::string TrimTrailingBlanks(std::string_view text);
std::string StripLeadingChar(std::string_view text, char ch);
double StrToFloatDefault(std::string_view text, double defaultValue);

// --- encodings (ANSI means the process code page, see CodePage.h) ---
std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text, bool* lossy = nullptr);
std::string WideToUtf8(std::u16string_view text);
// Strict decoder: each invalid or truncated sequence becomes U+FFFD; never reads past the data.
std::u16string Utf8ToWide(std::string_view bytes);
void SwapByteOrder(char16_t* buffer, size_t count);
std::string ConvertCodePage(std::string_view text, int fromPage, int toPage);
int KeyboardCodePage();
