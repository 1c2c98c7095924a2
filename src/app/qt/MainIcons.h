// Icons of the main actions: the desktop's icon theme first, then a small drawn one, so a
// toolbar button never shows up blank.
#pragma once

#include <QIcon>

struct TMainActionDef;

QIcon MainActionIcon(const TMainActionDef& def);
// The theme's icon of that name, else the drawn one for the action.
QIcon ActionIcon(const QString& actionName, const char* themeName);
// The drawn fallback: the first letters of the action's name on a tinted tile.
QIcon DrawnActionIcon(const QString& actionName);
