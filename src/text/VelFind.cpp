#include "text/VelFind.h"

#include <cstring>
#include <utility>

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
  if (options.Contains(afoRegular) && !m_pattern.empty())
    return m_engine.SetExpression(m_pattern, !options.Contains(afoMatchCase));
  return true;
}

std::string_view TVelLineSearcher::Folded(std::string_view text) {
  if (m_options.Contains(afoMatchCase)) return text;
  m_folded.resize(text.size());
  char* out = m_folded.data();
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  if (m_asciiFold) {
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t c = in[i];
      out[i] = static_cast<char>(static_cast<uint8_t>(c - 'a') < 26 ? c - 32 : c);
    }
  } else if (m_singleByteFold) {
    const CodePage& cp = CodePage::Ansi();
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(cp.UpperByte(in[i]));
  } else {
    std::memcpy(out, text.data(), text.size());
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
    const void* hit = m == 1 ? std::memchr(text.data() + from, m_pattern[0], text.size() - from)
                             : memmem(text.data() + from, text.size() - from, m_pattern.data(), m);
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
  if (start < 1 || !m_engine.SetExpression(m_pattern, !m_options.Contains(afoMatchCase))) {
    return m_engine.ErrorCode() ? -1 : 0;
  }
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
  if (!m_engine.SetExpression(m_pattern, !m_options.Contains(afoMatchCase))) return -1;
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
    if (!m_engine.SetExpression(m_pattern, !m_options.Contains(afoMatchCase))) return -1;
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
