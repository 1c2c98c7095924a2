// The editor's own gutter pictures: 0 unnumbered bookmark, 1..10 bookmarks 0..9, 11 wrapped
// line, 12 modified, 13 break point, 14 error, 15 added, 16 changed, 17 deleted.
#pragma once

#include <QList>
#include <QPixmap>

QList<QPixmap> DefaultGutterImages(int size = 12);
