// The entries of the registered-scripts menu, built from the scripts' header lines.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <string>
#include <vector>

struct TScriptMenuItem {
  QString Caption;
  QKeySequence ShortCut;  // empty when the header's text does not convert
  QIcon Icon;
  std::string FileName;
};

// One entry per registered script whose file exists, in the registered order.
std::vector<TScriptMenuItem> ScriptMenuItems(const std::string& iniFileName);
// An .ico file as it is; a .bmp file with its bottom-left pixel's colour transparent; any other
// file, or one that does not load, gives no image.
QIcon ScriptMenuIcon(const QString& fileName);
