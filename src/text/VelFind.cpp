#include "text/VelFind.h"

#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/CodePage.h"
#include "text/VelRegExpr.h"

namespace {

constexpr size_t NoMatch = std::string_view::npos;

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  return true;
}

// Whether pos starts a character, given a position known to start one at or before it. The
// bytes between are classified by parity: every lead-range byte right before pos pairs up
// with the byte after it, counting back to a byte that cannot be a lead or to the known start.
bool IsCharStart(const CodePage& cp, std::string_view text, size_t boundary, size_t pos) {
  size_t q = pos;
  while (q > boundary && cp.IsLeadByte(static_cast<uint8_t>(text[q - 1]))) --q;
  return ((pos - q) & 1) == 0;
}

inline uint8_t AsciiUpper(uint8_t c) { return static_cast<uint8_t>(c - 'a') < 26 ? c - 32 : c; }

// First occurrence of a needle in a line, NUL bytes included. Lines are short, so a search with
// no set-up cost wins: sixteen positions at a time are tested on the needle's first and last
// byte and only those candidates are compared in full. Caseless: the needle is upper-cased
// ASCII and the line's ASCII letters compare without case, no copy of the line needed.
template <bool Caseless>
const char* FindBytes(const char* hay, size_t n, const char* needle, size_t m) {
  if (m == 0 || m > n) return nullptr;
  const auto* h = reinterpret_cast<const uint8_t*>(hay);
  const auto* p = reinterpret_cast<const uint8_t*>(needle);
  auto rest = [&](size_t at) {
    for (size_t j = 1; j + 1 < m; ++j)
      if ((Caseless ? AsciiUpper(h[at + j]) : h[at + j]) != p[j]) return false;
    return true;
  };
  // A letter's two cases differ only in bit 0x20.
  const uint8_t firstBit = Caseless && p[0] >= 'A' && p[0] <= 'Z' ? 0x20 : 0;
  const uint8_t lastBit = Caseless && p[m - 1] >= 'A' && p[m - 1] <= 'Z' ? 0x20 : 0;
  const uint8_t first = p[0] | firstBit, last = p[m - 1] | lastBit;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i vFirst = _mm_set1_epi8(static_cast<char>(first));
  const __m128i vLast = _mm_set1_epi8(static_cast<char>(last));
  const __m128i vFirstBit = _mm_set1_epi8(static_cast<char>(firstBit));
  const __m128i vLastBit = _mm_set1_epi8(static_cast<char>(lastBit));
  auto candidates = [&](size_t at) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at + m - 1));
    if (Caseless) {
      a = _mm_or_si128(a, vFirstBit);
      b = _mm_or_si128(b, vLastBit);
    }
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, vFirst), _mm_cmpeq_epi8(b, vLast))));
  };
  const size_t starts = n - m + 1;  // positions where the needle fits
  if (starts >= 16) {
    for (; i + 16 <= starts; i += 16) {
      for (unsigned mask = candidates(i); mask; mask &= mask - 1) {
        const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
        if (rest(at)) return hay + at;
      }
    }
    if (i < starts) {
      // The last positions: one more block that overlaps the ones already tested.
      const size_t j = starts - 16;
      for (unsigned mask = candidates(j) & ~((1u << (i - j)) - 1); mask; mask &= mask - 1) {
        const size_t at = j + static_cast<size_t>(__builtin_ctz(mask));
        if (rest(at)) return hay + at;
      }
    }
    return nullptr;
  }
#endif
  for (; i + m <= n; ++i) {
    if ((h[i] | firstBit) == first && (h[i + m - 1] | lastBit) == last && rest(i)) return hay + i;
  }
  return nullptr;
}

TVelMessageHandler& RegExprErrorHandler() {
  static TVelMessageHandler handler;
  return handler;
}

}  // namespace

bool IsWholeWord(std::string_view text, const TCharSet& delimiters, int matchLength, int matchPos) {
  if (matchPos > 1 && static_cast<size_t>(matchPos) - 2 < text.size() &&
      !delimiters.Contains(text[matchPos - 2]))
    return false;
  const size_t after = static_cast<size_t>(matchPos) - 1 + static_cast<size_t>(matchLength);
  if (after < text.size() && !delimiters.Contains(text[after])) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------

TVelLineSearcher::TVelLineSearcher(TVelRegExpr& engine) : m_engine(engine) {}

bool TVelLineSearcher::Prepare(std::string_view pattern, TVelFindOptions options,
                               const TCharSet& delimiters) {
  m_options = options;
  m_delimiters = delimiters;
  m_asciiFold = m_singleByteFold = false;
  const CodePage& cp = CodePage::Ansi();
  if (options.Contains(afoRegular) || options.Contains(afoMatchCase)) {
    m_pattern.assign(pattern);
  } else {
    m_pattern = cp.UpperCase(pattern);
    // Folding the whole line per character is only needed when the pattern itself holds
    // double-byte characters: an ASCII pattern can only match single-byte characters there.
    m_singleByteFold = !cp.IsDoubleByte();
    m_asciiFold = !m_singleByteFold && IsAscii(m_pattern);
  }
  if (options.Contains(afoRegular) && !m_pattern.empty()) {
    const bool compiled = m_engine.SetExpression(m_pattern, !options.Contains(afoMatchCase));
    m_generation = m_engine.Generation();
    return compiled;
  }
  return true;
}

// The shared engine may have been set to another expression since Prepare (by a number
// format test, say); compile this search's expression again then.
bool TVelLineSearcher::EngineReady() {
  if (m_engine.Generation() == m_generation && m_engine.Compiled()) {
    m_engine.ClearError();
    return true;
  }
  const bool compiled = m_engine.SetExpression(m_pattern, !m_options.Contains(afoMatchCase));
  m_generation = m_engine.Generation();
  return compiled;
}

std::string_view TVelLineSearcher::Folded(std::string_view text) {
  // An ASCII pattern is searched without case directly in the line, see FindBytes.
  if (m_options.Contains(afoMatchCase) || m_asciiFold) return text;
  m_folded.resize(text.size());
  if (m_singleByteFold) {
    const CodePage& cp = CodePage::Ansi();
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    char* out = m_folded.data();
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(cp.UpperByte(in[i]));
  } else {
    std::memcpy(m_folded.data(), text.data(), text.size());
    CodePage::Ansi().UpperCaseInPlace(m_folded);
  }
  return m_folded;
}

// The next occurrence at or after `from` that starts a character, NUL bytes included;
// `boundary` is a known character start at or before `from` and moves along.
size_t TVelLineSearcher::PlainNext(std::string_view text, size_t from, size_t& boundary) const {
  const CodePage& cp = CodePage::Ansi();
  const size_t m = m_pattern.size();
  while (from + m <= text.size()) {
    const char* const hay = text.data() + from;
    const size_t n = text.size() - from;
    const void* hit = m_asciiFold ? FindBytes<true>(hay, n, m_pattern.data(), m)
                      : m == 1    ? std::memchr(hay, m_pattern[0], n)
                                  : FindBytes<false>(hay, n, m_pattern.data(), m);
    if (!hit) return NoMatch;
    const size_t pos = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    if (!cp.IsDoubleByte() || IsCharStart(cp, text, boundary, pos)) {
      boundary = pos;
      return pos;
    }
    boundary = pos + 1;  // pos is a trail byte, so the byte after it starts a character
    from = pos + 1;
  }
  return NoMatch;
}

int TVelLineSearcher::PlainForward(std::string_view text, int start) {
  if (start < 1 || static_cast<size_t>(start) > text.size()) return 0;
  const std::string_view folded = Folded(text);
  size_t from = static_cast<size_t>(start) - 1;
  size_t boundary = from;
  for (;;) {
    const size_t pos = PlainNext(folded, from, boundary);
    if (pos == NoMatch) return 0;
    const int bytePos = static_cast<int>(pos) + 1;
    if (!m_options.Contains(afoWholeWord) ||
        IsWholeWord(text, m_delimiters, static_cast<int>(m_pattern.size()), bytePos))
      return bytePos;
    from = pos + m_pattern.size();
  }
}

int TVelLineSearcher::PlainBackward(std::string_view text, int limit) {
  if (limit < 1) return 0;
  // Only occurrences that end at or before the limit count; the whole-word test still sees
  // the byte after the limit.
  std::string_view head = text;
  if (static_cast<size_t>(limit) < head.size()) head = head.substr(0, static_cast<size_t>(limit));
  const std::string_view folded = Folded(head);
  int last = 0;
  size_t from = 0, boundary = 0;
  for (;;) {
    const size_t pos = PlainNext(folded, from, boundary);
    if (pos == NoMatch) return last;
    const int bytePos = static_cast<int>(pos) + 1;
    if (!m_options.Contains(afoWholeWord) ||
        IsWholeWord(text, m_delimiters, static_cast<int>(m_pattern.size()), bytePos))
      last = bytePos;
    from = pos + 1;
  }
}

int TVelLineSearcher::RegexForward(std::string_view text, int start, int& length) {
  if (start < 1) return 0;
  if (!EngineReady()) return -1;
  if (m_engine.Exec(text, static_cast<size_t>(start) - 1)) {
    do {
      const int pos = m_engine.MatchPos(), len = m_engine.MatchLen();
      if (!m_options.Contains(afoWholeWord) || IsWholeWord(text, m_delimiters, len, pos)) {
        length = len;
        return pos;
      }
    } while (m_engine.ExecNext());
  }
  return m_engine.ErrorCode() ? -1 : 0;
}

int TVelLineSearcher::RegexBackward(std::string_view text, int limit, int& length) {
  if (!EngineReady()) return -1;
  int last = 0;
  if (m_engine.Exec(text, 0)) {
    do {
      const int pos = m_engine.MatchPos(), len = m_engine.MatchLen();
      if (pos + len - 1 > limit) break;
      if (!m_options.Contains(afoWholeWord) || IsWholeWord(text, m_delimiters, len, pos)) {
        last = pos;
        length = len;
      }
    } while (m_engine.ExecNext());
  }
  return m_engine.ErrorCode() ? -1 : last;
}

int TVelLineSearcher::Search(std::string_view text, int start, int& length) {
  if (text.empty() || m_pattern.empty()) return 0;
  const bool backward = m_options.Contains(afoBackward);
  if (m_options.Contains(afoRegular))
    return backward ? RegexBackward(text, start, length) : RegexForward(text, start, length);
  const int pos = backward ? PlainBackward(text, start) : PlainForward(text, start);
  if (pos > 0) length = static_cast<int>(m_pattern.size());
  return pos;
}

int TVelLineSearcher::FindAll(std::string_view text, TVelFindResults& results) {
  results.clear();
  if (text.empty() || m_pattern.empty()) return 0;
  const bool wholeWord = m_options.Contains(afoWholeWord);
  if (m_options.Contains(afoRegular)) {
    if (!EngineReady()) return -1;
    if (m_engine.Exec(text, 0)) {
      do {
        const int pos = m_engine.MatchPos(), len = m_engine.MatchLen();
        if (!wholeWord || IsWholeWord(text, m_delimiters, len, pos)) results.push_back({pos, len});
      } while (m_engine.ExecNext());
    }
    return m_engine.ErrorCode() ? -1 : static_cast<int>(results.size());
  }
  const std::string_view folded = Folded(text);
  const int m = static_cast<int>(m_pattern.size());
  size_t from = 0, boundary = 0;
  for (;;) {
    const size_t pos = PlainNext(folded, from, boundary);
    if (pos == NoMatch) break;
    const int bytePos = static_cast<int>(pos) + 1;
    if (!wholeWord || IsWholeWord(text, m_delimiters, m, bytePos)) results.push_back({bytePos, m});
    from = pos + m_pattern.size();
  }
  return static_cast<int>(results.size());
}

// ---------------------------------------------------------------------------------------------

namespace {

// The searcher of the text-level functions, prepared again only when the search changes, so
// a caller going line by line pays for folding the pattern and compiling once.
TVelLineSearcher& PreparedSearcher(std::string_view pattern, TVelFindOptions options,
                                   const TCharSet& delimiters, bool& compiled) {
  struct Cache {
    TVelLineSearcher searcher{SharedRegExpr()};
    std::string pattern;
    TVelFindOptions options;
    TCharSet delimiters;
    bool valid = false;
    int codePage = 0;
  };
  static Cache cache;
  const int codePage = CodePage::Ansi().Number();
  if (!cache.valid || pattern != cache.pattern || options != cache.options ||
      !(delimiters == cache.delimiters) || codePage != cache.codePage) {
    cache.pattern.assign(pattern);
    cache.options = options;
    cache.delimiters = delimiters;
    cache.codePage = codePage;
    cache.valid = true;
    compiled = cache.searcher.Prepare(pattern, options, delimiters);
  } else {
    compiled = true;
  }
  return cache.searcher;
}

}  // namespace

int SearchLine(std::string_view text, std::string_view pattern, int start, TVelFindOptions options,
               int& length, const TCharSet& delimiters) {
  if (text.empty() || pattern.empty()) return 0;
  bool compiled = false;
  TVelLineSearcher& searcher = PreparedSearcher(pattern, options, delimiters, compiled);
  const int pos = compiled ? searcher.Search(text, start, length) : -1;
  if (pos < 0) ShowRegExprError(searcher.Engine());
  return pos;
}

int FindAllInText(std::string_view text, std::string_view pattern, const TCharSet& delimiters,
                  TVelFindResults& results, TVelFindOptions options) {
  results.clear();
  if (text.empty() || pattern.empty()) return 0;
  bool compiled = false;
  TVelLineSearcher& searcher = PreparedSearcher(pattern, options, delimiters, compiled);
  const int count = compiled ? searcher.FindAll(text, results) : -1;
  if (count < 0) ShowRegExprError(searcher.Engine());
  return count;
}

void ReplaceAllInText(std::string_view text, std::string_view pattern, std::string_view replacement,
                      std::string& newText, int& count, TVelFindOptions options,
                      const TCharSet& delimiters) {
  thread_local TVelFindResults results;
  count = FindAllInText(text, pattern, delimiters, results, options);
  if (count <= 0) {
    newText.assign(text);
    return;
  }
  std::string out;
  size_t total = text.size();
  for (const TVelFindResult& r : results) total = total - static_cast<size_t>(r.Length) + replacement.size();
  out.reserve(total);
  size_t copied = 0;
  for (const TVelFindResult& r : results) {
    const size_t pos = static_cast<size_t>(r.Position) - 1;
    out.append(text.substr(copied, pos - copied));
    out.append(replacement);
    copied = pos + static_cast<size_t>(r.Length);
  }
  out.append(text.substr(copied));
  newText = std::move(out);
}

void SetRegExprErrorHandler(TVelMessageHandler handler) { RegExprErrorHandler() = std::move(handler); }

void ShowRegExprError(const TVelRegExpr& engine) {
  std::string caption, text;
  if (!RegExprErrorMessage(engine, caption, text)) return;
  if (const TVelMessageHandler& handler = RegExprErrorHandler()) handler(caption, text);
}
