/*
 * Converts text between a code page and UTF-16 or UTF-8 and changes its case, using lookup tables
 * built once per page from iconv. The constructor decodes every single byte and, on double-byte
 * pages, every lead and trail pair. Bytes that decode to no character map to plane-15 private use,
 * so any byte string decodes and encodes back unchanged. Get caches one CodePage per number under
 * a mutex, and Ansi falls back to 949. Decoding goes through DecodeAt and encoding through
 * PutChar; case tables for double-byte pages are built on first use.
 */
#include "text/CodePage.h"

#include <iconv.h>
#include <unicode/uchar.h>

#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/Utf8.h"

namespace {

// Bytes a code page does not define decode to plane-15 private use so they encode back.
constexpr char32_t PrivateBase = 0xF0000;
// Zero in encodeBmp means unmapped; U+0000 also encodes to code 0, which PutChar checks for
// separately.
constexpr uint16_t NoMapping = 0;

// Pages with lead bytes and an iconv name of their own; any other number is opened as "CP" plus
// the number and treated as single-byte.
const char* IconvName(int number) {
  switch (number) {
    case 949: return "CP949";
    case 932: return "CP932";
    case 936: return "CP936";
    case 950: return "BIG5";
    case 1361: return "JOHAB";
    default: return nullptr;
  }
}

// Inclusive lead-byte ranges per double-byte page, e.g. 932 leads with 0x81–0x9F and 0xE0–0xFC.
void FillLeadBytes(int number, bool* lead) {
  auto range = [&](int a, int b) { for (int i = a; i <= b; ++i) lead[i] = true; };
  switch (number) {
    case 949: case 936: case 950: range(0x81, 0xFE); break;
    case 932: range(0x81, 0x9F); range(0xE0, 0xFC); break;
    case 1361: range(0x84, 0xD3); range(0xD8, 0xDE); range(0xE0, 0xF9); break;
    default: break;
  }
}

class Converter {
 public:
  // UTF-32LE output makes one character exactly four bytes; an unknown name throws.
  explicit Converter(const std::string& from) : m_cd(iconv_open("UTF-32LE", from.c_str())) {
    if (m_cd == reinterpret_cast<iconv_t>(-1))
      throw std::invalid_argument("unknown code page: " + from);
  }
  ~Converter() { iconv_close(m_cd); }
  // The one character the bytes decode to, or 0 when they are not exactly one character.
  char32_t Decode(const char* bytes, size_t n) {
    // Resets the conversion state so each call starts with no state left from the last one.
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char32_t out[2] = {0, 0};
    char* in = const_cast<char*>(bytes);
    char* o = reinterpret_cast<char*>(out);
    size_t inLeft = n, outLeft = sizeof(out);
    // Fails when iconv rejects the input or leaves bytes unread, e.g. a lead byte alone.
    if (iconv(m_cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return 0;
    // Exactly one char32_t must come out; none or two give 0, which is also the failure value.
    if (sizeof(out) - outLeft != 4) return 0;
    return out[0];
  }

 private:
  iconv_t m_cd;
};

// Picks one to four bytes by range, e.g. U+00E9 gives C3 A9.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

struct CodePage::Tables {
  // Byte to character for bytes read alone; on double-byte pages lead bytes hold private-use
  // values.
  char32_t single[256];
  std::vector<char32_t> pair;      // lead * 256 + trail -> character (double-byte pages)
  std::vector<uint16_t> encodeBmp;  // UTF-16 unit -> byte (< 0x100) or pair (>= 0x100); 0 none
  std::vector<uint16_t> upper2, lower2;  // pair -> pair of the other case, 0 when none
  // Guards the lazy build of upper2 and lower2.
  std::once_flag caseOnce;
};

CodePage::~CodePage() = default;

CodePage::CodePage(int number) : m_number(number), m_tables(std::make_unique<Tables>()) {
  FillLeadBytes(number, m_lead);
  m_doubleByte = IconvName(number) != nullptr;
  std::string name = m_doubleByte ? IconvName(number) : "CP" + std::to_string(number);
  Converter conv(name);
  Tables& t = *m_tables;
  // One entry per UTF-16 unit, all unmapped to begin with.
  t.encodeBmp.assign(0x10000, NoMapping);
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    // Lead bytes are not decoded alone; any byte that is a lead or does not decode to one BMP
    // character becomes PrivateBase + byte, e.g. byte 0x81 gives U+F0081.
    char32_t u = (m_doubleByte && m_lead[b]) ? 0 : conv.Decode(&c, 1);
    if (b == 0) u = 0;
    else if (u == 0 || u > 0xFFFF) u = PrivateBase + b;
    t.single[b] = u;
    // The first byte found for a character wins, so when two bytes decode to the same character,
    // encoding gives the lower one.
    if (u < 0x10000 && (b == 0 || t.encodeBmp[u] == NoMapping)) t.encodeBmp[u] = static_cast<uint16_t>(b);
  }
  if (m_doubleByte) {
    t.pair.assign(0x10000, 0);
    // Only bytes marked in m_lead are paired, each with every trail value 0–255.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      if (!m_lead[lead]) continue;
      for (int trail = 0; trail < 256; ++trail) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char32_t u = conv.Decode(bytes, 2);
        // m_trail collects each byte that completes at least one pair; DecodeAt pairs a lead only
        // with such a byte.
        if (u != 0) m_trail[trail] = true;
        const uint16_t code = static_cast<uint16_t>(lead * 256 + trail);
        // A pair that decodes to nothing, to a character beyond the BMP, or to one already taken
        // by a byte or an earlier pair gets PrivateBase + lead * 256 + trail, e.g. unmapped 81 20
        // gives U+F8120, so each pair decodes distinctly and encodes back.
        if (u == 0 || u > 0xFFFF || (u < 0x10000 && t.encodeBmp[u] != NoMapping && u != 0))
          u = PrivateBase + code;
        t.pair[code] = u;
        // A BMP character reaching this line was unmapped before, so each is set once.
        if (u < 0x10000) t.encodeBmp[u] = code;
      }
    }
  }
  for (int b = 0; b < 256; ++b) {
    // ASCII letters swap by 32 on every page; other bytes map to themselves unless the next step
    // finds a one-byte case partner.
    m_upper1[b] = m_lower1[b] = static_cast<uint8_t>(b);
    if (b >= 'a' && b <= 'z') m_upper1[b] = static_cast<uint8_t>(b - 32);
    if (b >= 'A' && b <= 'Z') m_lower1[b] = static_cast<uint8_t>(b + 32);
    // On single-byte pages a high byte's character is case mapped with ICU, and the result is kept
    // only when it is itself one byte of this page.
    if (!m_doubleByte && b >= 0x80) {
      const char32_t u = t.single[b];
      const char32_t up = u_toupper(u), lo = u_tolower(u);
      if (up < 0x10000 && t.encodeBmp[up] != NoMapping && t.encodeBmp[up] < 0x100) m_upper1[b] = t.encodeBmp[up];
      if (lo < 0x10000 && t.encodeBmp[lo] != NoMapping && t.encodeBmp[lo] < 0x100) m_lower1[b] = t.encodeBmp[lo];
    }
  }
}

namespace {
std::mutex g_pagesMutex;
std::map<int, std::unique_ptr<CodePage>>& Pages() {
  static std::map<int, std::unique_ptr<CodePage>> pages;
  return pages;
}
const CodePage* g_ansi = nullptr;
}  // namespace

const CodePage& CodePage::Get(int number) {
  // Pages are built on first request and kept for the life of the process, so returned references
  // stay valid; a constructor that throws leaves nothing in the map.
  std::lock_guard lock(g_pagesMutex);
  auto& pages = Pages();
  auto it = pages.find(number);
  if (it == pages.end()) it = pages.emplace(number, std::unique_ptr<CodePage>(new CodePage(number))).first;
  return *it->second;
}

const CodePage& CodePage::Ansi() {
  // Falls back to page 949 when SetAnsi has not run.
  if (!g_ansi) g_ansi = &Get(949);
  return *g_ansi;
}

void CodePage::SetAnsi(int number) { g_ansi = &Get(number); }

// bytePos counts from 1; the scan pairs each lead byte with the byte after it, so in lead, lead,
// 'a' positions 1, 2 and 3 are lead, trail and single; out of range or on a single-byte page it is
// always single.
TByteType CodePage::ByteType(std::string_view text, int bytePos) const {
  if (bytePos < 1 || bytePos > static_cast<int>(text.size()) || !m_doubleByte) return btSingle;
  size_t i = 0;
  const size_t target = static_cast<size_t>(bytePos - 1);
  while (i < target) {
    if (IsLeadByte(static_cast<uint8_t>(text[i]))) {
      if (i + 1 == target) return btTrail;
      i += 2;
    } else {
      ++i;
    }
  }
  return (i == target && IsLeadByte(static_cast<uint8_t>(text[i]))) ? btLead : btSingle;
}

// When a pair is read, i is moved onto its trail byte, and the caller's loop steps past it.
char32_t CodePage::DecodeAt(std::string_view text, size_t& i) const {
  const Tables& t = *m_tables;
  const uint8_t b = static_cast<uint8_t>(text[i]);
  if (!m_doubleByte || !m_lead[b]) return t.single[b];
  // A lead byte pairs only with a byte that can end a character; before anything else (a line
  // break above all) or at the end it stands alone, so no line break is ever swallowed.
  if (i + 1 < text.size() && m_trail[static_cast<uint8_t>(text[i + 1])]) {
    ++i;
    return t.pair[b * 256 + static_cast<uint8_t>(text[i])];
  }
  // An unpaired lead gives PrivateBase + byte, the same value single holds for it, so it encodes
  // back to that one byte.
  return PrivateBase + b;
}

void CodePage::AppendWide(std::string_view text, std::u16string& out) const {
  const Tables& t = *m_tables;
  const size_t n = text.size();
  out.reserve(out.size() + n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    // Quick path for ASCII bytes that map to themselves.
    if (b < 0x80 && t.single[b] == b) {
      out += static_cast<char16_t>(b);
      continue;
    }
    char32_t u = DecodeAt(text, i);
    if (u < 0x10000) {
      out += static_cast<char16_t>(u);
    } else {
      // Values above the BMP become a surrogate pair, e.g. U+F0081 gives DB80 DC81.
      u -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (u >> 10));
      out += static_cast<char16_t>(0xDC00 + (u & 0x3FF));
    }
  }
}

std::u16string CodePage::ToWide(std::string_view text) const {
  std::u16string out;
  AppendWide(text, out);
  return out;
}

namespace {
// Writes one character in the page's bytes (or '?', noting the loss); returns the new end.
inline char* PutChar(const CodePage::Tables& t, bool doubleByte, char32_t u, char* o, bool* lossy) {
  // A code of 0x100 or more is written as lead then trail, a smaller one as a single byte; U+0000
  // becomes one 0 byte.
  if (u < 0x10000) {
    const uint16_t code = t.encodeBmp[u];
    if (code != NoMapping || u == 0) {
      if (code >= 0x100) *o++ = static_cast<char>(code >> 8);
      *o++ = static_cast<char>(code & 0xFF);
      return o;
    }
  } else if (u >= PrivateBase && u < PrivateBase + 0x10000) {
    const uint32_t code = u - PrivateBase;
    if (code < 0x100 || doubleByte) {
      if (code >= 0x100) *o++ = static_cast<char>(code >> 8);
      *o++ = static_cast<char>(code & 0xFF);
      return o;
    }
  }
  *o++ = '?';
  if (lossy) *lossy = true;
  return o;
}
}  // namespace

void CodePage::AppendFromWide(std::u16string_view text, std::string& out, bool* lossy) const {
  const Tables& t = *m_tables;
  const size_t n = text.size();
  // Two bytes per UTF-16 unit is enough, since a surrogate pair also writes at most two bytes.
  out.reserve(out.size() + n * 2);
  for (size_t i = 0; i < n; ++i) {
    char32_t u = text[i];
    if (u < 0x80 && t.encodeBmp[u] == u) {
      out += static_cast<char>(u);
      continue;
    }
    // A high surrogate followed by a low one joins into one character; a lone surrogate goes to
    // PutChar as it is.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    // PutChar writes at most two bytes here.
    char buf[4];
    out.append(buf, PutChar(t, m_doubleByte, u, buf, lossy));
  }
}

std::string CodePage::FromWide(std::u16string_view text, bool* lossy) const {
  std::string out;
  AppendFromWide(text, out, lossy);
  return out;
}

namespace {
// UTF-8 to the page's bytes. The strict form stops at the first sequence that is not well
// formed and returns npos; the other turns it into U+FFFD. *high tells whether a byte above
// 0x7F was met.
template <bool Strict>
size_t DecodeUtf8To(const CodePage::Tables& t, bool doubleByte, std::string_view utf8, char* out, bool* lossy,
                    bool* high) {
  const auto* data = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  char* o = out;
  size_t i = 0;
  while (i < n) {
    const unsigned char b = data[i];
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
      ++i;
#ifdef __SSE2__
      // Runs of ASCII sixteen bytes at a time; each block is loaded before it is stored, so
      // this holds in place too.
      while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // Stops at the first block holding a byte of 0x80 or above and leaves it to the byte-wise
        // loop.
        if (_mm_movemask_epi8(v)) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
        o += 16;
        i += 16;
      }
#endif
      continue;
    }
    if (high) *high = true;
    // Three-byte sequences take a quick path through DecodeUtf8Three; a zero result means it did
    // not accept them.
    if ((b & 0xF0) == 0xE0 && i + 3 <= n) {
      if (const char32_t u = DecodeUtf8Three(data + i)) {
        o = PutChar(t, doubleByte, u, o, lossy);
        i += 3;
        continue;
      }
      // The strict form rejects a bad three-byte sequence at once.
      if (Strict) return std::string_view::npos;
    }
    const size_t start = i;
    const char32_t u = DecodeUtf8Char(data, n, i);
    // DecodeUtf8Char consumed only one byte here, which the strict form rejects.
    if (Strict && i - start == 1) return std::string_view::npos;  // a byte above 0x7F alone
    o = PutChar(t, doubleByte, u, o, lossy);
  }
  return static_cast<size_t>(o - out);
}
}  // namespace

size_t CodePage::FromUtf8(std::string_view utf8, char* out, bool* lossy) const {
  return DecodeUtf8To<false>(*m_tables, m_doubleByte, utf8, out, lossy, nullptr);
}

size_t CodePage::FromWellFormedUtf8(std::string_view utf8, char* out, bool* lossy, bool* high) const {
  return DecodeUtf8To<true>(*m_tables, m_doubleByte, utf8, out, lossy, high);
}

size_t CodePage::FromUtf16Bytes(const char* bytes, size_t units, bool bigEndian, char* out, bool* lossy) const {
  const Tables& t = *m_tables;
  const auto* d = reinterpret_cast<const unsigned char*>(bytes);
  // Offsets of the high and low halves within each two-byte unit.
  const int hi = bigEndian ? 0 : 1, lo = bigEndian ? 1 : 0;
  char* o = out;
  for (size_t i = 0; i < units; ++i) {
    char32_t u = static_cast<char32_t>(d[2 * i + hi] << 8 | d[2 * i + lo]);
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
      continue;
    }
    // A high surrogate joins the next unit only when that one is a low surrogate; otherwise each
    // is encoded alone.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      const char32_t low = static_cast<char32_t>(d[2 * i + 2 + hi] << 8 | d[2 * i + 2 + lo]);
      if (low >= 0xDC00 && low < 0xE000) {
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    o = PutChar(t, m_doubleByte, u, o, lossy);
  }
  return static_cast<size_t>(o - out);
}

std::string CodePage::FromUtf8(std::string_view utf8, bool* lossy) const {
  // The buffer is as long as the input and is then cut to the length written.
  std::string out(utf8.size(), '\0');
  out.resize(FromUtf8(utf8, out.data(), lossy));
  return out;
}

std::string CodePage::ToUtf8(std::string_view text) const {
  const Tables& t = *m_tables;
  std::string out;
  // Room for 1.5 bytes per input byte; the string grows further when needed.
  out.reserve(text.size() + text.size() / 2);
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (b < 0x80 && t.single[b] == b) {
      out += static_cast<char>(b);
      continue;
    }
    AppendUtf8(DecodeAt(text, i), out);
  }
  return out;
}

namespace {
// For each pair code from 0x8100 up that decodes to a BMP character, records the two-byte code of
// its other case when the page has one; one-byte partners are left out, so case changes never
// alter the length.
void BuildCaseTables(const CodePage& cp, CodePage::Tables& t) {
  t.upper2.assign(0x10000, 0);
  t.lower2.assign(0x10000, 0);
  for (int code = 0x8100; code < 0x10000; ++code) {
    const char32_t u = t.pair[code];
    if (u == 0 || u >= 0x10000) continue;
    const char32_t up = u_toupper(u), lo = u_tolower(u);
    if (up != u && up < 0x10000 && t.encodeBmp[up] >= 0x100) t.upper2[code] = t.encodeBmp[up];
    if (lo != u && lo < 0x10000 && t.encodeBmp[lo] >= 0x100) t.lower2[code] = t.encodeBmp[lo];
  }
  (void)cp;
}
}  // namespace

namespace {
// One pass of case mapping: single bytes through their table, double-byte characters through
// the pair table (0: no other case); a lead byte at the end stays as it is.
void MapCaseInPlace(std::string& text, const bool* lead, const uint8_t* single, const uint16_t* pairs) {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    // A lead byte takes the next byte with it whatever that byte is, and i skips over it; a lead
    // at the end stays unchanged.
    if (pairs && lead[b]) {
      if (i + 1 < n) {
        const uint16_t code = static_cast<uint16_t>(b * 256 + static_cast<uint8_t>(text[i + 1]));
        if (const uint16_t m = pairs[code]) {
          text[i] = static_cast<char>(m >> 8);
          text[i + 1] = static_cast<char>(m & 0xFF);
        }
      }
      ++i;
    } else {
      // Bytes not after a lead use the one-byte table, which on double-byte pages changes only
      // ASCII letters.
      text[i] = static_cast<char>(single[b]);
    }
  }
}
}  // namespace

void CodePage::UpperCaseInPlace(std::string& text) const {
  // call_once builds upper2 and lower2 once, even when several threads change case at the same
  // time; single-byte pages need only the constructor's tables.
  if (m_doubleByte) std::call_once(m_tables->caseOnce, BuildCaseTables, std::cref(*this), std::ref(*m_tables));
  MapCaseInPlace(text, m_lead, m_upper1, m_doubleByte ? m_tables->upper2.data() : nullptr);
}

void CodePage::LowerCaseInPlace(std::string& text) const {
  if (m_doubleByte) std::call_once(m_tables->caseOnce, BuildCaseTables, std::cref(*this), std::ref(*m_tables));
  MapCaseInPlace(text, m_lead, m_lower1, m_doubleByte ? m_tables->lower2.data() : nullptr);
}

std::string CodePage::UpperCase(std::string_view text) const {
  std::string s(text);
  UpperCaseInPlace(s);
  return s;
}

std::string CodePage::LowerCase(std::string_view text) const {
  std::string s(text);
  LowerCaseInPlace(s);
  return s;
}
