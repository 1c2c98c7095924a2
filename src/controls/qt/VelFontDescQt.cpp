/*
 * Converts between the settings' font description and QFont. The ini text form is routed through
 * IniTextToFont and FontToIniText on the description.
 */
#include "controls/qt/VelFontDescQt.h"

QFont FontFromDesc(const TVelFontDesc& desc, const QFont& base) {
  QFont font = base;
  if (!desc.Name.empty()) font.setFamily(QString::fromStdString(desc.Name));
  if (desc.Size > 0) font.setPointSize(desc.Size);
  // The four style flags always replace base's, unlike name and size.
  font.setBold(desc.Style.Contains(fsBold));
  font.setItalic(desc.Style.Contains(fsItalic));
  font.setUnderline(desc.Style.Contains(fsUnderline));
  font.setStrikeOut(desc.Style.Contains(fsStrikeOut));
  return font;
}

TVelFontDesc DescFromFont(const QFont& font) {
  TVelFontDesc desc;
  desc.Name = font.family().toStdString();
  // A font sized in pixels reports -1 points and is stored as 10.
  desc.Size = font.pointSize() > 0 ? font.pointSize() : 10;
  // The height in pixels at 96 dots per inch, negative as the settings keep it.
  desc.Height = -(desc.Size * 96 + 36) / 72;
  desc.Style.Set(fsBold, font.bold());
  desc.Style.Set(fsItalic, font.italic());
  desc.Style.Set(fsUnderline, font.underline());
  desc.Style.Set(fsStrikeOut, font.strikeOut());
  return desc;
}

QFont FontFromIniText(const std::string& text, const QFont& base) {
  if (text.empty()) return base;
  TVelFontDesc desc = IniTextToFont(text);
  return FontFromDesc(desc, base);
}

std::string FontToIniText(const QFont& font) { return FontToIniText(DescFromFont(font)); }
