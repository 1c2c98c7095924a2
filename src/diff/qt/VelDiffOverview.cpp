/*
 * Draws coloured bands for the difference runs of one editor and scrolls that editor on a left
 * click. Runs() computes the runs from the editor's lines only when the cache is invalid and keeps
 * them until MarksChanged() clears it, so any change of the marks must call MarksChanged() before
 * the bar shows it. OverviewY scales line numbers to pixels for painting, and OverviewTopLine
 * turns a click back into a line.
 */
#include "diff/qt/VelDiffOverview.h"

#include <QMouseEvent>
#include <QPainter>

#include "diff/DiffGeometry.h"
#include "view/qt/VelEditorWidget.h"

TVelDiffOverview::TVelDiffOverview(QWidget* parent) : QFrame(parent) {
  SetBorderStyle(bsSingle);
  setCursor(Qt::PointingHandCursor);
}

void TVelDiffOverview::SetEditor(TVelEditorWidget* editor) {
  m_editor = editor;
  // A different editor makes the cached runs stale, so they are read again on the next paint.
  MarksChanged();
}

TVelEditorWidget* TVelDiffOverview::Editor() const { return m_editor; }

void TVelDiffOverview::SetBorderStyle(TBorderStyle style) {
  m_borderStyle = style;
  setFrameStyle(style == bsSingle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

void TVelDiffOverview::MarksChanged() {
  m_runsValid = false;
  update();
}

const std::vector<TDiffRun>& TVelDiffOverview::Runs() {
  if (!m_runsValid) {
    // With no editor, either never set or cleared by the QPointer when it was destroyed, the runs
    // are empty but still count as valid until the next MarksChanged().
    m_runs = m_editor ? DiffRuns(m_editor->Editor().Lines()) : std::vector<TDiffRun>{};
    m_runsValid = true;
  }
  return m_runs;
}

void TVelDiffOverview::paintEvent(QPaintEvent* event) {
  // The frame paints first, and the fill then covers only the contents rect inside the border.
  QFrame::paintEvent(event);
  QPainter p(this);
  const QRect client = contentsRect();
  p.fillRect(client, palette().color(QPalette::Button));
  if (!m_editor) return;
  const TVelEditorPresentation& look = m_editor->Presentation();
  const int count = m_editor->Editor().LineCount();
  const int h = client.height();
  for (const TDiffRun& run : Runs()) {
    // Any kind that is neither addition nor deletion takes the changed colour.
    const TColor c = run.Kind == descAddition ? look.DiffColorAddition
                     : run.Kind == descDeletion ? look.DiffColorDeletion
                                                : look.DiffColorChanged;
    const int y1 = client.top() + OverviewY(run.First, count, h);
    const int y2 = client.top() + OverviewY(run.Last, count, h);
    // Left and right stay 1 pixel inside; a run too short for a pixel still shows as a line.
    const QRect band(QPoint(client.left() + 1, y1), QPoint(client.right() - 1, std::max(y1, y2)));
    p.fillRect(band, QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)));
  }
}

void TVelDiffOverview::mousePressEvent(QMouseEvent* event) {
  // Other buttons, and clicks while no editor is set, go to the frame's default handling.
  if (event->button() != Qt::LeftButton || !m_editor) return QFrame::mousePressEvent(event);
  TVelEditor& e = m_editor->Editor();
  const int y = static_cast<int>(event->position().y()) - contentsRect().top();
  // The line chosen from the click is clamped to the last line index; max(0, …) keeps the limit at
  // 0 for an empty text.
  e.SetTopLine(std::min(OverviewTopLine(y, e.LineCount(), contentsRect().height(), e.VisibleLines()),
                        std::max(0, e.LineCount() - 1)));
  event->accept();
}
