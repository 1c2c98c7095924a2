#include "scripting/qt/ScriptMenu.h"

#include <QBitmap>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include "scripting/ScriptFile.h"
#include "text/FileIO.h"
#include "view/qt/QtAnsi.h"

QIcon ScriptMenuIcon(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (!QFileInfo(fileName).isFile()) return {};
  if (suffix == QLatin1String("ico")) {
    QIcon icon(fileName);
    return icon.availableSizes().isEmpty() ? QIcon() : icon;
  }
  if (suffix != QLatin1String("bmp")) return {};
  QPixmap pixmap(fileName);
  if (pixmap.isNull()) return {};
  const QImage image = pixmap.toImage();
  const QColor corner = image.pixelColor(0, image.height() - 1);
  pixmap.setMask(pixmap.createMaskFromColor(corner, Qt::MaskInColor));
  return QIcon(pixmap);
}

std::vector<TScriptMenuItem> ScriptMenuItems(const std::string& iniFileName) {
  std::vector<TScriptMenuItem> items;
  for (const std::string& file : ReadRegisteredScripts(iniFileName)) {
    if (!ExistingFile(file)) continue;  // left out of the menu, kept in the list
    const TScriptHeader header = ReadScriptHeader(file);
    TScriptMenuItem item;
    item.FileName = file;
    item.Caption = AnsiToQString(header.Title);  // "&" marks the accelerator, as in every caption
    // An entry without a title would be an empty line in the menu: it shows the file's name.
    if (item.Caption.isEmpty())
      item.Caption = QFileInfo(QString::fromStdString(file)).completeBaseName().replace('&', QStringLiteral("&&"));
    item.ShortCut = QKeySequence::fromString(AnsiToQString(header.ShortCut), QKeySequence::PortableText);
    if (item.ShortCut.count() != 1 || item.ShortCut[0].key() == Qt::Key_unknown) item.ShortCut = QKeySequence();
    item.Icon = ScriptMenuIcon(QString::fromStdString(ScriptIconFile(file, header.Icon)));
    items.push_back(std::move(item));
  }
  return items;
}
