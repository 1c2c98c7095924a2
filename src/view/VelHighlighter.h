// The highlighting state that crosses lines, kept in each line's attribute record
// (Parsed, InComment, BlockCommentDepth), and the rules that decide which lines are scanned.
#pragma once

#include <string>
#include <string_view>

class TVelEditorStrings;
class TVelSyntax;

struct TVelScanState {
  bool InComment = false;
  int Depth = 0;
  bool operator==(const TVelScanState&) const = default;
};

class TVelHighlighter {
 public:
  TVelHighlighter(TVelEditorStrings& lines, TVelSyntax& syntax, int tabSize = 8)
      : m_lines(lines), m_syntax(syntax), m_tabSize(tabSize) {}

  void SetTabSize(int tabSize) { m_tabSize = tabSize; }
  int TabSize() const { return m_tabSize; }

  // The stored end state of a line (the start state of the next one).
  TVelScanState StoredState(int line) const;
  // State at the start of line t, for painting from t: the stored state of line t - 1 when it
  // is parsed, otherwise the lines from the nearest parsed line above are scanned (and stored).
  TVelScanState StartState(int line);
  // Scans a line (tabs expanded) from a state, leaves its runs in the syntax's Tokens, stores
  // its end state, sets Parsed and returns the end state.
  TVelScanState ScanLine(int line, TVelScanState state);
  // The same without touching the attributes (export, printing of a const document).
  TVelScanState ScanText(std::string_view rawLine, TVelScanState state);
  // State at the start of line t computed without storing anything.
  TVelScanState PeekStartState(int line);

  // After lines first..last were changed or inserted (or lines were deleted so that line
  // 'first' has a new predecessor): scans from 'first' for as long as lines are new or their
  // end state differs from what was stored, and stops where the state agrees again or where
  // the parsed lines end. Returns the last line whose stored state changed or that was
  // re-scanned (first - 1 when nothing was scanned); lines after it are still correct.
  // The editor calls it after every change, inserted lines included: parsed lines then always
  // form an unbroken run from the top, so a stored state is never stale.
  int LinesChanged(int first, int last);

  // Lines scanned through this object so far (tests and benchmarks count the work).
  long long ScannedLines() const { return m_scanned; }
  void ResetCounter() { m_scanned = 0; }

 private:
  std::string_view Expanded(std::string_view raw);
  // State at the start of line t from the nearest parsed line above (or line 0), passed on
  // line by line without runs; stored (with Parsed) when 'store'.
  TVelScanState ReachState(int line, bool store);
  // Stores a line's end state and marks it parsed.
  void StoreState(int line, TVelScanState state);

  TVelEditorStrings& m_lines;
  TVelSyntax& m_syntax;
  int m_tabSize;
  long long m_scanned = 0;
  std::string m_expanded;
};
