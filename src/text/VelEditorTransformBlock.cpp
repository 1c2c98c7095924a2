// Text transformations over a selection: filling a column block, auto numbering, case
// conversion, line comments, column block sums, page breaks and soft breaks.
#include <algorithm>
#include <charconv>

#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelEditorHelpers.h"
#include "text/VelEditorTransformHelpers.h"
#include "text/VelNumberFormat.h"
#include "text/VelStrUtils.h"

using namespace veledit;

namespace {

// The longest prefix of text that fits width columns without splitting a double-byte character.
std::string_view CutToWidth(std::string_view text, int width) {
  // A text no longer than width bytes is returned whole, so byte count stands for column count
  // here.
  if (static_cast<int>(text.size()) <= width) return text;
  const CodePage& cp = CodePage::Ansi();
  size_t n = 0;
  while (n < text.size()) {
    const size_t len = static_cast<size_t>(cp.CharLength(text, n));
    // The loop stops before a character that would cross width. For example, "a" followed by a
    // two-byte character with width 2 gives "a", and the caller pads the missing column with
    // blanks.
    if (n + len > static_cast<size_t>(width)) break;
    n += len;
  }
  return text.substr(0, n);
}

// Each alignment option yields exactly width bytes made of fill text plus blanks; with no
// alignment option, or a zero width or empty fill, nothing is inserted.
std::string Shape(std::string_view fill, int width, TVelFillBlockOptions options) {
  if (width <= 0 || fill.empty()) return "";
  if (options.Contains(afboLeftAlign)) {
    std::string out(CutToWidth(fill, width));
    return out + Blanks(width - static_cast<int>(out.size()));
  }
  if (options.Contains(afboRightALign)) {
    std::string out(CutToWidth(fill, width));
    return Blanks(width - static_cast<int>(out.size())) + out;
  }
  // Whole copies are repeated first, then a cut tail. Fill "ab" at width 5 gives "abab" plus "a",
  // and no blanks are needed.
  if (options.Contains(afboFillAll)) {
    std::string out;
    while (static_cast<int>(out.size()) + static_cast<int>(fill.size()) <= width) out += fill;
    out += CutToWidth(fill, width - static_cast<int>(out.size()));
    return out + Blanks(width - static_cast<int>(out.size()));
  }
  return "";
}

// A block's text as an integer: optional blanks around an optional '-' and digits.
bool ReadInteger(std::string_view text, int64_t& value) {
  // Only spaces are trimmed. Empty or all-blank text is not an integer.
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b == e) return false;
  const auto r = std::from_chars(text.data() + b, text.data() + e, value);
  // A '+', inner blanks, trailing characters such as "12a", or an out-of-range value all fail,
  // because the parse must consume every trimmed byte.
  return r.ec == std::errc() && r.ptr == text.data() + e;
}

}  // namespace

// --- filling a column block ---

void TVelEditor::FillBlock(std::string_view fillStr, TVelFillBlockOptions options, long double startNumber,
                           long double difference) {
  if (!CanEdit() || m_wordWrap || m_blockMode != abmColumn || !SelectAvail()) return;
  const bool autoInc = options.Contains(afboUseAutoInc);
  // The format is checked before any line is touched.
  if (autoInc) CheckNumberFormat(fillStr);
  const TVelPoint b = BlockBegin(), e = BlockEnd();
  // A block that reaches past the last line is clamped to the lines that exist.
  const int last = std::min(e.Line, LineCount() - 1);
  UpdateGuard guard(*this);
  RecordSelection();
  LineBatch batch(*this);
  long double value = startNumber;
  int lastInserted = 0;
  for (int l = b.Line; l <= last; ++l) {
    std::string raw(m_lines->Strings(l));
    // Columns are measured on the tab-expanded copy, while edits go into raw; GetActualPosInStr
    // maps a column back to a byte offset in raw.
    std::string expanded = ExpandTab(raw, m_tabSize);
    const int left = AlignToCharBoundary(expanded, b.Col);
    // Both edges snap to character boundaries, and right is never less than left, so width is
    // never negative.
    const int right = std::max(left, AlignToCharBoundary(expanded, e.Col));
    const int width = right - left;
    std::string fill;
    if (!autoInc) {
      fill.assign(fillStr);
    } else if (options.Contains(afboIncDecOnly)) {
      const int size = static_cast<int>(expanded.size());
      // A line that ends before the block's left column gives empty text, which is kept as the
      // fill.
      std::string own = left < size ? expanded.substr(static_cast<size_t>(left), static_cast<size_t>(std::min(width, size - left))) : "";
      int64_t n = 0;
      // Every integer counts, -1 included: it is a value, not a "none" mark.
      fill = ReadInteger(own, n) ? FormatNumber(fillStr, static_cast<long double>(n) + difference).value_or("") : own;
    } else {
      fill = FormatNumber(fillStr, value).value_or("");
      // Numbers advance once per line. Start 1 with difference 2 gives 1, 3, 5.
      value += difference;
    }
    const std::string shaped = Shape(fill, width, options);
    const int length = static_cast<int>(expanded.size());
    // Short lines are padded so the insert lands at the block's column. An expanded length of 3
    // with left at 6 appends 3 spaces.
    if (length < left) raw.append(static_cast<size_t>(left - length), ' ');
    const int n = std::min<int>(GetActualPosInStr(raw, left), static_cast<int>(raw.size()));
    // Overwrite removes the bytes between the block's columns first; otherwise existing text is
    // pushed right by the inserted width.
    if (options.Contains(afboOverwrite)) {
      const int m = std::min<int>(GetActualPosInStr(raw, right), static_cast<int>(raw.size()));
      if (m > n) raw.erase(static_cast<size_t>(n), static_cast<size_t>(m - n));
    }
    raw.insert(static_cast<size_t>(n), shaped);
    // Only the last line's inserted length is kept, because it sets where the new selection ends.
    lastInserted = static_cast<int>(shaped.size());
    batch.Set(l, raw);
  }
  batch.Commit(true);
  m_blockMode = abmColumn;
  m_selAnchor = b;
  // In insert mode the block widens by the inserted text. With e.Col 10 and 4 bytes inserted, the
  // end column becomes 14.
  m_selEnd = {options.Contains(afboOverwrite) ? e.Col : e.Col + lastInserted, e.Line};
  PutCaret(m_selEnd);
  RecordSelectionAfter();
  ClearFixup();
}

// --- auto numbering ---

void TVelEditor::InsertAutoNumber(std::string_view formatStr, long double startNumber, long double difference,
                                  int count) {
  // Numbering works only in line block mode and with a positive count.
  if (!CanEdit() || m_blockMode != abmLine || count <= 0) return;
  // An invalid format raises here, before anything changes.
  FormatNumber(formatStr, startNumber);
  std::string text;
  long double value = startNumber;
  for (int k = 0; k < count; ++k) {
    // Each number gets its own CRLF-ended line. Start 1, difference 1, count 3 gives three lines
    // holding 1, 2 and 3.
    text += FormatNumber(formatStr, value).value_or("");
    text += "\r\n";
    value += difference;
  }
  SetSelText(text);
  // A recording macro stores the inserted text itself, not the command.
  if (m_macro && m_macro->Recording()) m_macro->AddInsertStep(text);
}

// --- case conversion ---

void TVelEditor::ConvertSelText(TVelTextConvertType convType) {
  if (!CanEdit() || !SelectAvail()) return;
  const CodePage& cp = CodePage::Ansi();
  const TVelPoint b = BlockBegin(), e = BlockEnd();
  const int last = std::min(e.Line, LineCount() - 1);
  const bool column = m_blockMode == abmColumn;
  UpdateGuard guard(*this);
  RecordSelection();
  LineBatch batch(*this);
  for (int l = b.Line; l <= last; ++l) {
    std::string raw(m_lines->Strings(l));
    const int size = static_cast<int>(raw.size());
    // In column mode every line uses the block's columns. Otherwise only the first line starts at
    // b.Col, only the last line stops at e.Col, and middle lines convert whole.
    const int from = column || l == b.Line ? std::min(ByteCountAt(l, b.Col), size) : 0;
    const int to = column || l == e.Line ? std::min(ByteCountAt(l, e.Col), size) : size;
    if (to <= from) continue;
    std::string_view piece(raw.data() + from, static_cast<size_t>(to - from));
    std::string converted;
    switch (convType) {
      case atctUpper: converted = cp.UpperCase(piece); break;
      case atctLower: converted = cp.LowerCase(piece); break;
      // Any other type leaves converted empty, which the length check below then skips.
      case atctInvert: converted = InvertCase(piece); break;
      case atctCapitalize: converted = CapitalizeWords(piece); break;
    }
    // Case mapping keeps byte lengths, so the selection still covers the same characters.
    if (converted.size() != piece.size()) continue;
    raw.replace(static_cast<size_t>(from), piece.size(), converted);
    batch.Set(l, raw);
  }
  // When no line changed, the selection record added above is dropped again, so no empty undo step
  // remains.
  if (!batch.Commit(true))
    m_undoList.DeleteLast();
  else
    RecordSelectionAfter();
}

// --- line comments ---

bool TVelEditor::CommentLinesRange(int& first, int& last, int& column) const {
  if (!CanEdit() || m_wordWrap || !SelectAvail() || !HasOption(aeoHighlightSyntax)) return false;
  const TVelPoint b = BlockBegin(), e = BlockEnd();
  first = b.Line;
  last = std::min(e.Line, LineCount() - 1);
  if (e.Line > b.Line && e.Col == 0) --last;
  // The comment goes in at the smaller of the selection's two columns on every line.
  column = std::min(m_selAnchor.Col, m_selEnd.Col);
  return last >= first;
}

void TVelEditor::AddLineComment(std::string_view lineComment) {
  int first = 0, last = 0, column = 0;
  if (lineComment.empty() || !CommentLinesRange(first, last, column)) return;
  UpdateGuard guard(*this);
  RecordSelection();
  LineBatch batch(*this);
  for (int l = first; l <= last; ++l) {
    std::string raw(m_lines->Strings(l));
    // Lines shorter than the column get the comment at their end.
    const int n = std::min<int>(ByteCountAt(l, column), static_cast<int>(raw.size()));
    raw.insert(static_cast<size_t>(n), lineComment);
    batch.Set(l, raw);
  }
  batch.Commit(true);
  // The selection columns move by the comment's length only when the block's end line was
  // commented.
  if (last == BlockEnd().Line) {
    const int shift = static_cast<int>(lineComment.size());
    m_selAnchor.Col += shift;
    m_selEnd.Col += shift;
    if (m_caret.Line == last) PutCaretX(m_caret.Col + shift);
  }
  RecordSelectionAfter();
  ClearFixup();
}

void TVelEditor::RemoveLineComment(std::string_view lineComment) {
  int first = 0, last = 0, column = 0;
  if (lineComment.empty() || !CommentLinesRange(first, last, column)) return;
  UpdateGuard guard(*this);
  LineBatch batch(*this);
  for (int l = first; l <= last; ++l) {
    std::string raw(m_lines->Strings(l));
    const int n = std::min<int>(ByteCountAt(l, column), static_cast<int>(raw.size()));
    // PosFrom is 1-based, so a line counts only when the comment starts exactly at byte n; other
    // lines stay untouched.
    if (PosFrom(lineComment, raw, 1) != n + 1) continue;
    raw.erase(static_cast<size_t>(n), lineComment.size());
    batch.Set(l, raw);
  }
  // Nothing removed: no undo step at all.
  if (batch.Empty()) return;
  RecordSelection();
  batch.Commit(true);
  // After bytes are removed, the caret is snapped back onto a valid column of its line.
  PutCaretX(AlignedCol(m_caret.Line, m_caret.Col));
  RecordSelectionAfter();
  ClearFixup();
}

// --- column block sums ---

double TVelEditor::CalcSelectedColumnBlockSum() const {
  if (m_blockMode != abmColumn || !SelectAvail()) return 0;
  double total = 0;
  // Each selected line is parsed on its own; a line that is not a number adds 0.
  for (const std::string& line : SplitTextLines(SelText())) total += StrToFloatDefault(line, 0);
  return total;
}

double TVelEditor::CalcSelectedColumnBlockAverage() const {
  if (m_blockMode != abmColumn || !SelectAvail()) return 0;
  // The divisor counts every block line, numeric or not. Lines "3", "x" and "5" give 8 / 3.
  const int lines = std::min(BlockEnd().Line, LineCount() - 1) - BlockBegin().Line + 1;
  return lines > 0 ? CalcSelectedColumnBlockSum() / lines : 0;
}

// --- page breaks and soft breaks ---

void TVelEditor::InsertPageBreak() {
  if (!CanEdit() || m_wordWrap) return;
  UpdateGuard guard(*this);
  const int before = m_undoList.Count();
  ReplaceSelectionByNothing();
  // The form feed must start a line. A caret past column 0 first breaks the line with auto indent
  // held off, and the flag is then restored.
  if (m_caret.Col != 0) {
    const bool saved = m_noAutoIndent;
    m_noAutoIndent = true;
    InsertNewLine();
    m_noAutoIndent = saved;
  }
  const TVelPoint at = m_caret;
  InsertInfo info;
  InsertAtCaretEx("\f", &info);
  // The record covers the blanks the insert padded in before the form feed. It is linked when the
  // steps above already added records.
  AddUndo(aukInsert, at, m_caret, info.start, m_caret, Blanks(info.padCols) + "\f", m_undoList.Count() > before);
  // All records added since the command began are tied together.
  LinkRecordsSince(before);
  if (m_macro && m_macro->Recording()) m_macro->AddInsertStep("\f");
  ClearFixup();
}

void TVelEditor::WrappedLineToNewLine() {
  // Only the read-only option is checked here, not CanEdit.
  if (HasOption(aeoReadOnly) || !SelectAvail()) return;
  const TVelPoint b = BlockBegin(), e = BlockEnd();
  bool changed = false;
  for (int l = b.Line; l <= e.Line && l < LineCount(); ++l)
    if (m_lines->GetBreaked(l)) {
      m_lines->SetBreaked(l, false);
      changed = true;
    }
  if (!changed) return;
  // The records describe the text with its soft breaks; replayed now they would put text
  // across the new hard breaks. The change cannot be told as text, so the lists go.
  m_undoList.Clear();
  m_redoList.Clear();
  SetModified(true);
  // The view is repainted at once only when no update batch is open.
  if (m_view && m_updateCount == 0) m_view->InvalidateAll();
}
