/*
 * Holds the fixed table of setting keys and answers lookups and integer reads against it.
 * SettingsKeys exposes the whole table, FindSettingKey finds one row by section and key, and
 * ReadSettingInteger reads an integer key through a TVelIniFile. A stored number outside the row's
 * range is replaced by the row's default text. The table is the only state; it is constant and
 * needs no set-up before use.
 */
#include "app/SettingsKeys.h"

#include <charconv>
#include <stdexcept>

#include "app/VelIniFile.h"
#include "text/VelStrUtils.h"

namespace {

// Short section names keep the table rows on one line; rows of other sections spell theirs out, as
// the "Last Filter" row does.
constexpr const char* G = "General";
constexpr const char* E = "Editor Settings";

// Each row gives section, key, form, reader default, page default and, for some integers, Min and
// Max. Rows without a range keep Min == Max == 0, so any number is accepted. A nullptr default
// marks the side that has none: PromptOverwriteOnFTP has no reader default, and LockedLineColor
// and OpenDirectory have no page default.
const TSettingKey Keys[] = {
    // [General], edited by the general page.
    {G, "MultipleInstance", asfBoolean, "False", "False"},
    {G, "MaximizeEditor", asfBoolean, "False", "True"},
    {G, "LastFileAutoOpen", asfBoolean, "True", "False"},
    {G, "CreateNewFileOnLoad", asfBoolean, "False", "True"},
    {G, "DefaultExtensions", asfText, "TXT", "TXT"},
    {G, "MonitorFile", asfBoolean, "True", "True"},
    {G, "SaveBookmark", asfBoolean, "True", "True"},
    {G, "TrimTrailSpaceOnSave", asfBoolean, "False", "False"},
    {G, "ShowHiddenFile", asfBoolean, "True", "True"},
    {G, "DelNonExistBookmark", asfBoolean, "True", "True"},
    {G, "PromptOverwriteOnFTP", asfBoolean, nullptr, "False"},
    {G, "UseExplorerContextMenu", asfBoolean, nullptr, "True"},
    {G, "Checked", asfBoolean, nullptr, "True"},
    {G, "PromptLargeFile", asfBoolean, "True", "True"},
    {G, "LargeFileSize", asfInteger, "10", "10", 1, 1000},
    {G, "AllowDuplicateProjectFile", asfBoolean, nullptr, "True"},
    {G, "AlwaysLoadByJoHab", asfBoolean, "False", "False"},
    {G, "DefaultLineBreakStyle", asfInteger, "0", "0", 0, 2},
    // Beyond the classic keys: new documents in any encoding, and UTF-8 files without a mark.
    {G, "DefaultEncoding", asfInteger, "1", "1", 1, 5},
    {G, "DetectUTF8WithoutBOM", asfBoolean, "True", "True"},
    {G, "PreferredLanguage", asfInteger, "-1", "-1"},
    {E, "DateFormat", asfText, "c", "c"},
    {E, "TimeFormat", asfText, "t", "t"},
    // The backup page.
    {G, "NoBackUp", asfBoolean, "True", "True"},
    {G, "BackUpBAK", asfBoolean, "False", "False"},
    {G, "BackUpTilt", asfBoolean, "False", "False"},
    {G, "BackUpFolder", asfText, "", ""},
    // The editor pages.
    {G, "AutoFillFindStr", asfBoolean, "True", "True"},
    {G, "KeyMappings", asfText, "default.qkm", "default.qkm"},
    {E, "Options", asfSet, "", ""},
    {E, "TabSize", asfInteger, "2", "2", 1, 64},
    {E, "IndentSize", asfInteger, "2", "2", 1, 64},
    {E, "GutterWidth", asfInteger, "30", "30", 22, 200},
    {E, "ColumnCount", asfInteger, "80", "80", 3, 1000},
    {E, "LineSpace", asfInteger, "0", "0", 0, 20},
    {E, "ShowColumnIndicator", asfBoolean, "True", "True"},
    {E, "ColumnIndicatorPositions", asfText, "", ""},
    {E, "Font", asfFont, "", ""},
    {E, "BackColor", asfColor, "clWindow", "clWindow"},
    {E, "GutterColor", asfColor, "clBtnFace", "clBtnFace"},
    {E, "LineNoColor", asfColor, "clBtnFace", "clBtnFace"},
    {E, "LockedLineColor", asfColor, "clBtnFace", nullptr},
    {E, "BookmarkColor", asfColor, "clInfoBk", "clInfoBk"},
    {E, "CurrentLineColor", asfColor, "clInfoBk", "clInfoBk"},
    {E, "NewLineMarkColor", asfColor, "008080", "008080"},
    {E, "DiffColorAddition", asfColor, "00ff00", "00ff00"},
    {E, "DiffColorDeletion", asfColor, "ff0000", "ff0000"},
    {E, "DiffColorChanged", asfColor, "ffff00", "ffff00"},
    {E, "MatchingBracketBackColor", asfColor, "ff0000", "ff0000"},
    {E, "MatchingBracketTextColor", asfColor, "ffffff", "ffffff"},
    {E, "HyperLinkBackColor", asfColor, "clWindow", "clWindow"},
    {E, "HyperLinkTextColor", asfColor, "0000ff", "0000ff"},
    // The export and filter pages.
    {G, "UseHeaderFooterOnHTML", asfBoolean, "False", "False"},
    {"Last Filter", "Filters", asfBarList, "", ""},
    // Read by the shell, edited elsewhere (menus, dialogs, other windows).
    {G, "OpenDirectory", asfText, "", nullptr},
    {G, "SaveDirectory", asfText, "", nullptr},
    {G, "OpenFilter", asfInteger, "0", nullptr},
    {G, "SaveFilter", asfInteger, "0", nullptr},
    {G, "EditorBackgroundImage", asfText, "", nullptr},
    {G, "LastProject", asfText, "", nullptr},
};

}  // namespace

// The span covers the whole array, in table order.
std::span<const TSettingKey> SettingsKeys() { return Keys; }

// Linear search in table order: the first row whose section and key both match under SameTextAscii
// wins. nullptr means the pair is not in the table.
const TSettingKey* FindSettingKey(std::string_view section, std::string_view key) {
  for (const TSettingKey& k : Keys)
    if (SameTextAscii(k.Section, section) && SameTextAscii(k.Key, key)) return &k;
  return nullptr;
}

int ReadSettingInteger(const TVelIniFile& ini, const TSettingKey& key, bool forPage) {
  // With forPage the page default is used when the row has one; otherwise, and for rows whose page
  // default is nullptr, the reader default is used.
  const char* text = forPage && key.PageDefault ? key.PageDefault : key.ReaderDefault;
  int fallback = 0;
  // from_chars leaves fallback at 0 when the text is nullptr or does not start with a number.
  if (text) std::from_chars(text, text + std::char_traits<char>::length(text), fallback);
  const int v = ini.ReadInteger(key.Section, key.Key, fallback);
  // An out-of-range value gives the default, not a clamped value: TabSize stored as 100, with
  // range 1..64, reads as 2. Rows without a range return whatever the file holds, so
  // PreferredLanguage may be any number.
  return key.HasRange() && (v < key.Min || v > key.Max) ? fallback : v;
}

int ReadSettingInteger(const TVelIniFile& ini, std::string_view section, std::string_view key, bool forPage) {
  const TSettingKey* k = FindSettingKey(section, key);
  // An unknown pair is a programming error, so it throws std::logic_error instead of returning a
  // default.
  if (!k) throw std::logic_error("no such setting: " + std::string(key));
  return ReadSettingInteger(ini, *k, forPage);
}
