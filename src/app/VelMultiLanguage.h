// Language files: the numbered message catalogue and the texts that re-label windows.
#pragma once

#include "app/MessageFormat.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TVelLanguageItems;

// The font a language gives its windows. Only used when UseDefaultFont is off.
struct TVelLanguageFont {
  std::string Name;
  int Height = -11;  // negative: pixel height of the characters, as the window descriptions store it
  int Charset = 1;   // DEFAULT_CHARSET; 128 SHIFTJIS_CHARSET; informational on this platform
};

class TVelLanguageItem {
 public:
  int Locale() const { return m_locale; }
  // Also sets FileExtension to the locale's three-letter abbreviation; an unknown locale changes
  // nothing.
  void SetLocale(int lcid);
  const std::string& FileExtension() const { return m_fileExtension; }
  void SetFileExtension(std::string ext) { m_fileExtension = std::move(ext); }
  bool Default() const { return m_default; }
  // At most one item of a collection is the default: setting one clears the others.
  void SetDefault(bool value);
  const TVelLanguageFont& Font() const { return m_font; }
  void SetFont(TVelLanguageFont font) { m_font = std::move(font); }
  bool UseDefaultFont() const { return m_useDefaultFont; }
  void SetUseDefaultFont(bool value) { m_useDefaultFont = value; }

 private:
  friend class TVelLanguageItems;
  explicit TVelLanguageItem(TVelLanguageItems* owner) : m_owner(owner) {}

  TVelLanguageItems* m_owner;
  int m_locale = 0;
  std::string m_fileExtension;
  bool m_default = false;
  TVelLanguageFont m_font;
  bool m_useDefaultFont = true;
};

class TVelLanguageItems {
 public:
  TVelLanguageItems() = default;
  // Items know their collection (for the single default), so a move re-points them.
  TVelLanguageItems(TVelLanguageItems&& other) noexcept;
  TVelLanguageItems& operator=(TVelLanguageItems&& other) noexcept;

  TVelLanguageItem& Add();
  int Count() const { return static_cast<int>(m_items.size()); }
  TVelLanguageItem& operator[](int index) { return *m_items.at(static_cast<size_t>(index)); }
  const TVelLanguageItem& operator[](int index) const { return *m_items.at(static_cast<size_t>(index)); }
  void Delete(int index);
  void Clear() { m_items.clear(); }
  int DefaultIndex() const;  // -1 when no item is the default

 private:
  friend class TVelLanguageItem;
  std::vector<std::unique_ptr<TVelLanguageItem>> m_items;
};

enum TVelLanguageFileKind { alfkNone, alfkText, alfkXml };

// A key=value line of a window section: the key is a property path, the value its new text.
using TVelLanguageLine = std::pair<std::string, std::string>;

class TVelMultiLanguage {
 public:
  TVelMultiLanguage();

  // The index into Languages of the language in force, -1 when none. Setting it loads.
  int ActiveLanguage() const { return m_activeLanguage; }
  void SetActiveLanguage(int index) { LoadLanguage(index); }
  // Loads the language of item `index`, or with -1 the default item (or the system language).
  // When no file exists for it, only ActiveLanguage changes.
  void LoadLanguage(int index);

  TVelLanguageItems& Languages() { return m_languages; }
  const TVelLanguageItems& Languages() const { return m_languages; }

  // Empty: the program file's name without extension.
  const std::string& LanguageFilePrefix() const { return m_prefix; }
  void SetLanguageFilePrefix(std::string prefix) { m_prefix = std::move(prefix); }
  // Empty: the program's folder.
  const std::string& LanguageFolder() const { return m_folder; }
  void SetLanguageFolder(std::string folder) { m_folder = std::move(folder); }
  // Folders probed after LanguageFolder, for the read-only copies shipped with the program.
  const std::vector<std::string>& ExtraLanguageFolders() const { return m_extraFolders; }
  void SetExtraLanguageFolders(std::vector<std::string> folders) { m_extraFolders = std::move(folders); }

  std::string About() const { return "TVelMultiLanguage,2.5"; }

  // Raised after a language file was loaded and all windows re-labelled.
  std::function<void(TVelMultiLanguage* sender)> OnChange;
  // Re-labels every window that exists; set by the user interface, called before OnChange.
  std::function<void(TVelMultiLanguage* sender)> OnTranslateAllForms;

  // The text of message `number` with "^" turned into line breaks; "" when the file has none.
  std::string GetMessage(int number) const;

  // State of the file in force.
  bool Loaded() const { return m_loaded; }
  TVelLanguageFileKind FileKind() const { return m_fileKind; }
  const std::string& FileName() const { return m_fileName; }
  // Windows are re-labelled only when a file is loaded for a chosen language.
  bool CanTranslate() const { return m_loaded && m_activeLanguage != -1; }
  const TVelLanguageItem* ActiveItem() const;

  // The key=value lines of a window section, values cut and "^" expanded. Empty when absent.
  std::vector<TVelLanguageLine> ReadSection(std::string_view name) const;
  bool HasSection(std::string_view name) const;

  // The configuration of the editor's own instance: prefix "QE" and the five languages
  // Korean (default), English, Japanese, Simplified and Traditional Chinese.
  void ConfigureEditorLanguages();

 private:
  std::vector<std::string> ProbeFolders() const;
  std::string Prefix() const;
  void ReadFile(const std::string& path, TVelLanguageFileKind kind, const std::string& extension);

  TVelLanguageItems m_languages;
  int m_activeLanguage = -1;
  std::string m_prefix;
  std::string m_folder;
  std::vector<std::string> m_extraFolders;

  bool m_loaded = false;
  TVelLanguageFileKind m_fileKind = alfkNone;
  std::string m_fileName;
  std::unordered_map<int, std::string> m_messages;
  std::vector<std::pair<std::string, std::vector<TVelLanguageLine>>> m_sections;
};

// The line break that "^" stands for in language files.
inline constexpr std::string_view LanguageLineBreak = "\n";

// Parsing of one language file's text (UTF-8). Exposed for tests and for tools that check files.
struct TVelLanguageFileText {
  std::vector<std::pair<std::string, std::vector<TVelLanguageLine>>> Sections;
  static TVelLanguageFileText Parse(std::string_view utf8);
  const std::vector<TVelLanguageLine>* Section(std::string_view name) const;
};

// Decodes the bytes of a language file to UTF-8: UTF-8 (with or without mark) and UTF-16 with a
// mark are taken as they are; anything else is read in the legacy code page of the language
// whose three-letter abbreviation is `extension` (KOR: CP949, JPN: Shift-JIS, CHS: GBK,
// CHT: Big5, others: Windows-1252). Bytes a code page does not define survive as private-use
// characters, so nothing of the file is lost.
std::string DecodeLanguageFileBytes(std::string_view bytes, std::string_view extension);

// The three-letter abbreviation of a Windows locale identifier; "" for one we do not know.
std::string LocaleAbbreviation(int lcid);

// The system language from LC_ALL, LC_MESSAGES or LANG (the first that is set).
struct TSystemLanguage {
  int PrimaryLanguageId = 0;  // Windows primary language id: 18 Korean, 17 Japanese, 9 English…
  std::string Abbreviation;   // three letters ("KOR", "ENU", "CHT"…) or ""
};
TSystemLanguage SystemLanguage();
TSystemLanguage SystemLanguageFromLocaleName(std::string_view localeName);

// The language the editor starts in: the stored preference, or by the system language when the
// preference is -1 (Korean: 0, Japanese: 2, anything else: 1).
int StartupLanguageIndex(int preferredLanguage, int primaryLanguageId);
// Loads index 0 first, so a missing file for the chosen language still leaves Korean texts.
void LoadStartupLanguage(TVelMultiLanguage& multiLang, int preferredLanguage, int primaryLanguageId);
inline void LoadStartupLanguage(TVelMultiLanguage& multiLang, int preferredLanguage) {
  LoadStartupLanguage(multiLang, preferredLanguage, SystemLanguage().PrimaryLanguageId);
}
// Both programs' start: the language files of the user's folder, then the shipped ones, and
// the choice of LoadStartupLanguage.
void LoadProgramLanguage(TVelMultiLanguage& multiLang, const std::string& userFolder, int preferredLanguage);

// The program-wide catalogue that GetMsg answers from; the main window registers its MultiLang.
void SetMessageCatalogue(const TVelMultiLanguage* multiLang);
const TVelMultiLanguage* MessageCatalogue();

// The text of catalogue message `number`, or "" when there is none.
std::string GetMsg(int number);

// The text of catalogue message `number` formatted with typed arguments.
template <typename A0, typename... A>
std::string GetMsg(int number, const A0& first, const A&... rest) {
  const TMsgArg args[] = {TMsgArg(first), TMsgArg(rest)...};
  return FormatMessage(GetMsg(number), std::span<const TMsgArg>(args));
}
