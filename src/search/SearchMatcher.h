// The per-line matcher of find and replace in files: one pattern prepared once (case folded,
// expression compiled) and run over many lines, by one thread. Each search thread owns its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/VelStrUtils.h"
#include "text/VelTypes.h"

enum TVelFindOption { afoMatchCase, afoWholeWord, afoBackward, afoEntire, afoRegular };
using TVelFindOptions = EnumSet<TVelFindOption>;

struct TVelFindResult {
  int32_t Position;  // 1-based byte position in the line
  int32_t Length;    // bytes
  bool operator==(const TVelFindResult&) const = default;
};
using TVelFindResults = std::vector<TVelFindResult>;

class TSearchMatcher {
 public:
  TSearchMatcher();
  ~TSearchMatcher();
  TSearchMatcher(const TSearchMatcher&) = delete;
  TSearchMatcher& operator=(const TSearchMatcher&) = delete;

  // False when the expression does not compile; ErrorText() then holds the message to show.
  bool Prepare(std::string_view pattern, TVelFindOptions options,
               const TCharSet& delimiters = DefaultWordDelimiters);
  // The caption-less text of the last error ("RegExpr ... Error : ..."), empty without one.
  const std::string& ErrorText() const { return m_error; }

  // The first accepted match: 1-based position, 0 when none, -1 after an engine error.
  int FindFirst(std::string_view line, int& length);
  // Every match left to right, not overlapping; the count, or -1 after an engine error.
  int FindAll(std::string_view line, TVelFindResults& results);
  // Every match replaced literally; the count (0: out is untouched), -1 after an engine error.
  int ReplaceAll(std::string_view line, std::string_view replacement, std::string& out);

  // Whole-file search: where the next line that may hold a match begins its candidate, at or
  // after byte `from` of the file's text (npos: no further line can match). Never skips a line
  // that FindFirst would match; the caller checks each candidate's line with FindFirst. The
  // text is the file's own bytes in the code page.
  size_t NextCandidate(std::string_view text, size_t from);
  // Case-insensitive plain search looks for candidates in an upper-cased copy of the text.
  void SetCandidateText(std::string_view text);

 public:
  struct Regex;  // compiled expression with its match data

 private:
  // Calls found(pos0, len) for each accepted match until it returns false; -1 after an error.
  template <typename F>
  int Scan(std::string_view line, F&& found);
  bool Accept(std::string_view line, size_t pos, size_t len) const;
  std::string_view Folded(std::string_view line);

  TVelFindOptions m_options;
  TCharSet m_delimiters;
  std::string m_pattern;  // upper-cased unless match case
  bool m_fold = false;
  std::string m_folded;
  std::unique_ptr<Regex> m_regex;
  std::unique_ptr<Regex> m_bufferRegex;  // the expression over a whole file, when that is safe
  size_t m_rareOffset = 0;  // the pattern byte that candidates are looked for by
  std::string m_foldedText;
  std::string_view m_candidateText;
  std::string m_error;
};
