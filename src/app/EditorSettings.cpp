/*
 * Moves the editor's settings between one section of the settings file and an editor with its
 * presentation. One table of colour keys, each naming a presentation field through a member
 * pointer, drives both reading and writing, so a key added there is loaded and saved alike.
 * Integer keys are checked against the header's ranges and fall back to fixed defaults. The font
 * travels as one text, converted both ways through a font description whose height is derived from
 * the point size.
 */
#include "app/EditorSettings.h"

#include <cmath>

#include "app/VelIniFile.h"
#include "app/VelIniValueForms.h"
#include "view/VelEditorOptionsText.h"

namespace {


// One colour setting: its key, the presentation field it fills through a member pointer, and the
// colour a missing key gives.
struct ColorKey {
  const char* Key;
  TColor TVelEditorPresentation::*Field;
  TColor Default;
};

// The colour keys with their defaults, in the order SaveSettings writes them.
const ColorKey ColorKeys[] = {
    {"BackColor", &TVelEditorPresentation::Color, clWindow},
    {"GutterColor", &TVelEditorPresentation::GutterColor, clBtnFace},
    {"LineNoColor", &TVelEditorPresentation::LineNoColor, clBtnFace},
    {"LockedLineColor", &TVelEditorPresentation::LockedLineColor, clBtnFace},
    {"BookmarkColor", &TVelEditorPresentation::BookmarkColor, clInfoBk},
    {"CurrentLineColor", &TVelEditorPresentation::CurrentLineColor, clInfoBk},
    {"NewLineMarkColor", &TVelEditorPresentation::NewLineMarkColor, clTeal},
    {"DiffColorAddition", &TVelEditorPresentation::DiffColorAddition, clLime},
    {"DiffColorDeletion", &TVelEditorPresentation::DiffColorDeletion, clRed},
    {"DiffColorChanged", &TVelEditorPresentation::DiffColorChanged, clYellow},
    {"MatchingBracketBackColor", &TVelEditorPresentation::MatchingBracketBackColor, clRed},
    {"MatchingBracketTextColor", &TVelEditorPresentation::MatchingBracketTextColor, clWhite},
    {"HyperLinkBackColor", &TVelEditorPresentation::HyperLinkBackColor, clWindow},
    {"HyperLinkTextColor", &TVelEditorPresentation::HyperLinkTextColor, clBlue},
};

// A number outside the range is replaced by the fallback, not clamped: TabSize=0 against 1–64
// reads as 2, and so does TabSize=100.
int ReadInRange(const TVelIniFile& ini, const std::string& section, const char* key, int fallback, TIntRange range) {
  const int v = ini.ReadInteger(section, key, fallback);
  return range.Contains(v) ? v : fallback;
}

// A missing key gives the key's own default; a present key whose text does not parse gets
// clBtnFace from IniTextToColor instead of that default.
TColor ReadColor(const TVelIniFile& ini, const std::string& section, const char* key, TColor fallback) {
  if (!ini.ValueExists(section, key)) return fallback;
  return IniTextToColor(ini.ReadString(section, key, ""), clBtnFace);
}

// Negative pixel height at 96 dots per inch: 10 points gives 10*96/72 = 13.33, rounded to 13, so
// -13.
int HeightOfSize(int points) { return -static_cast<int>(std::lround(points * 96.0 / 72.0)); }

}  // namespace

// Only values carrying the system-colour flag are mapped; plain RGB colours, clNone and clDefault
// pass through unchanged, and an unlisted system colour takes the button-face value.
TColor ClassicSystemColor(TColor color) {
  if (!(color & clSystemColor) || color == clNone || color == clDefault) return color;
  switch (color) {
    case clWindow: return clWhite;
    case clWindowText: return clBlack;
    case clHighlight: return RGBColor(0, 120, 215);
    case clHighlightText: return clWhite;
    case clBtnFace: return RGBColor(240, 240, 240);
    case clGrayText: return RGBColor(109, 109, 109);
    case clInfoBk: return RGBColor(255, 255, 225);
    case clWindowFrame: return RGBColor(100, 100, 100);
    default: return RGBColor(240, 240, 240);
  }
}

static TVelFontDesc FontDescOf(const TVelEditorPresentation& look) {
  TVelFontDesc font;
  font.Charset = look.FontCharset;
  font.Color = look.FontColor;
  font.Height = HeightOfSize(look.FontSize);
  font.Name = look.FontName;
  font.Pitch = look.FontPitch;
  font.Size = look.FontSize;
  font.Style = look.FontStyle;
  return font;
}

std::string EditorFontText(const TVelEditorPresentation& look) { return FontToIniText(FontDescOf(look)); }

void ApplyEditorFontText(const std::string& text, TVelEditorPresentation& look) {
  // The current font is the starting description, so anything the text leaves unset keeps its
  // present value. Height only serves to recover the size: a text with no usable size but
  // Height=-16 gives 16*72/96 = 12 points.
  const TVelFontDesc font = IniTextToFont(text, FontDescOf(look));
  look.FontCharset = font.Charset;
  look.FontColor = font.Color;
  look.FontName = font.Name;
  look.FontPitch = font.Pitch;
  // A size of 0 or less leaves the height to tell it; a font of nothing readable keeps its size.
  if (font.Size > 0 && font.Size <= 1000)
    look.FontSize = font.Size;
  else if (font.Height < 0 && font.Height > -1000)
    look.FontSize = static_cast<int>(std::lround(-font.Height * 72.0 / 96.0));
  look.FontStyle = font.Style;
}

TVelEditorOptions ReadEditorOptions(const TVelIniFile& ini) {
  return ini.ValueExists(EditorSettingsSection, "Options")
             ? EditorOptionsFromText(ini.ReadString(EditorSettingsSection, "Options", ""))
             : DocumentEditorOptions;
}

void LoadEditorSettings(const TVelIniFile& ini, const std::string& section, TVelEditor& editor,
                        TVelEditorPresentation& look) {
  // Every setter below runs between BeginUpdate and EndUpdate, so the editor sees the whole load
  // as one update.
  editor.BeginUpdate();
  for (const ColorKey& c : ColorKeys) look.*c.Field = ReadColor(ini, section, c.Key, c.Default);
  editor.SetColumnCount(ReadInRange(ini, section, "ColumnCount", 80, ColumnCountRange));
  look.GutterWidth = ReadInRange(ini, section, "GutterWidth", 30, GutterWidthRange);
  editor.SetTabSize(ReadInRange(ini, section, "TabSize", 2, TabSizeRange));
  editor.SetIndentSize(ReadInRange(ini, section, "IndentSize", 2, IndentSizeRange));
  look.LineSpace = ReadInRange(ini, section, "LineSpace", 0, LineSpaceRange);
  TVelEditorOptions options = ini.ValueExists(section, "Options")
                                  ? EditorOptionsFromText(ini.ReadString(section, "Options", ""))
                                  : DocumentEditorOptions;
  // Overrides the file's read-only bit with the editor's current one; SaveEditorSettings strips it
  // again on the way out, so the file never carries it.
  options.Set(aeoReadOnly, editor.HasOption(aeoReadOnly));
  editor.SetOptions(options);
  // Without a Font key the presentation's current font stays as it is rather than being reset.
  if (ini.ValueExists(section, "Font")) ApplyEditorFontText(ini.ReadString(section, "Font", ""), look);
  editor.EndUpdate();
}

void SaveEditorSettings(TVelIniFile& ini, const std::string& section, const TVelEditor& editor,
                        const TVelEditorPresentation& look, const TColorResolver& resolve) {
  // & binds before &&, so only colours carrying the system flag go through resolve, and only when
  // a resolver was given; with an empty resolver the system value itself is written.
  auto rgb = [&](TColor c) { return ColorToIniText(c & clSystemColor && resolve ? resolve(c) : c); };
  // Writes inside the bracket only change the cached content; EndUpdate stores them at once.
  ini.BeginUpdate();
  for (const ColorKey& c : ColorKeys) ini.WriteString(section, c.Key, rgb(look.*c.Field));
  ini.WriteInteger(section, "ColumnCount", editor.ColumnCount());
  ini.WriteInteger(section, "GutterWidth", look.GutterWidth);
  ini.WriteInteger(section, "TabSize", editor.TabSize());
  ini.WriteInteger(section, "IndentSize", editor.IndentSize());
  ini.WriteInteger(section, "LineSpace", look.LineSpace);
  ini.WriteString(section, "Options", EditorOptionsToText(editor.Options() - aeoReadOnly));
  ini.WriteString(section, "Font", EditorFontText(look));
  ini.EndUpdate();
}
