/*
 * Tests a language catalogue that loads QE_<ext>.lang files into a message list and named
 * sections, and picks the file by list index, by the default item or from the system locale. A
 * load that finds a file replaces the previous texts and fires OnTranslateAllForms and then
 * OnChange. A load that finds no file keeps the old texts and fires nothing. The later tests cover
 * byte decoding, the language items, the startup choice and the global GetMsg lookup.
 */
#include "app/VelMultiLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Makes a unique folder for each test and removes it with everything in it when the test ends.
// mkdtemp replaces the trailing X's in the writable buffer that data() gives it, and creates the
// folder.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "qe-lang-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(m_path); }
  const fs::path& Path() const { return m_path; }
  void Write(const std::string& name, const std::string& text) const {
    // Parent folders are created first, so a name with subfolders can be written. Binary mode
    // keeps the byte-order mark and the "\r\n" endings exactly as given.
    fs::create_directories((m_path / name).parent_path());
    std::ofstream(m_path / name, std::ios::binary) << text;
  }

 private:
  fs::path m_path;
};

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

 private:
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};

// Logs the callbacks in the order they fire, so a test can check that relabelling comes before
// OnChange and that each runs once per load. OnChange also records the sender's active index at
// that moment.
struct Recorder {
  std::vector<std::string> calls;
  void Attach(TVelMultiLanguage& lang) {
    lang.OnTranslateAllForms = [this](TVelMultiLanguage*) { calls.push_back("translate"); };
    lang.OnChange = [this](TVelMultiLanguage* sender) {
      calls.push_back("change " + std::to_string(sender->ActiveLanguage()));
    };
  }
};

// The configured list is the five items KOR, ENU, JPN, CHS and CHT with prefix "QE", as the item
// test checks. The catalogue is returned by value, so it must stay usable after a move.
TVelMultiLanguage EditorLanguages(const fs::path& folder) {
  TVelMultiLanguage lang;
  lang.ConfigureEditorLanguages();
  lang.SetLanguageFolder(folder.string());
  return lang;
}

// One file that exercises every parsing rule: mark, comment, CRLF, "^" line breaks, a second "=",
// a lower-case key, a leading blank, a repeated key, a key with no number, and a second section.
const std::string KoreanFile =
    "\xEF\xBB\xBF"  // a byte-order mark as editors on other systems write it
    "; comment line\r\n"
    "[MESSAGES]\r\n"
    "Msg79=파일을 찾을 수 없습니다.^%s\r\n"
    "Msg5=a=b\r\n"
    "msg57= 검색 중...\r\n"
    "Msg17=first\r\n"
    "Msg17=second\r\n"
    "Msg=no number\r\n"
    "[TfrmQuorEditMain]\r\n"
    "Caption=편집기\r\n"
    "mnuFile.Caption=파일(&F)\r\n";

}  // namespace

TEST(VelMultiLanguage, ReadsMessagesByTheFileRules) {
  TempFolder dir;
  dir.Write("QE_KOR.lang", KoreanFile);
  TVelMultiLanguage lang = EditorLanguages(dir.Path());
  // Index 0 is KOR, so QE_KOR.lang is read from the folder.
  lang.LoadLanguage(0);

  EXPECT_EQ(lang.ActiveLanguage(), 0);
  EXPECT_EQ(lang.FileKind(), alfkText);
  EXPECT_EQ(lang.GetMessage(79), "파일을 찾을 수 없습니다.\n%s");  // "^" breaks the line
  EXPECT_EQ(lang.GetMessage(5), "a");                             // cut at the second "="
  EXPECT_EQ(lang.GetMessage(57), " 검색 중...");                   // blanks of a suffix kept
  EXPECT_EQ(lang.GetMessage(17), "first");                        // the first key wins
  // Msg18 is not in the file, so the lookup answers with an empty text rather than failing.
  EXPECT_EQ(lang.GetMessage(18), "");
  // FormatMessage puts "a.txt" in place of %s after the "^" has already become a line break.
  EXPECT_EQ(FormatMessage(lang.GetMessage(79), {"a.txt"}), "파일을 찾을 수 없습니다.\na.txt");

  const auto section = lang.ReadSection("tfrmquoreditmain");  // section names ignore case
  ASSERT_EQ(section.size(), 2u);
  // Section lines keep their file order: Caption is index 0 and the menu entry is index 1.
  EXPECT_EQ(section[1], (TVelLanguageLine{"mnuFile.Caption", "파일(&F)"}));
  EXPECT_TRUE(lang.ReadSection("TfrmFind").empty());
}

// With an empty folder the index still becomes active, but Loaded and CanTranslate stay false. No
// callback fires, because OnChange follows only a file that was actually read.
TEST(VelMultiLanguage, NoFilesGiveEmptyTextsAndNoChange) {
  TempFolder dir;
  TVelMultiLanguage lang = EditorLanguages(dir.Path());
  Recorder rec;
  rec.Attach(lang);
  lang.LoadLanguage(0);
  EXPECT_EQ(lang.ActiveLanguage(), 0);
  EXPECT_FALSE(lang.Loaded());
  EXPECT_FALSE(lang.CanTranslate());
  // Message numbers across the whole range all give an empty text when nothing is loaded.
  for (int n : {4, 17, 79, 330, 1003}) EXPECT_EQ(lang.GetMessage(n), "") << n;
  EXPECT_TRUE(rec.calls.empty());
}

TEST(VelMultiLanguage, MissingLanguageKeepsThePreviousTexts) {
  TempFolder dir;
  dir.Write("QE_KOR.lang", KoreanFile);
  dir.Write("QE_ENU.lang", "[MESSAGES]\nMsg79=File not found: %s\n");
  TVelMultiLanguage lang = EditorLanguages(dir.Path());
  Recorder rec;
  rec.Attach(lang);

  lang.LoadLanguage(0);
  // SetActiveLanguage only moves the index. With no file for index 3 the Korean texts stay, and no
  // callback is recorded for this step.
  lang.SetActiveLanguage(3);  // no QE_CHS.lang
  EXPECT_EQ(lang.ActiveLanguage(), 3);
  EXPECT_EQ(lang.GetMessage(79), "파일을 찾을 수 없습니다.\n%s");
  EXPECT_TRUE(lang.CanTranslate());  // the Korean file is still in force
  lang.LoadLanguage(1);
  EXPECT_EQ(lang.GetMessage(79), "File not found: %s");
  EXPECT_EQ(lang.GetMessage(5), "");  // the message list is replaced, not merged
  lang.LoadLanguage(7);               // outside the list: refused
  EXPECT_EQ(lang.ActiveLanguage(), 1);

  // windows are re-labelled before OnChange, once per loaded file
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"translate", "change 0", "translate", "change 1"}));
}

TEST(VelMultiLanguage, IndexMinusOneTakesTheDefaultOrTheSystemLanguage) {
  TempFolder dir;
  dir.Write("QE_KOR.lang", "[MESSAGES]\nMsg1=ko\n");
  dir.Write("QE_JPN.lang", "[MESSAGES]\nMsg1=ja\n");
  TVelMultiLanguage lang = EditorLanguages(dir.Path());
  // Item 0 is the default (DefaultIndex() is 0 after configuring), so -1 loads QE_KOR.lang.
  lang.LoadLanguage(-1);
  EXPECT_EQ(lang.ActiveLanguage(), 0);
  EXPECT_EQ(lang.GetMessage(1), "ko");

  lang.Languages()[0].SetDefault(false);
  // With no default, -1 falls back to the locale: ja_JP gives JPN, so QE_JPN.lang is read, while
  // ActiveLanguage stays -1.
  ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
  lang.LoadLanguage(-1);
  EXPECT_EQ(lang.ActiveLanguage(), -1);
  EXPECT_EQ(lang.GetMessage(1), "ja");
  EXPECT_FALSE(lang.CanTranslate());  // no chosen language: windows keep their texts

  ScopedEnv c("LC_ALL", "C");  // no three-letter name: no file is formed
  // Load Korean first, so the later assertion shows that a -1 with no usable locale name leaves
  // the current texts alone.
  lang.LoadLanguage(0);
  lang.LoadLanguage(-1);
  EXPECT_EQ(lang.GetMessage(1), "ko");
}

// The main folder is searched before the extra folders, and a name found in both comes from the
// main one. Only .lang and .xml files count as language files.
TEST(VelMultiLanguage, UserFolderBeforeShippedFolderAndNoLibraries) {
  TempFolder user, shipped;
  shipped.Write("QE_KOR.lang", "[MESSAGES]\nMsg1=shipped\n");
  shipped.Write("QE_ENU.lang", "[MESSAGES]\nMsg1=shipped en\n");
  user.Write("QE_ENU.lang", "[MESSAGES]\nMsg1=user en\n");
  user.Write("QE_JPN.dll", "MZ not a language file");
  shipped.Write("QE_CHS.xml", "<language/>");
  TVelMultiLanguage lang = EditorLanguages(user.Path());
  lang.SetExtraLanguageFolders({shipped.Path().string()});

  lang.LoadLanguage(0);
  EXPECT_EQ(lang.GetMessage(1), "shipped");
  lang.LoadLanguage(1);
  EXPECT_EQ(lang.GetMessage(1), "user en");
  // FileName reports the full path of the file actually read, here the one in the user folder.
  EXPECT_EQ(lang.FileName(), (user.Path() / "QE_ENU.lang").string());
  lang.LoadLanguage(2);  // only a library: not loaded
  EXPECT_EQ(lang.GetMessage(1), "user en");
  EXPECT_EQ(lang.FileKind(), alfkText);
  lang.LoadLanguage(3);  // xml: present, but it has no sections
  EXPECT_EQ(lang.FileKind(), alfkXml);
  EXPECT_TRUE(lang.Loaded());
  EXPECT_EQ(lang.GetMessage(1), "");
}

TEST(VelMultiLanguage, LegacyCodePageFilesAreStillRead) {
  TVelMultiLanguage lang;
  lang.ConfigureEditorLanguages();
  // The fixtures are stored in legacy code pages. Indices 0, 2 and 4 pick the KOR, JPN and CHT
  // files, and each is decoded to UTF-8.
  lang.SetLanguageFolder(QE_TEST_DIR "/fixtures/legacy");
  lang.LoadLanguage(0);
  EXPECT_EQ(lang.GetMessage(17), "%s 을(를) 찾을 수 없습니다.");
  EXPECT_EQ(lang.GetMessage(79), "파일이 없습니다.\n%s");
  EXPECT_EQ(lang.ReadSection("TfrmQuorEditMain").at(0).second, "쿼에디트");
  lang.LoadLanguage(2);
  EXPECT_EQ(lang.GetMessage(17), "%s が見つかりません。");
  lang.LoadLanguage(4);
  EXPECT_EQ(lang.GetMessage(17), "找不到 %s。");
}

TEST(VelMultiLanguage, DecodingRules) {
  // The length 6 is passed explicitly because the bytes contain a NUL, which a plain C string
  // would stop at.
  EXPECT_EQ(DecodeLanguageFileBytes(std::string_view("\xFF\xFE" "A\0\x5C\xD5", 6), "KOR"), "A한");  // UTF-16LE with mark
  EXPECT_EQ(DecodeLanguageFileBytes("\xC7\xD1", "KOR"), "한");                  // CP949
  // a byte the code page does not define does not take the rest with it
  const std::string odd = DecodeLanguageFileBytes("a\xFF" "b\xC7\xD1", "KOR");
  // Only the ends are checked: what replaces the undefined byte is left open, but decoding must
  // carry on after it.
  EXPECT_TRUE(odd.starts_with("a") && odd.ends_with("b한")) << odd;
  EXPECT_EQ(DecodeLanguageFileBytes("\xEF\xBF\xBD ok", "KOR"), "\xEF\xBF\xBD ok");  // a real U+FFFD is UTF-8
  EXPECT_EQ(DecodeLanguageFileBytes("caf\xE9", "ENU"), "café");
}

TEST(VelLanguageItem, DefaultIsExclusiveAndLocaleSetsTheExtension) {
  TVelMultiLanguage lang;
  lang.ConfigureEditorLanguages();
  const char* expected[] = {"KOR", "ENU", "JPN", "CHS", "CHT"};
  ASSERT_EQ(lang.Languages().Count(), 5);
  // The items keep the order the editor configures, and each has its three-letter extension.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lang.Languages()[i].FileExtension(), expected[i]);
  EXPECT_EQ(lang.LanguageFilePrefix(), "QE");
  EXPECT_EQ(lang.Languages().DefaultIndex(), 0);
  // Setting one item as default clears the flag on the item that had it, so DefaultIndex moves
  // from 0 to 2.
  lang.Languages()[2].SetDefault(true);
  EXPECT_EQ(lang.Languages().DefaultIndex(), 2);
  EXPECT_FALSE(lang.Languages()[0].Default());

  TVelMultiLanguage moved = std::move(lang);  // the items follow their collection
  // After the move, setting item 4 as default still clears item 2. The items report to the moved
  // collection, not the old one.
  moved.Languages()[4].SetDefault(true);
  EXPECT_EQ(moved.Languages().DefaultIndex(), 4);
  EXPECT_FALSE(moved.Languages()[2].Default());

  TVelLanguageItem& item = moved.Languages()[1];
  // An unrecognised locale number is ignored, so the item keeps 1033 and its extension "ENU".
  item.SetLocale(99999);  // unknown: nothing changes
  EXPECT_EQ(item.Locale(), 1033);
  EXPECT_EQ(item.FileExtension(), "ENU");
  EXPECT_TRUE(item.UseDefaultFont());
  EXPECT_EQ(moved.About(), "TVelMultiLanguage,2.5");
}

TEST(VelMultiLanguage, StartupChoice) {
  struct Case {
    int preferred, primary, expected;
  };
  // A preferred index of 0 or more wins outright (3,18 gives 3; 0,17 gives 0). With -1 the primary
  // id decides: 18 gives 0, 17 gives 2, and 4, 9 and 0 all give 1.
  const Case cases[] = {{-1, 18, 0}, {-1, 17, 2}, {-1, 4, 1}, {-1, 9, 1}, {-1, 0, 1}, {3, 18, 3}, {0, 17, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(StartupLanguageIndex(c.preferred, c.primary), c.expected) << c.preferred << " " << c.primary;

  struct Locale {
    const char* name;
    int primary;
    const char* abbreviation;
  };
  // zh_CN and zh_TW share primary id 4 and differ only by territory (CHS against CHT), as do en_GB
  // and en_US. Codeset and "@" modifier are ignored. C and POSIX give 0 and no abbreviation.
  const Locale locales[] = {{"ko_KR.UTF-8", 18, "KOR"}, {"ja_JP.eucJP", 17, "JPN"}, {"zh_CN.UTF-8", 4, "CHS"},
                            {"zh_TW.Big5", 4, "CHT"},   {"en_GB.UTF-8", 9, "ENG"}, {"en_US", 9, "ENU"},
                            {"de_DE@euro", 7, "DEU"},  {"C.UTF-8", 0, ""},        {"POSIX", 0, ""}};
  for (const Locale& l : locales) {
    const TSystemLanguage s = SystemLanguageFromLocaleName(l.name);
    EXPECT_EQ(s.PrimaryLanguageId, l.primary) << l.name;
    EXPECT_EQ(s.Abbreviation, l.abbreviation) << l.name;
  }

  // LC_ALL is unset so that LC_MESSAGES is consulted. All three guards restore their variables
  // when the test ends.
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", "ko_KR.UTF-8");
  ScopedEnv lang("LANG", "en_US.UTF-8");
  EXPECT_EQ(SystemLanguage().PrimaryLanguageId, 18);  // LC_MESSAGES before LANG
}

TEST(VelMultiLanguage, StartupLoadsKoreanFirstSoAMissingChoiceKeepsIt) {
  TempFolder dir;
  dir.Write("QE_KOR.lang", "[MESSAGES]\nMsg1=ko\n");
  TVelMultiLanguage lang = EditorLanguages(dir.Path());
  // Preferred -1 with primary 17 gives index 2. Korean is loaded first, so the missing QE_JPN.lang
  // leaves its texts in force while the active index is 2.
  LoadStartupLanguage(lang, -1, 17);  // Japanese system, no Japanese file
  EXPECT_EQ(lang.ActiveLanguage(), 2);
  EXPECT_EQ(lang.GetMessage(1), "ko");
}

TEST(GetMsg, AnswersFromTheRegisteredCatalogueAndFormats) {
  TempFolder dir;
  dir.Write("QE_KOR.lang", "[MESSAGES]\nMsg58=%d개 파일, %d개 (%s)\nMsg41=%d 줄\n");
  TVelMultiLanguage lang = EditorLanguages(dir.Path());
  lang.LoadLanguage(0);
  // With no registered catalogue, GetMsg answers an empty text, with or without arguments.
  SetMessageCatalogue(nullptr);
  EXPECT_EQ(GetMsg(41), "");
  EXPECT_EQ(GetMsg(41, 3), "");
  SetMessageCatalogue(&lang);
  EXPECT_EQ(GetMsg(41), "%d 줄");
  // Arguments are formatted printf-style into the catalogue text: %d with 120 gives "120 줄".
  EXPECT_EQ(GetMsg(41, 120), "120 줄");
  EXPECT_EQ(GetMsg(58, 2, 17u, std::string("0.5 ms")), "2개 파일, 17개 (0.5 ms)");
  // Placeholders with no argument become %!d(missing) and %!s(missing) instead of reading past the
  // supplied arguments.
  EXPECT_EQ(GetMsg(58, 2), "2개 파일, %!d(missing)개 (%!s(missing))");
  // The pointer is cleared before lang is destroyed, so no later test reaches a dead catalogue.
  SetMessageCatalogue(nullptr);
}
