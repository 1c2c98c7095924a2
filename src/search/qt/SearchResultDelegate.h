// Draws a result row: the line number right-aligned in a column as wide as the file's last line
// number, then the line with its match in bold.
#pragma once

#include <QStyledItemDelegate>

class TSearchResultDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
