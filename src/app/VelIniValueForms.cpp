/*
 * Converts colours, sets, string lists and fonts to and from the single-line text forms stored as
 * settings values. Each reader accepts damaged text: a colour of the wrong length gives the
 * fallback, and a font field that is missing or no number keeps the base value. The font form
 * nests the set form in its last field, so FontToIniText and IniTextToFont rely on SetToIniText
 * and IniSetContains.
 */
#include "app/VelIniValueForms.h"

#include <charconv>
#include <cstdio>

namespace {

// Reads the two characters at at as one hex byte. A pair that does not parse fully, such as "g1"
// or "1g", gives 0 rather than failing the whole colour.
int HexPair(const std::string& text, size_t at) {
  int v = 0;
  auto [p, ec] = std::from_chars(text.data() + at, text.data() + at + 2, v, 16);
  return ec == std::errc() && p == text.data() + at + 2 ? v : 0;
}

// Accepts only a whole decimal with no blanks and no '+', and rejects empty text. On failure out
// is left unchanged, which IniTextToFont depends on when it reuses v.
bool ToInt(const std::string& text, int& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

// Indexed by the TFontStyle value, so the order here must match fsBold through fsStrikeOut.
const char* const StyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

}  // namespace

std::string ColorToIniText(TColor color) {
  // Six hex digits plus the terminator fill exactly eight bytes.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", ColorRed(color), ColorGreen(color), ColorBlue(color));
  return buf;
}

TColor IniTextToColor(const std::string& text, TColor fallback) {
  if (text.size() != 6) return fallback;
  return RGBColor(static_cast<uint8_t>(HexPair(text, 0)), static_cast<uint8_t>(HexPair(text, 2)),
                  static_cast<uint8_t>(HexPair(text, 4)));
}

std::string SetToIniText(const std::vector<std::string>& members) {
  std::string text = "[";
  for (size_t i = 0; i < members.size(); ++i) text += (i ? "," : "") + members[i];
  return text + "]";
}

bool IniSetContains(const std::string& text, const std::string& member) {
  return !member.empty() && text.find(member) != std::string::npos;
}

std::string StringListToIniText(const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets its own 0x02, including the last one, so the line count survives a round trip.
  for (const auto& l : lines) text += l + '\x02';
  return text;
}

std::vector<std::string> IniTextToStringList(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\x02') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // A text that ends in 0x02 adds no empty line at the end. For example, "a\x02\x02" reads back as
  // {"a", ""}, the same two lines that StringListToIniText wrote.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string FontToIniText(const TVelFontDesc& font) {
  std::vector<std::string> styles;
  for (int s = fsBold; s <= fsStrikeOut; ++s)
    if (font.Style.Contains(static_cast<TFontStyle>(s))) styles.push_back(StyleNames[s]);
  return std::to_string(font.Charset) + "|" + std::to_string(static_cast<int32_t>(font.Color)) + "|" + std::to_string(font.Height) + "|" +
         font.Name + "|" + font.Pitch + "|" + std::to_string(font.Size) + "|" + SetToIniText(styles);
}

TVelFontDesc IniTextToFont(const std::string& text, const TVelFontDesc& base) {
  std::vector<std::string> f;
  std::string field;
  // The extra '|' pushes the last field. Because of it, empty text still yields one empty field,
  // which every check below rejects, so base is returned.
  for (char c : text + "|") {
    if (c == '|') {
      f.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  TVelFontDesc font = base;
  int v = 0;
  if (f.size() > 0 && ToInt(f[0], v)) font.Charset = v;
  if (f.size() > 1 && ToInt(f[1], v)) font.Color = static_cast<TColor>(v);
  if (f.size() > 2 && ToInt(f[2], v)) font.Height = v;
  if (f.size() > 3 && !f[3].empty()) font.Name = f[3];
  if (f.size() > 4 && !f[4].empty()) font.Pitch = f[4];
  if (f.size() > 5 && ToInt(f[5], v)) font.Size = v;
  // Once a seventh field exists, the style is rebuilt from it alone. An empty field therefore
  // clears all styles instead of keeping base's. For example, "1|0|-13|Arial" sets four fields and
  // keeps the base Pitch, Size and Style.
  if (f.size() > 6) {
    font.Style = {};
    for (int s = fsBold; s <= fsStrikeOut; ++s)
      if (IniSetContains(f[6], StyleNames[s])) font.Style.Include(static_cast<TFontStyle>(s));
  }
  return font;
}
