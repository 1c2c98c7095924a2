/*
 * Byte-string helpers for the editor: tab-aware column conversion, 1-based scanning over byte
 * sets, quote-aware field splitting, double-byte-aware search and case changes, locale collation,
 * and UTF-16, UTF-8 and code-page conversion. Double-byte handling asks the process ANSI code page
 * through Cp(). Collation keeps one lazily built ICU collator per flag combination behind a mutex.
 * The scan functions share a convention: bytePos is 1-based and is moved in place, and size + 1 or
 * 0 means the scan ran off the end.
 */
#include "text/VelStrUtils.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstring>
#include <memory>
#include <mutex>

#include "text/CodePage.h"
#include "text/VelCollator.h"
#include "text/Utf8.h"

namespace {
TCharSet MakeDefaultWordDelimiters() {
  TCharSet s;
  s.IncludeRange(33, 47);
  s.IncludeRange(58, 64);
  // The range stops at 94 and resumes at 96 to leave out the underscore (95), so "foo_bar" is not
  // split.
  s.IncludeRange(91, 94);
  s.Include(96);
  s.IncludeRange(123, 126);
  s.Include(' ');
  s.Include('\t');
  return s;
}

const CodePage& Cp() { return CodePage::Ansi(); }
}  // namespace

const TCharSet DefaultWordDelimiters = MakeDefaultWordDelimiters();

TCharSet TCharSet::Range(uint8_t first, uint8_t last) {
  TCharSet s;
  s.IncludeRange(first, last);
  return s;
}

void TCharSet::IncludeRange(uint8_t first, uint8_t last) {
  // The counter is an int so that a last of 255 ends the loop; a uint8_t counter would wrap to 0
  // and never exceed 255.
  for (int b = first; b <= last; ++b) m_bits.set(static_cast<size_t>(b));
}

// --- TVelIntegers ---

void TVelIntegers::SetCount(int count) {
  // A negative count is ignored; growing fills the new slots with 0 and shrinking drops the tail.
  if (count < 0 || count == Count()) return;
  m_items.resize(static_cast<size_t>(count), 0);
}

void TVelIntegers::Fill(int32_t value) { std::fill(m_items.begin(), m_items.end(), value); }

int32_t TVelIntegers::Items(int index) const {
  // Out-of-range reads yield 0 and out-of-range writes are dropped, so callers need not check
  // Count first.
  return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)] : 0;
}

void TVelIntegers::SetItems(int index, int32_t value) {
  if (index >= 0 && index < Count()) m_items[static_cast<size_t>(index)] = value;
}

// --- tabs and positions ---

std::string ExpandTab(std::string_view str, int tabSize) {
  // Text without a tab is copied unchanged.
  if (str.find('\t') == std::string_view::npos) return std::string(str);
  if (tabSize < 1) tabSize = 1;
  std::string out;
  out.reserve(str.size() + static_cast<size_t>(tabSize) * 4);
  for (char c : str) {
    if (c == '\t') {
      // Pads to the next multiple of tabSize, measured in output bytes: "ab\tc" with tabSize 4
      // gives "ab", two blanks, then "c".
      out.append(static_cast<size_t>(tabSize - static_cast<int>(out.size() % static_cast<size_t>(tabSize))), ' ');
    } else {
      out += c;
    }
  }
  return out;
}

int GetExpandedPosInStr(std::string_view str, int bytePos, int tabSize) {
  if (tabSize < 1) tabSize = 1;
  const int n = std::min<int>(bytePos, static_cast<int>(str.size()));
  int col = 0;
  // "\tx" with bytePos 2 and tabSize 4 gives 4 columns for the tab plus 1 for "x", so 5.
  for (int i = 0; i < n; ++i) col = str[static_cast<size_t>(i)] == '\t' ? col + tabSize - col % tabSize : col + 1;
  // Positions past the end count one column per byte.
  if (bytePos > n) col += bytePos - n;
  return col;
}

int GetActualPosInStr(std::string_view str, int col, int tabSize) {
  // With no text, every column maps to one byte, so col comes back unchanged.
  if (str.empty()) return col;
  if (tabSize < 1) tabSize = 1;
  // c is a 1-based column that each byte moves past its own expansion until c exceeds col. For
  // "\tab" with tabSize 4 and col 5, the tab takes c from 1 to 5 and "a" takes it to 6, so the
  // result is 2.
  int c = 1, count = 0;
  const int len = static_cast<int>(str.size());
  while (c <= col) {
    if (count < len && str[static_cast<size_t>(count)] == '\t') c = c + tabSize - (c - 1) % tabSize;
    else ++c;
    ++count;
  }
  return count;
}

int AlignToCharBoundary(std::string_view text, int col) {
  // Positions outside the text come back unchanged.
  if (static_cast<int>(text.size()) < col + 1 || col < 0) return col;
  // ByteType takes a 1-based position, so col + 1 names the byte at 0-based col. A trail byte
  // there moves col one to the right, so the column never falls in the middle of a double-byte
  // character.
  return Cp().ByteType(text, col + 1) == btTrail ? col + 1 : col;
}

bool AllBlanksBefore(std::string_view text, int n) {
  // A count past the end is clamped, and a count of 0 or less yields true.
  const int m = std::min<int>(n, static_cast<int>(text.size()));
  for (int i = 0; i < m; ++i)
    if (text[static_cast<size_t>(i)] != ' ' && text[static_cast<size_t>(i)] != '\t') return false;
  return true;
}

// --- sets and scanning ---

TCharSet StrToCharSet(std::string_view text) {
  TCharSet s;
  for (char c : text) s.Include(static_cast<uint8_t>(c));
  return s;
}

namespace {
// Turns a 1-based position into an index; the callers keep pos within 1..size.
inline uint8_t At(std::string_view t, int pos) { return static_cast<uint8_t>(t[static_cast<size_t>(pos - 1)]); }
}  // namespace

void SkipNotInSet(std::string_view text, const TCharSet& set, int& bytePos) {
  const int len = static_cast<int>(text.size());
  // A start below 1 begins at the first byte. The scan stops on the first byte in the set, or at
  // size + 1.
  if (bytePos < 1) bytePos = 1;
  while (bytePos <= len && !set.Contains(At(text, bytePos))) ++bytePos;
}

void SkipInSet(std::string_view text, const TCharSet& set, int& bytePos) {
  const int len = static_cast<int>(text.size());
  if (bytePos < 1) bytePos = 1;
  while (bytePos <= len && set.Contains(At(text, bytePos))) ++bytePos;
}

void SkipBackNotInSet(std::string_view text, const TCharSet& set, int& bytePos) {
  // A start past the end moves to the last byte. The scan stops on the first byte in the set, or
  // at 0 when there is none.
  if (bytePos > static_cast<int>(text.size())) bytePos = static_cast<int>(text.size());
  while (bytePos > 0 && !set.Contains(At(text, bytePos))) --bytePos;
}

void SkipBackInSet(std::string_view text, const TCharSet& set, int& bytePos) {
  // Works like SkipBackNotInSet but stops on the first byte outside the set.
  if (bytePos > static_cast<int>(text.size())) bytePos = static_cast<int>(text.size());
  while (bytePos > 0 && set.Contains(At(text, bytePos))) --bytePos;
}

std::string CopyNotInSet(std::string_view text, const TCharSet& set, int& bytePos) {
  // An out-of-range start returns an empty run and leaves bytePos as it was. Otherwise bytePos
  // ends just after the run: "ab,c" with the set {','} from 1 returns "ab" with bytePos 3.
  if (bytePos < 1 || bytePos > static_cast<int>(text.size())) return {};
  const int start = bytePos;
  SkipNotInSet(text, set, bytePos);
  return std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(bytePos - start)));
}

std::string CopyInSet(std::string_view text, const TCharSet& set, int& bytePos) {
  if (bytePos < 1 || bytePos > static_cast<int>(text.size())) return {};
  const int start = bytePos;
  SkipInSet(text, set, bytePos);
  return std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(bytePos - start)));
}

std::string CutNotInSet(std::string& holder, const TCharSet& set, int& bytePos) {
  const int start = bytePos;
  std::string run = CopyNotInSet(holder, set, bytePos);
  if (!run.empty()) {
    // The run is removed and bytePos goes back to its start, where the byte that followed the run
    // now sits: "ab,c" from 1 leaves holder ",c" with bytePos 1.
    holder.erase(static_cast<size_t>(start - 1), run.size());
    bytePos = start;
  }
  return run;
}

// --- fields ---

void SplitWord(std::string_view value, const TCharSet& delimiter, std::vector<std::string>& words) {
  // A delimiter ends a field. A quote at a field's start opens a quoted field that keeps its
  // delimiters, and the closing quote must be followed by a delimiter: a,"b,c",d with ',' gives
  // "a", "b,c" and "d".
  enum State { Between, InField, InQuotes, AfterQuotes, Dropped };
  words.clear();
  if (value.empty()) return;
  State state = Between;
  std::string buffer;
  for (char c : value) {
    const bool delim = delimiter.Contains(c);
    switch (state) {
      // A delimiter at the start or right after another delimiter yields an empty field: "a,,b"
      // gives "a", "" and "b".
      case Between:
        if (c == '"') { buffer.clear(); state = InQuotes; }
        else if (delim) words.emplace_back();
        else { buffer.assign(1, c); state = InField; }
        break;
      case InField:
        if (delim) { words.push_back(std::move(buffer)); buffer.clear(); state = Between; }
        else buffer += c;
        break;
      case InQuotes:
        if (c == '"') state = AfterQuotes;
        else buffer += c;
        break;
      case AfterQuotes:
        if (delim) { words.push_back(std::move(buffer)); buffer.clear(); state = Between; }
        else state = Dropped;
        break;
      case Dropped:
        break;
    }
  }
  // The field still open at the end is kept, including the empty one after a trailing delimiter:
  // "a," gives "a" and "".
  if (state != InQuotes && state != Dropped) words.push_back(std::move(buffer));
}

std::string GetWord(std::string_view value, int index, const TCharSet& delimiter) {
  std::vector<std::string> words;
  SplitWord(value, delimiter, words);
  // index is 1-based; out of range it returns an empty string, the same as an empty field.
  return index >= 1 && index <= static_cast<int>(words.size()) ? words[static_cast<size_t>(index - 1)] : std::string();
}

int GetWordCount(std::string_view value, const TCharSet& delimiter) {
  std::vector<std::string> words;
  SplitWord(value, delimiter, words);
  return static_cast<int>(words.size());
}

std::string ReplaceString(std::string_view s, std::string_view oldPattern, std::string_view newPattern, int flags) {
  // An empty pattern returns the text unchanged.
  if (oldPattern.empty()) return std::string(s);
  std::string hay, needle;
  std::string_view h = s, nd = oldPattern;
  // Matching runs on upper-cased copies, but the pieces copied to out come from s itself, so the
  // text keeps its case outside the replaced spans.
  if (flags & rfIgnoreCase) {
    hay = Cp().UpperCase(s);
    needle = Cp().UpperCase(oldPattern);
    h = hay;
    nd = needle;
  }
  std::string out;
  size_t from = 0;
  while (from <= h.size()) {
    const size_t at = h.find(nd, from);
    if (at == std::string_view::npos) break;
    out.append(s.substr(from, at - from));
    out.append(newPattern);
    // The search resumes after the match, so matches never overlap: "aaa" with "aa" replaced by
    // "b" under rfReplaceAll gives "ba".
    from = at + nd.size();
    if (!(flags & rfReplaceAll)) break;
  }
  // Appends what follows the last match, or the whole text when nothing matched.
  if (from < s.size()) out.append(s.substr(from));
  return out;
}

std::string ReplaceAtPos(std::string_view text, std::string_view sub, int bytePos) {
  std::string out(text);
  // A position below 1 changes nothing; a position past the end appends sub.
  if (bytePos < 1) return out;
  size_t at = static_cast<size_t>(bytePos - 1);
  if (at > out.size()) at = out.size();
  size_t remove = sub.size();
  // When a one-byte sub lands on a lead byte, the whole double-byte character is removed so that
  // no stray trail byte is left.
  if (sub.size() == 1 && at < out.size() && Cp().ByteType(text, bytePos) == btLead) remove = 2;
  out.erase(at, std::min(remove, out.size() - at));
  out.insert(at, sub);
  return out;
}

std::string CapitalizeWords(std::string_view text) {
  std::string out(text);
  const CodePage& cp = Cp();
  bool wordStart = true;
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(out[i]);
    // A double-byte character is stepped over whole and left as it is, and the byte after it
    // starts a new word.
    if (cp.IsLeadByte(b) && i + 1 < out.size()) {
      ++i;
      wordStart = true;
    } else if (b <= 64) {
      wordStart = true;
    } else if (wordStart) {
      out[i] = static_cast<char>(cp.UpperByte(b));
      wordStart = false;
    } else {
      out[i] = static_cast<char>(cp.LowerByte(b));
    }
  }
  return out;
}

std::string InvertCase(std::string_view text) {
  std::string out(text);
  const CodePage& cp = Cp();
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(out[i]);
    // Skipping the trail byte keeps bytes of a double-byte character that fall in the ASCII letter
    // range from having their case flipped.
    if (cp.IsLeadByte(b)) { ++i; continue; }
    if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 32);
    else if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + 32);
  }
  return out;
}

int CharIndex(char ch, std::string_view text) {
  const size_t at = text.find(ch);
  // Returns a 1-based position, or -1 when ch is absent.
  return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return tail.size() <= text.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string ListToBarText(const std::vector<std::string>& list) {
  std::string text;
  for (const auto& item : list) text += item + '|';
  // Drops the final separator: {"a", "", "b"} becomes "a||b", which BarTextToList splits back into
  // three items.
  if (!text.empty()) text.pop_back();
  return text;
}

std::vector<std::string> BarTextToList(std::string_view text) {
  std::vector<std::string> list;
  // Empty text gives no items; otherwise every "|" ends an item, so "a|" gives "a" and "".
  if (text.empty()) return list;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    list.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return list;
}

void AddToHistory(std::vector<std::string>& items, const std::string& text) {
  if (text.empty()) return;
  // Removal uses exact byte equality, so copies that differ only in case are both kept.
  std::erase(items, text);
  items.insert(items.begin(), text);
  if (items.size() > static_cast<size_t>(MaxHistoryItems)) items.resize(MaxHistoryItems);
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

namespace {
size_t NameStart(std::string_view path) {
  // Only the prefixes "FTP:" and "ftp:" turn on splitting at ":". "ftp:host:f.txt" splits into
  // "ftp:host:" and "f.txt", and "/a/b.c" into "/a/" and "b.c". A path with no separator is all
  // name, with an empty path part.
  const bool ftp = path.size() >= 4 && (path.substr(0, 4) == "FTP:" || path.substr(0, 4) == "ftp:");
  const size_t at = ftp ? path.find_last_of("/:") : path.find_last_of('/');
  return at == std::string_view::npos ? 0 : at + 1;
}
}  // namespace

std::string ExtractName(std::string_view path) { return std::string(path.substr(NameStart(path))); }
std::string ExtractPath(std::string_view path) { return std::string(path.substr(0, NameStart(path))); }

namespace {
std::mutex g_collatorMutex;
std::unique_ptr<icu::Collator>& CollatorFor(int flags) {
  // One slot per combination of the six ctl flags, indexed by the low six bits; higher bits play
  // no part in the lookup.
  static std::unique_ptr<icu::Collator> collators[64];
  return collators[flags & 63];
}
}  // namespace

int CompareTextLocale(std::string_view s1, std::string_view s2, int flags) {
  // Both strings are converted before the lock is taken, so only collator work runs while it is
  // held.
  const std::u16string w1 = AnsiToWide(s1), w2 = AnsiToWide(s2);
  std::lock_guard lock(g_collatorMutex);
  auto& coll = CollatorFor(flags);
  // A collator is created on the first use of its flag combination; a null result leaves the slot
  // empty, and the next call tries again.
  if (!coll) coll = CreateLocaleCollator(flags);
  auto compare = [&coll](const std::u16string& a, const std::u16string& b) {
    // Without a collator, the order falls back to comparing UTF-16 code units.
    if (!coll) {
      const int c = a.compare(b);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = coll->compare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                                             reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                                             status);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
  };
  if (IsWordSort(flags)) {
    const std::u16string p1 = WithoutWordSortMarks(w1), p2 = WithoutWordSortMarks(w2);
    const int c = compare(p1, p2);
    // Word sort first compares the texts without their word-sort marks. Only a tie where at least
    // one side lost marks goes on to the full texts, so the marks do no more than break ties.
    if (c != 0 || (p1.size() == w1.size() && p2.size() == w2.size())) return c;
  }
  return compare(w1, w2);
}

int PosFrom(std::string_view pattern, std::string_view text, int start) {
  const int len = static_cast<int>(text.size());
  // A start outside 1..size, or an empty pattern, finds nothing.
  if (start < 1 || start > len || pattern.empty()) return 0;
  const CodePage& cp = Cp();
  size_t i = static_cast<size_t>(start - 1);
  const char first = pattern[0];
  // memchr finds candidates for the pattern's first byte. i then steps whole characters up to the
  // candidate, and a candidate that i steps past lies inside a double-byte character.
  while (i + pattern.size() <= text.size()) {
    const void* hit = std::memchr(text.data() + i, first, text.size() - i);
    if (!hit) return 0;
    size_t at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    // Classify from i: a hit inside a double-byte character is skipped.
    while (i < at) i += static_cast<size_t>(cp.CharLength(text, i));
    if (i != at) continue;
    if (text.compare(at, pattern.size(), pattern) == 0) return static_cast<int>(at) + 1;
    // After a failed match the search resumes one whole character later, never in the middle of
    // one.
    i += static_cast<size_t>(cp.CharLength(text, i));
  }
  return 0;
}

int LastPos(std::string_view pattern, std::string_view text, int limit) {
  // limit is the number of leading bytes searched, so a match must end within them; text shorter
  // than limit yields 0.
  if (pattern.empty() || text.empty() || static_cast<int>(text.size()) < limit) return 0;
  const std::string_view head = text.substr(0, static_cast<size_t>(std::max(limit, 0)));
  int last = 0, at = PosFrom(pattern, head, 1);
  while (at > 0) {
    last = at;
    // The next search starts after the whole match, so matches never overlap: "aaaa" with "aa" and
    // limit 4 finds 1, then 3, and returns 3.
    at = PosFrom(pattern, head, at + static_cast<int>(pattern.size()));
  }
  return last;
}

std::string TrimLineBreaks(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) --n;
  return std::string(text.substr(0, n));
}

std::string TrimTrailingBlanks(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
  return std::string(text.substr(0, n));
}

std::string StripLeadingChar(std::string_view text, char ch) {
  // Only one leading ch is removed.
  if (!text.empty() && text[0] == ch) text.remove_prefix(1);
  return std::string(text);
}

double StrToFloatDefault(std::string_view text, double defaultValue) {
  // The decimal separator is '.', which is also the Korean one; the process locale plays no part.
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  // A single leading "+" is skipped because from_chars does not accept one; " +1.5 " gives 1.5.
  if (b < e && text[b] == '+') ++b;
  double value = 0;
  const auto r = std::from_chars(text.data() + b, text.data() + e, value);
  // Empty text, a parse error or any unparsed trailing byte gives defaultValue; "1.5x" is one such
  // case.
  if (b == e || r.ec != std::errc() || r.ptr != text.data() + e) return defaultValue;
  return value;
}

// --- encodings ---

std::u16string AnsiToWide(std::string_view text) { return Cp().ToWide(text); }

std::string WideToAnsi(std::u16string_view text, bool* lossy) { return Cp().FromWide(text, lossy); }

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes is the most any single unit needs, since a pair yields four bytes for two units.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t u = text[i];
    // A valid surrogate pair becomes one four-byte sequence; a lone half stays three bytes.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // The pair D83D DE00 gives 0x1F600, which is written as F0 9F 98 80.
      const uint32_t c = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::u16string Utf8ToWide(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    if (d[i] < 0x80) { out += d[i]; ++i; continue; }
    // The loop relies on DecodeUtf8Char moving i past the sequence it reads.
    const char32_t c = DecodeUtf8Char(d, n, i);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // Code points above 0xFFFF become a surrogate pair: 0x1F600 becomes D83D DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

void SwapByteOrder(char16_t* buffer, size_t count) {
  // Swaps the bytes of each unit in place: 0x1234 becomes 0x3412.
  for (size_t i = 0; i < count; ++i) buffer[i] = static_cast<char16_t>((buffer[i] >> 8) | (buffer[i] << 8));
}

std::string ConvertCodePage(std::string_view text, int fromPage, int toPage) {
  // Converts through UTF-16 without asking FromWide whether characters were lost.
  return CodePage::Get(toPage).FromWide(CodePage::Get(fromPage).ToWide(text));
}

int KeyboardCodePage() {
  // Input arrives as Unicode on Linux; the keyboard's page is the process page.
  return CodePage::Ansi().Number();
}
