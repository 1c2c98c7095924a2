/*
 * Loads translated interface texts from per-language files and holds them for lookup by section
 * and by message number. LoadLanguage picks an item by index, or the default item, or the system
 * locale. It then searches the probe folders for "<prefix>_<extension>.lang" or ".xml", and
 * ReadFile decodes and parses what it finds. A successful read replaces all sections and the
 * message table, then fires the translate and change callbacks. A process-wide pointer lets GetMsg
 * look up messages without passing the catalogue around.
 */
#include "app/VelMultiLanguage.h"

#include "text/CodePage.h"
#include "text/DataFolders.h"
#include "text/FileIO.h"
#include "text/Utf8.h"
#include "text/VelStrUtils.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Trims only spaces and tabs at the front, but also a trailing carriage return, so lines with CRLF
// endings lose their '\r'.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Each '^' stands for a line break. For example, "a^b" becomes "a", then LanguageLineBreak, then
// "b".
std::string ExpandLineBreaks(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '^') out += LanguageLineBreak;
    else out += c;
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  const auto* data = reinterpret_cast<const unsigned char*>(s.data());
  // DecodeUtf8Char advances i itself, so the loop has no increment of its own.
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    // a bad sequence decodes to U+FFFD from one byte; a genuine U+FFFD takes three
    if (DecodeUtf8Char(data, s.size(), i) == 0xFFFD && i - at == 1) return false;
  }
  return true;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  // An odd trailing byte is dropped because the size is halved with truncation.
  std::u16string wide(bytes.size() / 2, u'\0');
  std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
  // Swaps bytes only when the file's byte order differs from the machine's.
  if (bigEndian != (std::endian::native == std::endian::big)) SwapByteOrder(wide.data(), wide.size());
  return WideToUtf8(wide);
}

// Picks the legacy code page for text that is not valid UTF-8. The extension is compared without
// regard to ASCII case, and any unlisted one gets 1252.
int LegacyCodePage(std::string_view extension) {
  struct Entry { const char* ext; int page; };
  static const Entry table[] = {
      {"KOR", 949}, {"JPN", 932}, {"CHS", 936}, {"CHT", 950}, {"ZHH", 950}, {"ZHM", 950},
      {"ZHI", 936}, {"RUS", 1251}, {"PLK", 1250},
  };
  for (const Entry& e : table)
    if (SameTextAscii(extension, e.ext)) return e.page;
  return 1252;
}

std::string ProgramPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Gives an empty path when the link cannot be read. Prefix then falls back to an empty stem, and
  // the probe folder becomes the current directory.
  return ec ? std::string() : p.string();
}

std::string WithTrailingSlash(std::string folder) {
  // An empty folder stays empty, so file names built on it become relative paths.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Not owned; it is set by SetMessageCatalogue.
const TVelMultiLanguage* g_catalogue = nullptr;

}  // namespace

// ---- items ----

void TVelLanguageItem::SetLocale(int lcid) {
  std::string abbreviation = LocaleAbbreviation(lcid);
  // An lcid missing from LocaleAbbreviation leaves both the locale and the extension unchanged.
  if (abbreviation.empty()) return;
  m_locale = lcid;
  m_fileExtension = std::move(abbreviation);
}

void TVelLanguageItem::SetDefault(bool value) {
  // Clears every sibling first, so a list with an owner holds at most one default.
  if (value && m_owner)
    for (auto& item : m_owner->m_items) item->m_default = false;
  m_default = value;
}

TVelLanguageItems::TVelLanguageItems(TVelLanguageItems&& other) noexcept : m_items(std::move(other.m_items)) {
  // Items point back to their list, so after the move each one must be re-pointed to this, or
  // SetDefault would clear flags in the moved-from list.
  for (auto& item : m_items) item->m_owner = this;
}

TVelLanguageItems& TVelLanguageItems::operator=(TVelLanguageItems&& other) noexcept {
  m_items = std::move(other.m_items);
  for (auto& item : m_items) item->m_owner = this;
  return *this;
}

TVelLanguageItem& TVelLanguageItems::Add() {
  m_items.push_back(std::unique_ptr<TVelLanguageItem>(new TVelLanguageItem(this)));
  return *m_items.back();
}

void TVelLanguageItems::Delete(int index) {
  // An index out of range is ignored.
  if (index < 0 || index >= Count()) return;
  m_items.erase(m_items.begin() + index);
}

int TVelLanguageItems::DefaultIndex() const {
  for (int i = 0; i < Count(); ++i)
    if (m_items[static_cast<size_t>(i)]->Default()) return i;
  return -1;
}

// ---- file text ----

TVelLanguageFileText TVelLanguageFileText::Parse(std::string_view text) {
  TVelLanguageFileText file;
  std::vector<TVelLanguageLine>* current = nullptr;
  size_t pos = 0;
  // Using <= parses a last line that has no newline. A trailing newline yields one more empty
  // line, which is then skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // A header with no ']' takes the rest of the line as its name.
      const std::string name(Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      current = nullptr;
      // A repeated header, whatever its case, appends to the first section of that name, which
      // keeps its first spelling.
      for (auto& section : file.Sections)
        if (SameTextAscii(section.first, name)) current = &section.second;
      if (!current) {
        file.Sections.emplace_back(name, std::vector<TVelLanguageLine>{});
        current = &file.Sections.back().second;
      }
      continue;
    }
    // Entries before the first header are ignored.
    if (!current) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    // The value is what lies between the first and the second "="; it keeps its blanks, so a
    // text can begin or end with one (a suffix such as " 검색 중...").
    std::string_view rest = raw.substr(raw.find('=') + 1);
    // Trim removed the '\r' only from line, so the value, which is taken from raw, needs it
    // removed here.
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    const size_t second = rest.find('=');
    if (second != std::string_view::npos) rest = rest.substr(0, second);
    current->emplace_back(std::string(key), ExpandLineBreaks(rest));
  }
  return file;
}

const std::vector<TVelLanguageLine>* TVelLanguageFileText::Section(std::string_view name) const {
  for (const auto& section : Sections)
    if (SameTextAscii(section.first, name)) return &section.second;
  return nullptr;
}

std::string DecodeLanguageFileBytes(std::string_view bytes, std::string_view extension) {
  // A UTF-8 mark is skipped, and a UTF-16 mark selects UTF-16 in the byte order it marks. Text
  // without a mark that is valid UTF-8 is kept as it is; anything else is converted from the code
  // page chosen by the extension.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  else if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
  else if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  try {
    return CodePage::Get(LegacyCodePage(extension)).ToUtf8(bytes);
  } catch (const std::invalid_argument&) {  // a code page this system's iconv lacks
    return CodePage::Get(1252).ToUtf8(bytes);
  }
}

// ---- the component ----

TVelMultiLanguage::TVelMultiLanguage() = default;

const TVelLanguageItem* TVelMultiLanguage::ActiveItem() const {
  // Gives null for -1, which LoadLanguage stores when no item is default.
  if (m_activeLanguage < 0 || m_activeLanguage >= m_languages.Count()) return nullptr;
  return &m_languages[m_activeLanguage];
}

std::string TVelMultiLanguage::Prefix() const {
  if (!m_prefix.empty()) return m_prefix;
  return std::filesystem::path(ProgramPath()).stem().string();
}

std::vector<std::string> TVelMultiLanguage::ProbeFolders() const {
  std::vector<std::string> folders;
  // The explicit folder replaces the program's folder; it does not add to it. The extra folders
  // follow in their given order, and empty ones are skipped.
  if (!m_folder.empty()) folders.push_back(WithTrailingSlash(m_folder));
  else folders.push_back(WithTrailingSlash(std::filesystem::path(ProgramPath()).parent_path().string()));
  for (const std::string& f : m_extraFolders)
    if (!f.empty()) folders.push_back(WithTrailingSlash(f));
  return folders;
}

void TVelMultiLanguage::LoadLanguage(int index) {
  std::string extension;
  // With -1, the default item is used. With no default item, the system language's three-letter
  // abbreviation is used, and the active index stays -1.
  if (index == -1) {
    index = m_languages.DefaultIndex();
    if (index >= 0) {
      extension = m_languages[index].FileExtension();
    } else {
      const std::string system = SystemLanguage().Abbreviation;
      if (system.size() == 3) extension = system;
    }
  } else if (index >= 0 && index < m_languages.Count()) {
    extension = m_languages[index].FileExtension();
  } else {
    return;  // an index outside the list is refused
  }
  // The active index changes even when no file is found below, in which case the previously loaded
  // texts remain.
  m_activeLanguage = index;
  if (extension.empty()) return;

  // Resource libraries (".dll") are not probed: loading one would run code found in a data folder.
  const std::string name = Prefix() + "_" + extension;
  // The first folder that has either file wins, and within a folder ".lang" is preferred to
  // ".xml".
  for (const std::string& folder : ProbeFolders()) {
    if (IsRegularFile(folder + name + ".lang")) {
      ReadFile(folder + name + ".lang", alfkText, extension);
      break;
    }
    if (IsRegularFile(folder + name + ".xml")) {
      ReadFile(folder + name + ".xml", alfkXml, extension);
      break;
    }
  }
}

void TVelMultiLanguage::ReadFile(const std::string& path, TVelLanguageFileKind kind, const std::string& extension) {
  TVelLanguageFileText text;
  if (kind == alfkText) {
    std::string bytes;
    try {
      bytes = ReadWholeFile(path);
    } catch (const EFileError&) {
      // Only the text kind can fail here; on failure, sections, messages and the file name stay as
      // they were and no callback fires.
      return;  // vanished, unreadable or no regular file: keep what we have
    }
    text = TVelLanguageFileText::Parse(DecodeLanguageFileBytes(bytes, extension));
  }
  m_fileName = path;
  m_fileKind = kind;
  m_loaded = true;
  m_sections = std::move(text.Sections);
  m_messages.clear();
  if (const auto* messages = [this]() -> const std::vector<TVelLanguageLine>* {
        for (const auto& s : m_sections)
          if (SameTextAscii(s.first, "MESSAGES")) return &s.second;
        return nullptr;
      }()) {
    for (const auto& [key, value] : *messages) {
      // Accepts keys of the form "Msg" followed by digits, with the prefix in any case; for
      // example, "msg012" becomes number 12. A plain "Msg" is skipped.
      if (key.size() < 4 || !SameTextAscii(key.substr(0, 3), "Msg")) continue;
      const std::string digits = key.substr(3);
      if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
      // At most nine digits, at most 999999999, fit in an int, so stoi cannot overflow.
      if (digits.size() > 9) continue;
      m_messages.emplace(std::stoi(digits), value);  // the first key wins
    }
  }
  // The callbacks run only after all new texts are in place, with the forms translated before
  // OnChange.
  if (OnTranslateAllForms) OnTranslateAllForms(this);
  if (OnChange) OnChange(this);
}

std::string TVelMultiLanguage::GetMessage(int number) const {
  auto it = m_messages.find(number);
  // A number with no message gives an empty string.
  return it == m_messages.end() ? std::string() : it->second;
}

std::vector<TVelLanguageLine> TVelMultiLanguage::ReadSection(std::string_view name) const {
  for (const auto& section : m_sections)
    if (SameTextAscii(section.first, name)) return section.second;
  return {};
}

bool TVelMultiLanguage::HasSection(std::string_view name) const {
  return std::any_of(m_sections.begin(), m_sections.end(),
                     [&](const auto& section) { return SameTextAscii(section.first, name); });
}

void TVelMultiLanguage::ConfigureEditorLanguages() {
  struct Entry { int lcid; const char* font; int height; int charset; };
  static const Entry entries[] = {
      {1042, "MS Sans Serif", -11, 1}, {1033, "MS Sans Serif", -11, 1},
      {1041, "MS UI Gothic", -12, 128}, {2052, "MS Shell Dlg 2", -11, 1},
      {1028, "MS Sans Serif", -11, 1},
  };
  // Replaces the whole list with five items, in the order StartupLanguageIndex assumes. Every lcid
  // here is in LocaleAbbreviation, so each item gets an extension, and the first one becomes the
  // default.
  m_prefix = "QE";
  m_languages.Clear();
  for (const Entry& e : entries) {
    TVelLanguageItem& item = m_languages.Add();
    item.SetLocale(e.lcid);
    item.SetFont({e.font, e.height, e.charset});
  }
  m_languages[0].SetDefault(true);
}

// ---- locales ----

std::string LocaleAbbreviation(int lcid) {
  struct Entry { int lcid; const char* abbreviation; };
  static const Entry table[] = {
      {1042, "KOR"}, {1033, "ENU"}, {1041, "JPN"}, {2052, "CHS"}, {1028, "CHT"}, {2057, "ENG"},
      {3081, "ENA"}, {4105, "ENC"}, {3076, "ZHH"}, {4100, "ZHI"}, {5124, "ZHM"}, {1031, "DEU"},
      {1036, "FRA"}, {1034, "ESP"}, {3082, "ESN"}, {1040, "ITA"}, {1049, "RUS"}, {1046, "PTB"},
      {2070, "PTG"}, {1043, "NLD"}, {1053, "SVE"}, {1045, "PLK"},
  };
  for (const Entry& e : table)
    if (e.lcid == lcid) return e.abbreviation;
  return {};
}

TSystemLanguage SystemLanguageFromLocaleName(std::string_view name) {
  // "ko_KR.UTF-8@variant" -> language "ko", territory "KR"
  name = name.substr(0, name.find_first_of(".@"));
  const size_t underscore = name.find('_');
  std::string language(name.substr(0, underscore));
  // With no underscore, the territory stays empty, so only the plain language entry can match.
  std::string territory(underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1));
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Upper-casing lets "zh_Hant" be matched as "HANT" below.
  for (char& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  struct Lang { const char* code; int id; const char* abbreviation; };
  static const Lang languages[] = {
      {"ko", 18, "KOR"}, {"ja", 17, "JPN"}, {"zh", 4, "CHS"}, {"en", 9, "ENU"}, {"de", 7, "DEU"},
      {"fr", 12, "FRA"}, {"es", 10, "ESN"}, {"it", 16, "ITA"}, {"ru", 25, "RUS"}, {"pt", 22, "PTB"},
      {"nl", 19, "NLD"}, {"sv", 29, "SVE"}, {"pl", 21, "PLK"},
  };
  struct Variant { const char* code; const char* territory; const char* abbreviation; };
  static const Variant variants[] = {
      {"zh", "TW", "CHT"}, {"zh", "HK", "ZHH"}, {"zh", "MO", "ZHM"}, {"zh", "SG", "ZHI"},
      {"en", "GB", "ENG"}, {"en", "AU", "ENA"}, {"en", "CA", "ENC"}, {"pt", "PT", "PTG"},
  };
  TSystemLanguage result;
  for (const Lang& l : languages) {
    if (language != l.code) continue;
    result.PrimaryLanguageId = l.id;
    result.Abbreviation = l.abbreviation;
    // A matching territory overrides the plain abbreviation; for example, "zh_TW" gives CHT where
    // "zh" alone gives CHS. An unknown language leaves result as default-constructed.
    for (const Variant& v : variants)
      if (language == v.code && territory == v.territory) result.Abbreviation = v.abbreviation;
  }
  // Script subtags written as territories ("zh_Hant")
  if (language == "zh" && territory == "HANT") result.Abbreviation = "CHT";
  return result;
}

TSystemLanguage SystemLanguage() {
  // Follows the locale precedence used on POSIX systems: the first variable that is set and
  // non-empty decides.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return SystemLanguageFromLocaleName(value);
  }
  return {};
}

int StartupLanguageIndex(int preferredLanguage, int primaryLanguageId) {
  // Any value other than -1 is passed through unchecked, and LoadLanguage refuses it if it is out
  // of range. Otherwise id 18 ("ko") maps to 0, 17 ("ja") to 2, and anything else to 1, which
  // matches the item order set by ConfigureEditorLanguages.
  if (preferredLanguage != -1) return preferredLanguage;
  switch (primaryLanguageId) {
    case 18: return 0;
    case 17: return 2;
    default: return 1;
  }
}

void LoadStartupLanguage(TVelMultiLanguage& multiLang, int preferredLanguage, int primaryLanguageId) {
  // Loading index 0 first leaves its texts in place whenever the chosen language's file is not
  // found, or when the chosen index is refused.
  multiLang.LoadLanguage(0);
  multiLang.LoadLanguage(StartupLanguageIndex(preferredLanguage, primaryLanguageId));
}

void LoadProgramLanguage(TVelMultiLanguage& multiLang, const std::string& userFolder, int preferredLanguage) {
  // The user folder is probed first, then each shared data folder's "Languages/" subfolder.
  multiLang.SetLanguageFolder(userFolder);
  std::vector<std::string> shipped;
  for (const auto& folder : SharedDataFolders()) shipped.push_back(folder + "Languages/");
  multiLang.SetExtraLanguageFolders(shipped);
  LoadStartupLanguage(multiLang, preferredLanguage);
}

// ---- program-wide catalogue ----

void SetMessageCatalogue(const TVelMultiLanguage* multiLang) { g_catalogue = multiLang; }

const TVelMultiLanguage* MessageCatalogue() { return g_catalogue; }

// Gives an empty string when no catalogue is set.
std::string GetMsg(int number) { return g_catalogue ? g_catalogue->GetMessage(number) : std::string(); }
