#include "search/SearchMatcher.h"

#include <cstring>

#include "text/CodePage.h"

namespace {

// The offset of the pattern byte least likely to occur in text and source code, so that the
// whole-file search can jump between its occurrences with memchr.
size_t RarestByte(std::string_view pattern) {
  static const char* const common = " etaoinsrlcdhupmfgb;()ETAOINSRLCDHUPM,._=\t0123456789yw\"'{}";
  auto rank = [](uint8_t b) -> size_t {
    const char* at = b ? std::strchr(common, b) : nullptr;
    return at ? at - common : 255 - (b >= 0x80 ? 64 : 0);  // unlisted bytes are rare
  };
  size_t best = 0;
  for (size_t i = 1; i < pattern.size(); ++i)
    if (rank(static_cast<uint8_t>(pattern[i])) > rank(static_cast<uint8_t>(pattern[best]))) best = i;
  return best;
}

// Whether every match of the expression inside a line is still found when the expression runs
// over the whole file with ^ and $ at line breaks. Constructs that look past a line's ends and
// can fail there (negative look-arounds, \A \z \Z \G, atomic and possessive parts, verbs, inline
// options such as (?s)) keep the search line by line.
bool SafeOverWholeFile(std::string_view p) {
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    char a = p[i], b = p[i + 1];
    if (a == '\\') {
      if (b == 'A' || b == 'z' || b == 'Z' || b == 'G') return false;
      ++i;  // an escaped character is never special
      continue;
    }
    if (a == '(' && (b == '*' || (b == '?' && (i + 2 >= p.size() || p[i + 2] != ':')))) return false;
    if ((a == '+' || a == '*' || a == '?' || a == '}') && b == '+') return false;
  }
  return true;
}

}  // namespace

TSearchMatcher::TSearchMatcher() : m_searcher(m_engine) {}
TSearchMatcher::~TSearchMatcher() = default;

void TSearchMatcher::NoteError(const TVelRegExpr& engine) {
  std::string caption;
  if (!RegExprErrorMessage(engine, caption, m_error)) m_error = "RegExpr Error";
}

bool TSearchMatcher::Prepare(std::string_view pattern, TVelFindOptions options, const TCharSet& delimiters) {
  m_options = options;
  m_error.clear();
  m_fileEngine.reset();
  m_fold = !options.Contains(afoMatchCase);
  m_pattern = std::string(pattern);
  m_engine.ClearError();
  if (!m_searcher.Prepare(pattern, options, delimiters)) {
    NoteError(m_engine);
    return false;
  }
  if (!options.Contains(afoRegular)) {
    if (m_fold) CodePage::Ansi().UpperCaseInPlace(m_pattern);
    m_rareOffset = RarestByte(m_pattern);
  } else if (!pattern.empty() && SafeOverWholeFile(pattern)) {
    auto engine = std::make_unique<TVelRegExpr>();
    if (engine->SetExpression("(*ANYCRLF)(?m)" + std::string(pattern), m_fold)) m_fileEngine = std::move(engine);
  }
  return true;
}

int TSearchMatcher::FindFirst(std::string_view line, int& length) {
  length = 0;
  if (line.empty() || m_pattern.empty()) return 0;
  int pos = m_searcher.Search(line, 1, length);
  if (pos < 0) NoteError(m_engine);
  return pos;
}

int TSearchMatcher::FindAll(std::string_view line, TVelFindResults& results) {
  results.clear();
  if (line.empty() || m_pattern.empty()) return 0;
  int n = m_searcher.FindAll(line, results);
  if (n < 0) NoteError(m_engine);
  return n;
}

int TSearchMatcher::ReplaceAll(std::string_view line, std::string_view replacement, std::string& out) {
  int n = FindAll(line, m_results);
  if (n <= 0) return n;
  std::string result;
  result.reserve(line.size() + n * replacement.size());
  size_t copied = 0;
  for (const TVelFindResult& r : m_results) {
    size_t pos = static_cast<size_t>(r.Position - 1);
    result.append(line.substr(copied, pos - copied));
    result.append(replacement);
    copied = pos + r.Length;
  }
  result.append(line.substr(copied));
  out = std::move(result);
  return n;
}

void TSearchMatcher::SetCandidateText(std::string_view text) {
  if (m_options.Contains(afoRegular) || !m_fold) {
    m_candidateText = text;
    return;
  }
  m_foldedText.assign(text);
  CodePage::Ansi().UpperCaseInPlace(m_foldedText);
  m_candidateText = m_foldedText;
}

size_t TSearchMatcher::NextCandidate(std::string_view text, size_t from) {
  if (m_pattern.empty() || from >= text.size()) return std::string_view::npos;
  if (!m_options.Contains(afoRegular)) {
    std::string_view t = m_fold ? m_candidateText : text;  // SetCandidateText folded it
    const size_t k = m_rareOffset, n = m_pattern.size();
    const char rare = m_pattern[k];
    for (size_t at = from + k; at < t.size();) {
      const void* hit = std::memchr(t.data() + at, rare, t.size() - at);
      if (!hit) break;
      size_t start = static_cast<const char*>(hit) - t.data() - k;
      if (start + n <= t.size() && std::memcmp(t.data() + start, m_pattern.data(), n) == 0) return start;
      at = start + k + 1;
    }
    return std::string_view::npos;
  }
  if (!m_fileEngine) return from;  // every line is a candidate
  if (m_fileEngine->Exec(text, from)) return static_cast<size_t>(m_fileEngine->MatchPos() - 1);
  if (m_fileEngine->ErrorCode() != 0) {
    m_fileEngine->ClearError();
    return from;  // let the line search meet (and report) the error
  }
  return std::string_view::npos;
}
