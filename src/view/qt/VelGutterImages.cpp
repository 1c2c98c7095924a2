/*
 * Paints the default gutter icons onto transparent square pixmaps of one given size and returns
 * them in a fixed order. Each helper starts from Blank and draws one shape: a rounded bookmark
 * with an optional bold label, a filled dot, a bold sign character, a bent wrap arrow, or a
 * vertical bar.
 */
#include "view/qt/VelGutterImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QPixmap Blank(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  return pm;
}

QPixmap Bookmark(int size, const QString& label) {
  QPixmap pm = Blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x1e, 0x6f, 0xd9));
  p.setPen(QColor(0x10, 0x40, 0x90));
  // The half-pixel offset and size - 1 keep the antialiased outline inside the pixmap: size 16
  // gives a rect spanning 0.5 to 15.5.
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 2, 2);
  if (!label.isEmpty()) {
    QFont f;
    f.setPixelSize(size - 2);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, label);
  }
  return pm;
}

QPixmap Dot(int size, QColor color) {
  QPixmap pm = Blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(color);
  p.setPen(color.darker());
  p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  return pm;
}

QPixmap Sign(int size, QColor color, const QString& sign) {
  QPixmap pm = Blank(size);
  QPainter p(&pm);
  QFont f;
  f.setPixelSize(size);
  f.setBold(true);
  p.setFont(f);
  p.setPen(color);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, sign);
  return pm;
}

QPixmap Wrapped(int size) {
  QPixmap pm = Blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
  QPainterPath path;
  path.moveTo(size - 2, 2);
  path.lineTo(size - 2, size / 2.0 + 1);
  path.lineTo(3, size / 2.0 + 1);
  p.drawPath(path);
  p.drawLine(QPointF(3, size / 2.0 + 1), QPointF(6, size / 2.0 - 2));
  p.drawLine(QPointF(3, size / 2.0 + 1), QPointF(6, size / 2.0 + 4));
  return pm;
}

QPixmap Modified(int size) {
  QPixmap pm = Blank(size);
  QPainter p(&pm);
  // A 3-pixel bar centred on the middle column; for size 16 it covers x 7 to 9.
  p.fillRect(QRect(size / 2 - 1, 0, 3, size), QColor(0xe0, 0x90, 0x10));
  return pm;
}
}  // namespace

QList<QPixmap> DefaultGutterImages(int size) {
  QList<QPixmap> images;
  // Index 0 is the unlabelled bookmark and label n sits at index n + 1, so the seven other icons
  // start at index 11.
  images << Bookmark(size, QString());
  for (int i = 0; i <= 9; ++i) images << Bookmark(size, QString::number(i));
  images << Wrapped(size) << Modified(size) << Dot(size, QColor(0xd0, 0x20, 0x20))
         << Sign(size, QColor(0xc0, 0x00, 0x00), QStringLiteral("!")) << Sign(size, QColor(0x00, 0x90, 0x00), QStringLiteral("+"))
         << Sign(size, QColor(0xb0, 0x90, 0x00), QStringLiteral("~")) << Sign(size, QColor(0xc0, 0x00, 0x00), QStringLiteral("-"));
  return images;
}
