/*
 * Converts property values to and from the text the stored files use, and resolves system colours
 * through a replaceable resolver. Low-level converters for colours, sets, floats, integers and
 * line lists parse trimmed text and report failure through a flag or a fallback value.
 * GetPropertyText and SetPropertyText dispatch on the property kind and go through the property's
 * Get and Set. SetPropertyText stores a value for every kind except an enumeration name it does
 * not know, and returns a message describing any substitution it made.
 */
#include "extensions/VelPropertyText.h"

#include "extensions/VelKeys.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

const std::vector<std::string> FontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

namespace {

// Classic desktop palette, by system colour index.
constexpr TColor DefaultSystemColors[] = {
    RGBColor(200, 200, 200), RGBColor(0, 0, 0),       RGBColor(153, 180, 209), RGBColor(191, 205, 219),
    RGBColor(240, 240, 240), RGBColor(255, 255, 255), RGBColor(100, 100, 100), RGBColor(0, 0, 0),
    RGBColor(0, 0, 0),       RGBColor(0, 0, 0),       RGBColor(180, 180, 180), RGBColor(244, 247, 252),
    RGBColor(171, 171, 171), RGBColor(51, 153, 255),  RGBColor(255, 255, 255), RGBColor(240, 240, 240),
    RGBColor(160, 160, 160), RGBColor(109, 109, 109), RGBColor(0, 0, 0),       RGBColor(67, 78, 84),
    RGBColor(255, 255, 255), RGBColor(105, 105, 105), RGBColor(227, 227, 227), RGBColor(0, 0, 0),
    RGBColor(255, 255, 225), RGBColor(0, 0, 0),       RGBColor(0, 102, 204),   RGBColor(185, 209, 234),
    RGBColor(215, 228, 242), RGBColor(51, 153, 255),  RGBColor(240, 240, 240),
};

TColor DefaultResolve(TColor color) {
  const TColor index = color & 0xFF;
  // The low byte of a system colour indexes the 31-entry palette; an index past 30 gives clBlack.
  return index < std::size(DefaultSystemColors) ? DefaultSystemColors[index] : clBlack;
}

TVelSystemColorResolver& Resolver() {
  // A function-local static, so the default resolver is in place on first use;
  // SetSystemColorResolver with an empty function puts the default back.
  static TVelSystemColorResolver resolver = DefaultResolve;
  return resolver;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

void SetSystemColorResolver(TVelSystemColorResolver resolver) {
  Resolver() = resolver ? std::move(resolver) : DefaultResolve;
}

TColor ColorToRGB(TColor color) { return (color & clSystemColor) ? Resolver()(color) : color; }

std::string_view TrimText(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

std::string ColorToText(TColor color) {
  const TColor rgb = ColorToRGB(color);
  // Six digits and the terminating NUL fill the eight bytes. For example, red 255, green 128, blue
  // 0 gives "ff8000".
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb));
  return buf;
}

TColor TextToColor(std::string_view text, bool* ok) {
  text = TrimText(text);
  // ok starts as the length test and a bad pair clears it later. "12zz56" gives ok false with red
  // 0x12, green 0, blue 0x56.
  if (ok) *ok = text.size() == 6;
  if (text.size() != 6) return clBtnFace;
  uint8_t parts[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[static_cast<size_t>(2 * i)]);
    const int lo = HexDigit(text[static_cast<size_t>(2 * i + 1)]);
    const bool valid = hi >= 0 && lo >= 0;
    if (!valid && ok) *ok = false;
    parts[i] = valid ? static_cast<uint8_t>(hi * 16 + lo) : 0;
  }
  return RGBColor(parts[0], parts[1], parts[2]);
}

std::string SetToText(uint64_t bits, const std::vector<std::string>& names) {
  std::string text = "[";
  bool first = true;
  // Capped at 64 because shifting by 64 or more is undefined, and bits with no name are dropped.
  // For example, bits 5 with FontStyleNames gives "[fsBold,fsUnderline]", and 0 gives "[]".
  for (size_t i = 0; i < names.size() && i < 64; ++i) {
    if (!(bits & (uint64_t{1} << i))) continue;
    if (!first) text += ',';
    text += names[i];
    first = false;
  }
  return text + "]";
}

uint64_t TextToSet(std::string_view text, const std::vector<std::string>& names) {
  // Membership is a plain substring test; no enumerator name is part of another.
  uint64_t bits = 0;
  for (size_t i = 0; i < names.size() && i < 64; ++i)
    if (!names[i].empty() && text.find(names[i]) != std::string_view::npos) bits |= uint64_t{1} << i;
  return bits;
}

std::string FloatToText(double value) {
  char buf[64];
  // std::to_chars writes the shortest text that reads back to the same double, with "." whatever
  // the locale, so 0.1 gives "0.1".
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

bool TextToFloat(std::string_view text, double& value) {
  std::string s(TrimText(text));
  for (char& ch : s)
    if (ch == ',') ch = '.';
  // from_chars takes no leading '+', so it is dropped here; together with commas turned into dots,
  // "+1,5" reads as 1.5.
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  if (result.ec != std::errc() || result.ptr != s.data() + s.size() || s.empty()) {
    value = 0;
    return false;
  }
  return true;
}

bool TextToInteger(std::string_view text, int64_t& value) {
  text = TrimText(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // The sign is read first, then '$' for hexadecimal, so "-$10" gives -16 and "$FF" gives 255.
  // Values out of int64 range fail through from_chars.
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  int64_t n = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), n, base);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    value = 0;
    return false;
  }
  value = negative ? -n : n;
  return true;
}

std::string StringListToText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    // Every line gets CR LF, the last one included. So an empty list gives "", and a list holding
    // one empty line gives "\r\n".
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> TextToStringList(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // A CR directly followed by LF counts as one break, and a break at the very end adds no empty
    // line. So "a\r\nb\r\n" gives {"a","b"}, while "a\n\nb" gives {"a","","b"}.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string GetPropertyText(const TVelPersistent& object, const TVelPropInfo& property) {
  const TVelPropValue value = property.Get(object);
  // A value held in a different alternative than the kind expects is written as 0 or as empty
  // text.
  const int64_t* integer = std::get_if<int64_t>(&value);
  switch (property.Kind) {
    case pkInteger:
    case pkChar:
      return std::to_string(integer ? *integer : 0);
    case pkColor:
      return ColorToText(static_cast<TColor>(integer ? *integer : 0));
    case pkShortCut:
      return ShortCutToMenuText(static_cast<TShortCut>(integer ? *integer : 0));
    case pkEnumeration: {
      const int64_t ordinal = integer ? *integer : 0;
      // An ordinal outside EnumNames is written as its number; for example, 7 with the names False
      // and True gives "7".
      return ordinal >= 0 && static_cast<size_t>(ordinal) < property.EnumNames.size()
                 ? property.EnumNames[static_cast<size_t>(ordinal)]
                 : std::to_string(ordinal);
    }
    case pkFloat:
      return FloatToText(std::get_if<double>(&value) ? std::get<double>(value) : 0.0);
    case pkString:
      return std::get_if<std::string>(&value) ? std::get<std::string>(value) : std::string();
    case pkSet:
      return SetToText(static_cast<uint64_t>(integer ? *integer : 0), property.EnumNames);
    case pkStringList:
      return std::get_if<std::vector<std::string>>(&value) ? StringListToText(std::get<std::vector<std::string>>(value))
                                                           : std::string();
  }
  return {};
}

std::string SetPropertyText(TVelPersistent& object, const TVelPropInfo& property, std::string_view value) {
  std::string quoted(1, '"');
  quoted.append(value).push_back('"');
  switch (property.Kind) {
    case pkInteger: {
      int64_t n = 0;
      const bool ok = TextToInteger(value, n);
      property.Set(object, n);
      return ok ? std::string() : quoted + " is not a whole number; 0 used";
    }
    case pkChar: {
      int64_t n = 0;
      // Unlike integers, surrounding blanks are refused here, as is anything outside 0 to 255; "
      // 65" stores 0 and reports it.
      const bool ok = TextToInteger(value, n) && value == TrimText(value) && n >= 0 && n <= 255;
      property.Set(object, ok ? n : 0);
      return ok ? std::string() : quoted + " is not a character code; 0 used";
    }
    case pkColor: {
      bool ok = false;
      const TColor color = TextToColor(value, &ok);
      property.Set(object, int64_t{color});
      return ok ? std::string() : quoted + " is not a colour (six hexadecimal digits RRGGBB); " +
                                      (color == clBtnFace ? "the button-face colour used" : "invalid digits read as 0");
    }
    case pkShortCut: {
      const TShortCut shortCut = MenuTextToShortCut(TrimText(value));
      property.Set(object, int64_t{shortCut});
      // Blank text stands for no shortcut, so only non-blank text that decodes to 0 is reported.
      return shortCut != 0 || TrimText(value).empty() ? std::string() : quoted + " is not a shortcut; none used";
    }
    case pkEnumeration: {
      const int ordinal = property.EnumValue(TrimText(value));
      // This is the only kind that stores nothing on failure, so the previous value stays.
      if (ordinal < 0) return quoted + " is not one of the names allowed; value left unchanged";
      property.Set(object, int64_t{ordinal});
      return {};
    }
    case pkFloat: {
      double d = 0;
      const bool ok = TextToFloat(value, d);
      property.Set(object, d);
      return ok ? std::string() : quoted + " is not a number; 0 used";
    }
    case pkString:
      property.Set(object, std::string(value));
      return {};
    case pkSet:
      property.Set(object, static_cast<int64_t>(TextToSet(value, property.EnumNames)));
      return {};
    case pkStringList:
      property.Set(object, TextToStringList(value));
      return {};
  }
  return {};
}

bool SetPropertyText(TVelPersistent& object, std::string_view name, std::string_view value) {
  const TVelPropInfo* property = object.ClassInfo().Find(name);
  if (!property) return false;
  // The message is discarded; the caller learns only whether the name exists.
  SetPropertyText(object, *property, value);
  return true;
}
