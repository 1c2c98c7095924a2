/*
 * Implements the drag lists of the toolbar customisation window on QListWidget, with its own
 * delegate, drag data and drop handling in place of Qt's. A drag carries the source list's object
 * name and row number as text. A list accepts the drag only when that name belongs to one of the
 * lists given to AcceptDropsFrom and the row exists there. While a drag moves over the list, Track
 * records the target row and runs a timer that scrolls near the edges; leaving or dropping ends
 * both through EndDrag. A drop is handed to Dropped, and the list moves no rows itself.
 */
#include "app/qt/ToolbarEntryList.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// The payload is "objectName\nrow", so the lists that accept drops from each other need distinct
// object names.
constexpr const char* MimeType = "application/x-quoredit-toolbar-row";
constexpr int IconSize = 16;
constexpr int Gap = 4;

// Image, then the caption; a selected row is highlighted behind the caption only.
class TEntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QRect row = opt.rect;
    // For a 20-pixel row starting at x 0 and ending at x 199, the image sits at x 2, y 2 and is 16
    // by 16; the caption runs from x 22 to 199, and only that part is highlighted.
    const QRect image(row.left() + Gap / 2, row.top() + (row.height() - IconSize) / 2, IconSize, IconSize);
    const QRect caption(image.right() + 1 + Gap, row.top(), row.right() - image.right() - Gap, row.height());
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter->save();
    if (selected) painter->fillRect(caption, opt.palette.brush(group, QPalette::Highlight));
    opt.icon.paint(painter, image);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect = caption.adjusted(2, 0, -2, 0);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, textRect.width()));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Width is the image, two gaps, the caption and 4 pixels for the 2-pixel text inset on each
    // side; height is at least 20.
    return {IconSize + 2 * Gap + opt.fontMetrics.horizontalAdvance(opt.text) + 4,
            std::max(IconSize + 4, opt.fontMetrics.height() + 4)};
  }
};

}  // namespace

TToolbarEntryList::TToolbarEntryList(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new TEntryDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // With per-item scrolling, one scroll-bar step is one row, which ScrollStep relies on.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long captions are cut, not scrolled
  setUniformItemSizes(true);
  setDragEnabled(true);
  // At 100 ms per tick, edge scrolling moves ten rows a second.
  m_scrollTimer.setInterval(100);
  connect(&m_scrollTimer, &QTimer::timeout, this, [this] { ScrollStep(); });
}

void TToolbarEntryList::AcceptDropsFrom(std::vector<const QListWidget*> sources, bool showTarget) {
  m_sources = std::move(sources);
  m_showTarget = showTarget;
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

int TToolbarEntryList::TargetRow(const QPoint& pos) const {
  const QModelIndex index = indexAt(pos);
  // A position below the last row gives count(), the place where a new row would be appended.
  return index.isValid() ? index.row() : count();
}

QMimeData* TToolbarEntryList::RowMimeData(int row) const {
  auto* data = new QMimeData;
  data->setData(MimeType, (objectName() + '\n' + QString::number(row)).toUtf8());
  return data;
}

const QListWidget* TToolbarEntryList::SourceOf(const QMimeData* data, int* row) const {
  // Rejects foreign data, a malformed payload, an unknown list and an out-of-range row; *row may
  // already be written when nullptr is returned.
  if (!data || !data->hasFormat(MimeType)) return nullptr;
  const QStringList parts = QString::fromUtf8(data->data(MimeType)).split('\n');
  if (parts.size() != 2) return nullptr;
  bool ok = false;
  *row = parts[1].toInt(&ok);
  if (!ok) return nullptr;
  for (const QListWidget* source : m_sources)
    if (source->objectName() == parts[0] && *row >= 0 && *row < source->count()) return source;
  return nullptr;
}

void TToolbarEntryList::startDrag(Qt::DropActions) {
  QListWidgetItem* item = currentItem();
  if (!item) return;
  // A custom drag replaces Qt's item data, so a partner list can tell which list and row the drag
  // came from.
  auto* drag = new QDrag(this);
  drag->setMimeData(RowMimeData(row(item)));
  drag->setPixmap(item->icon().pixmap(IconSize, IconSize));
  // exec returns when the drag ends; the source list removes nothing on its own.
  drag->exec(Qt::MoveAction);
}

// An entering drag is answered as a move over the list.
void TToolbarEntryList::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TToolbarEntryList::dragMoveEvent(QDragMoveEvent* event) {
  int row = 0;
  // A drag from a list that is not a partner is refused, so no marker or scrolling starts.
  if (!SourceOf(event->mimeData(), &row)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::MoveAction);
  event->accept();
  Track(event->position().toPoint());
}

void TToolbarEntryList::dragLeaveEvent(QDragLeaveEvent* event) {
  EndDrag();
  event->accept();
}

void TToolbarEntryList::dropEvent(QDropEvent* event) {
  int from = 0;
  const QListWidget* source = SourceOf(event->mimeData(), &from);
  // The target row is taken from the drop position; EndDrag clears the marker and the scroll timer
  // even when the drop is refused.
  const int target = TargetRow(event->position().toPoint());
  EndDrag();
  if (!source) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::MoveAction);
  event->accept();
  if (Dropped) Dropped(source, from, target);
}

void TToolbarEntryList::Track(const QPoint& pos) {
  m_lastPos = pos;
  // Within one row of the top or bottom edge the list scrolls toward that edge.
  const int margin = count() > 0 ? std::max(4, visualItemRect(item(0)).height() / 2) : 0;
  // The edge band is half a row high but at least 4 pixels: with 20-pixel rows and a 200-pixel
  // viewport, y below 10 scrolls up and y of 190 or more scrolls down.
  m_scrollBy = pos.y() < margin ? -1 : pos.y() >= viewport()->height() - margin ? 1 : 0;
  if (m_scrollBy != 0 && !m_scrollTimer.isActive()) m_scrollTimer.start();
  if (m_scrollBy == 0) m_scrollTimer.stop();
  if (!m_showTarget) return;
  const int row = TargetRow(pos);
  // Repaints only when the marked row changes, not on every mouse move.
  if (row != m_dropRow) {
    m_dropRow = row;
    viewport()->update();
  }
}

void TToolbarEntryList::ScrollStep() {
  QScrollBar* bar = verticalScrollBar();
  // Moves one row per tick; the target row is recomputed because the rows have moved under a mouse
  // that stayed still.
  bar->setValue(bar->value() + m_scrollBy);
  if (m_showTarget) {
    m_dropRow = TargetRow(m_lastPos);
    viewport()->update();
  }
}

void TToolbarEntryList::EndDrag() {
  m_scrollTimer.stop();
  m_scrollBy = 0;
  // A repaint is needed only if a marker was shown.
  if (m_dropRow < 0) return;
  m_dropRow = -1;
  viewport()->update();
}

void TToolbarEntryList::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (m_dropRow < 0) return;
  // The target row: the row itself, or the place of a new row below the last.
  QRect rect;
  if (m_dropRow < count()) {
    rect = visualItemRect(item(m_dropRow));
  } else if (count() > 0) {
    rect = visualItemRect(item(count() - 1));
    rect.translate(0, rect.height());
  } else {
    // In an empty list, the marker takes the place of a first row at the top, one text line plus 4
    // pixels high.
    rect = QRect(0, 0, viewport()->width(), fontMetrics().height() + 4);
  }
  QPainter painter(viewport());
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = palette().color(QPalette::Highlight);
  painter.setPen(QPen(color, 1, Qt::DotLine));
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  // The arrow's half-height is at most 6: for a 20-pixel row centred at cy, the triangle runs from
  // (1, cy-6) to (10, cy) and back to (1, cy+6).
  const qreal h = std::min(rect.height(), 12) / 2.0;
  const qreal cy = rect.top() + rect.height() / 2.0;
  QPainterPath arrow;
  arrow.moveTo(1, cy - h);
  arrow.lineTo(1 + h * 1.5, cy);
  arrow.lineTo(1, cy + h);
  arrow.closeSubpath();
  painter.fillPath(arrow, color);
}
