/*
 * Paints the line where a paused script stands inverted, on top of the normal editor drawing.
 */
#include "scripting/qt/ScripterEditor.h"

#include <QPainter>

void TScripterEditor::paintEvent(QPaintEvent* event) {
  TVelEditorWidget::paintEvent(event);
  if (MarkedLine < 0 || MarkedLine < Editor().TopLine()) return;
  const QRect text = TextRect();
  // Rows count from the top visible line: MarkedLine 12 with TopLine 10 paints the third row.
  const int top = text.top() + (MarkedLine - Editor().TopLine()) * RowHeight();
  if (top > text.bottom()) return;
  QPainter p(viewport());
  p.setCompositionMode(QPainter::CompositionMode_Difference);
  p.fillRect(QRect(text.left(), top, text.width(), RowHeight()), Qt::white);
}
