// Qt key events to the virtual-key codes and shortcut values the key map stores, and back
// to QKeySequence for the main window's actions.
#pragma once

#include <QKeySequence>
#include <QString>
#include <Qt>

#include <string>
#include <vector>

#include "extensions/VelKeyMappingFile.h"
#include "extensions/VelKeys.h"

class QKeyEvent;
class QWidget;

struct TVelKeyStroke {
  uint16_t Key = 0;  // 0: the event has no virtual-key equivalent
  TShiftState Shift;
};

TShiftState ModifiersToShiftState(Qt::KeyboardModifiers modifiers);

// The virtual key of a key event. xkbScanCodes says whether nativeScanCode() holds X keyboard
// codes (xcb and Wayland), which find the digit row under Shift (X11 reports Shift+3 as '#')
// and letters under non-Latin layouts; without them shifted digits are read from the US
// layout's symbols. The first form asks the running platform.
TVelKeyStroke KeyEventToKeyStroke(const QKeyEvent& event);
TVelKeyStroke KeyEventToKeyStroke(const QKeyEvent& event, bool xkbScanCodes);
TShortCut KeyEventToShortCut(const QKeyEvent& event);

// The same key as a Qt key sequence; empty for scNone or a key Qt cannot name.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);

// Gives the window's actions (QAction children found by objectName, letter case ignored) the
// shortcuts of a key-mapping file. Qt fires neither of two actions that share a key, so a key
// another action already holds stays with it and the entry is reported in *warnings.
void ApplyActionShortCuts(QWidget* window, const std::vector<TVelActionShortCut>& shortCuts,
                          std::vector<std::string>* warnings = nullptr);
