// Checks of the shipped language files against the message numbers the program uses.
#include "app/VelMultiLanguage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string LanguageFolder = QE_SOURCE_DIR "/data/Languages";
// The tests read language index n as Extensions[n], with index 0 as Korean, the reference for the
// others.
const char* const Extensions[] = {"KOR", "ENU", "JPN", "CHS", "CHT"};

// Every catalogue number the program shows, with the kinds of the arguments its callers pass.
const std::map<int, std::string> Catalogue = {
    {4, ""},     {5, ""},     {6, ""},     {9, ""},     {10, ""},    {11, ""},    {12, "s"},   {13, ""},
    {14, ""},    {15, ""},    {16, ""},    {17, "s"},   {18, "s"},   {19, ""},    {20, ""},    {21, ""},
    {22, "s"},   {23, "s"},   {24, ""},    {25, ""},    {26, ""},    {27, "s"},   {28, "ss"},  {29, ""},
    {30, ""},    {31, ""},    {32, ""},    {33, ""},    {34, ""},    {35, ""},    {36, ""},    {37, ""},
    {38, ""},    {39, ""},    {40, ""},    {41, "d"},   {42, ""},    {43, ""},    {44, ""},    {45, ""},
    {46, ""},    {47, ""},    {48, ""},    {49, "s"},   {51, "s"},   {52, "sd"},  {53, ""},    {55, ""},
    {56, "ss"},  {57, ""},    {58, "dds"}, {59, "dds"}, {60, ""},    {61, ""},    {62, "s"},   {63, ""},
    {64, ""},    {65, ""},    {66, ""},    {67, ""},    {68, ""},    {69, ""},    {70, ""},    {71, ""},
    {72, ""},    {73, ""},    {74, ""},    {75, ""},    {76, ""},    {77, ""},    {79, "s"},   {80, ""},
    {81, ""},    {85, ""},    {86, ""},    {87, ""},    {88, ""},    {89, ""},    {91, ""},    {92, ""},
    {93, "dd"},  {94, ""},    {95, ""},    {96, ""},    {97, ""},    {98, ""},    {99, ""},    {100, ""},
    {101, ""},   {102, ""},   {103, ""},   {104, ""},   {105, ""},   {106, ""},   {107, ""},   {108, ""},
    {109, "sd"}, {110, ""},   {301, ""},   {302, ""},   {303, "s"},  {310, ""},   {311, ""},   {312, ""},
    {313, ""},   {314, ""},   {315, ""},   {316, ""},   {317, ""},   {318, ""},   {319, ""},   {320, ""},
    {321, ""},   {330, ""},   {331, "s"},  {401, ""},   {402, ""},   {403, ""},   {404, ""},   {405, ""},   {406, ""},
    {407, ""},   {408, ""},   {409, ""},   {1000, ""},  {1001, ""},  {1002, ""},  {1003, ""},
    {1004, "s"}, {1005, "ss"}, {1006, "s"}, {1007, "d"}, {1008, ""},  {1009, "s"},
    // the recovery window and its warning
    {3400, ""},  {3401, ""},  {3402, ""},  {3403, ""},  {3404, ""},  {3405, ""},  {3406, ""},  {3407, ""},
    {3408, ""},  {3409, "s"}, {3410, "s"}, {3411, "ss"}, {3412, "s"}, {3413, "s"}, {3414, "s"}, {3415, "ss"},
    {3416, ""},  {3417, ""},
};

// Turns the conversion kinds FormatConversions finds into a string, such as "sd" for a string then
// a number, so the result compares directly with a Catalogue entry.
std::string Kinds(const std::string& text) {
  const std::vector<char> k = FormatConversions(text);
  return std::string(k.begin(), k.end());
}

// Each call builds a fresh object, configures the editor languages, points it at the source tree's
// language folder and loads the file at this index.
TVelMultiLanguage LoadShipped(int index) {
  TVelMultiLanguage lang;
  lang.ConfigureEditorLanguages();
  lang.SetLanguageFolder(LanguageFolder);
  lang.LoadLanguage(index);
  return lang;
}

// Makes one sample argument per kind: "text" for 's' and 7 for anything else, so "dds" yields 7,
// 7, "text".
std::vector<TMsgArg> SampleArgs(const std::string& kinds) {
  std::vector<TMsgArg> args;
  for (char k : kinds) {
    if (k == 's') args.emplace_back("text");
    else args.emplace_back(7);
  }
  return args;
}

}  // namespace

TEST(LanguageFiles, EveryCatalogueNumberWithTheKoreanPlaceholders) {
  const TVelMultiLanguage korean = LoadShipped(0);
  ASSERT_TRUE(korean.Loaded()) << LanguageFolder;
  // Korean is checked against the Catalogue itself, both for presence and for the exact kinds of
  // its placeholders.
  for (const auto& [number, kinds] : Catalogue) {
    EXPECT_NE(korean.GetMessage(number), "") << "KOR Msg" << number;
    EXPECT_EQ(Kinds(korean.GetMessage(number)), kinds) << "KOR Msg" << number;
  }
  // The other four files must be plain text and match Korean's kinds rather than the Catalogue. A
  // Korean text that drifts therefore fails once, in the loop above.
  for (int index = 1; index < 5; ++index) {
    const TVelMultiLanguage lang = LoadShipped(index);
    ASSERT_EQ(lang.FileKind(), alfkText) << Extensions[index];
    for (const auto& [number, kinds] : Catalogue) {
      const std::string text = lang.GetMessage(number);
      EXPECT_NE(text, "") << Extensions[index] << " Msg" << number;
      EXPECT_EQ(Kinds(text), Kinds(korean.GetMessage(number))) << Extensions[index] << " Msg" << number;
    }
  }
}

TEST(LanguageFiles, TextsFormatWithoutMarkersAndKeepTheirContracts) {
  for (int index = 0; index < 5; ++index) {
    const TVelMultiLanguage lang = LoadShipped(index);
    const std::string ext = Extensions[index];
    for (const auto& [number, kinds] : Catalogue) {
      const std::vector<TMsgArg> args = SampleArgs(kinds);
      // Each text is formatted with arguments of the kinds its callers pass. Any "%!" in the
      // output counts as a formatting marker that must not appear.
      const std::string out = FormatMessage(lang.GetMessage(number), std::span<const TMsgArg>(args));
      EXPECT_EQ(out.find("%!"), std::string::npos) << ext << " Msg" << number << ": " << out;
    }
    EXPECT_EQ(lang.GetMessage(87), "FTP:") << ext;  // the prefix of FTP document names
    // file-dialog filters: descriptions and patterns alternate
    for (int number : {4, 11, 29, 37, 61}) {
      std::stringstream parts(lang.GetMessage(number));
      std::vector<std::string> fields;
      for (std::string f; std::getline(parts, f, '|');) fields.push_back(f);
      EXPECT_TRUE(fields.size() >= 2 && fields.size() % 2 == 0) << ext << " Msg" << number;
      for (size_t i = 1; i < fields.size(); i += 2)
        EXPECT_EQ(fields[i].find(' '), std::string::npos) << ext << " Msg" << number << " pattern " << fields[i];
    }
    // The first key of the main form's section must be Caption.
    EXPECT_EQ(lang.ReadSection("TfrmQuorEditMain").at(0).first, "Caption") << ext;
  }
}

TEST(LanguageFiles, NoValueIsCutByASecondEqualsSign) {
  for (const char* ext : Extensions) {
    std::ifstream in(LanguageFolder + "/QE_" + ext + ".lang");
    ASSERT_TRUE(in) << ext;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      // Comment lines, section headers and blank lines are skipped. Every other line must hold
      // exactly one '=', so a value never carries one of its own.
      if (line.empty() || line[0] == ';' || line[0] == '[') continue;
      EXPECT_EQ(std::count(line.begin(), line.end(), '='), 1) << ext << " line " << lineNo << ": " << line;
    }
  }
}

TEST(LanguageFiles, EveryNumberTheSourcesAskForExists) {
  // Matches GetMsg( or GetMsgQ( followed by a literal decimal number, with optional spaces;
  // "GetMsgQ (52" gives 52. Numbers computed at run time are not seen.
  const std::regex call(R"(GetMsgQ?\s*\(\s*(\d+))");
  std::map<int, std::string> used;  // number -> first file asking for it
  for (const auto& entry : fs::recursive_directory_iterator(QE_SOURCE_DIR "/src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
      used.emplace(std::stoi((*it)[1].str()), entry.path().string());
  }
  // Every language, Korean included, must supply each number found in the sources.
  for (int index = 0; index < 5; ++index) {
    const TVelMultiLanguage lang = LoadShipped(index);
    for (const auto& [number, file] : used)
      EXPECT_NE(lang.GetMessage(number), "") << Extensions[index] << " lacks Msg" << number << " used in " << file;
  }
}
