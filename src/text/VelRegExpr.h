// The regular-expression engine shared by find and replace, tool-output parsing and scripts:
// Perl-style syntax (PCRE2, 8-bit, no UTF) over the stored code-page bytes of a line. Bytes are
// what it sees: '.' takes one byte (half a double-byte character, possibly), a match may start
// on a trail byte, \w and caseless matching know ASCII letters only, and caseless matching
// also folds a trail byte that has the value of an ASCII letter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;

class TVelRegExpr {
 public:
  // Error codes: 0 none; 1..999 a compile error (PCRE2's compile error number); above 999 a
  // run-time error (1000 + the negated PCRE2 match error).
  static constexpr int RunTimeErrorBase = 1000;
  // Bounds on backtracking, so a pathological pattern ends with an error instead of freezing
  // the one UI thread.
  static constexpr unsigned DefaultMatchLimit = 5'000'000;
  static constexpr unsigned DefaultDepthLimit = 10'000;

  TVelRegExpr();
  ~TVelRegExpr();
  TVelRegExpr(const TVelRegExpr&) = delete;
  TVelRegExpr& operator=(const TVelRegExpr&) = delete;

  // Compiles the expression unless the same expression in the same case mode is compiled
  // already, so a search over many lines compiles once. False on a compile error.
  bool SetExpression(std::string_view expression, bool caseless = false);
  const std::string& Expression() const { return m_expression; }
  bool Caseless() const { return m_caseless; }
  bool Compiled() const { return m_code != nullptr; }
  // Changes with every compilation, so a holder of a prepared search knows when the engine
  // was set to another expression in between.
  uint64_t Generation() const { return m_generation; }

  // First match in text at or after the 0-based byte offset `from`; the text before `from`
  // is still seen by look-behinds and anchors. False when there is none or on an error.
  // The text must stay alive while its matches are read.
  bool Exec(std::string_view text, size_t from = 0);
  // The next match after the current one; after an empty match the search moves on by one
  // character of the code page, so a walk over the matches always ends.
  bool ExecNext();

  // The current match: 1-based byte position and length of the whole match (sub = 0) or of a
  // sub-expression; position -1 and length 0 for a sub-expression that took no part.
  int MatchPos(int sub = 0) const;
  int MatchLen(int sub = 0) const;
  std::string Match(int sub = 0) const;
  // Number of sub-expressions of the compiled expression.
  int SubExprMatchCount() const;

  int ErrorCode() const { return m_errorCode; }
  bool IsRunTimeError() const { return m_errorCode >= RunTimeErrorBase; }
  // PCRE2's text for an error code of this engine.
  static std::string ErrorMsg(int code);
  // 1-based position in the expression where compilation failed; 0 without a compile error.
  int CompilerErrorPos() const { return m_errorPos; }
  void ClearError() { m_errorCode = 0; m_errorPos = 0; }

  void SetMatchLimit(unsigned limit);
  void SetDepthLimit(unsigned limit);

 private:
  void FreeCode();
  bool Run(size_t from);

  std::string m_expression;
  bool m_caseless = false;
  bool m_jit = false;
  uint64_t m_generation = 0;
  pcre2_real_code_8* m_code = nullptr;
  pcre2_real_match_data_8* m_matchData = nullptr;
  pcre2_real_match_context_8* m_context = nullptr;
  pcre2_real_jit_stack_8* m_jitStack = nullptr;
  const char* m_subject = nullptr;
  size_t m_subjectLength = 0;
  bool m_matched = false;
  int m_errorCode = 0;
  int m_errorPos = 0;
};

// The program's one engine object, created on first use.
TVelRegExpr& SharedRegExpr();

// The caption and text of the warning for the engine's current error; false without one.
bool RegExprErrorMessage(const TVelRegExpr& engine, std::string& caption, std::string& text);
