/*
 * Draws a document's lines with a line-number gutter and a highlighted caret line, scrolled by a
 * vertical scroll bar whose value is the 0-based index of the first row shown. The caret and top
 * line live in the editor: MoveCaretTo moves the caret, scrolls the bar just enough to show the
 * caret's row, and writes the bar's position back as the editor's 1-based top line. Keys and
 * clicks move the caret only by whole lines.
 */
#include "app/qt/DocumentView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/DocumentEditor.h"
#include "text/CodePage.h"

TDocumentView::TDocumentView(TDocumentEditor& editor, QWidget* parent)
    : QAbstractScrollArea(parent), m_editor(editor) {
  QFont font(QStringLiteral("Noto Sans Mono CJK KR"));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(11);
  setFont(font);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  UpdateScrollBar();
}

int TDocumentView::LineHeight() const { return fontMetrics().height(); }

void TDocumentView::ModelReset() {
  UpdateScrollBar();
  verticalScrollBar()->setValue(m_editor.TopLine() - 1);
  viewport()->update();
}

void TDocumentView::UpdateScrollBar() {
  // Rows that fit, at least 1; the range ends where the last page starts, so 100 lines with 20
  // visible rows give 0..80.
  int visible = std::max(1, viewport()->height() / std::max(1, LineHeight()));
  verticalScrollBar()->setRange(0, std::max(0, m_editor.Lines().Count() - visible));
  verticalScrollBar()->setPageStep(visible);
}

void TDocumentView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
}

void TDocumentView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const TVelEditorStrings& lines = m_editor.Lines();
  const int h = LineHeight(), first = verticalScrollBar()->value();
  // Room for five digits plus 8 pixels; the grey fill stops 4 pixels short, leaving a gap before
  // the text.
  const int gutter = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8;
  p.fillRect(0, 0, gutter - 4, viewport()->height(), palette().button());
  // Stops at the last line or at the first row that would start below the viewport; a partly
  // visible last row is still drawn.
  for (int row = 0; first + row < lines.Count() && row * h < viewport()->height(); ++row) {
    int index = first + row;
    int y = row * h;
    if (index == m_editor.CaretY()) p.fillRect(gutter - 4, y, viewport()->width(), h, QColor(0xFF, 0xFF, 0xE1));
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(QRect(0, y, gutter - 8, h), Qt::AlignRight | Qt::AlignVCenter, QString::number(index + 1));
    p.setPen(palette().color(QPalette::Text));
    // Lines are held in the ANSI code page and converted for drawing; tabs are shown as two
    // spaces.
    QString text = QString::fromStdString(CodePage::Ansi().ToUtf8(lines[index]));
    p.drawText(QPoint(gutter, y + fontMetrics().ascent()), text.replace('\t', QStringLiteral("  ")));
  }
}

void TDocumentView::MoveCaretTo(int lineIndex) {
  // GoToPos takes a 1-based line; the row is then read back from CaretY, so scrolling follows
  // where the editor put the caret.
  m_editor.GoToPos(0, lineIndex + 1);
  int row = m_editor.CaretY();
  QScrollBar* bar = verticalScrollBar();
  // Scrolls only as far as needed: a caret above the view becomes the first row, one below becomes
  // the last. With value 10, page 20 and caret 35, the value becomes 16.
  if (row < bar->value()) bar->setValue(row);
  if (row >= bar->value() + bar->pageStep()) bar->setValue(row - bar->pageStep() + 1);
  m_editor.SetTopLine(bar->value() + 1);
  viewport()->update();
  if (OnCaretMoved) OnCaretMoved();
}

void TDocumentView::keyPressEvent(QKeyEvent* event) {
  int line = m_editor.CaretY();
  switch (event->key()) {
    case Qt::Key_Up: MoveCaretTo(line - 1); break;
    case Qt::Key_Down: MoveCaretTo(line + 1); break;
    case Qt::Key_PageUp: MoveCaretTo(line - verticalScrollBar()->pageStep()); break;
    case Qt::Key_PageDown: MoveCaretTo(line + verticalScrollBar()->pageStep()); break;
    default: QAbstractScrollArea::keyPressEvent(event); break;
  }
}

void TDocumentView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  // The clicked row is the y offset divided by the line height, counted from the first visible
  // index.
  MoveCaretTo(verticalScrollBar()->value() + event->position().toPoint().y() / std::max(1, LineHeight()));
}

void TDocumentView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  if (OnFocusIn) OnFocusIn();
}
