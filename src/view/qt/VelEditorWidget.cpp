/*
 * Shows a TVelEditor in a Qt scroll area and serves as the editor's view and message sink. The
 * editor holds the text, caret, selection and scroll position. The widget works out the pixel
 * metrics (cell width, row height, row ascent) and pushes them to the editor, which then supplies
 * the text rectangle and visible row count that painting and hit-testing use. Rows are drawn
 * through TVelCellPainter, with a syntax scan state carried line by line from TopLine. Keys,
 * mouse, drag-and-drop and input-method events are turned into editor or commander calls. The
 * scroll bars mirror TopLine and LeftCol in both directions, and m_syntaxLink guards against
 * feedback between them.
 */
#include "view/qt/VelEditorWidget.h"

#include "view/qt/QtColors.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDrag>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>

#include "controls/qt/QuorEditUtilsQt.h"
#include "extensions/VelEditorCommander.h"
#include "extensions/qt/VelQtKeys.h"
#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "view/VelEditorLayout.h"
#include "view/VelEditorSyntaxLink.h"
#include "view/VelHighlighter.h"
#include "view/VelSyntax.h"
#include "view/qt/VelCellPainter.h"
#include "view/qt/VelGutterImages.h"

namespace {

// This MIME type is private to these widgets. Its data is the source widget's address, and
// DragSource checks only that the type is present.
constexpr const char* DragMime = "application/x-quoredit-editor-text";

QString FromAnsi(std::string_view text) {
  const std::string utf8 = CodePage::Ansi().ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToAnsi(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return CodePage::Ansi().FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

// TVelRect's Right and Bottom are exclusive, while QRect's corner points are inclusive. So {0, 0,
// 100, 20} becomes a QRect of 100 by 20.
QRect ToQRect(const TVelRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

}  // namespace

TVelEditorWidget::TVelEditorWidget(QWidget* parent, TVelEditor* editor)
    : QAbstractScrollArea(parent), m_editor(editor) {
  // With no editor given, the widget creates one and owns it through m_ownedEditor.
  if (!m_editor) {
    m_ownedEditor = std::make_unique<TVelEditor>();
    m_editor = m_ownedEditor.get();
  }
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  // With this attribute Qt does not clear the viewport before each paintEvent.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setCursor(Qt::IBeamCursor);
  // Tracking lets the cursor shape and link hover follow the mouse with no button held.
  viewport()->setMouseTracking(true);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  m_gutterImages = DefaultGutterImages();
  // The commander is created before SetShortCut, which hands the key map to it.
  m_commander = std::make_unique<TVelEditorCommander>(*m_editor);
  // Passing nullptr installs the shared default map.
  SetShortCut(nullptr);
  SetEditorFont(QString::fromStdString(m_look.FontName), m_look.FontSize);
  Attach();
}

TVelEditorWidget::~TVelEditorWidget() {
  // The commander is dropped first. Then the editor's links back to this widget, its clipboard and
  // its syntax link are cleared, but only those that still point here.
  m_commander.reset();
  m_editor->SetView(nullptr);
  if (m_editor->Clipboard() == &m_clipboard) m_editor->SetClipboard(nullptr);
  if (m_editor->Messages() == this) m_editor->SetMessages(nullptr);
  if (m_syntaxLink && m_editor->Syntax() == m_syntaxLink.get()) m_editor->SetSyntax(nullptr);
}

void TVelEditorWidget::Attach() {
  m_editor->SetView(this);
  // A clipboard or message sink the editor already has is left in place.
  if (!m_editor->Clipboard()) m_editor->SetClipboard(&m_clipboard);
  if (!m_editor->Messages()) m_editor->SetMessages(this);
  // Existing handlers are chained, not replaced: each new lambda calls the previous handler first.
  auto prevChanged = m_editor->OnChanged;
  m_editor->OnChanged = [this, prevChanged](TVelEditor& e) {
    if (prevChanged) prevChanged(e);
    if (m_lastLineCount != e.LineCount()) {
      // The line-number column grows with the digits of the line count + 1.
      if (LineNumberDigits(m_lastLineCount) != LineNumberDigits(e.LineCount())) LayoutText();
      m_lastLineCount = e.LineCount();
      UpdateScrollBars();
    }
    // editorChanged fires on every change, including those that leave the line count alone.
    emit editorChanged();
  };
  auto prevPos = m_editor->OnPosChanged;
  m_editor->OnPosChanged = [this, prevPos](TVelEditor& e) {
    if (prevPos) prevPos(e);
    emit caretMoved();
  };
  // This is the baseline the OnChanged handler compares against to spot a change in line count.
  m_lastLineCount = m_editor->LineCount();
}

void TVelEditorWidget::SetShortCut(const TVelEditorShortCut* keyMap) {
  if (!keyMap) {
    // The default map is built once, on first use, and shared by every widget that passes nullptr.
    static const TVelEditorShortCut defaults = [] {
      TVelEditorShortCut map;
      map.LoadDefault();
      return map;
    }();
    keyMap = &defaults;
  }
  m_commander->SetShortCut(keyMap);
}

void TVelEditorWidget::SetMacro(TVelEditorMacro* macro) { m_commander->SetMacro(macro); }

void TVelEditorWidget::SetSyntax(TVelSyntax* syntax) {
  m_syntax = syntax;
  m_highlighter.reset();
  // The editor's syntax is cleared only if it is this widget's own link, so a syntax set on the
  // editor by other code stays. With a null syntax, highlighting simply stops.
  if (m_syntaxLink && m_editor->Syntax() == m_syntaxLink.get()) m_editor->SetSyntax(nullptr);
  m_syntaxLink.reset();
  TVelEditorStrings& lines = m_editor->Lines();
  if (syntax) {
    // States stored under another definition are void. Without a definition nothing reads
    // them and the next definition clears them; only lines that carry records are visited.
    lines.ClearFlagOfAll(alfParsed);
    m_highlighter = std::make_unique<TVelHighlighter>(lines, *syntax, m_editor->TabSize());
    m_syntaxLink = std::make_unique<TVelEditorSyntaxLink>(*syntax);
    m_editor->SetSyntax(m_syntaxLink.get());
  }
  viewport()->update();
}

void TVelEditorWidget::SetPresentation(const TVelEditorPresentation& look) {
  const bool fontChanged = look.FontName != m_look.FontName || look.FontSize != m_look.FontSize ||
                           look.FontStyle != m_look.FontStyle || look.LineSpace != m_look.LineSpace;
  m_look = look;
  if (m_look.LeftScrollBar) {
    // A left scroll bar comes from mirroring the whole scroll area. The viewport is set back to
    // left-to-right so text and columns still run left to right.
    setLayoutDirection(Qt::RightToLeft);
    viewport()->setLayoutDirection(Qt::LeftToRight);
  } else {
    setLayoutDirection(Qt::LeftToRight);
  }
  setFrameShape(m_look.BorderSingle ? QFrame::StyledPanel : QFrame::NoFrame);
  if (fontChanged) SetEditorFont(QString::fromStdString(m_look.FontName), m_look.FontSize);
  else UpdateMetrics();
}

void TVelEditorWidget::SetEditorFont(const QString& family, int pointSize) {
  m_look.FontName = family.toStdString();
  m_look.FontSize = pointSize;
  // The style bits are applied after CellGridFont, which builds a plain font from family and size.
  m_font = CellGridFont(family, pointSize);
  m_font.setBold(m_look.FontStyle.Contains(fsBold));
  m_font.setItalic(m_look.FontStyle.Contains(fsItalic));
  m_font.setUnderline(m_look.FontStyle.Contains(fsUnderline));
  m_font.setStrikeOut(m_look.FontStyle.Contains(fsStrikeOut));
  UpdateMetrics();
}

void TVelEditorWidget::SetGutterImages(const QList<QPixmap>& images) {
  m_gutterImages = images;
  viewport()->update();
}

QFont TVelEditorWidget::FontFor(int syntaxFontIndex) const {
  QFont f = m_font;
  // Without a syntax, the base font is returned. Otherwise only the style bits of the syntax font
  // at that index are applied, and the family and size stay the base font's.
  if (!m_syntax) return f;
  const TVelSyntaxFont& sf = m_syntax->Font(static_cast<TVelSyntaxFontIndex>(syntaxFontIndex));
  f.setBold(sf.Style.Contains(fsBold));
  f.setItalic(sf.Style.Contains(fsItalic));
  f.setUnderline(sf.Style.Contains(fsUnderline));
  f.setStrikeOut(sf.Style.Contains(fsStrikeOut));
  return f;
}

void TVelEditorWidget::UpdateMetrics() {
  // Cells are as wide as the widest style in use, so bold and italic runs stay on the grid.
  QFont metric = m_font;
  if (m_syntax) {
    // Bold and italic of every syntax style are merged, so a bold keyword style and an italic
    // comment style give a bold italic metric font.
    for (int i = 0; i < sfFontCount; ++i) {
      const TFontStyles st = m_syntax->Font(static_cast<TVelSyntaxFontIndex>(i)).Style;
      if (st.Contains(fsBold)) metric.setBold(true);
      if (st.Contains(fsItalic)) metric.setItalic(true);
    }
  }
  m_metricFont = metric;
  const QFontMetrics fm(metric);
  // The cell width is the advance of 'M', held to at least 1 pixel.
  m_charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
  // The painter's cache is cleared because its key holds only style bits and the base font may
  // have changed.
  m_cells.Reset();
  const TVelCellPainter::RowMetrics room = m_cells.MetricsFor(metric);
  m_rowAscent = room.Ascent;
  // For example, ascent 13, descent 4, line space 2 and the current-line option give 13 + 4 + 2 +
  // 2 = 21. The extra 2 pixels, with the 1-pixel text offset in PaintRowText, leave room for the
  // dotted frame around the caret's row.
  m_rowHeight = room.Ascent + room.Descent + m_look.LineSpace + (m_editor->HasOption(aeoHighlightCurrentLine) ? 2 : 0);
  // The editor gets the new cell size and row height before LayoutText computes the text rectangle
  // from them.
  m_editor->SetCharWidth(m_charWidth);
  m_editor->SetLineHeight(m_rowHeight);
  LayoutText();
}

void TVelEditorWidget::LayoutText() {
  const QRect client = viewport()->rect();
  // The viewport's inclusive QRect becomes exclusive right and bottom edges. The text rectangle
  // also depends on the options, gutter width, row and cell size, and line count.
  const TVelRect r = ComputeTextRect({client.left(), client.top(), client.right() + 1, client.bottom() + 1},
                                     m_editor->Options(), m_rowHeight, m_look.LineSpace, m_look.GutterWidth,
                                     m_charWidth, m_editor->LineCount());
  m_editor->SetEditRect(r);
  UpdateScrollBars();
  viewport()->update();
}

QRect TVelEditorWidget::TextRect() const { return ToQRect(m_editor->GetEditRect()); }

int TVelEditorWidget::RowTop(int line) const {
  return m_editor->GetEditRect().Top + (line - m_editor->TopLine()) * m_rowHeight;
}

QRect TVelEditorWidget::RowRect(int line) const {
  const TVelRect t = m_editor->GetEditRect();
  return QRect(t.Left, RowTop(line), t.Width(), m_rowHeight);
}

QColor TVelEditorWidget::ToQColor(TColor color) const { return TColorToQColor(color, palette()); }

std::string TVelEditorWidget::DisplayedLine(int line) const {
  // The caret's line shows uncommitted input-method text in place.
  std::string text = line == m_editor->CaretY() && !m_editor->CompositionString().empty()
                         ? m_editor->ExpandedLineWithCompositionString(line)
                         : m_editor->ExpandedLine(line);
  // A Johab document is converted to Wansung for display, because the painter decodes through the
  // ANSI code page.
  if (m_editor->HanguelCodeType() == aectJohab) ConvertHangulCodeInPlace(text, ToWansung);
  return text;
}

// --- painting ---

void TVelEditorWidget::paintEvent(QPaintEvent* event) {
  // Nothing is painted while the editor is inside an update batch.
  if (m_editor->UpdateCount() > 0) return;
  QPainter p(viewport());
  p.setFont(m_font);
  const QRect area = event->rect();
  PaintRuler(p);
  PaintMargins(p);
  const QRect text = TextRect();
  // The text area and a 2-pixel border are filled with the base colour once, so rows of that
  // colour need no fill of their own.
  p.fillRect(text.adjusted(-2, -2, 2, 2).intersected(area), ToQColor(m_look.Color));
  if (m_editor->HasOption(aeoShowColumnIndicator)) {
    // This draws a 2-pixel tick above the text at column ColumnCount, shifted by the horizontal
    // scroll. With ColumnCount 80, LeftCol 10 and a cell of 8, it lands 561 pixels right of the
    // text's left edge.
    const int x = text.left() + (m_editor->ColumnCount() - m_editor->LeftCol()) * m_charWidth + 1;
    if (x >= text.left() && x <= text.right()) p.fillRect(QRect(x, text.top() - 2, 1, 2), ToQColor(m_look.GutterColor));
  }
  // Link rectangles are collected afresh by each paint, so the list only holds what was drawn
  // last.
  m_hyperLinks.clear();
  // Backgrounds come first and the caret last, so the caret's inversion lies over the finished
  // text.
  PaintBackgrounds(p, area);
  PaintTexts(p, area);
  PaintCaret(p);
  if (m_look.ShowFocusRect && hasFocus()) {
    p.setPen(QPen(ToQColor(m_look.FontColor), 1, Qt::DotLine));
    p.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
  }
}

void TVelEditorWidget::PaintRuler(QPainter& p) {
  // The ruler fills the band above the text. Every tenth column, counted from LeftCol, gets a long
  // tick and a centred number, and the other columns get a short tick.
  if (!m_editor->HasOption(aeoShowRuler)) return;
  const QRect text = TextRect();
  const int bandBottom = text.top() - 2;
  p.fillRect(QRect(0, 0, viewport()->width(), bandBottom), ToQColor(m_look.LineNoColor));
  p.setPen(ToQColor(m_look.Color));
  p.drawLine(0, text.top() - 4, viewport()->width(), text.top() - 4);
  p.setPen(ToQColor(m_look.FontColor));
  // A few columns beyond the visible count give a partly shown column its tick; the x check stops
  // at the text's right edge.
  const int cols = m_editor->VisibleCols() + 5;
  const int tickBase = text.top() - 5;
  for (int i = 0; i <= cols; ++i) {
    const int x = text.left() + i * m_charWidth;
    if (x > text.right()) break;
    const int number = m_editor->LeftCol() + i;
    if (number % 10 == 0) {
      p.drawLine(x, tickBase, x, tickBase - 8);
      const QString label = QString::number(number);
      const int w = p.fontMetrics().horizontalAdvance(label);
      p.drawText(QPoint(x - w / 2, tickBase - 8), label);
    } else {
      p.drawLine(x, tickBase, x, tickBase - 4);
    }
  }
}

void TVelEditorWidget::PaintMargins(QPainter& p) {
  const QRect text = TextRect();
  // The gutter and the line-number column run from 2 pixels above the text to the bottom of the
  // viewport. The line-number column ends 2 pixels left of the text.
  const int top = text.top() - 2;
  const int height = viewport()->height() - top;
  int x = 0;
  if (m_editor->HasOption(aeoShowGutter)) {
    p.fillRect(QRect(0, top, m_look.GutterWidth, height), ToQColor(m_look.GutterColor));
    p.setPen(ToQColor(m_look.Color));
    p.drawLine(m_look.GutterWidth - 2, top, m_look.GutterWidth - 2, viewport()->height());
    x = m_look.GutterWidth;
  }
  if (m_editor->HasOption(aeoShowLineNo)) {
    const int right = text.left() - 2;
    p.fillRect(QRect(x, top, right - x, height), ToQColor(m_look.LineNoColor));
    p.setPen(ToQColor(m_look.Color));
    p.drawLine(right - 2, top, right - 2, viewport()->height());
  }
}

bool TVelEditorWidget::NeedsRow(int line, const QRect& area) const {
  const QRect full(0, RowTop(line), viewport()->width(), m_rowHeight);
  if (full.intersects(area)) return true;
  // A row outside the repaint area is still painted when it is known to hold a link, so its link
  // rectangle gets back into m_hyperLinks after the list is cleared.
  return m_editor->HasOption(aeoHighlightURL) && m_editor->Lines().GetHasHyperLink(line);
}

void TVelEditorWidget::PaintBackgrounds(QPainter& p, const QRect& area) {
  const int top = m_editor->TopLine();
  // Rows run from TopLine through VisibleLines more rows, capped at the last line.
  const int last = std::min(m_editor->LineCount() - 1, top + m_editor->VisibleLines());
  for (int line = top; line <= last; ++line) {
    if (!NeedsRow(line, area)) continue;
    PaintRowBackground(p, line, RowRect(line));
  }
  if (OnAfterBackgroundPaint) {
    // The handler gets line -1 and the whole text rectangle. Saving the painter around it keeps
    // its pen and clip changes from leaking into row painting.
    bool dflt = true;
    p.save();
    OnAfterBackgroundPaint(*this, p, -1, TextRect(), dflt);
    p.restore();
  }
}

void TVelEditorWidget::PaintRowBackground(QPainter& p, int line, const QRect& row) {
  // Row drawing is clipped to the row within the text area, widened by 2 pixels each side.
  const QRect clip = row.intersected(TextRect().adjusted(-2, 0, 2, 0));
  p.save();
  p.setClipRect(clip);
  bool dflt = true;
  // A custom handler may draw the row itself and clear dflt to skip the default fill.
  if (OnCustomDrawLineBackground) OnCustomDrawLineBackground(*this, p, line, row, dflt);
  if (dflt) {
    // The text area was just filled with the base colour; a row of that colour needs no second
    // fill unless a custom drawing went under it.
    const TColor brush = RowBackground(*m_editor, m_look, line);
    if (brush != m_look.Color || OnCustomDrawLineBackground) p.fillRect(row, ToQColor(brush));
  }
  if (m_editor->HasOption(aeoShowColumnIndicator)) {
    const int x = row.left() + (m_editor->ColumnCount() - m_editor->LeftCol()) * m_charWidth + 1;
    if (x >= row.left() && x <= row.right()) {
      p.setPen(ToQColor(m_look.GutterColor));
      p.drawLine(x, row.top(), x, row.bottom());
    }
  }
  if (OnAfterLineBackgroundPaint) {
    bool d = true;
    OnAfterLineBackgroundPaint(*this, p, line, row, d);
  }
  TVelPoint open, close;
  // Each bracket cell of the matching pair gets the bracket background, but only on the row that
  // holds it.
  if (m_editor->HasOption(aeoHighlightMatchingBracket) && m_editor->GetMatchingBracketPair(open, close)) {
    for (const TVelPoint& b : {open, close})
      if (b.Line == line)
        p.fillRect(QRect(row.left() + (b.Col - m_editor->LeftCol()) * m_charWidth, row.top(), m_charWidth, m_rowHeight),
                   ToQColor(m_look.MatchingBracketBackColor));
  }
  p.restore();
}

void TVelEditorWidget::PaintTexts(QPainter& p, const QRect& area) {
  const int top = m_editor->TopLine();
  const int last = std::min(m_editor->LineCount() - 1, top + m_editor->VisibleLines());
  // The scan state must pass through every row from TopLine, painted or not, because each line's
  // scan starts from the previous line's end state.
  const bool highlight = m_syntax && m_highlighter && m_editor->HasOption(aeoHighlightSyntax);
  TVelScanState state;
  if (highlight) {
    m_highlighter->SetTabSize(m_editor->TabSize());
    state = m_highlighter->StartState(top);
  }
  for (int line = top; line <= last; ++line) {
    const bool needed = NeedsRow(line, area);
    if (!needed) {
      // Rows outside the repaint area only pass their stored state on.
      if (highlight) {
        // Lines marked as parsed pass on their stored state, and the rest are scanned.
        state = m_editor->Lines().GetParsed(line) ? m_highlighter->StoredState(line) : m_highlighter->ScanLine(line, state);
      }
      continue;
    }
    const QRect row = RowRect(line);
    PaintGutterRow(p, line, row);
    const std::string displayed = DisplayedLine(line);
    if (highlight) {
      const bool composing = line == m_editor->CaretY() && !m_editor->CompositionString().empty();
      const TVelScanState start = state;
      state = m_highlighter->ScanLine(line, start);
      // When the displayed text differs from the stored line, because of composition or Johab
      // conversion, the displayed text is scanned again from the same start state. The next line's
      // state still comes from ScanLine.
      if (composing || m_editor->HanguelCodeType() == aectJohab) m_highlighter->ScanText(displayed, start);
    }
    PaintRowText(p, line, displayed, row, highlight);
  }
}

void TVelEditorWidget::PaintGutterRow(QPainter& p, int line, const QRect& row) {
  const TVelEditorStrings& lines = m_editor->Lines();
  if (m_editor->HasOption(aeoShowGutter)) {
    // Images go left to right, 1 pixel apart. An index past the image list, or an image that would
    // cross the gutter's right edge, draws nothing.
    int x = 2;
    auto draw = [&](int index) {
      if (index >= m_gutterImages.size()) return;
      const QPixmap& pm = m_gutterImages[index];
      if (x + pm.width() > m_look.GutterWidth) return;
      p.drawPixmap(x, row.top() + (m_rowHeight - pm.height()) / 2, pm);
      x += pm.width() + 1;
    };
    const int bookmark = lines.GetBookmarkNo(line);
    // A bookmark number of -2 draws nothing; otherwise image bookmark + 1 is used, so bookmark 0
    // draws image 1.
    if (bookmark != -2) draw(bookmark + 1);
    if (lines.GetBreaked(line)) draw(11);
    if (lines.GetModified(line)) draw(12);
    if (lines.GetHasError(line)) draw(14);
    if (lines.GetBreakPoint(line)) draw(13);
    switch (lines.GetDiffMark(line)) {
      case 1: draw(15); break;
      case 2: draw(17); break;
      case 3: draw(16); break;
      default: break;
    }
    if (OnAfterGutterPaint) {
      // The handler gets the part of the gutter to the right of the images just drawn.
      const QRect r(x, row.top(), m_look.GutterWidth - x, m_rowHeight);
      p.save();
      p.setClipRect(r);
      p.setPen(ToQColor(m_look.FontColor));
      bool d = true;
      OnAfterGutterPaint(*this, p, line, r, d);
      p.restore();
    }
  }
  if (m_editor->HasOption(aeoShowLineNo)) {
    p.setPen(ToQColor(m_look.FontColor));
    p.setFont(m_font);
    const QString number = QString::number(line + 1);
    const int right = TextRect().left() - 6;
    const int w = p.fontMetrics().horizontalAdvance(number);
    // Line numbers start at 1 and are right-aligned 6 pixels left of the text. Their baseline is
    // the row top plus half the line space plus the row ascent.
    p.drawText(QPoint(right - w, row.top() + m_look.LineSpace / 2 + m_rowAscent), number);
  }
}

void TVelEditorWidget::DrawCells(QPainter& p, std::string_view text, int firstCol, int y, const QFont& font,
                                 const QColor& color) {
  // Column 0 of a line sits LeftCol cells left of the text area. Drawing reaches two columns
  // beyond each visible edge, so a double-byte character cut by an edge still shows its visible
  // part.
  const double left = TextRect().left() - m_editor->LeftCol() * m_charWidth;
  m_cells.Draw(p, text, firstCol, {left, static_cast<double>(y), static_cast<double>(m_charWidth), m_rowAscent}, font, color,
               m_editor->LeftCol() - 2, m_editor->LeftCol() + m_editor->VisibleCols() + 2);
}

void TVelEditorWidget::PaintRowText(QPainter& p, int line, const std::string& displayed, const QRect& row,
                                    bool scanned) {
  const QRect text = TextRect();
  // The text drops 1 pixel when the current-line frame is on, matching the 2 pixels added to the
  // row height.
  const int y = row.top() + m_look.LineSpace / 2 + (m_editor->HasOption(aeoHighlightCurrentLine) ? 1 : 0);
  // Line widths are measured as rows are painted: a longer displayed line raises MaxWidth and the
  // horizontal scroll range, unless wrapping is on.
  if (!m_editor->WordWrap() && static_cast<int>(displayed.size()) > m_editor->MaxWidth()) {
    m_editor->SetMaxWidth(static_cast<int>(displayed.size()));
    UpdateScrollBars();
  }
  p.save();
  p.setClipRect(text.adjusted(-2, 0, 2, 0).intersected(row.adjusted(-2, 0, 2, 0)));
  // A line that starts with a form feed gets a dotted page-break line along its top.
  if (!displayed.empty() && displayed[0] == '\f') {
    p.setPen(QPen(ToQColor(m_look.PageBreakLineColor), 1, Qt::DotLine));
    p.drawLine(text.left(), row.top(), text.right(), row.top());
  }
  // lineRect starts at column 0 of the line, which lies left of the visible area when the view is
  // scrolled.
  const QRect lineRect(text.left() - m_editor->LeftCol() * m_charWidth, row.top(), text.width() + m_editor->LeftCol() * m_charWidth, m_rowHeight);
  bool dflt = true;
  if (OnCustomDrawLineText) OnCustomDrawLineText(*this, p, line, lineRect, dflt);
  if (dflt) {
    const QColor fontColor = ToQColor(m_look.FontColor);
    if (scanned && m_syntax) {
      // Each token run is drawn from its start column. clNone means the default text colour and
      // the base font.
      for (const TVelTokenRun& run : m_syntax->Tokens()) {
        const QColor c = run.Color == clNone ? fontColor : ToQColor(run.Color);
        DrawCells(p, run.Text, run.Start, y, run.Color == clNone ? m_font : FontFor(run.Font), c);
      }
    } else {
      DrawCells(p, displayed, 0, y, m_font, fontColor);
    }
    if (m_editor->HasOption(aeoShowNewLineMark))
      PaintNewLineMark(p, text.left() + (static_cast<int>(displayed.size()) - m_editor->LeftCol()) * m_charWidth, row.top());
    TVelPoint open, close;
    if (m_editor->HasOption(aeoHighlightMatchingBracket) && m_editor->GetMatchingBracketPair(open, close)) {
      // Matching brackets are drawn again over the text in their own colour, but only when the
      // column lies within the displayed line.
      for (const TVelPoint& b : {open, close})
        if (b.Line == line && b.Col < static_cast<int>(displayed.size()))
          DrawCells(p, std::string_view(displayed).substr(static_cast<size_t>(b.Col), 1), b.Col, y, m_font,
                    ToQColor(m_look.MatchingBracketTextColor));
    }
    if (m_editor->HasOption(aeoHighlightURL)) PaintHyperLinks(p, line, displayed, y);
  }
  p.restore();
  // The caret row's frame is drawn after restore, so the row's text clip does not cut it.
  if (m_editor->HasOption(aeoHighlightCurrentLine) && line == m_editor->CaretY()) {
    p.setPen(QPen(ToQColor(m_look.FontColor), 1, Qt::DotLine));
    p.drawRect(QRect(text.left() - 1, row.top(), text.width() + 1, m_rowHeight - 1));
  }
  // The selection comes last because it inverts whatever is already under it.
  PaintSelection(p, line, row);
}

void TVelEditorWidget::PaintNewLineMark(QPainter& p, int x, int y) {
  const int h = m_rowHeight;
  p.setPen(ToQColor(m_look.NewLineMarkColor));
  const int top = h < 14 ? y + 1 : y + h - 13;
  p.drawLine(x + 10, top, x + 10, y + h - 6);
  p.drawLine(x + 10, y + h - 6, x + 3, y + h - 6);
  p.drawLine(x + 3, y + h - 6, x + 6, y + h - 9);
  p.drawLine(x + 3, y + h - 6, x + 6, y + h - 3);
  p.drawLine(x + 5, y + h - 4, x + 5, y + h - 9);
}

void TVelEditorWidget::PaintHyperLinks(QPainter& p, int line, const std::string& displayed, int y) {
  const std::vector<TVelLinkSpan> spans = FindHyperLinks(displayed);
  m_editor->Lines().SetHasHyperLink(line, !spans.empty());
  const QRect text = TextRect();
  const int left = text.left() - m_editor->LeftCol() * m_charWidth;
  for (const TVelLinkSpan& span : spans) {
    const int x = left + span.StartCol * m_charWidth;
    if (x >= text.right()) continue;
    const QRect cells(x, RowTop(line), static_cast<int>(span.Text.size()) * m_charWidth, m_rowHeight);
    m_hyperLinks.push_back({span.Text, line, cells});
    if (m_look.HyperLinkBackColor != clNone) p.fillRect(cells, ToQColor(m_look.HyperLinkBackColor));
    QFont f = m_font;
    DrawCells(p, span.Text, span.StartCol, y, f, ToQColor(m_look.HyperLinkTextColor));
  }
}

void TVelEditorWidget::PaintSelection(QPainter& p, int line, const QRect& row) {
  if (!m_editor->SelectAvail()) return;
  const TVelPoint b = m_editor->BlockBegin(), e = m_editor->BlockEnd();
  if (line < b.Line || line > e.Line) return;
  const QRect text = TextRect();
  const int left = text.left() - m_editor->LeftCol() * m_charWidth;
  QRect sel;
  if (m_editor->BlockMode() == abmColumn) {
    const std::string expanded = m_editor->ExpandedLine(line);
    const int len = static_cast<int>(expanded.size());
    auto fix = [&](int col) {
      col = std::min(col, len);
      // The block's columns are capped at the line's length and then passed through
      // AlignToCharBoundary.
      return AlignToCharBoundary(expanded, col);
    };
    // Both ends stop at the line's end: a short or empty line shows only the text it has in the block.
    const int c1 = fix(std::min(b.Col, e.Col)), c2 = fix(std::max(b.Col, e.Col));
    sel = QRect(left + c1 * m_charWidth, row.top(), (c2 - c1) * m_charWidth, m_rowHeight);
  } else {
    // Inner lines span the whole text width, the first line starts at the begin column and the
    // last line ends at the end column. With begin column 3, LeftCol 0 and a cell of 8, the block
    // starts 24 pixels in.
    int x1 = text.left(), x2 = text.right() + 1;
    if (line == b.Line) x1 = left + b.Col * m_charWidth;
    if (line == e.Line) x2 = left + e.Col * m_charWidth;
    // A selection on one line is at least 2 pixels wide.
    if (b.Line == e.Line) x2 = std::max(x2, x1 + 2);
    sel = QRect(x1, row.top(), x2 - x1, m_rowHeight);
  }
  sel = sel.intersected(text.adjusted(-2, 0, 2, 0));
  p.save();
  p.setClipRect(text.adjusted(-2, 0, 2, 0));
  // Difference mode with white inverts the pixels, so text under the selection stays readable.
  p.setCompositionMode(QPainter::CompositionMode_Difference);
  p.fillRect(sel, Qt::white);
  p.restore();
  if (OnAfterLinePaint) {
    p.save();
    p.setClipRect(text);
    bool d = true;
    OnAfterLinePaint(*this, p, line, sel, d);
    p.restore();
  }
}

QRect TVelEditorWidget::CaretRect() const {
  // The rectangle is empty without focus unless a composition is active, and also when the caret
  // is above TopLine or left of LeftCol.
  if (!hasFocus() && !m_inComposition) return {};
  const TVelPoint c = m_editor->CaretXY();
  const TVelRect t = m_editor->GetEditRect();
  if (c.Col < m_editor->LeftCol() || c.Line < m_editor->TopLine()) return {};
  const int x = t.Left + (c.Col - m_editor->LeftCol()) * m_charWidth;
  const int y = t.Top + (c.Line - m_editor->TopLine()) * m_rowHeight;
  // The width is 2 pixels normally. It is two cells while composing, and in overwrite mode it is
  // one or two cells, depending on whether the caret stands on a lead byte.
  int width = 2;
  if (m_inComposition && !m_editor->CompositionString().empty()) {
    width = 2 * m_charWidth;
  } else if (m_editor->EditMode() == aemOverwrite) {
    const std::string expanded = m_editor->ExpandedLine(c.Line);
    const bool lead = c.Col < static_cast<int>(expanded.size()) &&
                      CodePage::Ansi().ByteType(expanded, c.Col + 1) == btLead;
    width = (lead ? 2 : 1) * m_charWidth;
  }
  return QRect(x, y, width, m_rowHeight);
}

void TVelEditorWidget::PaintCaret(QPainter& p) {
  // Only the shown half of the blink paints, and the caret inverts like the selection.
  if (!m_caretVisible || !hasFocus()) return;
  const QRect r = CaretRect();
  if (r.isEmpty()) return;
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Difference);
  p.fillRect(r, Qt::white);
  p.restore();
}

// --- IVelEditorView ---

void TVelEditorWidget::InvalidateLines(int fromLine, int toLine) {
  if (m_highlighter && fromLine >= 0) {
    // A negative toLine means through the last visible row for the rescan, and to the viewport's
    // bottom for the repaint.
    const int last = toLine < 0 ? std::min(m_editor->LineCount() - 1, m_editor->TopLine() + m_editor->VisibleLines())
                                : std::min(toLine, m_editor->LineCount() - 1);
    if (last >= fromLine) {
      // Changed lines are re-scanned as far as their end state changes.
      const int changedTo = m_highlighter->LinesChanged(fromLine, last);
      // When the rescan's end-state changes run past the changed lines, everything below the first
      // changed row is repainted.
      if (changedTo > last) toLine = -1;
    }
  }
  // The strip starts at the first visible changed row and is clamped to the viewport. A range
  // wholly above or below the viewport is dropped.
  const int top = std::max(fromLine, m_editor->TopLine());
  const int y1 = RowTop(top);
  const int y2 = toLine < 0 ? viewport()->height() : RowTop(toLine + 1);
  if (y2 < 0 || y1 > viewport()->height()) return;
  viewport()->update(QRect(0, std::max(0, y1), viewport()->width(), std::max(0, y2 - std::max(0, y1))));
}

void TVelEditorWidget::InvalidatePos(TVelPoint pos) {
  const TVelRect t = m_editor->GetEditRect();
  // The repaint covers three cells, starting one column left of the position.
  const int x = t.Left + (pos.Col - m_editor->LeftCol() - 1) * m_charWidth;
  viewport()->update(QRect(x, RowTop(pos.Line), 3 * m_charWidth, m_rowHeight));
}

void TVelEditorWidget::InvalidateAll() { viewport()->update(); }

void TVelEditorWidget::Scroll(int deltaCols, int deltaLines) {
  // The scroll bars follow the model first. A small scroll on one axis moves the existing pixels
  // and leaves Qt to paint only the uncovered strip; a large or diagonal scroll repaints
  // everything.
  SyncScrollBarsFromModel();
  const QRect text = TextRect();
  if (std::abs(deltaLines) < m_editor->VisibleLines() && std::abs(deltaCols) < m_editor->VisibleCols() &&
      (deltaLines == 0 || deltaCols == 0)) {
    if (deltaLines != 0) {
      // Shift the rows and the gutter beside them; only the uncovered strip is painted.
      viewport()->scroll(0, -deltaLines * m_rowHeight, QRect(0, text.top(), viewport()->width(), text.height()));
    }
    if (deltaCols != 0) {
      viewport()->scroll(-deltaCols * m_charWidth, 0, text);
      // The ruler's numbers depend on LeftCol, so the band above the text is repainted after a
      // sideways scroll.
      if (m_editor->HasOption(aeoShowRuler)) viewport()->update(QRect(0, 0, viewport()->width(), text.top()));
    }
  } else {
    viewport()->update();
  }
}

void TVelEditorWidget::SyncScrollBarsFromModel() {
  // The flag makes scrollContentsBy ignore the value changes made here, so they do not loop back
  // into the editor.
  m_syncingScroll = true;
  verticalScrollBar()->setValue(m_editor->TopLine());
  horizontalScrollBar()->setValue(m_editor->LeftCol());
  m_syncingScroll = false;
}

void TVelEditorWidget::UpdateScrollBars() {
  // Scroll bars are left alone during an update batch.
  if (m_editor->UpdateCount() > 0) return;
  m_syncingScroll = true;
  const int lines = m_editor->LineCount(), visible = std::max(1, m_editor->VisibleLines());
  // The range lets the last page end at the last line: 100 lines with 30 visible give 0 to 70.
  verticalScrollBar()->setRange(0, std::max(0, lines - visible));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setValue(m_editor->TopLine());
  const int cols = std::max(1, m_editor->VisibleCols());
  const int maxWidth = m_editor->MaxWidth();
  // The horizontal range is 0 to MaxWidth when lines are wider than the view, and 0 otherwise.
  horizontalScrollBar()->setRange(0, maxWidth > cols ? maxWidth : 0);
  horizontalScrollBar()->setPageStep(cols);
  horizontalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setValue(m_editor->LeftCol());
  m_syncingScroll = false;
}

void TVelEditorWidget::CaretChanged() {
  // Showing the caret and restarting the blink keeps it steady while it moves. The input method is
  // told the new cursor rectangle.
  m_caretVisible = true;
  UpdateCaretBlink();
  viewport()->update(CaretRect().adjusted(-m_charWidth * 2, 0, m_charWidth * 2, 0));
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TVelEditorWidget::scrollContentsBy(int, int) {
  // A scroll-bar move by the user sets TopLine and LeftCol in the editor from the bar values; the
  // pixel deltas are unused.
  if (m_syncingScroll) return;
  m_syncingScroll = true;
  m_editor->SetTopLine(verticalScrollBar()->value());
  m_editor->SetLeftCol(horizontalScrollBar()->value());
  m_syncingScroll = false;
}

void TVelEditorWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  LayoutText();
  // After a resize, a document that now fits is scrolled back to the first line or the first
  // column.
  if (m_editor->LineCount() <= m_editor->VisibleLines()) m_editor->SetTopLine(0);
  if (m_editor->MaxWidth() <= m_editor->VisibleCols()) m_editor->SetLeftCol(0);
}

// --- IVelMessages ---

void TVelEditorWidget::ShowError(const std::string& text) {
  ::ShowWarning(this, QString::fromStdString(text));
}

void TVelEditorWidget::ShowWarning(const std::string& caption, const std::string& text) {
  ::ShowWarning(this, QString::fromStdString(text), QString::fromStdString(caption));
}

void TVelEditorWidget::ShowInformation(const std::string& text) {
  ::ShowInformation(this, QString::fromStdString(text));
}

bool TVelEditorWidget::Confirm(const std::string& text) {
  // Only the Yes button counts as confirmation.
  return ShowMessageDialog(this, QString::fromStdString(text), QMessageBox::Question, {mbYes, mbNo}) == mbYes;
}

// --- mouse ---

TVelPoint TVelEditorWidget::CellAt(QPoint client) const {
  // PixelToCell is told it is serving a column drag only while a column block is being dragged
  // out.
  const bool columnDrag = m_selectingDrag && m_editor->BlockMode() == abmColumn;
  return PixelToCell(*m_editor, {client.x(), client.y()}, columnDrag);
}

// The text area counts with its 2-pixel border.
bool TVelEditorWidget::InTextArea(QPoint pos) const { return TextRect().adjusted(-2, -2, 2, 2).contains(pos); }

const TVelEditorHyperLink* TVelEditorWidget::LinkAt(QPoint pos) const {
  for (const auto& link : m_hyperLinks)
    if (link.Rect.contains(pos)) return &link;
  return nullptr;
}

void TVelEditorWidget::UpdateCursor(QPoint pos, Qt::KeyboardModifiers mods) {
  // The cursor is an arrow over the margins, a pointing hand over a link while Ctrl is held (with
  // a hover signal), an arrow inside a selection, where a press can start a drag, and an I-beam
  // elsewhere.
  if (!InTextArea(pos) || pos.x() < TextRect().left()) {
    viewport()->setCursor(Qt::ArrowCursor);
    return;
  }
  if ((mods & Qt::ControlModifier) && LinkAt(pos)) {
    viewport()->setCursor(Qt::PointingHandCursor);
    emit hyperLinkHover(QString::fromStdString(LinkAt(pos)->LinkData));
    return;
  }
  const TVelPoint cell = CellAt(pos);
  // BlockBegin counts as inside and BlockEnd as outside, using operator< alone.
  const bool inSelection = m_editor->SelectAvail() && !(cell < m_editor->BlockBegin()) && cell < m_editor->BlockEnd();
  viewport()->setCursor(inSelection ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TVelEditorWidget::MoveCaretToCell(TVelPoint cell) {
  m_editor->SetCaretXY(cell);
}

void TVelEditorWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  m_pressPoint = pos;
  m_pressed = true;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const TVelPoint old = m_editor->CaretXY();
  const TVelPoint cell = CellAt(pos);
  // A press soon after a double click, near it, is a triple click.
  if (m_editor->HasOption(aeoSelectLineOnTripleClick) && m_doubleClickTime.isValid() &&
      m_doubleClickTime.elapsed() < QApplication::doubleClickInterval() &&
      std::abs(pos.x() - m_doubleClickPoint.x()) <= m_charWidth &&
      std::abs(pos.y() - m_doubleClickPoint.y()) <= m_rowHeight) {
    // The double-click time is invalidated so a fourth click starts over. The release that follows
    // is ignored.
    m_doubleClickTime.invalidate();
    MoveCaretToCell(cell);
    // Only a click in the text area selects the line.
    if (pos.x() >= TextRect().left()) m_editor->SelectLine();
    m_ignoreRelease = true;
    return;
  }
  const bool hadSelection = m_editor->SelectAvail();
  const bool inSelection = hadSelection && !(cell < m_editor->BlockBegin()) && cell < m_editor->BlockEnd();
  // A click left of the text moves the caret and anchors a new selection there.
  if (pos.x() < TextRect().left()) {
    MoveCaretToCell(cell);
    m_editor->SetSelStart(m_editor->CaretXY());
  } else if (hadSelection) {
    if (inSelection && !shift) {
      // A press inside the selection waits: moving past the drag distance starts a text drag, and
      // releasing first places the caret.
      m_dragPending = true;
    } else if (shift) {
      MoveCaretToCell(cell);
      m_editor->SetSelEnd(m_editor->CaretXY());
    } else {
      MoveCaretToCell(cell);
      m_editor->SetSelStart(m_editor->CaretXY());
    }
  } else {
    // With no selection, Shift selects from the old caret position to the clicked cell.
    MoveCaretToCell(cell);
    if (shift) {
      m_editor->SetSelStart(old);
      m_editor->SetSelEnd(m_editor->CaretXY());
    } else {
      m_editor->SetSelStart(m_editor->CaretXY());
    }
  }
  // Focus is taken only after the caret and selection are set.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
}

// This runs while a selection drag is outside the text, and then from a 20 ms timer. It scrolls
// m_autoScrollStep columns or lines toward the mouse and moves the caret under it. With 40 visible
// rows the step grows from 1 to 4.
void TVelEditorWidget::AutoScrollStep(QPoint pos) {
  const QRect text = TextRect();
  if (pos.x() < text.left()) m_editor->SetLeftCol(std::max(0, m_editor->LeftCol() - m_autoScrollStep));
  else if (pos.x() > text.right()) m_editor->SetLeftCol(m_editor->LeftCol() + m_autoScrollStep);
  if (pos.y() < text.top() && m_editor->TopLine() > 0) m_editor->SetTopLine(std::max(0, m_editor->TopLine() - m_autoScrollStep));
  else if (pos.y() > text.bottom() && m_editor->TopLine() + m_editor->VisibleLines() < m_editor->LineCount())
    m_editor->SetTopLine(m_editor->TopLine() + m_autoScrollStep);
  const TVelPoint cell = CellAt(pos);
  MoveCaretToCell(cell);
  if (m_selectingDrag) m_editor->SetSelEnd(m_editor->CaretXY());
  // Holding longer scrolls faster, up to a tenth of the visible rows a tick.
  if (m_autoScrollStep < m_editor->VisibleLines() / 10) ++m_autoScrollStep;
  // The timer is only started when idle, so repeated calls keep the 20 ms pace.
  if (!m_autoScrollTimer.isActive()) m_autoScrollTimer.start(20, this);
}

void TVelEditorWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  m_lastMousePos = pos;
  UpdateCursor(pos, event->modifiers());
  // Moving with no button held, or without a press of our own, ends any drag and resets the
  // auto-scroll.
  if (!(event->buttons() & Qt::LeftButton) || !m_pressed) {
    m_selectingDrag = false;
    m_autoScrollTimer.stop();
    m_autoScrollStep = 1;
    return;
  }
  if (m_dragPending) {
    if ((pos - m_pressPoint).manhattanLength() > QApplication::startDragDistance()) {
      m_dragPending = false;
      StartTextDrag();
    }
    return;
  }
  // Leaving the text area starts a selection drag if none is running, then auto-scrolls.
  if (!TextRect().contains(pos)) {
    if (!m_selectingDrag) {
      m_selectingDrag = true;
      m_editor->SetBlockMode((event->modifiers() & Qt::AltModifier) && !m_editor->WordWrap() ? abmColumn : abmLine);
    }
    AutoScrollStep(pos);
    return;
  }
  m_autoScrollTimer.stop();
  m_autoScrollStep = 1;
  const TVelPoint cell = CellAt(pos);
  // A move within the same cell during a drag changes nothing.
  if (cell == m_editor->CaretXY() && m_selectingDrag) return;
  if (!m_selectingDrag) {
    // The first move of a drag chooses the block mode: Alt makes a column block unless wrapped.
    const TVelPoint anchor = m_editor->SelAnchor();
    m_selectingDrag = true;
    m_editor->SetBlockMode((event->modifiers() & Qt::AltModifier) && !m_editor->WordWrap() ? abmColumn : abmLine);
    m_editor->SetSelStart(anchor);
  }
  MoveCaretToCell(CellAt(pos));
  m_editor->SetSelEnd(m_editor->CaretXY());
}

void TVelEditorWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  m_autoScrollTimer.stop();
  m_autoScrollStep = 1;
  // Only a left release that ends one of our presses counts.
  if (!m_pressed || event->button() != Qt::LeftButton) return;
  m_pressed = false;
  // The release after a double or triple click is swallowed so it does not undo that selection.
  if (m_ignoreRelease) {
    m_ignoreRelease = false;
    return;
  }
  const TVelPoint cell = CellAt(pos);
  // A pending drag that never started acts as a plain click: the caret moves and the selection
  // goes.
  if (m_dragPending) {
    m_dragPending = false;
    MoveCaretToCell(cell);
    m_editor->SelectNone();
  } else if (m_selectingDrag) {
    MoveCaretToCell(cell);
    m_editor->SetSelEnd(m_editor->CaretXY());
    m_selectingDrag = false;
  } else if ((event->modifiers() & Qt::ControlModifier) && LinkAt(pos)) {
    const std::string url = HyperLinkUrl(LinkAt(pos)->LinkData);
    // The link is text of the document: code-page bytes (a file link may name Hangul folders).
    if (!url.empty()) emit hyperLinkClicked(QString::fromStdString(CodePage::Ansi().ToUtf8(url)));
  } else if (m_editor->HasOption(aeoShowGutter) && m_editor->HasOption(aeoBookmarkWithGutter) &&
             pos.x() < m_look.GutterWidth && !m_editor->SelectAvail()) {
    MoveCaretToCell(cell);
    m_editor->SetBookmark(cell.Line, -1);
  }
}

void TVelEditorWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return;
  // The time and place are kept for detecting a triple click. m_pressed and m_ignoreRelease make
  // the coming release be swallowed.
  m_doubleClickTime.start();
  m_doubleClickPoint = pos;
  m_ignoreRelease = true;
  m_pressed = true;
  if (m_editor->HasOption(aeoSelectDblClick) && pos.x() >= TextRect().left()) {
    MoveCaretToCell(CellAt(pos));
    m_editor->SelectWord();
  }
  emit editorDoubleClicked();
}

void TVelEditorWidget::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_autoScrollTimer.timerId()) {
    // Auto-scroll ticks stop once the left button is no longer held.
    if (QApplication::mouseButtons() & Qt::LeftButton) AutoScrollStep(m_lastMousePos);
    else m_autoScrollTimer.stop();
    return;
  }
  if (event->timerId() == m_blinkTimer.timerId()) {
    // Each blink tick flips the caret and repaints only its rectangle.
    m_caretVisible = !m_caretVisible;
    viewport()->update(CaretRect());
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void TVelEditorWidget::wheelEvent(QWheelEvent* event) {
  // One notch is 120 units, and anything less is ignored. Two notches down (-240) with 3 lines a
  // notch moves TopLine by +6, clamped to 0 through LineCount - 1; Ctrl scrolls by a page.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return;
  // Wheel turns with Shift or Alt are not handled here.
  if (event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier)) return;
  int lines = (event->modifiers() & Qt::ControlModifier) ? m_editor->VisibleLines() : QApplication::wheelScrollLines();
  m_editor->SetTopLine(std::clamp(m_editor->TopLine() - notches * lines, 0, std::max(0, m_editor->LineCount() - 1)));
  event->accept();
}

// --- drag and drop of text ---

void TVelEditorWidget::StartTextDrag() {
  auto* mime = new QMimeData;
  // The private type carries this widget's address, and the plain text serves other drop targets.
  // exec runs until the drop ends, with move as the default action.
  mime->setData(DragMime, QByteArray::number(reinterpret_cast<quintptr>(this)));
  mime->setText(FromAnsi(m_editor->SelText()));
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

namespace {
// Only text dragged from an editor of this program is accepted.
TVelEditorWidget* DragSource(const QDropEvent* event) {
  if (!event->mimeData()->hasFormat(DragMime)) return nullptr;
  // event->source() is null for a drag from another application, so only widgets in this process
  // pass.
  return qobject_cast<TVelEditorWidget*>(event->source());
}
}  // namespace

void TVelEditorWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (DragSource(event) && m_editor->CanEdit()) {
    // Ctrl makes the drop a copy; otherwise the text is moved.
    event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void TVelEditorWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (!DragSource(event) || !m_editor->CanEdit()) {
    event->ignore();
    return;
  }
  // The caret follows the mouse and marks where the text will land.
  MoveCaretToCell(CellAt(event->position().toPoint()));
  event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
}

void TVelEditorWidget::dropEvent(QDropEvent* event) {
  TVelEditorWidget* source = DragSource(event);
  if (!source || !m_editor->CanEdit()) {
    event->ignore();
    return;
  }
  const bool copy = event->modifiers() & Qt::ControlModifier;
  // The source widget's editor and this one go to DropSelectedText, with the copy flag taken from
  // Ctrl at drop time.
  DropSelectedText(source->Editor(), *m_editor, CellAt(event->position().toPoint()), copy);
  event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
  setFocus(Qt::MouseFocusReason);
}

// --- keys, focus and input method ---

bool TVelEditorWidget::focusNextPrevChild(bool next) {
  // Tab belongs to the text while the editor wants tabs.
  if (m_wantTabs) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

bool TVelEditorWidget::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Editing keys stay with the editor even where the window has shortcuts for them.
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations are left to the window's shortcuts.
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !key->text().isEmpty()) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::viewportEvent(event);
}

std::string TVelEditorWidget::KeyText(const QString& text) const {
  std::string bytes = ToAnsi(text);
  // Typed text is converted to Johab in a Johab document, the reverse of DisplayedLine.
  if (m_editor->HanguelCodeType() == aectJohab) ConvertHangulCodeInPlace(bytes, ToJohab);
  return bytes;
}

bool TVelEditorWidget::HandleKey(QKeyEvent* event) {
  const TVelKeyStroke stroke = KeyEventToKeyStroke(*event);
  uint16_t key = stroke.Key;
  if (key != 0) {
    // KeyDown may set key to 0 to show it handled the stroke, which ends the event here.
    m_commander->KeyDown(key, stroke.Shift);
    if (key == 0) return true;
  }
  const QString text = event->text();
  // What the commander leaves is typed only if it is printable text without Ctrl or Alt; anything
  // else is reported as unhandled.
  if (text.isEmpty() || !text[0].isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  m_commander->KeyPress(KeyText(text), stroke.Shift);
  return true;
}

void TVelEditorWidget::keyPressEvent(QKeyEvent* event) {
  if (HandleKey(event)) {
    event->accept();
    return;
  }
  // A receiver of unhandledKey may accept the event; if none does, the base class gets it.
  emit unhandledKey(event);
  if (!event->isAccepted()) QAbstractScrollArea::keyPressEvent(event);
}

void TVelEditorWidget::inputMethodEvent(QInputMethodEvent* event) {
  TVelEditor& e = *m_editor;
  if (!e.CanEdit()) {
    event->ignore();
    return;
  }
  const QString commit = event->commitString();
  const QString preedit = event->preeditString();
  // The first non-empty preedit starts a composition.
  if (!m_inComposition && !preedit.isEmpty()) {
    // Starting a composition replaces a line-mode selection.
    m_inComposition = true;
    if (e.SelectAvail() && e.BlockMode() == abmLine) e.SetSelText("");
  }
  // The committed text is typed first, then the remaining preedit is stored as the composition
  // shown at the caret.
  if (!commit.isEmpty()) {
    e.SetCompositionString("");
    TypeInputMethodResult(e, ToAnsi(commit));
  }
  std::string composition = ToAnsi(preedit);
  if (e.HanguelCodeType() == aectJohab) ConvertHangulCodeInPlace(composition, ToJohab);
  e.SetCompositionString(composition);
  // An empty preedit ends the composition.
  if (preedit.isEmpty()) m_inComposition = false;
  InvalidateLines(e.CaretY(), e.CaretY());
  CaretChanged();
  event->accept();
}

QVariant TVelEditorWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImCursorRectangle: {
      // The candidate window opens one row and a pixel below the caret.
      QRect r = CaretRect();
      // With no caret rectangle, the top-left of the text area stands in.
      if (r.isEmpty()) r = QRect(TextRect().topLeft(), QSize(2, m_rowHeight));
      // Viewport coordinates are mapped to the widget's own coordinates, as the input method
      // expects.
      return QRect(viewport()->mapTo(this, r.topLeft()), QSize(r.width(), m_rowHeight + 1));
    }
    case Qt::ImFont: return m_font;
    case Qt::ImEnabled: return !m_editor->HasOption(aeoReadOnly);
    case Qt::ImSurroundingText: return FromAnsi(m_editor->CurLine());
    case Qt::ImCursorPosition: {
      const std::string_view raw = m_editor->LineView(m_editor->CaretY());
      // The caret's byte offset in the line is capped at the line's length and converted to UTF-16
      // units. A caret after one double-byte character (2 bytes) gives 1.
      const int bytes = std::min<int>(static_cast<int>(raw.size()), m_editor->ByteCountAt(m_editor->CaretY(), m_editor->CaretX()));
      return FromAnsi(raw.substr(0, static_cast<size_t>(bytes))).size();
    }
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

void TVelEditorWidget::UpdateCaretBlink() {
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  // The flash time is a full on-off cycle, so the timer flips every half of it. A time of 0 or
  // less leaves the caret unblinking.
  if (hasFocus() && flash > 0) m_blinkTimer.start(flash / 2, this);
  else m_blinkTimer.stop();
}

void TVelEditorWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  m_caretVisible = true;
  UpdateCaretBlink();
  // Calling OnChanged on focus runs the chained handlers, so listeners update and the line-count
  // check reruns.
  if (m_editor->OnChanged) m_editor->OnChanged(*m_editor);
  viewport()->update();
}

void TVelEditorWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // With focus gone, PaintCaret draws nothing, so the repaint removes the caret.
  m_blinkTimer.stop();
  viewport()->update();
}
