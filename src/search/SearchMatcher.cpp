#include "search/SearchMatcher.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>

#include "text/CodePage.h"

// Bounds on backtracking, so a pathological pattern ends with an error instead of running on.
static constexpr uint32_t MatchLimit = 5'000'000;
static constexpr uint32_t DepthLimit = 10'000;

struct TSearchMatcher::Regex {
  pcre2_compile_context* compileContext = nullptr;
  pcre2_code* code = nullptr;
  pcre2_match_data* data = nullptr;
  pcre2_match_context* context = nullptr;
  ~Regex() {
    pcre2_match_data_free(data);
    pcre2_match_context_free(context);
    pcre2_code_free(code);
    pcre2_compile_context_free(compileContext);
  }
};

// Whether a match of the expression inside a line is still found when the expression runs over
// the whole file (with ^ and $ at line breaks): constructs that look past the line's ends and
// can fail there (negative look-arounds, \A \z \Z \G, atomic and possessive parts, verbs, inline
// options such as (?s)) keep the search line by line.
static bool SafeOverWholeFile(std::string_view p) {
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

static std::unique_ptr<TSearchMatcher::Regex> CompileForBuffer(std::string_view pattern, uint32_t flags) {
  if (!SafeOverWholeFile(pattern)) return nullptr;
  auto regex = std::make_unique<TSearchMatcher::Regex>();
  regex->compileContext = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(regex->compileContext, PCRE2_NEWLINE_ANYCRLF);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  regex->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              flags | PCRE2_MULTILINE, &errorCode, &errorOffset, regex->compileContext);
  if (!regex->code) return nullptr;
  pcre2_jit_compile(regex->code, PCRE2_JIT_COMPLETE);
  regex->data = pcre2_match_data_create_from_pattern(regex->code, nullptr);
  regex->context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(regex->context, MatchLimit);
  pcre2_set_depth_limit(regex->context, DepthLimit);
  return regex;
}

static std::string PcreMessage(int code) {
  PCRE2_UCHAR buffer[256];
  int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  return n < 0 ? "unknown error" : std::string(reinterpret_cast<const char*>(buffer), n);
}

// The offset of the pattern byte least likely to occur in text and source code, so that the
// whole-file search can jump between its occurrences with memchr.
static size_t RarestByte(std::string_view pattern) {
  static const char* const common = " etaoinsrlcdhupmfgb;()ETAOINSRLCDHUPM,._=\t0123456789yw\"'{}";
  auto rank = [](uint8_t b) -> size_t {
    const char* at = std::strchr(common, b);
    return b != 0 && at ? at - common : 255 - (b >= 0x80 ? 64 : 0);  // unlisted bytes are rare
  };
  size_t best = 0;
  for (size_t i = 1; i < pattern.size(); ++i)
    if (rank(static_cast<uint8_t>(pattern[i])) > rank(static_cast<uint8_t>(pattern[best]))) best = i;
  return best;
}

TSearchMatcher::TSearchMatcher() = default;
TSearchMatcher::~TSearchMatcher() = default;

bool TSearchMatcher::Prepare(std::string_view pattern, TVelFindOptions options,
                             const TCharSet& delimiters) {
  m_options = options;
  m_delimiters = delimiters;
  m_error.clear();
  m_regex.reset();
  m_bufferRegex.reset();
  m_fold = !options.Contains(afoMatchCase);
  m_pattern = std::string(pattern);
  if (!options.Contains(afoRegular)) {
    if (m_fold) CodePage::Ansi().UpperCaseInPlace(m_pattern);
    m_rareOffset = RarestByte(m_pattern);
    return true;
  }
  auto regex = std::make_unique<Regex>();
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  uint32_t flags = m_fold ? PCRE2_CASELESS : 0;
  regex->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                              &errorCode, &errorOffset, nullptr);
  if (!regex->code) {
    m_error = "RegExpr Compilation Error : " + PcreMessage(errorCode) +
              " - Position : " + std::to_string(errorOffset + 1);
    return false;
  }
  pcre2_jit_compile(regex->code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter
  regex->data = pcre2_match_data_create_from_pattern(regex->code, nullptr);
  regex->context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(regex->context, MatchLimit);
  pcre2_set_depth_limit(regex->context, DepthLimit);
  m_regex = std::move(regex);
  m_bufferRegex = CompileForBuffer(pattern, flags);
  return true;
}

bool TSearchMatcher::Accept(std::string_view line, size_t pos, size_t len) const {
  if (!m_options.Contains(afoWholeWord)) return true;
  if (pos > 0 && !m_delimiters.Contains(line[pos - 1])) return false;
  if (pos + len < line.size() && !m_delimiters.Contains(line[pos + len])) return false;
  return true;
}

std::string_view TSearchMatcher::Folded(std::string_view line) {
  if (!m_fold) return line;
  m_folded.assign(line);
  CodePage::Ansi().UpperCaseInPlace(m_folded);
  return m_folded;
}

template <typename F>
int TSearchMatcher::Scan(std::string_view line, F&& found) {
  if (line.empty() || m_pattern.empty()) return 0;
  const CodePage& cp = CodePage::Ansi();
  int count = 0;
  if (!m_regex) {
    std::string_view text = Folded(line);
    size_t boundary = 0;  // start of the character we last stepped to
    size_t from = 0;
    while (from + m_pattern.size() <= text.size()) {
      const void* hit = memmem(text.data() + from, text.size() - from, m_pattern.data(), m_pattern.size());
      if (!hit) break;
      size_t pos = static_cast<const char*>(hit) - text.data();
      while (boundary < pos) boundary += cp.CharLength(text, boundary);
      if (boundary != pos) {  // the hit starts on a trail byte
        from = boundary;
        continue;
      }
      if (Accept(line, pos, m_pattern.size())) {
        ++count;
        if (!found(pos, m_pattern.size())) return count;
        from = pos + m_pattern.size();
      } else {
        from = pos + cp.CharLength(text, pos);
      }
    }
    return count;
  }
  auto subject = reinterpret_cast<PCRE2_SPTR>(line.data());
  size_t from = 0;
  while (from <= line.size()) {
    int rc = pcre2_match(m_regex->code, subject, line.size(), from, 0, m_regex->data, m_regex->context);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      m_error = "RegExpr Error : " + PcreMessage(rc);
      return -1;
    }
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_regex->data);
    size_t pos = ov[0], len = ov[1] - ov[0];
    if (Accept(line, pos, len)) {
      ++count;
      if (!found(pos, len)) return count;
    }
    // an empty match moves on by one character so the walk always ends
    from = len > 0 ? pos + len : pos + cp.CharLength(line, pos);
  }
  return count;
}

int TSearchMatcher::FindFirst(std::string_view line, int& length) {
  int position = 0;
  length = 0;
  int rc = Scan(line, [&](size_t pos, size_t len) {
    position = static_cast<int>(pos) + 1;
    length = static_cast<int>(len);
    return false;
  });
  return rc < 0 ? -1 : position;
}

int TSearchMatcher::FindAll(std::string_view line, TVelFindResults& results) {
  results.clear();
  int rc = Scan(line, [&](size_t pos, size_t len) {
    results.push_back({static_cast<int32_t>(pos) + 1, static_cast<int32_t>(len)});
    return true;
  });
  return rc < 0 ? -1 : static_cast<int>(results.size());
}

int TSearchMatcher::ReplaceAll(std::string_view line, std::string_view replacement, std::string& out) {
  std::string result;
  size_t copied = 0;
  int rc = Scan(line, [&](size_t pos, size_t len) {
    result.append(line.substr(copied, pos - copied));
    result.append(replacement);
    copied = pos + len;
    return true;
  });
  if (rc <= 0) return rc;
  result.append(line.substr(copied));
  out = std::move(result);
  return rc;
}

void TSearchMatcher::SetCandidateText(std::string_view text) {
  if (m_regex || !m_fold) {
    m_candidateText = text;
    return;
  }
  m_foldedText.assign(text);
  CodePage::Ansi().UpperCaseInPlace(m_foldedText);
  m_candidateText = m_foldedText;
}

size_t TSearchMatcher::NextCandidate(std::string_view text, size_t from) {
  if (m_pattern.empty() || from >= text.size()) return std::string_view::npos;
  if (!m_regex) {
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
  if (!m_bufferRegex) return from;  // every line is a candidate
  int rc = pcre2_match(m_bufferRegex->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0,
                       m_bufferRegex->data, m_bufferRegex->context);
  if (rc == PCRE2_ERROR_NOMATCH) return std::string_view::npos;
  if (rc < 0) return from;  // let the line search meet (and report) the error
  return pcre2_get_ovector_pointer(m_bufferRegex->data)[0];
}
