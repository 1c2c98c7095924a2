#include "view/VelHighlighter.h"

#include <algorithm>

#include "text/VelEditorStrings.h"
#include "text/VelStrUtils.h"
#include "view/VelSyntax.h"

std::string_view TVelHighlighter::Expanded(std::string_view raw) {
  if (raw.find('\t') == std::string_view::npos) return raw;
  m_expanded = ExpandTab(raw, m_tabSize);
  return m_expanded;
}

TVelScanState TVelHighlighter::StoredState(int line) const {
  if (line < 0 || line >= m_lines.Count()) return {};
  return {m_lines.GetInComment(line), m_lines.GetBlockCommentDepth(line)};
}

TVelScanState TVelHighlighter::ScanText(std::string_view rawLine, TVelScanState state) {
  ++m_scanned;
  m_syntax.ParseLine(Expanded(rawLine), state.InComment, state.Depth);
  return state;
}

TVelScanState TVelHighlighter::ScanLine(int line, TVelScanState state) {
  state = ScanText(m_lines.Strings(line), state);
  if (line >= 0 && line < m_lines.Count()) {
    m_lines.SetInComment(line, state.InComment);
    m_lines.SetBlockCommentDepth(line, state.Depth);
    m_lines.SetParsed(line, true);
  }
  return state;
}

TVelScanState TVelHighlighter::StartState(int line) {
  if (line <= 0 || line >= m_lines.Count()) return {};
  if (m_lines.GetParsed(line - 1)) return StoredState(line - 1);
  int j = line - 2;
  while (j >= 0 && !m_lines.GetParsed(j)) --j;
  TVelScanState state = j >= 0 ? StoredState(j) : TVelScanState{};
  for (int i = j + 1; i < line; ++i) state = ScanLine(i, state);
  return state;
}

TVelScanState TVelHighlighter::PeekStartState(int line) {
  if (line <= 0 || line >= m_lines.Count()) return {};
  if (m_lines.GetParsed(line - 1)) return StoredState(line - 1);
  int j = line - 2;
  while (j >= 0 && !m_lines.GetParsed(j)) --j;
  TVelScanState state = j >= 0 ? StoredState(j) : TVelScanState{};
  for (int i = j + 1; i < line; ++i) state = ScanText(m_lines.Strings(i), state);
  return state;
}

int TVelHighlighter::LinesChanged(int first, int last) {
  const int count = m_lines.Count();
  first = std::max(first, 0);
  if (first >= count) return first - 1;
  // Only lines inside the parsed region hold state worth keeping correct; a change below it
  // is scanned when painting reaches it.
  if (first > 0 && !m_lines.GetParsed(first - 1)) return first - 1;
  TVelScanState state = StoredState(first - 1);
  int i = first;
  for (; i < count; ++i) {
    const bool changedLine = i <= last;
    const bool wasParsed = m_lines.GetParsed(i);
    if (!changedLine && !wasParsed) break;
    const TVelScanState old = StoredState(i);
    state = ScanLine(i, state);
    // Once a line ends in the state it ended in before, every line below it is still right.
    if (wasParsed && state == old && i >= last) return i;
  }
  return i - 1;
}
