/*
 * A scroll-area widget that shows the sheets of a printing system; every number comes from the
 * pure paging and sizing functions. Setting the system or changing its pages clamps the current
 * page and calls Recompute. Recompute derives the shown paper size from the paper at screen
 * resolution, updates the scroll ranges and, in the fit modes, the zoom. paintEvent draws the
 * paper at PaperRect. DrawSheet maps printer pixels onto the paper and then each cell's offset and
 * scale before the painter draws each page. Keys move by sheet or scroll, and in custom zoom mouse
 * clicks step the zoom.
 */
#include "printing/qt/VelEditorPrintPreview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>

#include "printing/VelEditorPrintingSystem.h"
#include "printing/qt/VelPrintPainter.h"

namespace {

// Scroll bars move by this many pixels per arrow key or wheel line: one pixel per step would
// take hundreds of wheel turns to cross a page.
constexpr int ScrollLineStep = 20;

// A magnifier with a plus: the cursor of the click-to-zoom mode.
QCursor ZoomCursor() {
  // Drawn twice, a wide white stroke under a narrow black one, so the shape shows on both the dark
  // background and the white paper. The hotspot 9,9 is the lens centre.
  QPixmap pix(24, 24);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QPointF(9, 9), 6.5, 6.5);
  p.drawLine(QPointF(14, 14), QPointF(21, 21));
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QPointF(9, 9), 6.5, 6.5);
  p.drawLine(QPointF(14, 14), QPointF(21, 21));
  p.drawLine(QPointF(6, 9), QPointF(12, 9));
  p.drawLine(QPointF(9, 6), QPointF(9, 12));
  return QCursor(pix, 9, 9);
}

}  // namespace

TVelEditorPrintPreview::TVelEditorPrintPreview(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName("VelEditorPrintPreview");
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Dark);
  // paintEvent fills the whole viewport itself.
  viewport()->setAutoFillBackground(false);
  horizontalScrollBar()->setSingleStep(ScrollLineStep);
  verticalScrollBar()->setSingleStep(ScrollLineStep);
  // Scrolling only moves the paper, so a repaint is enough and no recompute is needed.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void TVelEditorPrintPreview::SetEditorPrintingSystem(TVelEditorPrintingSystem* ps, TVelPrintPainter* painter,
                                                     const TVelPrintNoteContext& context) {
  m_ps = ps;
  m_painter = painter;
  m_context = context;
  // A new system starts on the first page before PagesChanged clamps it.
  m_page = 0;
  PagesChanged();
}

void TVelEditorPrintPreview::PagesChanged() {
  // A system without pages is paginated over the whole document, not the selection, before the
  // count is read.
  if (m_ps && m_ps->PageCount() == 0) m_ps->Paginate(false);
  // Clamped after pagination, so a smaller page count or a new pages-per-sheet value never leaves
  // the preview past the end.
  m_page = ClampPreviewPage(m_page, PageCount(), PageStep());
  Recompute();
  if (OnPageChanged) OnPageChanged(*this);
}

int TVelEditorPrintPreview::PageCount() const { return m_ps ? m_ps->PageCount() : 0; }

int TVelEditorPrintPreview::PageStep() const {
  // Without options the preview shows one page per sheet.
  if (!m_ps || !m_ps->PrintOptions()) return 1;
  const int k = PagesPerSide(m_ps->PrintOptions()->PagesPerSheet);
  return k * k;
}

void TVelEditorPrintPreview::SetZoomMode(TVelPreviewZoomMode mode) {
  m_zoomMode = mode;
  // The magnifier marks the mode in which mousePressEvent zooms on clicks.
  viewport()->setCursor(mode == epzmCustom ? ZoomCursor() : QCursor(Qt::ArrowCursor));
  Recompute();
}

void TVelEditorPrintPreview::SetZoomScale(int percent) {
  // In the fit modes Recompute overwrites this with the fitted scale.
  m_zoomScale = ClampZoomScale(percent);
  Recompute();
}

void TVelEditorPrintPreview::SetCurrentPage(int page) {
  const int clamped = ClampPreviewPage(page, PageCount(), PageStep());
  // A move that lands on the same page, such as NextPage on the last page, raises no event.
  if (clamped == m_page) return;
  m_page = clamped;
  viewport()->update();
  if (OnPageChanged) OnPageChanged(*this);
}

void TVelEditorPrintPreview::PrevPage() { SetCurrentPage(PrevSheetPage(m_page, PageStep())); }

void TVelEditorPrintPreview::NextPage() { SetCurrentPage(NextSheetPage(m_page, PageCount(), PageStep())); }

void TVelEditorPrintPreview::LastPage() { SetCurrentPage(LastSheetPage(PageCount(), PageStep())); }

TVelPreviewSize TVelEditorPrintPreview::PaperOnScreen() const {
  if (!m_ps) return {1, 1};
  const TVelPrintMetrics& m = m_ps->Metrics();
  // Converts paper pixels from printer dpi to screen dpi: 4960 px at 600 dpi on a 96 dpi screen
  // gives 793 px.
  return {std::max(1, m.PaperWidth * logicalDpiX() / std::max(1, m.DotsPerInchX)),
          std::max(1, m.PaperHeight * logicalDpiY() / std::max(1, m.DotsPerInchY))};
}

void TVelEditorPrintPreview::Recompute() {
  const TVelPreviewSize paper = PaperOnScreen();
  const TVelPreviewSize client{viewport()->width(), viewport()->height()};
  m_shown = PreviewPaperSize(m_zoomMode, m_zoomScale, paper, client);
  // The fit modes record their effective zoom, so switching to custom mode keeps the size now
  // shown.
  if (m_zoomMode != epzmCustom) m_zoomScale = FitZoomScale(m_shown.Width, paper.Width);
  // The range is how far the paper plus its border exceeds the client area; a page step is one
  // client width or height.
  horizontalScrollBar()->setRange(0, PreviewScrollMaximum(m_shown.Width, client.Width));
  horizontalScrollBar()->setPageStep(client.Width);
  verticalScrollBar()->setRange(0, PreviewScrollMaximum(m_shown.Height, client.Height));
  verticalScrollBar()->setPageStep(client.Height);
  viewport()->update();
  if (OnZoomScaleChanged) OnZoomScaleChanged(*this);
}

QRect TVelEditorPrintPreview::PaperRect() const {
  return QRect(PreviewPaperOffset(m_shown.Width, viewport()->width(), horizontalScrollBar()->value()),
               PreviewPaperOffset(m_shown.Height, viewport()->height(), verticalScrollBar()->value()), m_shown.Width,
               m_shown.Height);
}

void TVelEditorPrintPreview::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
  if (!m_ps) return;
  const QRect paper = PaperRect();
  // A black shadow offset 2 pixels behind the white paper.
  p.fillRect(paper.translated(2, 2), Qt::black);
  p.fillRect(paper, Qt::white);
  p.setPen(Qt::black);
  // Shrunk by one pixel so the outline's right and bottom edges fall inside the paper.
  p.drawRect(paper.adjusted(0, 0, -1, -1));
  DrawSheet(p, paper);
}

void TVelEditorPrintPreview::DrawSheet(QPainter& p, const QRect& paper) {
  if (!m_painter || PageCount() == 0) return;
  const TVelPrintMetrics& m = m_ps->Metrics();
  p.save();
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  // The clip keeps cell contents on the paper. The scale maps printer pixels of the whole paper
  // onto the shown rectangle.
  p.setClipRect(paper);
  p.translate(paper.topLeft());
  p.scale(static_cast<double>(paper.width()) / std::max(1, m.PaperWidth),
          static_cast<double>(paper.height()) / std::max(1, m.PaperHeight));
  const std::vector<TVelSheetCell> cells = SheetCells(m, PagesPerSide(m_ps->PrintOptions()->PagesPerSheet));
  // The last sheet may hold fewer pages than cells, so the loop stops at the page count.
  for (size_t i = 0; i < cells.size() && m_page + static_cast<int>(i) < PageCount(); ++i) {
    p.save();
    p.translate(cells[i].Left, cells[i].Top);
    p.scale(cells[i].Scale, cells[i].Scale);
    // Each page is drawn in its own printer-pixel space. The restore below undoes this cell's
    // transform before the next cell.
    m_painter->DrawPage(p, *m_ps, m_page + static_cast<int>(i), m_context);
    p.restore();
  }
  p.restore();
}

void TVelEditorPrintPreview::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A resize changes the client area, so fit sizes and scroll ranges must follow.
  Recompute();
}

void TVelEditorPrintPreview::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp: PrevPage(); break;
    case Qt::Key_PageDown: NextPage(); break;
    case Qt::Key_Home: FirstPage(); break;
    case Qt::Key_End: LastPage(); break;
    case Qt::Key_Left: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Up: verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    // Other keys go to the base class and are not accepted here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

void TVelEditorPrintPreview::mousePressEvent(QMouseEvent* event) {
  setFocus();
  // Focus is taken in every mode so keys work after a click; only custom mode zooms.
  if (m_zoomMode != epzmCustom) return;
  // ClampZoomScale keeps the result within 10 to 300.
  if (event->button() == Qt::LeftButton) SetZoomScale(m_zoomScale + PreviewZoomStep);
  else if (event->button() == Qt::RightButton) SetZoomScale(m_zoomScale - PreviewZoomStep);
}

// Tab stays in the control, as every key does.
bool TVelEditorPrintPreview::focusNextPrevChild(bool) { return false; }
