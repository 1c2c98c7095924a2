// What the editor looks like: colours, gutter, spacing. Plain values shared by the widget and
// printing; the widget turns them into Qt colours and fonts.
#pragma once

#include <string>

#include "text/VelTypes.h"

constexpr TColor clWindowFrame = clSystemColor + 6;

struct TVelEditorPresentation {
  std::string FontName = "Courier";
  int FontSize = 10;  // points
  TColor FontColor = clWindowText;
  TFontStyles FontStyle;
  // Kept so the settings file gets back what it gave; the widget takes what it can draw.
  int FontCharset = 1;  // default character set
  std::string FontPitch = "fpDefault";
  TColor Color = clWhite;
  int GutterWidth = 30;
  TColor GutterColor = clBtnFace;
  TColor LineNoColor = clBtnFace;
  int LineSpace = 0;
  TColor CurrentLineColor = clInfoBk;
  TColor LockedLineColor = clBtnFace;
  TColor BookmarkColor = clInfoBk;
  TColor DiffColorAddition = clLime;
  TColor DiffColorDeletion = clRed;
  TColor DiffColorChanged = clYellow;
  TColor NewLineMarkColor = clTeal;
  TColor PageBreakLineColor = clWindowFrame;
  TColor MatchingBracketBackColor = clRed;
  TColor MatchingBracketTextColor = clWhite;
  TColor HyperLinkBackColor = clNone;
  TColor HyperLinkTextColor = clBlue;
  bool ShowFocusRect = false;
  bool BorderSingle = true;
  bool LeftScrollBar = false;
};
