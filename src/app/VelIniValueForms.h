// Text forms of setting values that are not plain strings or integers.
#pragma once

#include <string>
#include <vector>

#include "text/VelTypes.h"

// Colour: "rrggbb" in lower case (give system colours as their RGB value first).
std::string ColorToIniText(TColor color);
// Exactly six characters, each pair a hex byte (a bad pair gives 0); any other length: fallback.
TColor IniTextToColor(const std::string& text, TColor fallback = clBtnFace);

// Set: "[a,b]"; reading finds each member name anywhere in the text, case-sensitively.
std::string SetToIniText(const std::vector<std::string>& members);
bool IniSetContains(const std::string& text, const std::string& member);

// String list: every line break becomes the byte 0x02 (each line is followed by one).
std::string StringListToIniText(const std::vector<std::string>& lines);
std::vector<std::string> IniTextToStringList(const std::string& text);

// Font in object form: Charset|Color|Height|Name|Pitch|Size|Style.
struct TVelFontDesc {
  int Charset = 1;  // DEFAULT_CHARSET
  TColor Color = clWindowText;
  int Height = -13;
  std::string Name;
  std::string Pitch = "fpDefault";
  int Size = 10;
  TFontStyles Style;
  bool operator==(const TVelFontDesc&) const = default;
};
std::string FontToIniText(const TVelFontDesc& font);
// Fields that are missing or no number keep the value of base.
TVelFontDesc IniTextToFont(const std::string& text, const TVelFontDesc& base = {});
