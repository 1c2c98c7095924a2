/*
 * Paints and measures rows of the search results tree. Group rows are left to the base delegate. A
 * result row gets the styled background first, then three pieces of text: the line number
 * right-aligned in a fixed column, the text before the match, the match in bold, and the text
 * after it, each starting where the last one ended. sizeHint measures the same pieces, so the
 * width it reports covers what paint draws.
 */
#include "search/qt/SearchResultDelegate.h"

#include <QApplication>
#include <QPainter>

#include "search/qt/SearchResultsModel.h"

// Used by both paint and sizeHint, so drawing and measuring see the same text. For example, "a\tb"
// becomes "a    b".
static QString Expanded(QString text) { return text.replace(QLatin1Char('\t'), QLatin1String("    ")); }

void TSearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  // Group rows show the model's display text, file name and result count, in the standard way.
  if (index.data(TSearchResultsModel::IsGroupRole).toBool()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  // Clearing the text makes the style draw only the background, selection and focus; the text
  // itself is drawn below in pieces.
  opt.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  // The pen follows the selection state so the text stays readable on the highlight colour.
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  QFont normal = option.font, bold = option.font;
  bold.setBold(true);
  QFontMetrics fm(normal), fmBold(bold);
  QRect r = option.rect.adjusted(4, 0, -4, 0);
  // The column is as wide as the digits of the file's line count, so every row of one file lines
  // up. For example, 1234 lines gives a four-digit column. max(1, …) keeps at least one digit when
  // the count is zero or missing.
  const QString lastNo = QString::number(std::max(1, index.data(TSearchResultsModel::FileLineCountRole).toInt()));
  const int numberWidth = fm.horizontalAdvance(lastNo);
  painter->setFont(normal);
  painter->drawText(QRect(r.left(), r.top(), numberWidth, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                    index.data(TSearchResultsModel::LineNoRole).toString());
  // An 8-pixel gap separates the number column from the line text.
  int x = r.left() + numberWidth + 8;
  // Each piece is drawn at x, and x then moves on by that piece's width in its own font, so the
  // bold match never overlaps the suffix.
  auto draw = [&](const QString& text, const QFont& font, const QFontMetrics& metrics) {
    painter->setFont(font);
    painter->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      text);
    x += metrics.horizontalAdvance(text);
  };
  draw(Expanded(index.data(TSearchResultsModel::PrefixRole).toString()), normal, fm);
  draw(Expanded(index.data(TSearchResultsModel::MatchRole).toString()), bold, fmBold);
  draw(Expanded(index.data(TSearchResultsModel::SuffixRole).toString()), normal, fm);
  painter->restore();
}

QSize TSearchResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  QFontMetrics fm(option.font);
  // The row is at least one text line plus 4 pixels high.
  size.setHeight(std::max(size.height(), fm.height() + 4));  // "gh" + 4
  if (!index.data(TSearchResultsModel::IsGroupRole).toBool()) {
    QString text = index.data(TSearchResultsModel::PrefixRole).toString() +
                   index.data(TSearchResultsModel::MatchRole).toString() +
                   index.data(TSearchResultsModel::SuffixRole).toString();
    // Eight spaces stand in for the number column and gap, and 16 pixels are added as a margin.
    // The text is measured in the normal font only.
    size.setWidth(fm.horizontalAdvance(QString(8, QLatin1Char(' ')) + Expanded(text)) + 16);
  }
  return size;
}
