// Editor model: word wrap. Wrapped text is held as separate lines; each continuation line
// carries Breaked, so saving and copying join them without a break.
#include <algorithm>
#include <utility>

#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelEditorHelpers.h"
#include "text/VelStrUtils.h"

using namespace veledit;

// Returns -1 when the tab-expanded line fits in m_columnCount. Otherwise it returns the column
// just after the last single-byte delimiter that starts within the first m_columnCount columns.
// For example, with count 10, "aaaa,bbbbbbbbb" breaks at 5 when ',' is a delimiter. The result is
// at least 1, so each piece is at least one column wide.
int TVelEditor::WrapBreakColumn(std::string_view expanded) const {
  int count = m_columnCount;
  if (static_cast<int>(expanded.size()) <= count) return -1;
  const CodePage& cp = CodePage::Ansi();
  TCharSet delims = WordDelimiters();
  int lastDelimEnd = -1;
  for (int i = 0; i < count;) {
    uint8_t b = static_cast<uint8_t>(expanded[static_cast<size_t>(i)]);
    int len = cp.CharLength(expanded, static_cast<size_t>(i));
    if (len == 1 && delims.Contains(b)) lastDelimEnd = i + 1;
    if (i + len > count) break;
    i += len;
  }
  if (lastDelimEnd > 0) return lastDelimEnd;
  int cut = cp.ByteType(expanded, count) == btLead ? count - 1 : count;
  return std::max(1, cut);
}

// Caret, selection anchor and selection end all follow the text when lines are split or joined.
void TVelEditor::MapPoints(const std::function<TVelPoint(TVelPoint)>& map) {
  m_caret = map(m_caret);
  m_selAnchor = map(m_selAnchor);
  m_selEnd = map(m_selEnd);
}

// Splits each line first..last into pieces. The first piece keeps the line's attribute and each
// later piece gets a fresh attribute with Breaked set. Returns the index of the last resulting
// line.
int TVelEditor::WrapLines(int first, int last) {
  first = std::max(0, first);
  last = std::min(last, LineCount() - 1);
  if (last < first) return last;
  struct Piece {
    std::string text;
    TVelLineAttribute attr;
  };
  std::vector<Piece> pieces;
  std::vector<int> firstPieceOf;  // index in pieces of each source line's first piece
  std::vector<std::vector<int>> starts;  // piece start bytes per source line
  std::vector<std::string> sources;
  bool changed = false;
  for (int l = first; l <= last; ++l) {
    std::string raw(m_lines->Strings(l));
    const TVelLineAttribute* attr = std::as_const(*m_lines).GetLineAttribute(l);
    firstPieceOf.push_back(static_cast<int>(pieces.size()));
    std::vector<int> cols{0};  // byte where each piece starts
    sources.push_back(raw);
    Piece head{std::string(), attr ? *attr : TVelLineAttribute{}};
    int consumedBytes = 0;
    while (true) {
      // The rest of the line is expanded again on its own, so its tab stops count from the piece
      // start. The clamp makes each pass consume at least one byte and never more than the rest.
      std::string expanded = ExpandTab(raw, m_tabSize);
      int b = WrapBreakColumn(expanded);
      if (b <= 0) break;
      int n = std::clamp(GetActualPosInStr(raw, b), 1, static_cast<int>(raw.size()));
      consumedBytes += n;
      head.text = raw.substr(0, static_cast<size_t>(n));
      pieces.push_back(std::move(head));
      raw.erase(0, static_cast<size_t>(n));
      head = Piece{std::string(), TVelLineAttribute{}};
      head.attr.Set(alfBreaked, true);
      cols.push_back(consumedBytes);
      changed = true;
    }
    head.text = std::move(raw);
    pieces.push_back(std::move(head));
    starts.push_back(std::move(cols));
  }
  if (!changed) return last;
  int added = static_cast<int>(pieces.size()) - (last - first + 1);
  MapPoints([&](TVelPoint p) {
    if (p.Line > last) return TVelPoint{p.Col, p.Line + added};
    if (p.Line < first) return p;
    size_t src = static_cast<size_t>(p.Line - first);
    const std::vector<int>& cols = starts[src];
    const std::string& raw = sources[src];
    int size = static_cast<int>(raw.size());
    int length = GetExpandedPosInStr(raw, size);
    int n = p.Col >= length ? size : GetActualPosInStr(raw, p.Col);
    int extra = p.Col > length ? p.Col - length : 0;
    size_t k = 0;
    while (k + 1 < cols.size() && n > cols[k + 1]) ++k;
    int pieceEnd = k + 1 < cols.size() ? cols[k + 1] : size;
    std::string_view piece = std::string_view(raw).substr(static_cast<size_t>(cols[k]), static_cast<size_t>(pieceEnd - cols[k]));
    int col = GetExpandedPosInStr(piece, n - cols[k]) + extra;
    return TVelPoint{col, firstPieceOf[src] + first + static_cast<int>(k)};
  });
  std::vector<std::string> texts;
  texts.reserve(pieces.size());
  for (Piece& p : pieces) texts.push_back(p.text);
  m_lines->DeleteLines(first, last - first + 1);
  m_lines->InsertLines(first, texts);
  for (size_t i = 0; i < pieces.size(); ++i) m_lines->SetLineAttribute(first + static_cast<int>(i), pieces[i].attr);
  // Later lines move down, so the view is repainted to the bottom.
  InvalidateLines(first, -1);
  return last + added;
}

// Joins each Breaked line onto the line before it, though never onto a line above first. Returns
// last minus the number of joined lines. target[i] is the joined line that source line i goes to,
// and offset[i] is its byte offset there.
int TVelEditor::UnwrapLines(int first, int last) {
  first = std::max(0, first);
  last = std::min(last, LineCount() - 1);
  if (last <= first) return last;
  bool any = false;
  for (int l = first + 1; l <= last && !any; ++l) any = m_lines->GetBreaked(l);
  if (!any) return last;
  std::vector<std::string> texts;
  std::vector<TVelLineAttribute> attrs;
  std::vector<int> target(static_cast<size_t>(last - first + 1));
  std::vector<int> offset(static_cast<size_t>(last - first + 1));
  for (int l = first; l <= last; ++l) {
    std::string_view raw = m_lines->Strings(l);
    size_t i = static_cast<size_t>(l - first);
    if (l > first && m_lines->GetBreaked(l)) {
      offset[i] = static_cast<int>(texts.back().size());
      texts.back() += raw;
    } else {
      const TVelLineAttribute* attr = std::as_const(*m_lines).GetLineAttribute(l);
      texts.emplace_back(raw);
      attrs.push_back(attr ? *attr : TVelLineAttribute{});
      offset[i] = 0;
    }
    target[i] = first + static_cast<int>(texts.size()) - 1;
  }
  int removed = (last - first + 1) - static_cast<int>(texts.size());
  // The mapping reads the unjoined lines from m_lines, so it must run before they are replaced.
  // For pieces "abcde" and "fgh", column 2 of "fgh" maps to byte 7 of "abcdefgh".
  MapPoints([&](TVelPoint p) {
    if (p.Line > last) return TVelPoint{p.Col, p.Line - removed};
    if (p.Line < first) return p;
    size_t i = static_cast<size_t>(p.Line - first);
    if (offset[i] == 0) return TVelPoint{p.Col, target[i]};
    std::string_view piece = m_lines->Strings(p.Line);
    int size = static_cast<int>(piece.size());
    int length = GetExpandedPosInStr(piece, size);
    int n = p.Col >= length ? size : GetActualPosInStr(piece, p.Col);
    int extra = p.Col > length ? p.Col - length : 0;
    const std::string& joined = texts[static_cast<size_t>(target[i] - first)];
    return TVelPoint{GetExpandedPosInStr(joined, offset[i] + n) + extra, target[i]};
  });
  m_lines->DeleteLines(first, last - first + 1);
  m_lines->InsertLines(first, texts);
  for (size_t i = 0; i < attrs.size(); ++i) m_lines->SetLineAttribute(first + static_cast<int>(i), attrs[i]);
  InvalidateLines(first, -1);
  return last - removed;
}

// The layout of a paragraph depends on its text alone, so undo gives back the same lines.
int TVelEditor::RewrapParagraphAt(int index) {
  if (index < 0 || index >= LineCount()) return index;
  // Walks up to the paragraph's first line, which is not Breaked, and down past its continuation
  // lines. The paragraph is then joined into one line and wrapped again.
  int first = index;
  while (first > 0 && m_lines->GetBreaked(first)) --first;
  int last = index;
  while (last + 1 < LineCount() && m_lines->GetBreaked(last + 1)) ++last;
  UnwrapLines(first, last);
  return WrapLines(first, first);
}

void TVelEditor::RewrapLine(int index, std::string_view text) {
  // The new text replaces one row only; the paragraph around it is then laid out again.
  SetLineRaw(index, text);
  RewrapParagraphAt(index);
}

void TVelEditor::SetWordWrap(bool value) {
  if (value == m_wordWrap) return;
  bool modified = m_modified;
  {
    // The change guard outlives the update bracket: its closing notification stays quiet.
    ChangeGuard change(*this);
    UpdateGuard guard(*this);
    // Records hold positions in the other layout.
    m_undoList.Clear();
    m_redoList.Clear();
    if (value) {
      // A column block is switched to line mode before wrapping.
      if (m_blockMode == abmColumn) m_blockMode = abmLine;
      m_wordWrap = true;
      WrapLines(0, LineCount() - 1);
      // After wrapping, no line is wider than the column count, and the view returns to column 0.
      m_maxWidth = m_columnCount;
      SetLeftCol(0);
    } else {
      m_wordWrap = false;
      UnwrapLines(0, LineCount() - 1);
    }
    // The caret keeps its place in the text, which may now be thousands of rows further down
    // (or up): the view goes with it.
    FollowCaretVertically(m_caret.Line);
  }
  // Wrapping changes the layout, not the file's text.
  m_modified = modified;
  FireChanged();
}
