#include "view/VelHighlighter.h"

#include <algorithm>

#include "text/VelEditorStrings.h"
#include "text/VelLineAttribute.h"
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
  if (line >= 0 && line < m_lines.Count()) StoreState(line, state);
  return state;
}

void TVelHighlighter::StoreState(int line, TVelScanState state) {
  // One attribute look-up for the three fields: a long jump stores a state for every line it passes.
  TVelLineAttribute* a = m_lines.GetLineAttribute(line);
  if (!a) return;
  a->Set(alfInComment, state.InComment);
  a->BlockCommentDepth = static_cast<uint8_t>(std::clamp(state.Depth, 0, MaxCommentDepth));
  a->Set(alfParsed, true);
}

TVelScanState TVelHighlighter::ReachState(int line, bool store) {
  if (line <= 0 || line >= m_lines.Count()) return {};
  if (m_lines.GetParsed(line - 1)) return StoredState(line - 1);
  // The nearest parsed line above. Parsed lines form a run from the top, so the search takes
  // growing steps up to a parsed line and then halves the gap: a jump to the end of a long
  // document looks at a few dozen lines instead of a million. (Should a parsed line stand
  // alone further down, starting above it only scans more: stored states are never stale.)
  int j = -1;
  for (int unparsed = line - 1, probe = line - 2, step = 1; probe >= -1; probe -= step, step *= 2) {
    if (probe == -1 || m_lines.GetParsed(probe)) {
      int lo = probe, hi = unparsed;
      while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (m_lines.GetParsed(mid) ? lo : hi) = mid;
      }
      j = lo;
      break;
    }
    unparsed = probe;
    if (probe - step < -1) step = probe + 1;  // the last look is line -1: the top
  }
  TVelScanState state = j >= 0 ? StoredState(j) : TVelScanState{};
  const TVelCommentSkim skim = m_syntax.CommentSkim();
  for (int i = j + 1; i < line; ++i) {
    const std::string_view raw = m_lines.Strings(i);
    if (skim.Passes(raw, state.Depth)) ++m_scanned;
    else state = ScanText(raw, state);
    if (store) StoreState(i, state);
  }
  return state;
}

TVelScanState TVelHighlighter::StartState(int line) { return ReachState(line, true); }

TVelScanState TVelHighlighter::PeekStartState(int line) { return ReachState(line, false); }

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
