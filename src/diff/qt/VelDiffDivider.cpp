/*
 * Paints the strip between the two editors: a groove across its middle and, for each hunk with a
 * part in view, brackets on both edges joined by a line. Hunk line numbers become pixels from each
 * editor's top visible line, row height and text top, which are read once per paint.
 */
#include "diff/qt/VelDiffDivider.h"

#include <QPainter>

#include "diff/DiffMerge.h"
#include "view/qt/VelEditorWidget.h"

TVelDiffDivider::TVelDiffDivider(TVelEditorWidget* left, TVelEditorWidget* right, QWidget* parent)
    : QWidget(parent), m_editors{left, right} {
  setFixedWidth(54);
}

int TVelDiffDivider::TextTop(const TVelEditorWidget& editor) const {
  const QWidget* top = window();
  // Both points are mapped into the top-level window and subtracted, which gives the editor's text
  // top in this strip's coordinates although the editor viewport is not a child of the strip.
  return editor.viewport()->mapTo(top, QPoint(0, editor.TextRect().top() + 1)).y() - mapTo(top, QPoint(0, 0)).y();
}

void TVelDiffDivider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Button));
  const int w = width(), mid = height() / 2;
  p.setPen(QPen(pal.color(QPalette::Base), 1, Qt::DotLine));
  // The light dotted line one pixel below the dark one gives the groove its engraved look.
  p.drawLine(11, mid + 1, w - 10, mid + 1);
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(10, mid, w - 10, mid);
  if (!m_hunks) return;

  p.setPen(pal.color(QPalette::WindowText));
  int origin[2], rows[2], topLines[2];
  for (int s = 0; s < 2; ++s) {
    origin[s] = TextTop(*m_editors[s]);
    rows[s] = m_editors[s]->RowHeight();
    topLines[s] = m_editors[s]->Editor().TopLine();
  }
  for (const TVelDiffEditScript& h : *m_hunks) {
    int top[2], bottom[2];
    for (int s = 0; s < 2; ++s) {
      const TDiffSpan span = HunkSpan(h, static_cast<TDiffSide>(s));
      top[s] = origin[s] + (span.First - topLines[s]) * rows[s];
      // A side with no lines in the hunk (Count 0) collapses to one y, so its bracket is a flat
      // tick at the insertion point; e.g. First 10, TopLine 8 and 16-pixel rows put top 32 pixels
      // below the origin.
      bottom[s] = span.Count > 0 ? top[s] + span.Count * rows[s] - 1 : top[s];
    }
    // Only hunks with a part in view on either side are drawn.
    if ((bottom[0] < 0 || top[0] > height()) && (bottom[1] < 0 || top[1] > height())) continue;
    p.drawLine(0, top[0], 4, top[0]);
    p.drawLine(4, top[0], 4, bottom[0]);
    p.drawLine(0, bottom[0], 4, bottom[0]);
    p.drawLine(w, top[1], w - 4, top[1]);
    p.drawLine(w - 4, top[1], w - 4, bottom[1]);
    p.drawLine(w, bottom[1], w - 4, bottom[1]);
    // The joining line runs from the top of the left bracket to the top of the right one.
    p.drawLine(4, top[0], w - 4, top[1]);
  }
}
