/*
 * Reads and writes the print options as settings keys. LoadFromIni fills every field from one
 * section, each key falling back on its own, and SaveToIni writes the same keys in the forms the
 * readers accept: True/False, decimal integers and font text. The file-name overloads wrap a
 * settings file in a TVelIniSettings view and call the settings overloads. Missing date and time
 * formats take whatever SystemDateTimeFormats holds at load time.
 */
#include "printing/VelEditorPrintOptions.h"

#include <charconv>

#include "app/VelIniFile.h"
#include "app/VelIniSettings.h"
#include "text/VelStrUtils.h"
#include "view/VelKeyValueSettings.h"

namespace {

// Strips only spaces and tabs from both ends, so " 12\t" gives "12"; a blank or empty text gives
// an empty view.
std::string_view Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The settings file's reading rules: "False" in any case is false, any other text true.
bool ReadBool(const TVelKeyValueSettings& s, const std::string& section, const char* key, bool dflt) {
  // Read with a marker default so that an absent key can be told from a present empty one; an
  // empty value is not "False" and so reads as true.
  const std::string missing = "\x01";
  const std::string text = s.ReadString(section, key, missing);
  if (text == missing) return dflt;
  return !SameTextAscii(Trimmed(text), "False");
}

// The whole trimmed text must parse as a decimal int: " 20 " gives 20, while "", "12mm" and a
// number beyond int's range give dflt.
int ReadInt(const TVelKeyValueSettings& s, const std::string& section, const char* key, int dflt) {
  const std::string raw = s.ReadString(section, key, "");
  const std::string_view text = Trimmed(raw);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() ? value : dflt;
}

// An empty or absent value keeps the current font; any other text goes to IniTextToFont along with
// the current font.
TVelFontDesc ReadFont(const TVelKeyValueSettings& s, const std::string& section, const char* key,
                      const TVelFontDesc& current) {
  const std::string text = s.ReadString(section, key, "");
  return text.empty() ? current : IniTextToFont(text, current);
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Key names are built from the band's name: "Header" gives PrintHeader, HeaderLeft, HeaderCenter
// and HeaderRight. The band's font is not touched here and is read separately.
void ReadNote(const TVelKeyValueSettings& s, const std::string& section, const std::string& band,
              TVelPrintNote& note) {
  note.Visible = ReadBool(s, section, ("Print" + band).c_str(), true);
  note.TextLeft = s.ReadString(section, band + "Left", "");
  note.TextCenter = s.ReadString(section, band + "Center", "");
  note.TextRight = s.ReadString(section, band + "Right", "");
}

void WriteNote(TVelKeyValueSettings& s, const std::string& section, const std::string& band,
               const TVelPrintNote& note) {
  s.WriteString(section, "Print" + band, BoolText(note.Visible));
  s.WriteString(section, band + "Left", note.TextLeft);
  s.WriteString(section, band + "Center", note.TextCenter);
  s.WriteString(section, band + "Right", note.TextRight);
}

}  // namespace

TVelFontDesc DefaultPrintFont() {
  TVelFontDesc font;
  font.Charset = 129;  // Hangul
  font.Name = "굴림체";
  font.Size = 10;
  font.Height = -13;
  return font;
}

// One instance for the whole program, built on first use. The field initializers and LoadFromIni
// read from it, so a change to it only affects options created or loaded after that change.
TVelSystemDateTimeFormats& SystemDateTimeFormats() {
  static TVelSystemDateTimeFormats formats;
  return formats;
}

void TVelEditorPrintOptions::LoadFromIni(const TVelKeyValueSettings& s, const std::string& section) {
  // A missing PrintSeperator reads as true, although a newly constructed object holds false.
  PrintLineNo = ReadBool(s, section, "PrintLineNo", false);
  PrintSeperator = ReadBool(s, section, "PrintSeperator", true);
  WordWrap = ReadBool(s, section, "PrintWordWrap", false);
  MarginLeft = ReadInt(s, section, "MarginLeft", DefaultMargin);
  MarginTop = ReadInt(s, section, "MarginTop", DefaultMargin);
  MarginRight = ReadInt(s, section, "MarginRight", DefaultMargin);
  MarginBottom = ReadInt(s, section, "MarginBottom", DefaultMargin);
  // Stored as the enum's number, 0 to 3; anything else, a missing key included, becomes apps1, so
  // "2" gives apps9 and "5" gives apps1.
  const int pages = ReadInt(s, section, "PagesPerSheet", 0);
  PagesPerSheet = pages >= apps1 && pages <= apps16 ? static_cast<TVelPagesPerSheet>(pages) : apps1;
  DateFormat = s.ReadString(section, "PrintDateFormat", SystemDateTimeFormats().LongDate);
  TimeFormat = s.ReadString(section, "PrintTimeFormat", SystemDateTimeFormats().LongTime);
  SyntaxHighlight = ReadBool(s, section, "SyntaxHighlight", true);
  ReadNote(s, section, "Header", Header);
  ReadNote(s, section, "Footer", Footer);
  // Fonts come last; each falls back to the value its field already holds, so a missing key keeps
  // the constructed default or a font set earlier.
  Font = ReadFont(s, section, "PrintFont", Font);
  Header.Font = ReadFont(s, section, "PrintHeaderFont", Header.Font);
  Footer.Font = ReadFont(s, section, "PrintFooterFont", Footer.Font);
}

void TVelEditorPrintOptions::SaveToIni(TVelKeyValueSettings& s, const std::string& section) const {
  s.WriteString(section, "PrintLineNo", BoolText(PrintLineNo));
  s.WriteString(section, "PrintSeperator", BoolText(PrintSeperator));
  s.WriteString(section, "PrintWordWrap", BoolText(WordWrap));
  s.WriteString(section, "PrintDateFormat", DateFormat);
  s.WriteString(section, "PrintTimeFormat", TimeFormat);
  s.WriteString(section, "SyntaxHighlight", BoolText(SyntaxHighlight));
  s.WriteString(section, "MarginLeft", std::to_string(MarginLeft));
  s.WriteString(section, "MarginTop", std::to_string(MarginTop));
  s.WriteString(section, "MarginRight", std::to_string(MarginRight));
  s.WriteString(section, "MarginBottom", std::to_string(MarginBottom));
  s.WriteString(section, "PagesPerSheet", std::to_string(static_cast<int>(PagesPerSheet)));
  WriteNote(s, section, "Header", Header);
  WriteNote(s, section, "Footer", Footer);
  s.WriteString(section, "PrintFont", FontToIniText(Font));
  s.WriteString(section, "PrintHeaderFont", FontToIniText(Header.Font));
  s.WriteString(section, "PrintFooterFont", FontToIniText(Footer.Font));
}

void TVelEditorPrintOptions::LoadFromIni(const std::string& fileName, const std::string& section) {
  TVelIniFile ini(fileName);
  // The settings view is a temporary bound to the const reference and lives until this call
  // returns; ini outlives it.
  LoadFromIni(TVelIniSettings(ini), section);
}

void TVelEditorPrintOptions::SaveToIni(const std::string& fileName, const std::string& section) const {
  TVelIniFile ini(fileName);
  TVelIniSettings settings(ini);
  // EndUpdate follows BeginUpdate on both the normal and the throwing path, and an exception from
  // a write is passed on after EndUpdate.
  ini.BeginUpdate();
  try {
    SaveToIni(settings, section);
  } catch (...) {
    ini.EndUpdate();
    throw;
  }
  ini.EndUpdate();
}
