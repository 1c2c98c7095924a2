// Editor model: caret, selection, movement, words and brackets.
#include <algorithm>

#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelEditorHelpers.h"
#include "text/VelStrUtils.h"

using namespace veledit;

namespace {
// Byte classes of a line, found once by scanning from its first byte.
std::vector<TByteType> ClassifyBytes(std::string_view text) {
  const CodePage& cp = CodePage::Ansi();
  std::vector<TByteType> cls(text.size(), btSingle);
  for (size_t i = 0; i < text.size(); ++i) {
    // A lead byte that is the line's last byte has no partner and stays btSingle; otherwise both
    // bytes of the pair are marked and the loop skips the trail byte.
    if (cp.IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) {
      cls[i] = btLead;
      cls[i + 1] = btTrail;
      ++i;
    }
  }
  return cls;
}
}  // namespace

// --- caret ---

void TVelEditor::PutCaretX(int col) {
  // Only the lower bound is clamped: the caret may stand beyond the line end. An unchanged column
  // returns before any scrolling or position event.
  if (col < 0) col = 0;
  if (col == m_caret.Col) return;
  int old = m_caret.Col;
  m_caret.Col = col;
  FollowCaretHorizontally(old);
  FirePosChanged();
}

void TVelEditor::PutCaretY(int line) {
  // The same line is not skipped when it is off screen, so setting it again still brings it into
  // view.
  line = std::clamp(line, 0, LineCount() - 1);
  if (line == m_caret.Line && IsLineVisible(line)) return;
  int old = m_caret.Line;
  // With either current-line option the highlight moves, so both the old and the new line must
  // repaint.
  bool highlight = m_options.Contains(aeoHighlightCurrentLine) || m_options.Contains(aeoFillCurrentLine);
  if (highlight) InvalidateLine(old);
  m_caret.Line = line;
  if (highlight) InvalidateLine(line);
  if (!IsLineVisible(line)) FollowCaretVertically(old);
  FirePosChanged();
}

void TVelEditor::SetCaretX(int col) {
  // Public setters drop the remembered column fix-up, so a later vertical move starts from the
  // column set here, not from one restored after an earlier snap.
  ClearFixup();
  PutCaretX(col);
}

void TVelEditor::SetCaretY(int line) {
  ClearFixup();
  PutCaretY(line);
}

void TVelEditor::SetCaretXY(TVelPoint pos) {
  ClearFixup();
  PutCaretY(pos.Line);
  PutCaretX(pos.Col);
}

// Unlike SetCaretXY this keeps m_fixup, so movement code can place the caret and still decide
// itself whether the remembered column survives.
void TVelEditor::PutCaret(TVelPoint pos) {
  PutCaretY(pos.Line);
  PutCaretX(pos.Col);
}

void TVelEditor::FollowCaretHorizontally(int oldCol) {
  int visible = VisibleCols();
  if (visible <= 0) return;
  int col = m_caret.Col;
  bool movingRight = col > oldCol;
  int left = m_leftCol;
  if (col < left) {
    int distance = left - col;
    // Scrolls at least a third of the screen so the view does not creep one column at a time; a
    // jump of a full screen or more overshoots by two.
    int move = distance < visible ? std::max(distance, visible / 3) : distance + 2;
    int next = left - move;
    // A new left column within two thirds of a screen of the start snaps to 0. Example: 60
    // visible, left 30, caret to 25: move max(5, 20) = 20, next 10, below 40, so 0.
    if (next < visible * 2 / 3) next = 0;
    SetLeftCol(std::max(0, next));
  } else {
    // One column of margin on the side the caret moves to.
    int right = left + visible - (movingRight ? 1 : 0);
    if (col >= right) {
      int distance = col - right + 1;
      int move = distance < visible ? std::max(distance, visible / 3) : distance + 2;
      SetLeftCol(left + move);
    }
  }
}

void TVelEditor::FollowCaretVertically(int oldLine) {
  int rows = std::max(1, VisibleLines());
  int last = LineCount() - 1;
  // The top first shifts by as many lines as the caret moved, so a page move keeps the caret's
  // screen row; then it is pushed just enough to hold the caret inside the visible rows.
  int top = std::clamp(m_topLine + (m_caret.Line - oldLine), 0, last);
  if (m_caret.Line < top)
    top = m_caret.Line;
  else if (m_caret.Line >= top + rows)
    top = std::max(0, m_caret.Line - rows + 1);
  SetTopLine(top);
}

void TVelEditor::ApplyVerticalFixup() {
  int col = m_caret.Col;
  // First undo the adjustment the previous vertical move made, giving back the column the user
  // had, then fit that column to the new line.
  if (m_fixup.steppedTrail)
    col -= 1;
  else if (m_fixup.tabSnap || m_fixup.eolClamp)
    col += m_fixup.amount;
  m_fixup = CaretFixup{};
  std::string_view raw = m_lines->Strings(m_caret.Line);
  std::string expanded = ExpandTab(raw, m_tabSize);
  int length = static_cast<int>(expanded.size());
  if (col < length) {
    // The column falls inside a double-byte character: step right past it and remember the step,
    // so the next vertical move returns one column left.
    if (col > 0 && CodePage::Ansi().ByteType(expanded, col) == btLead) {
      col += 1;
      m_fixup.steppedTrail = true;
      m_fixup.amount = 1;
    } else if (col > 0) {
      // A column inside a tab's expansion snaps to the nearer edge. Example: tab size 4, a tab
      // covering columns 2 and 3: column 3 is 1 past its start, not above 2, so it snaps to 2 with
      // amount 1.
      int count = GetActualPosInStr(raw, col);
      if (count > 0 && count <= static_cast<int>(raw.size()) && raw[static_cast<size_t>(count - 1)] == '\t' &&
          GetExpandedPosInStr(raw, count) != col) {
        int start = GetExpandedPosInStr(raw, count - 1);
        // Snapping forwards goes to the tab's end: a full tab stop further could land
        // inside the next character.
        int target = col - start > m_tabSize / 2 ? GetExpandedPosInStr(raw, count) : start;
        m_fixup.tabSnap = true;
        m_fixup.amount = col - target;
        col = target;
      }
    }
  } else if (!m_options.Contains(aeoScrollPastEOL)) {
    // Without aeoScrollPastEOL a column beyond the end is clamped, and amount keeps the excess.
    // Example: column 30 on a 10-column line becomes 10 with amount 20, and a later 40-column line
    // gives 30 back.
    m_fixup.eolClamp = true;
    m_fixup.amount = col - length;
    col = length;
  }
  PutCaretX(col);
}

// --- selection ---

TVelPoint TVelEditor::ClampPoint(TVelPoint p) const {
  // Only the line is held inside the document; columns keep any value of 0 or more, so selection
  // ends may stand beyond a line's end.
  p.Line = std::clamp(p.Line, 0, LineCount() - 1);
  p.Col = std::max(0, p.Col);
  return p;
}

TVelPoint TVelEditor::BlockBegin() const {
  // Column mode takes the rectangle's corners coordinate by coordinate, so the begin may be a
  // point that neither end holds.
  if (m_blockMode == abmColumn)
    return {std::min(m_selAnchor.Col, m_selEnd.Col), std::min(m_selAnchor.Line, m_selEnd.Line)};
  return m_selEnd < m_selAnchor ? m_selEnd : m_selAnchor;
}

TVelPoint TVelEditor::BlockEnd() const {
  if (m_blockMode == abmColumn)
    return {std::max(m_selAnchor.Col, m_selEnd.Col), std::max(m_selAnchor.Line, m_selEnd.Line)};
  return m_selEnd < m_selAnchor ? m_selAnchor : m_selEnd;
}

void TVelEditor::RepaintSelection(TVelPoint a, TVelPoint b) {
  // Repaints are held back while an update is open.
  if (!m_view || m_updateCount > 0) return;
  m_view->InvalidateLines(std::min(a.Line, b.Line), std::max(a.Line, b.Line));
}

void TVelEditor::SetSelStart(TVelPoint pos) {
  pos = ClampPoint(pos);
  // The old selection is repainted before it collapses, because afterwards its lines no longer
  // show as selected.
  if (SelectAvail()) RepaintSelection(m_selAnchor, m_selEnd);
  m_selAnchor = m_selEnd = pos;
}

void TVelEditor::SetSelEnd(TVelPoint pos) {
  pos = ClampPoint(pos);
  if (pos == m_selEnd) return;
  TVelPoint old = m_selEnd;
  m_selEnd = pos;
  if (m_updateCount == 0 && m_view) {
    // Repaints from the topmost to the bottommost of the old end, new end and anchor, which covers
    // lines both gained and lost by the selection.
    m_view->InvalidateLines(std::min({old.Line, pos.Line, m_selAnchor.Line}),
                            std::max({old.Line, pos.Line, m_selAnchor.Line}));
  }
}

void TVelEditor::CollapseOrExtendBefore() {
  // Runs before a move: while selecting with a selection, the moving end is put at the caret;
  // otherwise the selection collapses there, so a new selection is anchored where the caret
  // started.
  if (m_selecting && SelectAvail())
    SetSelEnd(m_caret);
  else
    SetSelStart(m_caret);
}

void TVelEditor::CollapseOrExtendAfter() {
  // Runs after a move: while selecting, the moving end follows the caret, even from a collapsed
  // selection; otherwise it collapses at the new caret.
  if (m_selecting)
    SetSelEnd(m_caret);
  else
    SetSelStart(m_caret);
}

void TVelEditor::MoveCaretTo(TVelPoint pos) {
  CollapseOrExtendBefore();
  PutCaret(pos);
  CollapseOrExtendAfter();
  // Any move other than a vertical one sets a new intended column, so the fix-up is dropped.
  ClearFixup();
}

void TVelEditor::SelectAll() {
  int last = LineCount() - 1;
  // Forced to line mode: in column mode these corners would make a rectangle only as wide as the
  // last line.
  SetBlockMode(abmLine);
  SetSelStart({0, 0});
  SetSelEnd({ExpandedLineLength(last), last});
}

void TVelEditor::SelectNone() {
  if (SelectAvail()) SetSelStart(m_caret);
}

void TVelEditor::SelectWord() {
  SetSelStart(GetWordStart(m_caret));
  SetSelEnd(GetWordEnd(m_caret));
  // The caret goes to the word end only when something was selected.
  if (SelectAvail()) {
    PutCaret(m_selEnd);
    ClearFixup();
  }
}

void TVelEditor::SelectLine() {
  int line = m_caret.Line;
  PutCaretX(0);
  SetSelStart({0, line});
  // In line mode, below-last lines end the selection at the next line's start so the line break is
  // included; otherwise it ends at the line's last column.
  if (m_blockMode == abmLine && line < LineCount() - 1) {
    PutCaret({0, line + 1});
  } else {
    PutCaretX(ExpandedLineLength(line));
  }
  SetSelEnd(m_caret);
  ClearFixup();
}

// --- words ---

TCharSet TVelEditor::WordDelimiters() const {
  TCharSet set{' '};
  TCharSet syntaxSet = m_syntax ? m_syntax->WordDelimiters() : TCharSet();
  // The blank is always a delimiter; the syntax's set replaces the default set only when it is not
  // empty.
  set += syntaxSet.Empty() ? DefaultWordDelimiters : syntaxSet;
  return set;
}

// The delimiter set is rebuilt on every call.
bool TVelEditor::IsDelimiter(uint8_t b) const { return WordDelimiters().Contains(b); }

namespace {
// Walks an expanded line by whole characters; a double-byte character is never a delimiter,
// so trail bytes that look like punctuation (Johab) cannot stop a word scan.
struct CharWalker {
  std::string_view text;
  std::vector<TByteType> cls;
  const TCharSet& delims;
  // delims is held by reference: the set passed in must outlive the walker, which is why callers
  // keep it in a local.
  CharWalker(std::string_view t, const TCharSet& d) : text(t), cls(ClassifyBytes(t)), delims(d) {}
  int Length() const { return static_cast<int>(text.size()); }
  bool IsDelimAt(int col) const {
    return cls[static_cast<size_t>(col)] == btSingle && delims.Contains(static_cast<uint8_t>(text[static_cast<size_t>(col)]));
  }
  // Expects col to be a character start; at a lead byte it steps over the whole pair.
  int Next(int col) const { return cls[static_cast<size_t>(col)] == btLead ? col + 2 : col + 1; }
  // Start of the character that ends just before col.
  int Prev(int col) const {
    int p = col - 1;
    // Column 0 is never a trail byte, so stepping back there stops at 0.
    if (p > 0 && cls[static_cast<size_t>(p)] == btTrail) --p;
    return p;
  }
};
}  // namespace

int TVelEditor::NextWordPos(int lineIndex, int col, bool skipDelimiters) const {
  std::string expanded = ExpandedLine(lineIndex);
  TCharSet delims = WordDelimiters();
  CharWalker w(expanded, delims);
  int len = w.Length();
  // A column at or beyond the end returns the line length, and a column on a trail byte is moved
  // to its character's start.
  if (col >= len) return len;
  if (col < 0) col = 0;
  if (col > 0 && w.cls[static_cast<size_t>(col)] == btTrail) --col;
  int c = col;
  // From a delimiter only the delimiter run is skipped; from a word the word is skipped, and with
  // skipDelimiters the blanks after it too. Example: "ab  cd" from 0 with skipping gives 4.
  if (w.IsDelimAt(c)) {
    while (c < len && w.IsDelimAt(c)) c = w.Next(c);
  } else {
    while (c < len && !w.IsDelimAt(c)) c = w.Next(c);
    if (skipDelimiters)
      while (c < len && w.IsDelimAt(c)) c = w.Next(c);
  }
  return std::min(c, len);
}

int TVelEditor::PrevWordPos(int lineIndex, int col, bool skipDelimiters) const {
  std::string expanded = ExpandedLine(lineIndex);
  TCharSet delims = WordDelimiters();
  CharWalker w(expanded, delims);
  int len = w.Length();
  if (col <= 0 || len == 0) return 0;
  int c = std::min(col, len);
  // A column inside a double-byte character is moved right past it, so that character counts as
  // the one to the left.
  if (c < len && w.cls[static_cast<size_t>(c)] == btTrail) ++c;
  // c is the column right of the character being looked at.
  auto delimBefore = [&](int at) { return w.IsDelimAt(w.Prev(at)); };
  // Example: "ab  cd" from 4 with skipping: back over the blanks to 2, then over "ab" to 0; from 6
  // it stops at 4, the start of "cd".
  if (delimBefore(c)) {
    while (c > 0 && delimBefore(c)) c = w.Prev(c);
    if (skipDelimiters && c > 0)
      while (c > 0 && !delimBefore(c)) c = w.Prev(c);
  } else {
    while (c > 0 && !delimBefore(c)) c = w.Prev(c);
  }
  return c;
}

TVelPoint TVelEditor::GetWordEnd(TVelPoint pos) const {
  std::string expanded = ExpandedLine(pos.Line);
  // An empty line returns pos unchanged; a column at or beyond the end also comes back as it was.
  if (expanded.empty()) return pos;
  TCharSet delims = WordDelimiters();
  CharWalker w(expanded, delims);
  int c = pos.Col;
  if (c > 0 && c < w.Length() && w.cls[static_cast<size_t>(c)] == btTrail) ++c;
  while (c < w.Length() && !w.IsDelimAt(c)) c = w.Next(c);
  return {std::max(c, pos.Col), pos.Line};
}

TVelPoint TVelEditor::GetWordStart(TVelPoint pos) const {
  std::string expanded = ExpandedLine(pos.Line);
  // A column at 0 or on an empty line is returned as is; a column beyond the end is first clamped
  // to the line length.
  if (pos.Col <= 0 || expanded.empty()) return pos;
  TCharSet delims = WordDelimiters();
  CharWalker w(expanded, delims);
  int c = std::min(pos.Col, w.Length());
  if (c < w.Length() && w.cls[static_cast<size_t>(c)] == btTrail) ++c;
  while (c > 0 && !w.IsDelimAt(w.Prev(c))) c = w.Prev(c);
  return {c, pos.Line};
}

std::string TVelEditor::GetWordAt(TVelPoint pos) const {
  TVelPoint start = GetWordStart(pos), end = GetWordEnd(pos);
  std::string_view line = m_lines->Strings(pos.Line);
  // Expanded columns are turned into byte offsets of the raw line, with tabs unexpanded, and
  // clamped to its size; no word between them gives an empty text.
  int a = ByteCountAt(pos.Line, start.Col), b = ByteCountAt(pos.Line, end.Col);
  a = std::min<int>(a, static_cast<int>(line.size()));
  b = std::min<int>(b, static_cast<int>(line.size()));
  if (b <= a) return "";
  return std::string(line.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
}

// --- movement ---

void TVelEditor::MoveToPrevChar() {
  CollapseOrExtendBefore();
  std::string_view raw = m_lines->Strings(m_caret.Line);
  int col = m_caret.Col;
  if (col > 0) {
    int length = ExpandedLineLength(m_caret.Line);
    // Beyond the line end every column is blank, so a step is one column.
    if (col > length) {
      PutCaretX(col - 1);
    } else {
      int count = GetActualPosInStr(raw, col);
      // The byte starting before the caret is a tab: jump to the column where that tab starts,
      // however wide its expansion is.
      if (count > 0 && raw[static_cast<size_t>(count - 1)] == '\t') {
        PutCaretX(GetExpandedPosInStr(raw, count - 1));
      } else {
        std::string expanded = ExpandTab(raw, m_tabSize);
        bool trail = CodePage::Ansi().ByteType(expanded, col) == btTrail;
        PutCaretX(col - (trail && col >= 2 ? 2 : 1));
      }
    }
  } else if (m_caret.Line > 0 && (m_blockMode == abmLine || !m_selecting)) {
    PutCaret({ExpandedLineLength(m_caret.Line - 1), m_caret.Line - 1});
  }
  CollapseOrExtendAfter();
  ClearFixup();
}

void TVelEditor::MoveToNextChar() {
  CollapseOrExtendBefore();
  std::string_view raw = m_lines->Strings(m_caret.Line);
  int col = m_caret.Col;
  int length = ExpandedLineLength(m_caret.Line);
  if (col < length) {
    int count = GetActualPosInStr(raw, col);
    std::string expanded = ExpandTab(raw, m_tabSize);
    // A tab at the caret is passed as a whole, to the column where its expansion ends; a
    // double-byte character is passed as two columns.
    if (count < static_cast<int>(raw.size()) && raw[static_cast<size_t>(count)] == '\t') {
      PutCaretX(GetExpandedPosInStr(raw, count + 1));
    } else {
      bool lead = CodePage::Ansi().ByteType(expanded, col + 1) == btLead;
      PutCaretX(col + (lead ? 2 : 1));
    }
  } else if (m_options.Contains(aeoScrollPastEOL) || (m_blockMode == abmColumn && m_selecting)) {
    // Past the end the caret steps one column up to a limit: the widest line, at least 2048 with
    // aeoScrollPastEOL, and never less than one column past this line.
    int limit = std::max(m_maxWidth, m_options.Contains(aeoScrollPastEOL) ? 2048 : 0);
    if (col + 1 <= std::max(limit, length + 1)) PutCaretX(col + 1);
  } else if (m_caret.Line < LineCount() - 1) {
    PutCaret({0, m_caret.Line + 1});
  }
  CollapseOrExtendAfter();
  ClearFixup();
}

void TVelEditor::MoveToPrevWord() {
  CollapseOrExtendBefore();
  // At column 0 or at the line end the word moves cross to the neighbouring line's end or start
  // instead of scanning.
  if (m_caret.Col > 0)
    PutCaretX(PrevWordPos(m_caret.Line, m_caret.Col, true));
  else if (m_caret.Line > 0)
    PutCaret({ExpandedLineLength(m_caret.Line - 1), m_caret.Line - 1});
  CollapseOrExtendAfter();
  ClearFixup();
}

void TVelEditor::MoveToNextWord() {
  CollapseOrExtendBefore();
  int length = ExpandedLineLength(m_caret.Line);
  if (m_caret.Col < length)
    PutCaretX(NextWordPos(m_caret.Line, m_caret.Col, true));
  else if (m_caret.Line < LineCount() - 1)
    PutCaret({0, m_caret.Line + 1});
  CollapseOrExtendAfter();
  ClearFixup();
}

void TVelEditor::MoveVertically(int lines) {
  // The fix-up is not cleared here, so a run of vertical moves keeps coming back to the column the
  // run started from.
  CollapseOrExtendBefore();
  PutCaretY(m_caret.Line + lines);
  ApplyVerticalFixup();
  CollapseOrExtendAfter();
}

void TVelEditor::MoveToPrevLine() {
  if (m_caret.Line > 0)
    MoveVertically(-1);
  else
    CollapseOrExtendBefore(), CollapseOrExtendAfter();
}

void TVelEditor::MoveToNextLine() {
  if (m_caret.Line < LineCount() - 1)
    MoveVertically(1);
  else
    CollapseOrExtendBefore(), CollapseOrExtendAfter();
}

void TVelEditor::MoveToPrevPage() {
  if (m_caret.Line <= 0) return;
  int rows = std::max(1, VisibleLines());
  // The view scrolls by a page first; the caret then moves the same number of lines, clamped at
  // the document's start by PutCaretY.
  SetTopLine(std::max(0, m_topLine - rows));
  MoveVertically(-rows);
}

void TVelEditor::MoveToNextPage() {
  // Stops only when the top line is already the last line, not when the caret is on the last line.
  if (m_topLine >= LineCount() - 1) return;
  int rows = std::max(1, VisibleLines());
  SetTopLine(std::min(LineCount() - 1, m_topLine + rows));
  MoveVertically(rows);
}

void TVelEditor::MoveToBOL() {
  int target = 0;
  // Smart home alternates between the first non-blank column and 0. Example: "    x" with the
  // caret at 7 goes to 4, and from 4 goes to 0; a line of blanks only goes to 0.
  if (m_options.Contains(aeoSmartHome)) {
    std::string expanded = ExpandedCurLine();
    size_t first = expanded.find_first_not_of(' ');
    if (first != std::string::npos && static_cast<int>(first) != m_caret.Col) target = static_cast<int>(first);
  }
  MoveCaretTo({target, m_caret.Line});
}

void TVelEditor::MoveToEOL() { MoveCaretTo({ExpandedCurLineLength(), m_caret.Line}); }

void TVelEditor::MoveToTop() { MoveCaretTo({0, 0}); }

void TVelEditor::MoveToBottom() {
  // Scrolls so the last line sits at the bottom of the view before the caret goes to its end.
  int top = std::max(0, LineCount() - VisibleLines());
  if (top != m_topLine) SetTopLine(top);
  int last = LineCount() - 1;
  MoveCaretTo({ExpandedLineLength(last), last});
}

void TVelEditor::MoveToTopOfScreen() { MoveCaretTo({0, m_topLine}); }

void TVelEditor::MoveToBottomOfScreen() {
  // The last visible row, but not beyond the document's last line.
  MoveCaretTo({0, std::min(LineCount() - 1, m_topLine + std::max(1, VisibleLines()) - 1)});
}

void TVelEditor::ScrollUp() {
  if (m_topLine <= 0) return;
  SetTopLine(m_topLine - 1);
  int lastRow = m_topLine + std::max(1, VisibleLines()) - 1;
  if (m_caret.Line > lastRow) {
    // The line is set directly, not by PutCaretY, whose follow-up would scroll the view back; the
    // fix-up then fits the column to the new line.
    m_caret.Line = lastRow;
    ApplyVerticalFixup();
  }
}

void TVelEditor::ScrollDown() {
  if (m_topLine >= LineCount() - 1) return;
  SetTopLine(m_topLine + 1);
  if (m_caret.Line < m_topLine) {
    m_caret.Line = m_topLine;
    ApplyVerticalFixup();
  }
}

void TVelEditor::GoToLine(int lineNo) {
  // Line numbers outside 1..LineCount are ignored without any change.
  if (lineNo < 1 || lineNo > LineCount()) return;
  SetSelStart(m_caret);
  if (!IsLineVisible(lineNo - 1)) SetTopLine(lineNo - VisibleLines() / 2 - 1);
  PutCaret({0, lineNo - 1});
  SetSelStart(m_caret);
  ClearFixup();
}

void TVelEditor::GoToPos(int lineNo, int col) {
  if (lineNo < 1 || lineNo > LineCount()) return;
  GoToLine(lineNo);
  // The column is stored raw and then fitted to the line by the fix-up: snapped out of a tab or
  // double-byte character, or clamped at the end. GoToLine has already cleared the fix-up, so
  // nothing earlier is restored.
  m_caret.Col = std::max(0, col);
  ApplyVerticalFixup();
  SetSelStart(m_caret);
}

// --- brackets ---

bool TVelEditor::FindBracketPartner(TVelPoint from, bool forward, char open, char close, TVelPoint& found) const {
  // depth counts nested pairs of this kind only; other bracket kinds and double-byte characters
  // are ignored. Example: "(a(b)c)" from column 1 forwards: 2 opens, 4 closes it, 6 is the
  // partner.
  int depth = 0;
  TCharSet none;
  if (forward) {
    int col = from.Col;
    for (int line = from.Line; line < LineCount(); ++line, col = 0) {
      std::string expanded = ExpandedLine(line);
      CharWalker w(expanded, none);
      if (col > 0 && col < w.Length() && w.cls[static_cast<size_t>(col)] == btTrail) ++col;
      for (int c = col; c < w.Length(); c = w.Next(c)) {
        if (w.cls[static_cast<size_t>(c)] != btSingle) continue;
        char ch = expanded[static_cast<size_t>(c)];
        if (ch == open) {
          ++depth;
        } else if (ch == close) {
          if (depth == 0) {
            found = {c, line};
            return true;
          }
          --depth;
        }
      }
    }
  } else {
    int col = from.Col;  // scan the characters left of col
    // Earlier lines use col -1, meaning their whole length is scanned.
    for (int line = from.Line; line >= 0; --line, col = -1) {
      std::string expanded = ExpandedLine(line);
      CharWalker w(expanded, none);
      int c = col < 0 ? w.Length() : std::min(col, w.Length());
      // A column inside a double-byte character moves right, so that character is scanned too.
      if (c < w.Length() && c > 0 && w.cls[static_cast<size_t>(c)] == btTrail) ++c;
      while (c > 0) {
        c = w.Prev(c);
        if (w.cls[static_cast<size_t>(c)] != btSingle) continue;
        char ch = expanded[static_cast<size_t>(c)];
        if (ch == close) {
          ++depth;
        } else if (ch == open) {
          if (depth == 0) {
            found = {c, line};
            return true;
          }
          --depth;
        }
      }
    }
  }
  return false;
}

namespace {
char PartnerOf(char c) {
  switch (c) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case ')': return '(';
    case ']': return '[';
    case '}': return '{';
    // Non-bracket characters give 0; callers here pass only brackets.
    default: return 0;
  }
}
}  // namespace

void TVelEditor::FindMatchingBracket(bool forward) {
  std::string expanded = ExpandedCurLine();
  TCharSet none;
  CharWalker w(expanded, none);
  int col = m_caret.Col;
  TVelPoint opener, closer;
  if (forward) {
    // Forwards: the first opening bracket at or right of the caret on its line, its partner
    // searched from the next column onwards.
    if (col >= w.Length()) return;
    int c = col;
    if (c > 0 && w.cls[static_cast<size_t>(c)] == btTrail) ++c;
    for (; c < w.Length(); c = w.Next(c)) {
      char ch = expanded[static_cast<size_t>(c)];
      if (w.cls[static_cast<size_t>(c)] == btSingle && (ch == '(' || ch == '[' || ch == '{')) break;
    }
    if (c >= w.Length()) return;
    opener = {c, m_caret.Line};
    char open = expanded[static_cast<size_t>(c)];
    if (!FindBracketPartner({c + 1, m_caret.Line}, true, open, PartnerOf(open), closer)) return;
    // With aeoSelectMatchingBracket the selection covers opener through closer inclusive, the
    // caret after the closer; otherwise the caret goes to the closer.
    if (m_options.Contains(aeoSelectMatchingBracket)) {
      SetSelStart(opener);
      PutCaret({closer.Col + 1, closer.Line});
      SetSelEnd(m_caret);
    } else {
      SetSelStart(closer);
      PutCaret(closer);
    }
  } else {
    // Backwards the search starts at the caret's own character, or at the last one when the caret
    // stands beyond the end.
    int c = std::min(col, w.Length() - 1);
    if (c < 0) return;
    if (c > 0 && w.cls[static_cast<size_t>(c)] == btTrail) --c;
    for (; c >= 0; c = c > 0 ? w.Prev(c) : -1) {
      char ch = expanded[static_cast<size_t>(c)];
      if (w.cls[static_cast<size_t>(c)] == btSingle && (ch == ')' || ch == ']' || ch == '}')) break;
    }
    if (c < 0) return;
    closer = {c, m_caret.Line};
    char close = expanded[static_cast<size_t>(c)];
    if (!FindBracketPartner({c, m_caret.Line}, false, PartnerOf(close), close, opener)) return;
    if (m_options.Contains(aeoSelectMatchingBracket)) {
      // Selects from just after the closer back to the opener, so the caret ends on the opener.
      SetSelStart({closer.Col + 1, closer.Line});
      PutCaret(opener);
      SetSelEnd(m_caret);
    } else {
      SetSelStart(opener);
      PutCaret(opener);
    }
  }
  ClearFixup();
}

bool TVelEditor::GetMatchingBracketPair(TVelPoint& opener, TVelPoint& closer) const {
  if (!m_options.Contains(aeoHighlightMatchingBracket)) return false;
  // The pair is worked out once and kept until m_bracketDirty is set again; the cache fields are
  // mutable so this const query can fill them.
  if (m_bracketDirty) {
    m_bracketDirty = false;
    m_hasBracketPair = false;
    std::string expanded = ExpandedCurLine();
    TCharSet none;
    CharWalker w(expanded, none);
    int col = m_caret.Col;
    auto singleAt = [&](int c) -> char {
      if (c < 0 || c >= w.Length() || w.cls[static_cast<size_t>(c)] != btSingle) return 0;
      return expanded[static_cast<size_t>(c)];
    };
    // The character ending at the caret, looked at only when the caret is inside the line.
    int left = col > 0 && col <= w.Length() ? w.Prev(col) : -1;
    int right = col;
    auto isOpen = [](char ch) { return ch == '(' || ch == '[' || ch == '{'; };
    auto isClose = [](char ch) { return ch == ')' || ch == ']' || ch == '}'; };
    int at = -1;
    // Priority: an opener left of the caret, an opener under it, then a closer left, then a closer
    // under it.
    if (isOpen(singleAt(left))) at = left;
    else if (isOpen(singleAt(right))) at = right;
    else if (isClose(singleAt(left))) at = left;
    else if (isClose(singleAt(right))) at = right;
    if (at >= 0) {
      char ch = singleAt(at);
      TVelPoint self{at, m_caret.Line}, partner;
      bool ok = isOpen(ch) ? FindBracketPartner({at + 1, m_caret.Line}, true, ch, PartnerOf(ch), partner)
                           : FindBracketPartner(self, false, PartnerOf(ch), ch, partner);
      if (ok) {
        TVelPoint o = isOpen(ch) ? self : partner, c = isOpen(ch) ? partner : self;
        // A pair with nothing between it, such as "()", is found but not reported.
        if (!(o.Line == c.Line && c.Col == o.Col + 1)) {
          m_bracketOpen = o;
          m_bracketClose = c;
          m_hasBracketPair = true;
        }
      }
    }
  }
  if (!m_hasBracketPair) return false;
  opener = m_bracketOpen;
  closer = m_bracketClose;
  return true;
}
