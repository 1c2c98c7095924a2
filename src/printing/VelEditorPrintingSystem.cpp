/*
 * Cuts an editor's lines into pages and rebuilds any page's rows on demand. Paginate computes the
 * layout and walks the chosen line range counting rows; through PageList it records each page's
 * first and last position and the comment-scanner state at its start. PageRows reparses only that
 * page's lines from the saved state, and AddLineRows cuts them into numbered, coloured rows. The
 * editor, options and metrics must be set, and Paginate run, before pages, rows or bands are asked
 * for; PrintAll runs Paginate itself.
 */
#include "printing/VelEditorPrintingSystem.h"

#include <algorithm>
#include <stdexcept>

#include "printing/VelPrintText.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "view/VelHighlighter.h"
#include "view/VelSyntax.h"

namespace {

// Pages are opened one after another; opening one closes the one before it.
class PageList {
 public:
  explicit PageList(std::vector<TVelEditorPageInfo>& pages) : m_pages(pages) {}
  void Open(int line, int offset, TVelScanState state) {
    if (!m_pages.empty()) {
      TVelEditorPageInfo& prev = m_pages.back();
      prev.EndLine = offset == 0 ? line - 1 : line;
      prev.EndOffset = offset == 0 ? -1 : offset - 1;
    }
    m_pages.push_back({line, offset, line, -1, state.InComment, state.Depth});
  }
  void Close(int lastLine) {
    m_pages.back().EndLine = lastLine;
    m_pages.back().EndOffset = -1;
  }

 private:
  std::vector<TVelEditorPageInfo>& m_pages;
};

// The scanner state after a line, scanning only lines that can change it: a comment opens at an
// opener and closes at a closer, so a line holding neither the one nor the other (whichever
// can apply) leaves the state as it was. Most lines of a long file are passed over this way.
void AdvanceState(TVelSyntax& syntax, std::string_view text, TVelScanState& state) {
  // An empty delimiter counts as absent, so a definition without a second opener or closer never
  // matches on it.
  auto holds = [text](const std::string& delimiter) {
    return !delimiter.empty() && text.find(delimiter) != std::string_view::npos;
  };
  const bool canChange = state.InComment ? holds(syntax.BlockCommentEnd1()) || holds(syntax.BlockCommentEnd2())
                                         : holds(syntax.BlockCommentStart1()) || holds(syntax.BlockCommentStart2());
  if (canChange) syntax.ParseLine(text, state.InComment, state.Depth);
}

bool IsJohab(const TVelEditor& editor) { return editor.HanguelCodeType() == aectJohab; }

}  // namespace

void TVelEditorPrintingSystem::SetEditor(const TVelEditor* editor, TVelSyntax* syntax) {
  m_editor = editor;
  m_syntax = syntax;
  m_pages.clear();
}

bool TVelEditorPrintingSystem::Highlighting() const {
  return m_editor && m_syntax && m_options && m_editor->HasOption(aeoHighlightSyntax) && m_options->SyntaxHighlight;
}

int TVelEditorPrintingSystem::PageAt(int line, int col) const {
  if (m_pages.empty() || line < m_pages.front().StartLine || line > m_pages.back().EndLine) return -1;
  // Pages are in text order: the last one that starts at or before the position holds it.
  auto after = std::upper_bound(m_pages.begin(), m_pages.end(), std::pair{line, col},
                                [](const std::pair<int, int>& pos, const TVelEditorPageInfo& p) {
                                  return pos < std::pair{p.StartLine, p.StartOffset};
                                });
  // Example: with pages starting at (0,0), (50,0) and (50,120), (50,10) falls on page 1. (50,130)
  // falls on page 2, because no page starts after it and upper_bound returns the end.
  return static_cast<int>(after - m_pages.begin()) - 1;
}

TVelEditorPrintingSystem::Range TVelEditorPrintingSystem::LineRange(bool selectionOnly) const {
  Range r{0, m_editor->LineCount() - 1};
  if (selectionOnly && m_editor->SelectAvail()) {
    const TVelPoint begin = m_editor->BlockBegin();
    const TVelPoint end = m_editor->BlockEnd();
    r.First = begin.Line;
    // A selection of whole lines ends at the start of the next one, which is not selected.
    r.Last = end.Col == 0 && end.Line > begin.Line ? end.Line - 1 : end.Line;
  }
  // Last is clamped to at least First; a text with no lines gives 0..0.
  r.First = std::clamp(r.First, 0, std::max(0, m_editor->LineCount() - 1));
  r.Last = std::clamp(r.Last, r.First, std::max(0, m_editor->LineCount() - 1));
  return r;
}

void TVelEditorPrintingSystem::Paginate(bool selectionOnly) {
  m_pages.clear();
  if (!m_editor || !m_options) return;
  m_layout = ComputePageLayout(*m_options, m_metrics, m_editor->LineCount());
  const Range range = LineRange(selectionOnly);
  const bool highlight = Highlighting();
  const bool wrap = m_options->WordWrap;
  const bool johab = IsJohab(*m_editor);
  const int tabSize = m_editor->TabSize();
  const int rowsPerPage = m_layout.RowsPerPage();
  std::string buffer;
  TVelScanState state;
  // Lines before the range are scanned only to bring the comment state up to the range's first
  // line.
  if (highlight)
    for (int i = 0; i < range.First; ++i)
      AdvanceState(*m_syntax, PreparePrintLine(m_editor->LineView(i), tabSize, johab, buffer).Text, state);

  PageList pages(m_pages);
  pages.Open(range.First, 0, state);
  int rows = 0;  // rows on the open page
  for (int line = range.First; line <= range.Last; ++line) {
    const TVelPrintLine prepared = PreparePrintLine(m_editor->LineView(line), tabSize, johab, buffer);
    const std::string_view text = prepared.Text;
    // A form feed starts a page, unless the page is still empty (no blank pages) or it is all
    // that is left of the range.
    if (prepared.FormFeeds > 0 && rows > 0 && !(line == range.Last && text.empty())) {
      pages.Open(line, 0, state);
      rows = 0;
    }
    // The state before the line is kept because a page that starts inside this line is reparsed by
    // PageRows from the line's start.
    const TVelScanState lineStart = state;
    if (highlight) AdvanceState(*m_syntax, text, state);
    if (!wrap || text.empty()) {
      // Without wrapping each line is one row. With 60 rows per page, the next page opens at the
      // line after the 60th and carries the state after that line.
      if (++rows >= rowsPerPage && line < range.Last) {
        pages.Open(line + 1, 0, state);
        rows = 0;
      }
      continue;
    }
    for (size_t offset = 0; offset < text.size();) {
      offset += static_cast<size_t>(WrappedRowLength(text, offset, m_layout.CharsPerRow));
      if (++rows < rowsPerPage) continue;
      // A page that fills in mid-line opens the next one at the byte offset reached, with the
      // state from before the line. A page that fills at the line's end opens the next one at the
      // following line, with the state after it.
      if (offset < text.size()) pages.Open(line, static_cast<int>(offset), lineStart);
      else if (line < range.Last) pages.Open(line + 1, 0, state);
      else continue;  // the last row of the range fills the page: no empty page after it
      rows = 0;
    }
  }
  pages.Close(range.Last);
}

void TVelEditorPrintingSystem::AddLineRows(int line, std::string_view text, int from, int to, int& top,
                                           std::vector<TVelPrintRow>& rows) const {
  // Without word wrap a row is the rest of the line, cut a little beyond the right edge.
  const bool wrap = m_options->WordWrap;
  // Without wrap a row holds CharsPerRow+2 bytes, at least 3, so 80 gives 82. The offset then
  // jumps to the end, so nothing after that row is printed.
  const int capacity = wrap ? m_layout.CharsPerRow : std::max(1, m_layout.CharsPerRow) + 2;
  const bool highlight = Highlighting();
  const int rowsPerPage = m_layout.RowsPerPage();
  const int end = std::min<int>(to, static_cast<int>(text.size()));
  int offset = from;
  // A do-while, so an empty line still yields one row and gets its number.
  do {
    // rows holds the whole page so far, so once the page is full every later line adds nothing.
    if (static_cast<int>(rows.size()) >= rowsPerPage) return;
    const int length = WrappedRowLength(text, static_cast<size_t>(offset), capacity);
    const int rowEnd = std::min(end, offset + length);
    TVelPrintRow row;
    row.Line = line;
    row.Offset = offset;
    row.Top = top;
    if (offset == 0 && m_layout.NumberDigits > 0) {
      // "%*d": right-aligned in the column's digits
      row.Number = std::to_string(line + 1);
      if (static_cast<int>(row.Number.size()) < m_layout.NumberDigits)
        row.Number.insert(0, static_cast<size_t>(m_layout.NumberDigits) - row.Number.size(), ' ');
    }
    if (!highlight) {
      if (rowEnd > offset) row.Runs.push_back({0, std::string(text.substr(offset, rowEnd - offset)), clNone});
    } else {
      // Tokens are those of the ParseLine that PageRows ran for this line just before this call,
      // each clipped to the row. A token "abc" starting at 10, on a row from 8 to 11, gives "a" at
      // Col 2.
      for (const TVelTokenRun& token : m_syntax->Tokens()) {
        const int a = std::max(offset, token.Start);
        const int b = std::min(rowEnd, token.Start + static_cast<int>(token.Text.size()));
        if (a >= b) continue;
        const std::string_view piece = token.Text.substr(static_cast<size_t>(a - token.Start), static_cast<size_t>(b - a));
        // Every run is drawn in the body font, so neighbours of one colour are one run.
        if (!row.Runs.empty() && row.Runs.back().Color == token.Color) row.Runs.back().Text += piece;
        else row.Runs.push_back({a - offset, std::string(piece), token.Color});
      }
    }
    rows.push_back(std::move(row));
    top += m_layout.RowHeight;
    offset = wrap ? rowEnd : end;
  } while (offset < end);
}

bool TVelEditorPrintingSystem::PageRows(int index, std::vector<TVelPrintRow>& rows) const {
  rows.clear();
  if (index < 0 || index >= PageCount() || !m_editor || !m_options) return false;
  const TVelEditorPageInfo& page = m_pages[static_cast<size_t>(index)];
  const bool highlight = Highlighting();
  const bool johab = IsJohab(*m_editor);
  TVelScanState state{page.InComment, page.CommentDepth};
  std::string buffer;
  int top = m_layout.BodyTop;
  for (int line = page.StartLine; line <= page.EndLine && line < m_editor->LineCount(); ++line) {
    const std::string_view text = PreparePrintLine(m_editor->LineView(line), m_editor->TabSize(), johab, buffer).Text;
    // Every line is parsed here, not just those that can change state, because AddLineRows needs
    // this line's tokens and the next line needs the resulting state.
    if (highlight) m_syntax->ParseLine(text, state.InComment, state.Depth);
    const int from = line == page.StartLine ? page.StartOffset : 0;
    // EndOffset is the last byte printed, so 119 gives an end of 120; -1 means the whole line.
    const int to = line == page.EndLine && page.EndOffset >= 0 ? page.EndOffset + 1 : static_cast<int>(text.size());
    AddLineRows(line, text, from, to, top, rows);
  }
  return true;
}

TVelPrintBand TVelEditorPrintingSystem::Band(const TVelPrintNote& note, int top, const TVelPrintFontMetrics& font,
                                             int index, TVelPrintNoteContext context) const {
  TVelPrintBand band;
  band.Visible = note.Visible;
  band.Top = top;
  // A hidden band, or one for a page outside the list, keeps Visible and Top but gets no texts.
  if (!note.Visible || index < 0 || index >= PageCount()) return band;
  context.Page = index + 1;
  context.PageCount = PageCount();
  const TVelRect& page = m_layout.Page;
  const CodePage& cp = CodePage::Ansi();
  const std::string* texts[] = {&note.TextLeft, &note.TextCenter, &note.TextRight};
  for (int slot = 0; slot < 3; ++slot) {
    if (texts[slot]->empty()) continue;
    // Placeholders are expanded and the result is converted from UTF-8 to the ANSI code page; the
    // width then counts one cell per byte.
    std::string text = cp.FromUtf8(ExpandPrintNote(*texts[slot], context));
    const int width = static_cast<int>(text.size()) * std::max(1, font.CharWidth);
    // Example: with page.Left 100 and width 2000, a 10-byte text at CharWidth 20 is 200 wide. Its
    // left edge is 100 in the left slot, 1000 centred, and page.Right - 200 in the right slot.
    const int left = slot == 0 ? page.Left : slot == 1 ? page.Left + (page.Width() - width) / 2 : page.Right - width;
    band.Texts.push_back({left, std::move(text)});
  }
  return band;
}

TVelPrintBand TVelEditorPrintingSystem::HeaderBand(int index, TVelPrintNoteContext context) const {
  if (!m_options) return {};
  return Band(m_options->Header, m_layout.HeaderTop, m_metrics.Header, index, std::move(context));
}

TVelPrintBand TVelEditorPrintingSystem::FooterBand(int index, TVelPrintNoteContext context) const {
  if (!m_options) return {};
  return Band(m_options->Footer, m_layout.FooterTop, m_metrics.Footer, index, std::move(context));
}

TVelPrintResult TVelEditorPrintingSystem::Print(IVelPrintTarget& target, int firstPage, int lastPage,
                                                const std::string& title, int copies) {
  m_lastError.clear();
  // With no pages lastPage becomes -1, which gives aprNothing; the error text is cleared on every
  // call.
  firstPage = std::max(firstPage, 0);
  lastPage = std::min(lastPage, PageCount() - 1);
  if (!m_options || firstPage > lastPage) return aprNothing;
  return RunJob(target, firstPage, lastPage, title, copies);
}

TVelPrintResult TVelEditorPrintingSystem::PrintAll(IVelPrintTarget& target, bool selectionOnly, int copies,
                                                   const std::string& title) {
  Paginate(selectionOnly);
  return Print(target, 0, PageCount() - 1, title, copies);
}

TVelPrintResult TVelEditorPrintingSystem::RunJob(IVelPrintTarget& target, int first, int last,
                                                 const std::string& title, int copies) {
  // OnPrintingStart and OnPrintingEnd bracket the job whether it prints, is cancelled or fails
  // with a std::exception.
  if (Events.OnPrintingStart) Events.OnPrintingStart();
  TVelPrintResult result = aprPrinted;
  bool started = false;
  try {
    started = target.BeginJob(title, std::max(1, copies));
    if (!started) throw std::runtime_error("the print job could not be started");
    const std::vector<TVelSheetCell> cells = SheetCells(m_metrics, PagesPerSide(m_options->PagesPerSheet));
    size_t slot = 0;
    for (int page = first; page <= last; ++page) {
      bool cancel = false;
      // Progress reports the 1-based page and last+1, so pages 2..4 report 3, 4 and 5 of 5. Cancel
      // is checked before the page is drawn, so that page is not printed.
      if (Events.OnPrintingProgress) Events.OnPrintingProgress(page + 1, last + 1, cancel);
      if (cancel) {
        result = aprCancelled;
        break;
      }
      // NewSheet is called only after every cell of the current sheet is used, never before the
      // first page.
      if (slot == cells.size()) {
        target.NewSheet();
        slot = 0;
      }
      target.DrawPage(page, cells[slot++]);
    }
  } catch (const std::exception& e) {
    result = aprFailed;
    m_lastError = e.what();
  }
  // EndJob runs only after a successful BeginJob and is told whether the user cancelled.
  if (started) {
    try {
      // A false EndJob downgrades only a printed result to a failure; a cancel or an earlier
      // failure stays as it is.
      if (!target.EndJob(result == aprCancelled) && result == aprPrinted) {
        result = aprFailed;
        m_lastError = "the print job could not be finished";
      }
    } catch (const std::exception& e) {
      if (result == aprPrinted) result = aprFailed;
      if (m_lastError.empty()) m_lastError = e.what();
    }
  }
  if (Events.OnPrintingEnd) Events.OnPrintingEnd();
  return result;
}
