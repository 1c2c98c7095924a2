// The shipped help: the page lookup by interface language, every menu command documented in
// both languages, and no link between the pages that leads nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "TempFolder.h"
#include "app/HelpPages.h"
#include "app/MainMenuTree.h"

namespace fs = std::filesystem;

namespace {

const std::string HelpFolder = std::string(QE_SOURCE_DIR) + "/data/help/";
const char* const Languages[] = {"ko", "en"};

void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "<html></html>";
}

// Every element id of each page of one language folder.
std::map<std::string, std::set<std::string>> PageIds(const std::string& language) {
  std::map<std::string, std::set<std::string>> pages;
  static const std::regex id(R"re(\bid="([^"]+)")re");
  for (const auto& entry : fs::directory_iterator(HelpFolder + language)) {
    if (entry.path().extension() != ".html") continue;
    std::set<std::string>& ids = pages[entry.path().filename().string()];
    const std::string text = ReadFile(entry.path().string());
    for (std::sregex_iterator m(text.begin(), text.end(), id), end; m != end; ++m) ids.insert((*m)[1]);
  }
  return pages;
}

// The commands a user reaches from a menu: actions, own items and submenus below the top menus.
void CollectCommands(const TMenuNode& node, bool top, std::vector<std::string>& names) {
  if (node.Kind == amnAction || node.Kind == amnItem || (node.Kind == amnSubmenu && !top)) names.push_back(node.Name);
  for (const TMenuNode& child : node.Children) CollectCommands(child, false, names);
}

}  // namespace

TEST(HelpPages, FindsTheInterfaceLanguageFirstThenTheOther) {
  TempFolder shipped, user;
  const std::vector<std::string> folders = {user.Path() + "/", shipped.Path() + "/"};
  EXPECT_EQ(FindHelpPage(folders, 0, HelpIndexPage), "");

  Touch(shipped.Path() + "/help/en/index.html");
  // Korean has no pages yet: the English ones serve every language.
  EXPECT_EQ(FindHelpPage(folders, 0, HelpIndexPage), shipped.Path() + "/help/en/index.html");
  Touch(shipped.Path() + "/help/ko/index.html");
  EXPECT_EQ(FindHelpPage(folders, 0, HelpIndexPage), shipped.Path() + "/help/ko/index.html");
  for (int language : {1, 2, 3, 4, -1})
    EXPECT_EQ(FindHelpPage(folders, language, HelpIndexPage), shipped.Path() + "/help/en/index.html") << language;
  // A folder earlier in the list (the user's) wins for the same language.
  Touch(user.Path() + "/help/en/index.html");
  EXPECT_EQ(FindHelpPage(folders, 1, HelpIndexPage), user.Path() + "/help/en/index.html");
  EXPECT_EQ(FindHelpPage(folders, 1, "missing.html"), "");
}

TEST(HelpPages, EveryMenuCommandHasAnEntryInBothLanguages) {
  std::vector<std::string> commands;
  for (const TMenuNode& menu : MainMenuTree()) CollectCommands(menu, true, commands);
  ASSERT_GT(commands.size(), 100u);
  for (const char* language : Languages) {
    std::set<std::string> documented;
    for (const auto& [page, ids] : PageIds(language)) documented.insert(ids.begin(), ids.end());
    for (const std::string& name : commands)
      EXPECT_TRUE(documented.count(name))
          << name << " has no row with id=\"" << name << "\" in data/help/" << language << "/ (add it to the page of its menu)";
  }
}

TEST(HelpPages, LinksBetweenPagesLeadSomewhere) {
  static const std::regex link(R"re(href="([^"#:]*)(?:#([^"]*))?")re");
  for (const char* language : Languages) {
    const auto pages = PageIds(language);
    ASSERT_TRUE(pages.count(HelpIndexPage)) << language;
    ASSERT_TRUE(pages.count(HelpSupportPage)) << language;
    for (const auto& [page, ids] : pages) {
      const std::string text = ReadFile(HelpFolder + language + "/" + page);
      for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
        const std::string target = (*m)[1], anchor = (*m)[2];
        const std::string where = std::string(language) + "/" + page + " -> " + target + "#" + anchor;
        if (target.empty() || target.rfind("../", 0) == 0) {
          // same page, the stylesheet, or the same page in the other language
          const std::string file = target.empty() ? HelpFolder + language + "/" + page : HelpFolder + language + "/" + target;
          EXPECT_TRUE(fs::exists(file)) << where;
          if (target.empty()) {
            EXPECT_TRUE(ids.count(anchor)) << where;
          }
          continue;
        }
        ASSERT_TRUE(pages.count(target)) << where;
        if (!anchor.empty()) {
          EXPECT_TRUE(pages.at(target).count(anchor)) << where;
        }
      }
    }
  }
}
