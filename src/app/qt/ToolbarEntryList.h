// The lists of the toolbar customisation window: each row its image and caption (the caption cut
// with an ellipsis, the highlight behind the caption only); rows are dragged to a partner list or
// within the list, an arrow marks the target row, and a drag near the top or bottom edge scrolls
// the list one row at a time.
#pragma once

#include <QListWidget>
#include <QTimer>
#include <functional>
#include <vector>

class TToolbarEntryList : public QListWidget {
 public:
  explicit TToolbarEntryList(QWidget* parent);

  // The lists whose rows may be dropped here (this one too for drags within it); showTarget:
  // mark the row under the mouse while dragging.
  void AcceptDropsFrom(std::vector<const QListWidget*> sources, bool showTarget);
  // A drop: the list the row came from, its row, the target row (the row count below the last).
  std::function<void(const QListWidget* source, int from, int row)> Dropped;

  // The row a drop at a viewport position lands on: the row there, else the row count.
  int TargetRow(const QPoint& pos) const;
  int MarkedRow() const { return m_dropRow; }  // -1 when no drag is over the list
  // The drag data of one row, as a drag started here carries it.
  QMimeData* RowMimeData(int row) const;

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The accepted source list and row a drag carries; nullptr when it is none of ours.
  const QListWidget* SourceOf(const QMimeData* data, int* row) const;
  void Track(const QPoint& pos);
  void EndDrag();
  void ScrollStep();

  std::vector<const QListWidget*> m_sources;
  bool m_showTarget = false;
  int m_dropRow = -1;
  int m_scrollBy = 0;
  QPoint m_lastPos;
  QTimer m_scrollTimer;
};
