// Wraps PCRE2 into a compile-once, match-many engine with 1-based positions and a single integer
// error code. SetExpression compiles an expression into code, match data and, where possible, JIT
// code. Exec fixes the subject and finds the first match, and ExecNext continues from it, both
// through Run. MatchPos, MatchLen and Match read the ovector of the last successful run. Compile
// errors keep PCRE2's positive number, while match errors are shifted past RunTimeErrorBase so
// that both fit in one field.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "text/VelRegExpr.h"

#include <pcre2.h>

#include "text/CodePage.h"

namespace {

// JIT code needs its own stack; the default 32 KB is too small for nested groups over long
// lines, and a bound keeps a runaway pattern an error.
constexpr size_t JitStackStart = 32 * 1024;
constexpr size_t JitStackMax = 4 * 1024 * 1024;

// PCRE2 is asked once whether it supports JIT, and the answer is cached for all engines.
bool JitAvailable() {
  static const bool available = [] {
    uint32_t jit = 0;
    return pcre2_config(PCRE2_CONFIG_JIT, &jit) >= 0 && jit != 0;
  }();
  return available;
}

}  // namespace

// Every match runs with this context, so the backtracking limits set here bound both interpreted
// and JIT matching.
TVelRegExpr::TVelRegExpr() {
  m_context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(m_context, DefaultMatchLimit);
  pcre2_set_depth_limit(m_context, DefaultDepthLimit);
}

TVelRegExpr::~TVelRegExpr() {
  FreeCode();
  if (m_jitStack) pcre2_jit_stack_free(m_jitStack);
  pcre2_match_context_free(m_context);
}

// The current match is dropped along with its match data, so MatchPos cannot read freed memory.
void TVelRegExpr::FreeCode() {
  if (m_matchData) pcre2_match_data_free(m_matchData);
  if (m_code) pcre2_code_free(m_code);
  m_matchData = nullptr;
  m_code = nullptr;
  m_jit = false;
  m_matched = false;
}

void TVelRegExpr::SetMatchLimit(unsigned limit) { pcre2_set_match_limit(m_context, limit); }
void TVelRegExpr::SetDepthLimit(unsigned limit) { pcre2_set_depth_limit(m_context, limit); }

bool TVelRegExpr::SetExpression(std::string_view expression, bool caseless) {
  ClearError();
  m_matched = false;
  // A recompile with the same expression and case mode keeps the code and the generation, so
  // prepared searches stay valid.
  if (m_code && caseless == m_caseless && expression == m_expression) return true;
  FreeCode();
  ++m_generation;
  m_expression.assign(expression);
  m_caseless = caseless;

  // DOTALL: a line holds no line break, and '.' should take any byte of it.
  uint32_t options = PCRE2_DOTALL;
  if (caseless) options |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(m_expression.data()), m_expression.size(),
                         options, &error, &offset, nullptr);
  if (!m_code) {
    m_errorCode = error;
    // PCRE2 reports a 0-based offset, which is stored 1-based so that 0 can mean no error.
    m_errorPos = static_cast<int>(offset) + 1;
    return false;
  }
  m_matchData = pcre2_match_data_create_from_pattern(m_code, nullptr);
  // The JIT stack is created once and assigned to the context, then reused for later expressions.
  // If creating it fails, matching falls back to the interpreter.
  if (JitAvailable() && pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE) == 0) {
    if (!m_jitStack) {
      m_jitStack = pcre2_jit_stack_create(JitStackStart, JitStackMax, nullptr);
      pcre2_jit_stack_assign(m_context, nullptr, m_jitStack);
    }
    m_jit = m_jitStack != nullptr;
  }
  return true;
}

bool TVelRegExpr::Run(size_t from) {
  m_matched = false;
  // A start past the end is treated as no match and sets no error, which also ends an ExecNext
  // walk at the end of the text.
  if (from > m_subjectLength) return false;
  // An empty view may carry a null data pointer, so a static empty string is passed to PCRE2
  // instead.
  const auto subject = reinterpret_cast<PCRE2_SPTR>(m_subject ? m_subject : "");
  const int rc = m_jit ? pcre2_jit_match(m_code, subject, m_subjectLength, from, 0, m_matchData, m_context)
                       : pcre2_match(m_code, subject, m_subjectLength, from, 0, m_matchData, m_context);
  if (rc >= 0) {
    m_matched = true;
    return true;
  }
  // Errors are negative, so this maps them above the base: a return of -47 becomes 1047. No-match
  // is not an error.
  if (rc != PCRE2_ERROR_NOMATCH) m_errorCode = RunTimeErrorBase - rc;
  return false;
}

bool TVelRegExpr::Exec(std::string_view text, size_t from) {
  // Any earlier error code is cleared, but a compile error position is kept.
  m_errorCode = 0;
  m_matched = false;
  if (!m_code) return false;
  m_subject = text.data();
  m_subjectLength = text.size();
  return Run(from);
}

bool TVelRegExpr::ExecNext() {
  if (!m_matched) return false;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_matchData);
  size_t next = ov[1];
  // An empty match would be found again at the same offset, so the next search starts one whole
  // character further on.
  if (ov[1] <= ov[0]) {
    // Step over a whole double-byte character, so replacing empty matches never splits one.
    next = ov[0] + CodePage::Ansi().CharLength(std::string_view(m_subject, m_subjectLength), ov[0]);
  }
  return Run(next);
}

int TVelRegExpr::MatchPos(int sub) const {
  // Match data made from the pattern holds SubExprMatchCount()+1 pairs, so any sub within this
  // range indexes the ovector safely.
  if (!m_matched || sub < 0 || sub > SubExprMatchCount()) return -1;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_matchData);
  if (ov[2 * sub] == PCRE2_UNSET) return -1;
  return static_cast<int>(ov[2 * sub]) + 1;
}

int TVelRegExpr::MatchLen(int sub) const {
  if (MatchPos(sub) < 0) return 0;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_matchData);
  return ov[2 * sub + 1] > ov[2 * sub] ? static_cast<int>(ov[2 * sub + 1] - ov[2 * sub]) : 0;
}

// The text is read straight from the subject pointer given to Exec, so that text must still be
// alive.
std::string TVelRegExpr::Match(int sub) const {
  const int pos = MatchPos(sub);
  if (pos < 0) return {};
  return std::string(m_subject + pos - 1, MatchLen(sub));
}

int TVelRegExpr::SubExprMatchCount() const {
  if (!m_code) return 0;
  uint32_t count = 0;
  pcre2_pattern_info(m_code, PCRE2_INFO_CAPTURECOUNT, &count);
  return static_cast<int>(count);
}

std::string TVelRegExpr::ErrorMsg(int code) {
  if (code == 0) return {};
  // Run-time codes are mapped back to PCRE2's negative numbers, so 1047 becomes -47; compile codes
  // pass through unchanged.
  const int pcreCode = code >= RunTimeErrorBase ? RunTimeErrorBase - code : code;
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(pcreCode, buffer, sizeof buffer);
  if (n < 0) return "unknown error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
}

// Function-local static: it is built on the first call and shared by every caller, which all see
// each other's expression and state.
TVelRegExpr& SharedRegExpr() {
  static TVelRegExpr engine;
  return engine;
}

bool RegExprErrorMessage(const TVelRegExpr& engine, std::string& caption, std::string& text) {
  const int code = engine.ErrorCode();
  if (code == 0) return false;
  // The code's range selects the caption, and only compile errors carry a position in the
  // expression.
  if (code >= TVelRegExpr::RunTimeErrorBase) {
    caption = "RegExpr Error";
    text = "RegExpr Error : " + TVelRegExpr::ErrorMsg(code);
  } else {
    caption = "RegExpr Compilation Error";
    text = "RegExpr Compilation Error : " + TVelRegExpr::ErrorMsg(code) +
           " - Position : " + std::to_string(engine.CompilerErrorPos());
  }
  return true;
}
