// The per-line matcher of find and replace in files: the find engine's prepared line search with
// an expression object of its own, so each search thread matches without sharing the program's
// one engine; and a whole-file candidate search that lets a file be searched without splitting
// it into lines first.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "text/VelFind.h"
#include "text/VelRegExpr.h"
#include "text/VelStrUtils.h"

class TSearchMatcher {
 public:
  TSearchMatcher();
  ~TSearchMatcher();
  TSearchMatcher(const TSearchMatcher&) = delete;
  TSearchMatcher& operator=(const TSearchMatcher&) = delete;

  // False when the expression does not compile; ErrorText() then holds the message to show.
  bool Prepare(std::string_view pattern, TVelFindOptions options,
               const TCharSet& delimiters = DefaultWordDelimiters);
  // "RegExpr Compilation Error : … - Position : n" or "RegExpr Error : …"; empty without one.
  const std::string& ErrorText() const { return m_error; }

  // The first accepted match: 1-based position, 0 when none, -1 after an engine error.
  int FindFirst(std::string_view line, int& length);
  // Every match left to right, not overlapping; the count, or -1 after an engine error.
  int FindAll(std::string_view line, TVelFindResults& results);
  // Every match replaced literally; the count (0: out is untouched), -1 after an engine error.
  int ReplaceAll(std::string_view line, std::string_view replacement, std::string& out);

  // Whole-file search: where the next line that may hold a match begins its candidate, at or
  // after byte `from` of the file's text (npos: no further line can match). Never skips a line
  // that FindFirst would match; the caller checks each candidate's line with FindFirst.
  size_t NextCandidate(std::string_view text, size_t from);
  // Case-insensitive plain search looks for candidates in an upper-cased copy of the text.
  void SetCandidateText(std::string_view text);

 private:
  void NoteError(const TVelRegExpr& engine);

  TVelRegExpr m_engine;
  TVelLineSearcher m_searcher;
  TVelFindOptions m_options;
  bool m_fold = false;
  std::string m_pattern;  // plain text, upper-cased unless match case
  size_t m_rareOffset = 0;  // the pattern byte that candidates are looked for by
  // The expression over a whole file with ^ and $ at every line break, when that is safe.
  std::unique_ptr<TVelRegExpr> m_fileEngine;
  std::string m_foldedText;
  std::string_view m_candidateText;
  TVelFindResults m_results;
  std::string m_error;
};
