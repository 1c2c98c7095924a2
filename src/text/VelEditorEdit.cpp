// Editor model: the editing primitives and the recorded editing operations.
#include <algorithm>

#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelEditorHelpers.h"
#include "text/VelStrUtils.h"

using namespace veledit;

// --- primitives ---

int TVelEditor::ByteCountInStr(std::string_view raw, int col) const {
  // Maps an expanded column to a byte count in raw, snapped to a character boundary. Without tabs,
  // columns and bytes coincide. With tabs, the column is aligned in the expanded text and then
  // mapped back. A column of zero or less gives 0.
  if (col <= 0) return 0;
  if (raw.find('\t') == std::string_view::npos) return AlignToCharBoundary(raw, col);
  std::string expanded = ExpandTab(raw, m_tabSize);
  return GetActualPosInStr(raw, AlignToCharBoundary(expanded, col));
}

int TVelEditor::AlignedCol(int lineIndex, int col) const {
  std::string_view raw = m_lines->Strings(lineIndex);
  // Columns at or beyond the line's expanded end, and any column on an empty line, are returned as
  // they are, since they stand in virtual space.
  if (col <= 0 || raw.empty()) return col;
  std::string expanded = ExpandTab(raw, m_tabSize);
  if (col >= static_cast<int>(expanded.size())) return col;
  return AlignToCharBoundary(expanded, col);
}

// Stores the text without any re-wrap, marks the line modified and repaints it.
void TVelEditor::SetLineRaw(int index, std::string_view text) {
  m_lines->SetStrings(index, text);
  m_lines->SetModified(index, true);
  InvalidateLine(index);
}

void TVelEditor::SetLine(int index, std::string_view text) {
  if (index < 0 || index >= LineCount()) return;
  if (!m_wordWrap) {
    SetLineRaw(index, text);
    // Without word wrap, a line given new text no longer counts as a soft continuation. With word
    // wrap, RewrapLine does the layout instead.
    if (m_lines->GetBreaked(index)) m_lines->SetBreaked(index, false);
    return;
  }
  RewrapLine(index, text);
}

void TVelEditor::DelimiterRepaint(std::string_view text) {
  // While updates are batched (m_updateCount > 0), or without highlighting, nothing is repainted.
  if (!m_syntax || !m_options.Contains(aeoHighlightSyntax) || !m_view || m_updateCount > 0) return;
  TCharSet chars = m_syntax->BlockCommentChars();
  for (char c : text)
    if (chars.Contains(c)) {
      // A block-comment character can change how every later line is coloured, so repainting runs
      // from the caret line down.
      m_view->InvalidateLines(m_caret.Line, -1);
      return;
    }
}

// Where text typed at the caret goes in raw, the caret line's text: a caret beyond the line end
// pads the line with blanks (scroll-past-end) or is drawn back to the end (clampCaret moves
// the caret there too). Returns the byte count before the insertion point.
int TVelEditor::CaretInsertionByte(std::string& raw, InsertInfo* info, bool clampCaret) {
  const int line = m_caret.Line;
  const int length = ExpandedLineLength(line);
  int col = m_caret.Col;
  int pad = 0;
  // For example, line "ab" (length 2) with the caret at column 5 and scroll-past-end gives pad 3,
  // raw "ab   ", n 5 and info->start (2, line).
  if (col > length) {
    // Replayed text goes back where it was: recorded padding is part of the text itself.
    if (m_options.Contains(aeoScrollPastEOL) && !m_replaying) {
      pad = col - length;
      raw.append(static_cast<size_t>(pad), ' ');
    } else {
      col = length;
      if (clampCaret) PutCaretX(col);
    }
  }
  const int n = pad > 0 ? static_cast<int>(raw.size())
                        : std::min<int>(ByteCountInStr(raw, col), static_cast<int>(raw.size()));
  if (info) {
    // With padding, the recorded insertion starts at the old line end, so undo removes the blanks
    // along with the text.
    info->start = {pad > 0 ? length : GetExpandedPosInStr(raw, n), line};
    info->padCols = pad;
  }
  return n;
}

void TVelEditor::InsertAtCaret(std::string_view text) { InsertAtCaretEx(text, nullptr); }

void TVelEditor::InsertAtCaretEx(std::string_view text, InsertInfo* info) {
  if (text.empty()) return;
  // Single-line insertion. The selection is removed first. Then the caret moves to the end of the
  // inserted bytes, measured in the new raw text.
  if (SelectAvail()) SetSelTextImpl("", false);
  int line = m_caret.Line;
  std::string raw(m_lines->Strings(line));
  int n = CaretInsertionByte(raw, info, true);
  raw.insert(static_cast<size_t>(n), text);
  PutCaretX(GetExpandedPosInStr(raw, n + static_cast<int>(text.size())));
  SetLine(line, raw);
  DelimiterRepaint(text);
}

void TVelEditor::InsertText(std::string_view text, bool padColumns) { InsertTextEx(text, padColumns, nullptr); }

void TVelEditor::InsertTextEx(std::string_view text, bool padColumns, InsertInfo* info) {
  if (text.empty()) return;
  bool savedNoIndent = m_noAutoIndent;
  // Auto-indent is off while given text goes in and is restored afterwards, so pasted lines keep
  // their own leading blanks.
  m_noAutoIndent = true;
  if (m_blockMode == abmColumn) {
    std::vector<std::string> pieces = SplitTextLines(text);
    if (info) info->start = m_caret;
    InsertColumnPieces(m_caret, pieces, padColumns);
  } else if (m_wordWrap) {
    UpdateGuard guard(*this);
    int first = m_caret.Line;
    while (first > 0 && m_lines->GetBreaked(first)) --first;
    int last = m_caret.Line;
    while (last + 1 < LineCount() && m_lines->GetBreaked(last + 1)) ++last;
    // Taken before unwrapping and clamped to the line end, since this path adds no padding
    // (padCols 0).
    TVelPoint start{std::min(m_caret.Col, ExpandedLineLength(m_caret.Line)), m_caret.Line};
    UnwrapLines(first, last);
    m_wordWrap = false;
    InsertLineModeNoWrap(text, info);
    m_wordWrap = true;
    WrapLines(first, m_caret.Line);
    if (info) {
      info->start = start;
      info->padCols = 0;
    }
  } else {
    InsertLineModeNoWrap(text, info);
  }
  m_noAutoIndent = savedNoIndent;
}

void TVelEditor::InsertLineModeNoWrap(std::string_view text, InsertInfo* info) {
  bool endsWithBreak = false;
  std::vector<std::string> pieces = SplitTextLines(text, &endsWithBreak);
  // Without a break, the text goes through the single-line path.
  if (pieces.size() == 1 && !endsWithBreak) {
    InsertAtCaretEx(pieces[0], info);
    return;
  }
  UpdateGuard guard(*this);
  if (SelectAvail()) SetSelTextImpl("", false);
  // A trailing break adds an empty last piece, so the tail after the caret starts a new line.
  if (endsWithBreak) pieces.emplace_back();
  int line = m_caret.Line;
  std::string raw(m_lines->Strings(line));
  int n = CaretInsertionByte(raw, info, false);
  // The caret line is split at the insertion byte: the head plus the first piece stays, the middle
  // pieces become new lines, and the last piece takes the tail. For example, "abXY" with the caret
  // after "ab" and text "1\n2" gives "ab1" and "2XY", with the caret at column 1 of the next line.
  std::string tail = raw.substr(static_cast<size_t>(n));
  raw.resize(static_cast<size_t>(n));
  raw += pieces.front();
  // Measured before the tail is appended, so the caret lands right after the inserted text.
  int lastCols = GetExpandedPosInStr(pieces.back(), static_cast<int>(pieces.back().size()));
  pieces.back() += tail;
  std::vector<std::string> rest(std::make_move_iterator(pieces.begin() + 1), std::make_move_iterator(pieces.end()));
  int added = static_cast<int>(rest.size());
  SetLineRaw(line, raw);
  m_lines->InsertLines(line + 1, rest);
  for (int i = line + 1; i <= line + added; ++i) m_lines->SetModified(i, true);
  PutCaret({lastCols, line + added});
  DelimiterRepaint(text);
}

// Puts each piece on its own line at pos.Col, starting at pos.Line. Missing lines are appended
// empty, and short lines are padded with blanks up to the column. The caret ends after the last
// piece, or at the aligned column when that piece is empty.
void TVelEditor::InsertColumnPieces(TVelPoint pos, const std::vector<std::string>& source, bool padWidth) {
  if (source.empty()) return;
  UpdateGuard guard(*this);
  std::vector<std::string> pieces = source;
  // Pads every piece to the widest, so the block stays rectangular. For example, "a" and "bcd"
  // become "a  " and "bcd".
  if (padWidth) {
    int width = 0;
    for (const std::string& p : pieces) width = std::max(width, GetExpandedPosInStr(p, static_cast<int>(p.size())));
    for (std::string& p : pieces) {
      int w = GetExpandedPosInStr(p, static_cast<int>(p.size()));
      if (w < width) p.append(static_cast<size_t>(width - w), ' ');
    }
  }
  int c = pos.Col;
  int first = pos.Line;
  int count = static_cast<int>(pieces.size());
  int missing = first + count - LineCount();
  if (missing > 0) m_lines->InsertLines(LineCount(), std::vector<std::string>(static_cast<size_t>(missing)));
  int lastCaretCol = -1;
  for (int i = 0; i < count; ++i) {
    const std::string& piece = pieces[static_cast<size_t>(i)];
    // An empty piece leaves its line alone, so undoing a column deletion restores it exactly.
    if (piece.empty()) continue;
    int l = first + i;
    std::string raw(m_lines->Strings(l));
    int length = ExpandedLineLength(l);
    if (length < c) raw.append(static_cast<size_t>(c - length), ' ');
    int n = std::min<int>(ByteCountInStr(raw, c), static_cast<int>(raw.size()));
    raw.insert(static_cast<size_t>(n), piece);
    SetLineRaw(l, raw);
    if (i == count - 1) lastCaretCol = GetExpandedPosInStr(raw, n + static_cast<int>(piece.size()));
  }
  int lastLine = first + count - 1;
  PutCaret({lastCaretCol < 0 ? AlignedCol(lastLine, c) : lastCaretCol, lastLine});
}

// Columns become bytes clamped to each line. The break text is added only before lines that are
// not soft continuations, so soft wraps never show in the result. On one line, an end before the
// start gives an empty string.
std::string TVelEditor::LineModeText(TVelPoint from, TVelPoint to) const {
  std::string_view first = m_lines->Strings(from.Line);
  int a = std::min<int>(ByteCountAt(from.Line, from.Col), static_cast<int>(first.size()));
  if (from.Line == to.Line) {
    int b = std::min<int>(ByteCountAt(to.Line, to.Col), static_cast<int>(first.size()));
    return b > a ? std::string(first.substr(static_cast<size_t>(a), static_cast<size_t>(b - a))) : std::string();
  }
  std::string_view brk = m_lines->LineBreakText();
  std::string out(first.substr(static_cast<size_t>(a)));
  for (int l = from.Line + 1; l <= to.Line; ++l) {
    if (!m_lines->GetBreaked(l)) out += brk;
    std::string_view raw = m_lines->Strings(l);
    if (l < to.Line) {
      out += raw;
    } else {
      int b = std::min<int>(ByteCountAt(l, to.Col), static_cast<int>(raw.size()));
      out += raw.substr(0, static_cast<size_t>(b));
    }
  }
  return out;
}

// Every line of the block, the last included, gives its bytes between the two columns followed by
// a break. With pad, each piece is filled with blanks to the block width, so a line ending before
// the block gives only blanks.
std::string TVelEditor::ColumnModeText(TVelPoint from, TVelPoint to, bool pad) const {
  std::string out;
  std::string_view brk = m_lines->LineBreakText();
  int width = to.Col - from.Col;
  for (int l = from.Line; l <= to.Line; ++l) {
    std::string_view raw = m_lines->Strings(l);
    int size = static_cast<int>(raw.size());
    int a = std::min(ByteCountAt(l, from.Col), size);
    int b = std::min(ByteCountAt(l, to.Col), size);
    if (b > a) out += raw.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
    if (pad) {
      int got = b > a ? GetExpandedPosInStr(raw, b) - GetExpandedPosInStr(raw, a) : 0;
      if (got < width) out.append(static_cast<size_t>(width - got), ' ');
    }
    out += brk;
  }
  return out;
}

std::string TVelEditor::SelText() const {
  if (!SelectAvail()) return "";
  if (m_blockMode == abmColumn) return ColumnModeText(BlockBegin(), BlockEnd(), true);
  return LineModeText(BlockBegin(), BlockEnd());
}

void TVelEditor::DeleteLineRange(TVelPoint from, TVelPoint to) {
  std::string_view first = m_lines->Strings(from.Line);
  int a = std::min<int>(ByteCountAt(from.Line, from.Col), static_cast<int>(first.size()));
  // On one line, only bytes a to b are erased, and an empty range changes nothing. Across lines,
  // the first line's head is joined to the last line's tail, and the lines between are deleted.
  if (from.Line == to.Line) {
    int b = std::min<int>(ByteCountAt(to.Line, to.Col), static_cast<int>(first.size()));
    if (b <= a) return;
    std::string raw(first);
    raw.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    SetLine(from.Line, raw);
    return;
  }
  std::string_view lastLine = m_lines->Strings(to.Line);
  int b = std::min<int>(ByteCountAt(to.Line, to.Col), static_cast<int>(lastLine.size()));
  std::string joined(first.substr(0, static_cast<size_t>(a)));
  joined += lastLine.substr(static_cast<size_t>(b));
  m_lines->DeleteLines(from.Line + 1, to.Line - from.Line);
  SetLine(from.Line, joined);
}

// Works line by line through SetLineRaw, with no re-wrap. A line that does not reach the left
// column is left unchanged.
void TVelEditor::DeleteColumnRange(TVelPoint from, TVelPoint to) {
  for (int l = from.Line; l <= to.Line; ++l) {
    std::string_view view = m_lines->Strings(l);
    int size = static_cast<int>(view.size());
    int a = std::min(ByteCountAt(l, from.Col), size);
    int b = std::min(ByteCountAt(l, to.Col), size);
    if (b <= a) continue;
    std::string raw(view);
    raw.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    SetLineRaw(l, raw);
  }
}

TVelPoint TVelEditor::DeletionStart() const {
  TVelPoint from = BlockBegin();
  // A stream selection that starts beyond its line's end removes text from the line end on;
  // that is where the text goes back and where the caret belongs.
  if (m_blockMode == abmLine && BlockEnd().Line > from.Line) from.Col = std::min(from.Col, ExpandedLineLength(from.Line));
  return from;
}

void TVelEditor::DeleteSelection() {
  // Records no undo: callers capture the removed text first and add the record afterwards.
  if (!SelectAvail()) return;
  {
    UpdateGuard guard(*this);
    TVelPoint from = DeletionStart(), to = BlockEnd();
    // The end line is clamped in case the block end lies past the last line.
    to.Line = std::min(to.Line, LineCount() - 1);
    if (m_blockMode == abmColumn) {
      DeleteColumnRange(from, to);
      // The corner column may fall inside a double-byte character on this line.
      from.Col = AlignedCol(from.Line, from.Col);
      PutCaret(from);
    } else {
      PutCaret(from);
      DeleteLineRange(from, to);
    }
    SetSelStart(m_caret);
    // The change is reported once the update guard has closed.
    m_modified = true;
  }
  FireChanged();
}

void TVelEditor::SetSelText(std::string_view text) {
  WrapStep wrap(*this);
  SetSelTextImpl(text, false);
}

void TVelEditor::SetSelTextImpl(std::string_view text, bool linkFirst) {
  {
    UpdateGuard guard(*this);
    TVelPoint before = m_caret;
    if (SelectAvail()) {
      TVelPoint from = DeletionStart(), to = BlockEnd();
      TVelBlockMode mode = m_blockMode;
      // The removed text is taken before the deletion, in the selection's own mode, so that undo
      // can restore it.
      std::string removed = mode == abmColumn ? ColumnModeText(from, to, false) : LineModeText(from, to);
      DeleteSelection();
      AddUndo(aukDelete, before, m_caret, from, to, std::move(removed), linkFirst, true, mode);
      if (!text.empty()) {
        PutCaret(from);
        // The insertion is linked to the deletion record, so replacing the selection is one undo
        // step. linkFirst ties only the first record to whatever came before.
        InsertRecorded(text, from, true);
      }
    } else if (!text.empty()) {
      InsertRecorded(text, before, linkFirst);
    }
    // When the caret ends at or left of the first visible column, the view scrolls so the caret
    // sits mid-screen. For example, 80 visible columns and caret column 50 give left column 10.
    if (m_leftCol >= m_caret.Col) SetLeftCol(std::max(m_caret.Col - VisibleCols() / 2, 0));
    ClearFixup();
  }
  FireChanged();
}

std::vector<std::string> TVelEditor::CopyLines(int first, int last) const {
  std::vector<std::string> lines;
  // Stops at the last existing line, so fewer lines than asked may come back.
  for (int l = first; l <= last && l < LineCount(); ++l) lines.emplace_back(m_lines->Strings(l));
  return lines;
}

void TVelEditor::InsertRecorded(std::string_view text, TVelPoint caretBefore, bool linked) {
  if (m_blockMode == abmColumn) {
    // A column block pads short lines and may add lines at the end; recording the lines as
    // they were and as they became lets undo restore them byte for byte.
    int first = m_caret.Line;
    int count = static_cast<int>(SplitTextLines(text).size());
    if (count == 0) return;
    // The lines are copied before and after the insertion over the same count, and the whole
    // change is recorded as replaced lines.
    std::vector<std::string> oldLines = CopyLines(first, first + count - 1);
    InsertColumnPieces(m_caret, SplitTextLines(text), true);
    std::vector<std::string> newLines = CopyLines(first, first + count - 1);
    RecordLinesReplaced(first, oldLines, newLines, caretBefore, m_caret, linked);
    return;
  }
  InsertInfo info;
  InsertTextEx(text, true, &info);
  // Padding blanks come first in the recorded text, which starts at info.start, so undo takes the
  // padding away as well.
  std::string recorded = Blanks(info.padCols);
  recorded += text;
  AddUndo(aukInsert, caretBefore, m_caret, info.start, m_caret, std::move(recorded), linked, false, abmLine);
}

bool TVelEditor::ReplaceSelectionByNothing() {
  if (!SelectAvail()) return false;
  SetSelTextImpl("", false);
  return true;
}

// --- typing ---

void TVelEditor::InsertChar(std::string_view text) {
  if (!CanEdit() || text.empty()) return;
  // A trigger character corrects the word it ends. The correction comes after the typing, as
  // a step of its own, so that one undo takes it back and leaves the text as typed.
  int64_t correctAt = -1;
  if (AutoCorrectionOn() && !(m_blockMode == abmColumn && SelectAvail()) && EndsWithTrigger(text))
    correctAt = PendingCorrection(SelectAvail() ? DeletionStart() : m_caret);
  TypeText(text);
  if (correctAt >= 0) CorrectWordEndingAt(PointAtTextOffset(correctAt), true);
}

void TVelEditor::TypeText(std::string_view text) {
  WrapStep wrap(*this);
  if (m_blockMode == abmColumn && SelectAvail()) {
    TypeIntoColumnBlock(text);
    return;
  }
  UpdateGuard guard(*this);
  TVelPoint before = m_caret;
  bool recorded = false;
  // In overwrite mode without a selection, the whole character under the caret, both bytes of a
  // double-byte one, is selected so the typing replaces it. At or past the line end nothing is
  // selected, so the text is simply inserted.
  if (m_editMode == aemOverwrite && !SelectAvail()) {
    std::string_view raw = m_lines->Strings(m_caret.Line);
    int n = ByteCountAt(m_caret.Line, m_caret.Col);
    if (n < static_cast<int>(raw.size())) {
      int len = CodePage::Ansi().CharLength(raw, static_cast<size_t>(n));
      SetSelStart({GetExpandedPosInStr(raw, n), m_caret.Line});
      SetSelEnd({GetExpandedPosInStr(raw, n + len), m_caret.Line});
    }
  }
  if (SelectAvail()) {
    TVelPoint from = DeletionStart(), to = BlockEnd();
    TVelBlockMode mode = m_blockMode;
    std::string removed = mode == abmColumn ? ColumnModeText(from, to, false) : LineModeText(from, to);
    DeleteSelection();
    AddUndo(aukDelete, before, m_caret, from, to, std::move(removed), false, m_editMode == aemInsert, mode);
    recorded = true;
  }
  int length = ExpandedCurLineLength();
  if (m_caret.Col > length && m_options.Contains(aeoScrollPastEOL)) {
    // The padding is its own record, linked to the typed character: one step, one undo.
    TVelPoint padStart{length, m_caret.Line};
    std::string raw(m_lines->Strings(m_caret.Line));
    raw.append(static_cast<size_t>(m_caret.Col - length), ' ');
    SetLine(m_caret.Line, raw);
    AddUndo(aukInsert, before, m_caret, padStart, m_caret, Blanks(m_caret.Col - length), recorded);
    recorded = true;
  }
  InsertInfo info;
  // The typed record is linked to any deletion or padding record before it, so one undo takes back
  // the whole keystroke.
  TVelPoint typedAt = m_caret;
  InsertAtCaretEx(text, &info);
  AddUndo(aukInsert, typedAt, m_caret, info.start, m_caret, std::string(text), recorded);
  if (m_macro && m_macro->Recording()) m_macro->AddInsertStep(text);
  ClearFixup();
}

void TVelEditor::TypeIntoColumnBlock(std::string_view text) {
  UpdateGuard guard(*this);
  TVelPoint anchor = m_selAnchor, moving = m_selEnd;
  TVelPoint from = BlockBegin(), to = BlockEnd();
  TVelPoint before = m_caret;
  // A zero-width block inserts the text on every line at its column and shifts the block right by
  // the text's size.
  const bool zero = from.Col == to.Col;
  // The selection is recorded first, so undo restores the block as it was.
  AddUndo(aukSelect, before, before, anchor, moving, "", false, false, abmColumn);
  std::vector<std::string> oldLines = CopyLines(from.Line, to.Line);
  std::vector<std::string> newLines;
  for (int l = from.Line; l <= to.Line; ++l) {
    std::string raw(m_lines->Strings(l));
    std::string expanded = ExpandTab(raw, m_tabSize);
    int left = AlignToCharBoundary(expanded, from.Col);
    // Both edges snap to character boundaries, and the right one never falls left of the left.
    int right = std::max(left, AlignToCharBoundary(expanded, to.Col));
    int width = right - left;
    std::string fill;
    if (width > 0) {
      // Only whole characters: a double-byte character is never cut to fit.
      int unit = static_cast<int>(text.size());
      while (static_cast<int>(fill.size()) + unit <= width) fill += text;
      fill.append(static_cast<size_t>(width - static_cast<int>(fill.size())), ' ');
    }
    int length = static_cast<int>(expanded.size());
    // A line shorter than the left edge is padded with blanks before the replacement.
    if (length < left) raw.append(static_cast<size_t>(left - length), ' ');
    int a = std::min<int>(GetActualPosInStr(raw, left), static_cast<int>(raw.size()));
    int b = std::min<int>(GetActualPosInStr(raw, right), static_cast<int>(raw.size()));
    if (zero) a = b = std::min<int>(ByteCountInStr(raw, from.Col), static_cast<int>(raw.size()));
    raw.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), zero ? std::string(text) : fill);
    newLines.push_back(std::move(raw));
  }
  for (size_t i = 0; i < newLines.size(); ++i) SetLineRaw(from.Line + static_cast<int>(i), newLines[i]);
  int shift = zero ? static_cast<int>(text.size()) : 0;
  TVelPoint caretAfter = m_caret;
  // A block edge inside a tab moves the text after it; the caret keeps off a trail byte.
  caretAfter.Col = AlignedCol(caretAfter.Line, caretAfter.Col + shift);
  RecordLinesReplaced(from.Line, oldLines, newLines, before, caretAfter, true);
  PutCaret(caretAfter);
  // The selection keeps its column mode and moves with the inserted text.
  m_selAnchor = {anchor.Col + shift, anchor.Line};
  m_selEnd = {moving.Col + shift, moving.Line};
  m_blockMode = abmColumn;
  if (m_macro && m_macro->Recording()) m_macro->AddInsertStep(text);
  ClearFixup();
}

std::string TVelEditor::ComputeIndent(std::string_view head) const {
  if (m_noAutoIndent || !m_options.Contains(aeoAutoIndent)) return "";
  std::string indent;
  // Copies the head's leading blanks and tabs.
  if (!head.empty() && IsBlankOrTab(head[0])) {
    size_t n = 0;
    while (n < head.size() && IsBlankOrTab(head[n])) ++n;
    indent.assign(head.substr(0, n));
  }
  if (m_syntax && m_options.Contains(aeoHighlightSyntax)) {
    std::string word = m_syntax->BlockBeginWord();
    if (!word.empty()) {
      // The head is trimmed of spaces only, and both sides are upper-cased when the syntax is
      // case-insensitive. A head ending in the block-begin word gets one level more: m_tabSize
      // blanks with aeoUseSpace, else a tab.
      size_t b = head.find_first_not_of(' ');
      size_t e = head.find_last_not_of(' ');
      std::string trimmed = b == std::string_view::npos ? std::string() : std::string(head.substr(b, e - b + 1));
      if (!m_syntax->CaseSensitive()) {
        trimmed = CodePage::Ansi().UpperCase(trimmed);
        word = CodePage::Ansi().UpperCase(word);
      }
      if (EndsWith(trimmed, word))
        indent += m_options.Contains(aeoUseSpace) ? Blanks(m_tabSize) : std::string("\t");
    }
  }
  return indent;
}

void TVelEditor::InsertLineBreak() {
  UpdateGuard guard(*this);
  int line = m_caret.Line;
  std::string raw(m_lines->Strings(line));
  if (m_caret.Col > 0) {
    int length = ExpandedLineLength(line);
    std::string tail;
    // A caret at or beyond the line end leaves the tail empty and adds no padding.
    if (m_caret.Col < length) {
      int n = std::min<int>(ByteCountInStr(raw, m_caret.Col), static_cast<int>(raw.size()));
      tail = raw.substr(static_cast<size_t>(n));
      raw.resize(static_cast<size_t>(n));
    }
    // The indent comes from the head alone, before the tail is moved off.
    std::string indent = ComputeIndent(raw);
    // Under word wrap the tail starts a paragraph of its own and takes the continuation
    // lines after it along; the head must not be re-joined with them.
    if (m_wordWrap)
      SetLineRaw(line, raw);
    else
      SetLine(line, raw);
    m_lines->Insert(line + 1, indent + tail);
    m_lines->SetModified(line + 1, true);
    PutCaret({GetExpandedPosInStr(indent, static_cast<int>(indent.size())), line + 1});
  } else {
    // At column 0, an empty line goes in above. The old line, now at line + 1, starts its own
    // paragraph, so its soft-continuation flag is cleared.
    m_lines->Insert(line, "");
    m_lines->SetModified(line, true);
    if (m_lines->GetBreaked(line + 1)) m_lines->SetBreaked(line + 1, false);
    PutCaret({0, line + 1});
  }
  if (m_wordWrap) {
    // Both paragraphs around the new break take their canonical layout.
    int caretLine = m_caret.Line;
    RewrapParagraphAt(caretLine);
    if (caretLine > 0) RewrapParagraphAt(caretLine - 1);
  }
}

void TVelEditor::InsertNewLine() {
  if (!CanEdit()) return;
  int64_t correctAt = -1;
  InsertNewLineText(correctAt);
  // The correction runs after the break is in, as a step of its own.
  if (correctAt >= 0) CorrectWordEndingAt(PointAtTextOffset(correctAt), true);
}

void TVelEditor::InsertNewLineText(int64_t& correctAt) {
  WrapStep wrap(*this);
  UpdateGuard guard(*this);
  // The deletion's result links the break record to it.
  bool deleted = ReplaceSelectionByNothing();
  if (AutoCorrectionOn()) correctAt = PendingCorrection(m_caret);
  TVelPoint before = m_caret;
  // Clamped to the line end, since a caret in virtual space adds no padding.
  TVelPoint start{std::min(m_caret.Col, ExpandedCurLineLength()), m_caret.Line};
  InsertLineBreak();
  // The recorded text is the break text followed by the indent bytes placed before the caret on
  // the new line, so undo removes both.
  std::string text(m_lines->LineBreakText());
  if (before.Col > 0) {
    std::string_view line = m_lines->Strings(m_caret.Line);
    text += line.substr(0, static_cast<size_t>(ByteCountAt(m_caret.Line, m_caret.Col)));
  }
  AddUndo(aukInsert, before, m_caret, start, m_caret, std::move(text), deleted);
  SetSelStart(m_caret);
  ClearFixup();
}

void TVelEditor::InsertTab(bool shift) {
  if (!CanEdit()) return;
  if (SelectAvail()) {
    WrapStep wrap(*this);
    // With a selection, Tab indents the block and Shift+Tab unindents it.
    shift ? BlockUnindent() : BlockIndent();
    return;
  }
  const int64_t correctAt = AutoCorrectionOn() ? PendingCorrection(m_caret) : -1;
  InsertTabText();
  if (correctAt >= 0) CorrectWordEndingAt(PointAtTextOffset(correctAt), true);
}

void TVelEditor::InsertTabText() {
  WrapStep wrap(*this);
  std::string text = "\t";
  if (m_options.Contains(aeoUseSpace)) {
    int w = std::min(m_caret.Col, ExpandedCurLineLength());
    // With aeoUseSpace, blanks go up to the next tab stop, measured from the caret clamped to the
    // line end. For example, tab size 4 and column 6 give 2 blanks.
    text = Blanks(m_tabSize - w % m_tabSize);
  }
  UpdateGuard guard(*this);
  TVelPoint before = m_caret;
  InsertInfo info;
  InsertAtCaretEx(text, &info);
  // Any padding before the caret is recorded with the tab.
  AddUndo(aukInsert, before, m_caret, info.start, m_caret, Blanks(info.padCols) + text, false);
  if (m_macro && m_macro->Recording()) m_macro->AddInsertStep(text);
  ClearFixup();
}

// --- block indentation ---

int TVelEditor::CaretByteCount() const {
  // Caret column turned into a byte count on the caret line.
  return GetActualPosInStr(m_lines->Strings(m_caret.Line), m_caret.Col);
}

// The caret stays before the character it stood before, however tabs re-expand around it.
void TVelEditor::PutCaretAtByteCount(int count) {
  std::string_view raw = m_lines->Strings(m_caret.Line);
  int size = static_cast<int>(raw.size());
  // A count past the line's end maps to virtual columns beyond it.
  int col = count <= size ? GetExpandedPosInStr(raw, std::max(0, count))
                          : GetExpandedPosInStr(raw, size) + (count - size);
  PutCaretX(col);
}

// Takes up to m_indentSize leading spaces, then one tab if fewer spaces were found. For example,
// with indent size 4, "  \tx" gives "  \t" and "      x" gives four spaces.
std::string TVelEditor::UnindentPiece(std::string_view rest) const {
  int blanks = 0;
  while (blanks < static_cast<int>(rest.size()) && blanks < m_indentSize && rest[static_cast<size_t>(blanks)] == ' ')
    ++blanks;
  if (blanks < m_indentSize && blanks < static_cast<int>(rest.size()) && rest[static_cast<size_t>(blanks)] == '\t')
    ++blanks;
  return std::string(rest.substr(0, static_cast<size_t>(blanks)));
}

void TVelEditor::BlockIndent() {
  // Works only in insert mode without word wrap. A column block or a one-line selection is shifted
  // at its left column. Other selections shift whole lines.
  if (!CanEdit() || m_wordWrap || m_editMode != aemInsert || !SelectAvail()) return;
  TVelPoint from = BlockBegin(), to = BlockEnd();
  if (m_blockMode == abmColumn || from.Line == to.Line)
    IndentColumnMode(false);
  else
    IndentLineMode(false);
}

void TVelEditor::BlockUnindent() {
  if (!CanEdit() || m_wordWrap || m_editMode != aemInsert || !SelectAvail()) return;
  TVelPoint from = BlockBegin(), to = BlockEnd();
  if (m_blockMode == abmColumn || from.Line == to.Line)
    IndentColumnMode(true);
  else
    IndentLineMode(true);
}

void TVelEditor::IndentColumnMode(bool unindent) {
  UpdateGuard guard(*this);
  TVelPoint before = m_caret;
  TVelPoint from = BlockBegin(), to = BlockEnd();
  // A select record goes first. Each line's change follows, linked to it, and the caret is tracked
  // in bytes so it stays with its text.
  AddUndo(aukSelect, before, before, m_selAnchor, m_selEnd, "", false, false, m_blockMode);
  std::string unit = Blanks(m_indentSize);
  int caretBytes = CaretByteCount();
  for (int l = from.Line; l <= to.Line; ++l) {
    std::string raw(m_lines->Strings(l));
    std::string expanded = ExpandTab(raw, m_tabSize);
    int left = AlignToCharBoundary(expanded, from.Col);
    // A line that ends before the block has nothing to move.
    if (left > static_cast<int>(expanded.size()) || (unindent && left >= static_cast<int>(expanded.size()))) continue;
    int n = std::min<int>(GetActualPosInStr(raw, left), static_cast<int>(raw.size()));
    int startCol = GetExpandedPosInStr(raw, n);
    if (unindent) {
      std::string piece = UnindentPiece(std::string_view(raw).substr(static_cast<size_t>(n)));
      if (piece.empty()) continue;
      int endCol = GetExpandedPosInStr(raw, n + static_cast<int>(piece.size()));
      raw.erase(static_cast<size_t>(n), piece.size());
      SetLineRaw(l, raw);
      AddUndo(aukDelete, before, before, {startCol, l}, {endCol, l}, piece, true);
      // Only a caret after the removal point moves back, and never before it.
      if (l == m_caret.Line && n < caretBytes) caretBytes = std::max(n, caretBytes - static_cast<int>(piece.size()));
    } else {
      raw.insert(static_cast<size_t>(n), unit);
      SetLineRaw(l, raw);
      AddUndo(aukInsert, before, before, {startCol, l}, {startCol + m_indentSize, l}, unit, true);
      // A caret at the insertion point moves right with the text.
      if (l == m_caret.Line && n <= caretBytes) caretBytes += m_indentSize;
    }
  }
  PutCaretAtByteCount(caretBytes);
  // Only indenting shifts the selection, by m_indentSize.
  if (!unindent) {
    SetSelStart({from.Col + m_indentSize, from.Line});
    SetSelEnd({to.Col + m_indentSize, to.Line});
  }
  // The last record takes the caret where the change leaves it.
  if (m_undoList.Last()) m_undoList.Last()->CaretAfter = m_caret;
  ClearFixup();
}

void TVelEditor::IndentLineMode(bool unindent) {
  UpdateGuard guard(*this);
  TVelPoint before = m_caret;
  TVelPoint from = BlockBegin(), to = BlockEnd();
  AddUndo(aukSelect, before, before, m_selAnchor, m_selEnd, "", false, false, abmLine);
  // A block ending at column 0 leaves its last line untouched.
  int lastLine = to.Col == 0 ? to.Line - 1 : to.Line;
  std::string unit;
  // The unit is m_indentSize blanks. When that equals the tab size, it is a tab, or tab-size
  // blanks with aeoUseSpace.
  if (m_indentSize != m_tabSize)
    unit = Blanks(m_indentSize);
  else
    unit = m_options.Contains(aeoUseSpace) ? Blanks(m_tabSize) : std::string("\t");
  int unitCols = GetExpandedPosInStr(unit, static_cast<int>(unit.size()));
  int firstAmount = 0, lastAmount = 0;
  int caretBytes = CaretByteCount();
  for (int l = from.Line; l <= lastLine; ++l) {
    std::string_view view = m_lines->Strings(l);
    int amount = 0;
    if (!unindent) {
      std::string raw(unit);
      raw += view;
      SetLineRaw(l, raw);
      AddUndo(aukInsert, before, before, {0, l}, {unitCols, l}, unit, true);
      amount = m_indentSize;
      if (l == m_caret.Line) caretBytes += static_cast<int>(unit.size());
    } else {
      if (view.empty()) continue;
      // A leading tab is removed alone. Otherwise UnindentPiece decides what goes.
      std::string piece = view[0] == '\t' ? std::string("\t") : UnindentPiece(view);
      if (piece.empty()) continue;
      int removedCols = GetExpandedPosInStr(view, static_cast<int>(piece.size()));
      // amount is in columns and later moves the selection ends. A tab counts as m_tabSize.
      amount = piece == "\t" ? m_tabSize : removedCols;
      std::string raw(view.substr(piece.size()));
      SetLineRaw(l, raw);
      AddUndo(aukDelete, before, before, {0, l}, {removedCols, l}, piece, true);
      if (l == m_caret.Line) caretBytes = std::max(0, caretBytes - static_cast<int>(piece.size()));
    }
    if (l == from.Line) firstAmount = amount;
    if (l == to.Line) lastAmount = amount;
  }
  int sign = unindent ? -1 : 1;
  auto shifted = [&](TVelPoint p) {
    if (p == from) p.Col = std::max(0, p.Col + sign * firstAmount);
    else if (p == to && p.Col != 0) p.Col = std::max(0, p.Col + sign * lastAmount);
    return p;
  };
  TVelPoint anchor = shifted(m_selAnchor), moving = shifted(m_selEnd);
  PutCaretAtByteCount(caretBytes);
  m_selAnchor = anchor;
  m_selEnd = moving;
  if (m_undoList.Last()) m_undoList.Last()->CaretAfter = m_caret;
  ClearFixup();
}

// --- deletions ---

void TVelEditor::DeleteRangeRecorded(TVelPoint from, TVelPoint to, TVelPoint caretAfter) {
  UpdateGuard guard(*this);
  TVelPoint before = m_caret;
  std::string text = LineModeText(from, to);
  // Nothing to remove on one line means no change and no record. A multi-line range goes on even
  // with empty text, because it still joins lines.
  if (text.empty() && from.Line == to.Line) return;
  // Placed first so that a re-wrap of the paragraph carries the caret along.
  PutCaret(caretAfter);
  DeleteLineRange(from, to);
  SetSelStart(m_caret);
  AddUndo(aukDelete, before, m_caret, from, to, std::move(text), false);
  ClearFixup();
}

void TVelEditor::DeletePrevChar() {
  if (!CanEdit()) return;
  WrapStep wrap(*this);
  if (ReplaceSelectionByNothing()) return;
  UpdateGuard guard(*this);
  int line = m_caret.Line;
  int col = m_caret.Col;
  std::string_view raw = m_lines->Strings(line);
  int length = ExpandedLineLength(line);
  if (col == 0) {
    if (line == 0) return;
    int prevLength = ExpandedLineLength(line - 1);
    // On a soft-continuation line, the previous line's last character is deleted instead, since a
    // soft break is no text.
    if (m_wordWrap && m_lines->GetBreaked(line)) {
      std::string_view prev = m_lines->Strings(line - 1);
      if (prev.empty()) return;
      int start = static_cast<int>(prev.size()) - 1;
      // A trail byte steps the start back to its lead byte.
      if (start > 0 && CodePage::Ansi().ByteType(prev, start + 1) == btTrail) --start;
      TVelPoint from{GetExpandedPosInStr(prev, start), line - 1};
      DeleteRangeRecorded(from, {prevLength, line - 1}, from);
      return;
    }
    // A hard break is removed by joining with the previous line.
    DeleteRangeRecorded({prevLength, line - 1}, {0, line}, {prevLength, line - 1});
    return;
  }
  if (col > length) {
    // Beyond the line end there is only virtual space to step back over.
    PutCaretX(col - 1);
    ClearFixup();
    return;
  }
  int n = std::min<int>(ByteCountAt(line, col), static_cast<int>(raw.size()));
  // With only blanks before the caret, Backspace deletes back to the previous line's indent when
  // that is less than the caret column, else to the previous tab stop. For example, previous
  // indent 4 at column 8 gives 4. Previous indent 8 at column 8 with tab size 4 gives ((8-1)/4)*4
  // = 4. An empty previous line gives 0.
  if (m_options.Contains(aeoBackspaceUnindent) && line > 0 && AllBlanksBefore(raw, n)) {
    std::string prev = ExpandedLine(line - 1);
    int target = 0;
    if (!prev.empty()) {
      size_t first = prev.find_first_not_of(' ');
      int indent = first == std::string::npos ? static_cast<int>(prev.size()) : static_cast<int>(first);
      target = indent < col ? indent : ((col - 1) / m_tabSize) * m_tabSize;
    }
    int a = std::min<int>(GetActualPosInStr(raw, target), n);
    if (a < n) {
      TVelPoint from{GetExpandedPosInStr(raw, a), line};
      DeleteRangeRecorded(from, {GetExpandedPosInStr(raw, n), line}, from);
      return;
    }
  }
  if (n == 0) return;
  int start = n - 1;
  if (start > 0 && CodePage::Ansi().ByteType(raw, start + 1) == btTrail) --start;
  TVelPoint from{GetExpandedPosInStr(raw, start), line};
  std::string removed(raw.substr(static_cast<size_t>(start), static_cast<size_t>(n - start)));
  DeleteRangeRecorded(from, {GetExpandedPosInStr(raw, n), line}, from);
  DelimiterRepaint(removed);
}

void TVelEditor::DeleteChar() {
  if (!CanEdit()) return;
  WrapStep wrap(*this);
  if (ReplaceSelectionByNothing()) return;
  UpdateGuard guard(*this);
  int line = m_caret.Line;
  std::string_view raw = m_lines->Strings(line);
  int length = ExpandedLineLength(line);
  // Inside the line, one whole character is deleted, two bytes for a double-byte one.
  if (m_caret.Col < length) {
    int n = ByteCountAt(line, m_caret.Col);
    if (n >= static_cast<int>(raw.size())) return;
    int len = CodePage::Ansi().CharLength(raw, static_cast<size_t>(n));
    TVelPoint from{GetExpandedPosInStr(raw, n), line};
    DeleteRangeRecorded(from, {GetExpandedPosInStr(raw, n + len), line}, from);
    return;
  }
  if (line >= LineCount() - 1) return;
  if (m_wordWrap && m_lines->GetBreaked(line + 1)) {
    // A soft break is no text: Del removes the first character of the continuation.
    std::string_view next = m_lines->Strings(line + 1);
    if (next.empty()) return;
    int len = CodePage::Ansi().CharLength(next, 0);
    TVelPoint caret{length, line};
    DeleteRangeRecorded({0, line + 1}, {GetExpandedPosInStr(next, len), line + 1}, caret);
    return;
  }
  TVelPoint before = m_caret;
  bool padded = false;
  // A caret beyond the end first pads the line. The join record is linked to that padding record.
  if (m_caret.Col > length && m_options.Contains(aeoScrollPastEOL)) {
    // Recorded too, so undo gives back the line without the blanks.
    std::string padding = Blanks(m_caret.Col - length);
    SetLineRaw(line, std::string(raw) + padding);
    AddUndo(aukInsert, before, before, {length, line}, m_caret, padding, false);
    padded = true;
    length = m_caret.Col;
  }
  TVelPoint from{length, line};
  // The recorded text is the break alone, from the line end to the start of the next line.
  std::string text(m_lines->LineBreakText());
  std::string joined(m_lines->Strings(line));
  joined += m_lines->Strings(line + 1);
  m_lines->Delete(line + 1);
  SetLine(line, joined);
  PutCaret(from);
  SetSelStart(m_caret);
  AddUndo(aukDelete, before, m_caret, from, {0, line + 1}, std::move(text), padded);
  ClearFixup();
}

void TVelEditor::DeleteNextWord() {
  if (!CanEdit()) return;
  WrapStep wrap(*this);
  if (ReplaceSelectionByNothing()) return;
  int length = ExpandedCurLineLength();
  // At or beyond the line end, the word deletion joins lines as DeleteChar does.
  if (m_caret.Col >= length) {
    DeleteChar();
    return;
  }
  int end = NextWordPos(m_caret.Line, m_caret.Col, m_options.Contains(aeoIncludeDelimOnWordDeletion));
  std::string_view raw = m_lines->Strings(m_caret.Line);
  int a = ByteCountAt(m_caret.Line, m_caret.Col);
  // The start is the caret snapped to a character start.
  TVelPoint from{GetExpandedPosInStr(raw, a), m_caret.Line};
  if (end <= from.Col) return;
  DeleteRangeRecorded(from, {end, m_caret.Line}, from);
}

void TVelEditor::DeletePrevWord() {
  if (!CanEdit()) return;
  WrapStep wrap(*this);
  if (ReplaceSelectionByNothing()) return;
  if (m_caret.Col == 0) return;
  int length = ExpandedCurLineLength();
  int col = std::min(m_caret.Col, length);
  int start = PrevWordPos(m_caret.Line, col, m_options.Contains(aeoIncludeDelimOnWordDeletion));
  // With nothing to delete, a caret in virtual space only moves back to the line end.
  if (start >= col) {
    if (m_caret.Col > length) {
      PutCaretX(length);
      ClearFixup();
    }
    return;
  }
  DeleteRangeRecorded({start, m_caret.Line}, {col, m_caret.Line}, {start, m_caret.Line});
}

void TVelEditor::DeleteLine() {
  if (!CanEdit()) return;
  WrapStep wrap(*this);
  if (ReplaceSelectionByNothing()) return;
  UpdateGuard guard(*this);
  TVelPoint before = m_caret;
  int line = m_caret.Line;
  TVelPoint from, to;
  // The removed range depends on where the line stands: the only line, the last line, or any other
  // line.
  if (LineCount() == 1) {
    // The only line is emptied: the record holds the text alone, so undo gives one line back.
    from = {0, 0};
    to = {ExpandedLineLength(0), 0};
  } else if (line == LineCount() - 1) {
    // The last line goes with the break before it: there is no line after it to start at.
    from = {ExpandedLineLength(line - 1), line - 1};
    to = {ExpandedLineLength(line), line};
  } else {
    from = {0, line};
    to = {0, line + 1};
  }
  std::string text = LineModeText(from, to);
  DeleteLineRange(from, to);
  if (LineCount() == 1 && line == 0 && from == TVelPoint{0, 0} && to.Line == 0) SetLine(0, "");
  int newLine = std::min(line, LineCount() - 1);
  std::string expanded = ExpandedLine(newLine);
  int col = std::min<int>(before.Col, static_cast<int>(expanded.size()));
  // The caret keeps its column, clamped to the new line and stepped off a trail byte.
  if (col > 0 && col < static_cast<int>(expanded.size()) && CodePage::Ansi().ByteType(expanded, col + 1) == btTrail) --col;
  PutCaret({col, newLine});
  SetSelStart(m_caret);
  AddUndo(aukDelete, before, m_caret, from, to, std::move(text), false);
  ClearFixup();
}

void TVelEditor::DeleteToEOL() {
  if (!CanEdit()) return;
  WrapStep wrap(*this);
  int length = ExpandedCurLineLength();
  if (m_caret.Col >= length) return;
  std::string_view raw = m_lines->Strings(m_caret.Line);
  // The start is the caret snapped to a character start.
  TVelPoint from{GetExpandedPosInStr(raw, ByteCountAt(m_caret.Line, m_caret.Col)), m_caret.Line};
  SetSelStart(m_caret);
  DeleteRangeRecorded(from, {length, m_caret.Line}, from);
}

void TVelEditor::DeleteToBOL() {
  if (!CanEdit()) return;
  WrapStep wrap(*this);
  int col = std::min(m_caret.Col, ExpandedCurLineLength());
  SetSelStart(m_caret);
  // With nothing before the caret, it only moves to column 0, and nothing is recorded.
  if (col == 0) {
    PutCaretX(0);
    ClearFixup();
    return;
  }
  DeleteRangeRecorded({0, m_caret.Line}, {col, m_caret.Line}, {0, m_caret.Line});
}
