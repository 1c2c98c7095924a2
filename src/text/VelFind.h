// Find and replace within a line of code-page bytes: plain text or regular expression, match
// case, whole words, forwards or backwards. The editor's Find and ReplaceAll build on this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/VelStrUtils.h"
#include "text/VelTypes.h"

class TVelRegExpr;

enum TVelFindOption { afoMatchCase, afoWholeWord, afoBackward, afoEntire, afoRegular };
using TVelFindOptions = EnumSet<TVelFindOption>;

enum TVelEditorReplaceScope { aersEntire, aersFromCursor, aersSelectedBlock };

struct TVelFindResult {
  int32_t Position;  // 1-based byte position in the text
  int32_t Length;    // bytes
  bool operator==(const TVelFindResult&) const = default;
};
using TVelFindResults = std::vector<TVelFindResult>;

// True unless the byte before the match (when there is one) or the byte after it (when there is
// one) is not a delimiter. matchPos is 1-based.
bool IsWholeWord(std::string_view text, const TCharSet& delimiters, int matchLength, int matchPos);

// A search prepared once (pattern case-folded, expression compiled) and run over many lines.
// Errors are not shown: a caller that gets -1 reports the engine's error once for its call.
class TVelLineSearcher {
 public:
  explicit TVelLineSearcher(TVelRegExpr& engine);
  // False when the expression does not compile (the error stays in the engine).
  bool Prepare(std::string_view pattern, TVelFindOptions options, const TCharSet& delimiters);
  bool Empty() const { return m_pattern.empty(); }
  TVelFindOptions Options() const { return m_options; }

  // As SearchLine: 1-based position, 0 when none, -1 after an engine error.
  // Forwards: the first match at or after start. Backwards: the last match that ends at or
  // before byte start (1-based), so a match just left of the caret is found.
  int Search(std::string_view text, int start, int& length);
  // Every match from the start of the text, left to right, not overlapping; -1 after an
  // engine error. results is emptied first.
  int FindAll(std::string_view text, TVelFindResults& results);

  TVelRegExpr& Engine() { return m_engine; }

 private:
  std::string_view Folded(std::string_view text);
  size_t PlainNext(std::string_view text, size_t from, size_t& boundary) const;
  int PlainForward(std::string_view text, int start);
  int PlainBackward(std::string_view text, int limit);
  int RegexForward(std::string_view text, int start, int& length);
  int RegexBackward(std::string_view text, int limit, int& length);
  bool EngineReady();

  TVelRegExpr& m_engine;
  TVelFindOptions m_options;
  TCharSet m_delimiters;
  std::string m_pattern;  // upper-cased unless match case
  bool m_asciiFold = false;  // case folding of a pure-ASCII pattern needs ASCII letters only
  bool m_singleByteFold = false;
  std::string m_folded;   // reused upper-cased copy of the line
  uint64_t m_generation = 0;  // of the engine when it last compiled this search's expression
};

// 1-based position of the match, 0 when none, -1 after a regular-expression error (shown).
int SearchLine(std::string_view text, std::string_view pattern, int start, TVelFindOptions options,
               int& length, const TCharSet& delimiters);
// Number of matches appended to results (emptied first), -1 after an error (shown).
int FindAllInText(std::string_view text, std::string_view pattern, const TCharSet& delimiters,
                  TVelFindResults& results, TVelFindOptions options);
// Every match replaced literally by replacement; count = matches, -1 after an error (shown),
// when newText is text unchanged.
void ReplaceAllInText(std::string_view text, std::string_view pattern, std::string_view replacement,
                      std::string& newText, int& count, TVelFindOptions options,
                      const TCharSet& delimiters);

// Where regular-expression errors of the text-level functions are shown: a warning box with
// a caption and a text. Without a handler the error is only returned as -1.
using TVelMessageHandler = std::function<void(const std::string& caption, const std::string& text)>;
void SetRegExprErrorHandler(TVelMessageHandler handler);
// Shows the engine's current error through the handler; nothing without an error.
void ShowRegExprError(const TVelRegExpr& engine);
