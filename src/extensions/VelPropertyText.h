// Text forms of published property values, shared by every file that stores them:
// integers in decimal, colours as RRGGBB, shortcuts as menu text, enumerators and sets
// by name, floats with ".", string lists as CR LF-ended lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/VelPropInfo.h"

// System colours ($80000000 + index) mean whatever the desktop palette says; the GUI
// installs a resolver, the model falls back to the classic Windows values.
using TVelSystemColorResolver = std::function<TColor(TColor)>;
void SetSystemColorResolver(TVelSystemColorResolver resolver);
TColor ColorToRGB(TColor color);

// Shortcuts are stored in the key map's menu notation: ShortCutToMenuText, MenuTextToShortCut.

// Bytes of 32 and below are blanks here, as in the settings files.
std::string_view TrimText(std::string_view text);

std::string ColorToText(TColor color);  // rrggbb, lower case, system colours resolved
// Exactly six hexadecimal digits (an invalid pair counts as 0); anything else gives the
// button-face colour and ok = false.
TColor TextToColor(std::string_view text, bool* ok = nullptr);

std::string SetToText(uint64_t bits, const std::vector<std::string>& names);  // "[a,b]"
uint64_t TextToSet(std::string_view text, const std::vector<std::string>& names);
extern const std::vector<std::string> FontStyleNames;  // fsBold, fsItalic, fsUnderline, fsStrikeOut
inline std::string FontStylesToText(TFontStyles styles) { return SetToText(styles.Bits(), FontStyleNames); }
inline TFontStyles TextToFontStyles(std::string_view text) {
  return TFontStyles::FromBits(TextToSet(text, FontStyleNames));
}

// Written with "." whatever the locale; read with "." or ",".
std::string FloatToText(double value);
bool TextToFloat(std::string_view text, double& value);
bool TextToInteger(std::string_view text, int64_t& value);  // decimal, or $hex

std::string StringListToText(const std::vector<std::string>& lines);  // every line ends with CR LF
std::vector<std::string> TextToStringList(std::string_view text);     // split at CR LF, LF or CR

// The value of one property in its text form.
std::string GetPropertyText(const TVelPersistent& object, const TVelPropInfo& property);
// Sets the property from text by the rules of its kind. Returns an empty text when the
// value was taken as it stands, else what went wrong and what was stored instead.
std::string SetPropertyText(TVelPersistent& object, const TVelPropInfo& property, std::string_view value);
// By name, letter case ignored; false (and nothing changed) for an unknown name.
bool SetPropertyText(TVelPersistent& object, std::string_view name, std::string_view value);
