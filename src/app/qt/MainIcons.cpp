/*
 * Produces the main actions' icons. It uses the named theme icon when the theme has one; otherwise
 * it draws a tile at 16, 22 and 32 pixels with up to two letters from the action name. The icon
 * theme is checked once per process, before the first lookup.
 */
#include "app/qt/MainIcons.h"

#include "app/MainActionList.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

// Icon themes are looked up by name; the freedesktop theme is the default when the platform
// names none (a bare X server or offscreen).
void EnsureIconTheme() {
  // The static flag makes the check run only once, so a theme chosen later elsewhere is not
  // overridden.
  static bool done = false;
  if (done) return;
  done = true;
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QString Initials(const QString& actionName) {
  // Drops an "act" prefix and keeps up to two capitals, so "actSaveAll" gives "SA". A name without
  // capitals gives its first two characters.
  QString name = actionName.startsWith(QLatin1String("act")) ? actionName.mid(3) : actionName;
  QString letters;
  for (QChar c : name)
    if (c.isUpper() && letters.size() < 2) letters += c;
  return letters.isEmpty() ? name.left(2) : letters;
}

}  // namespace

QIcon DrawnActionIcon(const QString& actionName) {
  QIcon icon;
  for (int size : {16, 22, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue comes from the name's hash, so an action gets the same colour at every size.
    const QColor tint = QColor::fromHsv(static_cast<int>(qHash(actionName) % 360), 90, 200);
    painter.setBrush(tint);
    painter.setPen(tint.darker(140));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont font;
    font.setBold(true);
    font.setPixelSize(size * 9 / 16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, Initials(actionName));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ActionIcon(const QString& actionName, const char* themeName) {
  EnsureIconTheme();
  QIcon themed = QIcon::fromTheme(QString::fromUtf8(themeName));
  return themed.isNull() ? DrawnActionIcon(actionName) : themed;
}

QIcon MainActionIcon(const TMainActionDef& def) {
  if (!*def.ImageName) return {};  // menu-only commands; a toolbar button draws its own
  return ActionIcon(QString::fromUtf8(def.Name), def.ImageName);
}
