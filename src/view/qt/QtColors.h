// Colours of the class library ($00BBGGRR, system colours with the top bit) and Qt's.
#pragma once

#include <QColor>
#include <QPalette>

#include "text/VelTypes.h"

// A system colour takes the palette's nearest role.
inline QColor TColorToQColor(TColor color, const QPalette& palette) {
  if (color & clSystemColor) {
    switch (color & 0xFF) {
      case 5: return palette.color(QPalette::Base);
      case 6: return palette.color(QPalette::WindowText);
      case 8: return palette.color(QPalette::Text);
      case 13: return palette.color(QPalette::Highlight);
      case 14: return palette.color(QPalette::HighlightedText);
      case 15: return palette.color(QPalette::Button);
      case 17: return palette.color(QPalette::PlaceholderText);
      case 24: return palette.color(QPalette::ToolTipBase);
      default: return palette.color(QPalette::Window);
    }
  }
  return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

inline TColor QColorToTColor(const QColor& color) {
  return RGBColor(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                  static_cast<uint8_t>(color.blue()));
}
