/*
 * Tests the main action table and the menu trees. Action names must be unique and resolve to their
 * own index, chosen entries must hold fixed data, and the menus may name only existing actions.
 * FindMainAction gives the index into MainActionDefs that later checks use to read an action's
 * fields, while FindMenuNode and MenuActionNames walk the trees. The last test checks keyboard
 * accelerators one menu level at a time, recursing into submenus.
 */
#include "app/MainActionList.h"
#include "app/MainMenuTree.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

TEST(MainActionList, NamesAreUniqueAndResolve) {
  std::set<std::string> names;
  for (const TMainActionDef& def : MainActionDefs()) {
    EXPECT_TRUE(names.insert(def.Name).second) << def.Name;
    // The pointer difference from the start of MainActionDefs is this entry's own index, so each
    // lookup must land on exactly that entry.
    EXPECT_EQ(FindMainAction(def.Name), static_cast<int>(&def - MainActionDefs().data()));
  }
  // The table holds 143 distinct names.
  EXPECT_EQ(names.size(), 143u);
  EXPECT_EQ(FindMainAction("actNoSuchThing"), -1);
  EXPECT_EQ(FindMainAction("actfind"), -1);  // names are exact
}

TEST(MainActionList, StoredDataFacts) {
  struct Case {
    const char* name;
    const char* category;
    const char* caption;
    int tag;
    const char* shortCut;
  };
  const Case cases[] = {
      // Spellings that key-mapping files and toolbar layouts depend on.
      {"actFindOccurenceOf", "", "사용된 곳 찾기(&F)", 0, ""},
      {"actRemoveDuplicatedLines", "도구", "중복 행 삭제(&D)", 0, ""},
      {"actUniCodeToANSI", "파일", "U&NICODE -> ANSI", 0, ""},
      {"actReload", "파일", "자동 인식(&R)", 0, ""},
      {"actReloadByANSI", "파일", "&ANSI", 1, ""},
      {"actReloadByUnicodeLE", "파일", "UNICODE &Little Endian", 2, ""},
      {"actReloadByUnicodeBE", "파일", "UNICODE &Big Endian", 3, ""},
      {"actReloadByUTF8", "파일", "U&NICODE UTF-8", 4, ""},
      {"actViewExplorerPage", "보기", "탐색기(&E)", 1, ""},
      {"actViewProjectPage", "보기", "프로젝트(&P)", 2, ""},
      {"actViewTemplatesPage", "보기", "코드 템플릿(&D)", 3, ""},
      {"actViewClassBrowserPage", "보기", "함수 리스트(&N)", 4, ""},
      {"actViewAsciiTablePage", "보기", "AS&CII 표", 0, ""},
      {"actViewSearchResult", "보기", "검색 결과(&R)", 1, ""},
      {"actEvaluateSelectedBlock", "도구", "계산기", 0, "Ctrl+E"},
      {"actJustPrevWindow", "창", "이전 창", 0, "Alt+F6"},
      {"actPrevError", "", "이전 에러", 0, "Alt+F7"},
      {"actNextError", "", "다음 에러", 0, "Alt+F8"},
      {"actIndent", "편집", "", 0, ""},
      {"actSetting", "설정", "환경 설정(&E)", 0, ""},
      {"actDeleteEOL", "편집", "줄의 끝까지 삭제", 0, ""},  // not the copy of actDeleteBOL's caption
  };
  // SCOPED_TRACE labels every failure with the action name. ASSERT_GE returns from the test before
  // an index of -1 can reach MainActionDefs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int i = FindMainAction(c.name);
    ASSERT_GE(i, 0);
    const TMainActionDef& def = MainActionDefs()[static_cast<size_t>(i)];
    EXPECT_STREQ(def.Category, c.category);
    EXPECT_STREQ(def.Caption, c.caption);
    EXPECT_EQ(def.Tag, c.tag);
    EXPECT_STREQ(def.ShortCut, c.shortCut);
  }
  int withShortCut = 0, keyMapOnly = 0;
  for (const TMainActionDef& def : MainActionDefs()) {
    // An empty ShortCut starts with '\0', and the bool adds as 0 or 1.
    withShortCut += *def.ShortCut != '\0';
    keyMapOnly += def.KeyMapOnly();
    EXPECT_NE(*def.Hint, '\0') << def.Name;  // every button gets a tool tip
  }
  // The four shortcuts in the cases above, Ctrl+E and Alt+F6 to F8, are all of them.
  EXPECT_EQ(withShortCut, 4);
  EXPECT_EQ(keyMapOnly, 6);
}

TEST(MainMenuTree, TopMenusInOrder) {
  const char* const expected[] = {"파일(&F)", "편집(&E)", "찾기(&S)", "매크로(&M)", "스크립트(&C)",
                                  "프로젝트(&P)", "도구(&T)", "보기(&V)", "창(&W)", "도움말(&H)"};
  const auto& tree = MainMenuTree();
  ASSERT_EQ(tree.size(), std::size(expected));
  for (size_t i = 0; i < tree.size(); ++i) EXPECT_EQ(tree[i].Caption, expected[i]);
}

TEST(MainMenuTree, EveryMenuActionExistsAndHandledActionsAppear) {
  std::set<std::string> inMenus;
  // Every action name in either tree must resolve. The collected names then feed the reverse check
  // below.
  for (const auto* tree : {&MainMenuTree(), &EditorMenuTree()})
    for (const std::string& name : MenuActionNames(*tree)) {
      EXPECT_GE(FindMainAction(name), 0) << name;
      inMenus.insert(name);
    }
  // Actions with a menu category and a handler are reachable from the menu bar, except the ones
  // that live on toolbars, in the side pane or on keys only.
  const std::set<std::string> offMenu = {"actIndent", "actUnindent", "actUniCodeToANSI", "actANSIToUniCode",
                                         "actProjectSort", "actJustPrevWindow", "actRestoreFullScreen",
                                         "actEvaluateSelectedBlock"};
  for (const TMainActionDef& def : MainActionDefs()) {
    // Actions without a category are skipped, such as actPrevError, whose category is empty above.
    if (*def.Category == '\0' || def.KeyMapOnly() || offMenu.count(def.Name)) continue;
    EXPECT_TRUE(inMenus.count(def.Name)) << def.Name;
  }
}

TEST(MainMenuTree, SubmenusListsAndGroups) {
  const auto& tree = MainMenuTree();
  const TMenuNode* reload = FindMenuNode(tree, "mnuReload");
  ASSERT_NE(reload, nullptr);
  ASSERT_EQ(reload->Children.size(), 10u);
  EXPECT_EQ(reload->Children[0].Kind, amnLabel);
  EXPECT_EQ(reload->Children[0].Caption, "문자셋");
  EXPECT_EQ(reload->Children[7].Caption, "한글 코드");

  const TMenuNode* recent = FindMenuNode(tree, "mnuRecentFiles");
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->Children.front().Kind, amnList);
  EXPECT_EQ(recent->Children.front().Name, "mruFile");
  EXPECT_EQ(recent->Children[2].Caption, "비우기(&C)");
  EXPECT_EQ(recent->Children[3].Caption, "존재하지 않는 파일 삭제(&O)");

  const TMenuNode* unixItem = FindMenuNode(tree, "mnuConvertUnix");
  ASSERT_NE(unixItem, nullptr);
  EXPECT_EQ(unixItem->Tag, 1);

  const TMenuNode* languages = FindMenuNode(tree, "mnuLanguage");
  ASSERT_NE(languages, nullptr);
  // The five language items carry tags 0 to 4 in order and share one radio group.
  ASSERT_EQ(languages->Children.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(languages->Children[static_cast<size_t>(i)].Tag, i);
    EXPECT_EQ(languages->Children[static_cast<size_t>(i)].RadioGroup, "Language");
  }
  const TMenuNode* help = FindMenuNode(tree, "mnuHelpContents");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->ShortCut, "F1");
  ASSERT_NE(FindMenuNode(tree, "mnuFonts"), nullptr);
  EXPECT_EQ(FindMenuNode(tree, "mnuFonts")->Children.back().Name, "mruFont");
}

namespace {

// The letter after "&" ("&&" is a literal ampersand), upper-cased; 0 when the caption has none.
char Accelerator(const std::string& caption) {
  // The loop stops one character short of the end, so a trailing '&' has no letter. In "A&&B
  // &Copy", the "&&" is skipped whole and the result is 'C'.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

std::string CaptionOf(const TMenuNode& node) {
  // Action nodes take their caption from the action table, while other kinds carry their own.
  if (node.Kind != amnAction) return node.Caption;
  return MainActionDefs()[static_cast<size_t>(MainActionIndex(node.Name))].Caption;
}

// Each list gets a fresh map, so letters clash only within one menu level. The submenu's name
// labels its failures.
void ExpectDistinctAccelerators(const std::vector<TMenuNode>& items, const std::string& menu) {
  std::map<char, std::string> seen;
  for (const TMenuNode& node : items) {
    const std::string caption = CaptionOf(node);
    if (char letter = Accelerator(caption)) {
      auto [it, fresh] = seen.emplace(letter, caption);
      EXPECT_TRUE(fresh) << menu << ": \"" << caption << "\" and \"" << it->second << "\" share &" << letter;
    }
    // A submenu's own letter counts in its parent's map, and its children are checked in a map of
    // their own.
    if (node.Kind == amnSubmenu) ExpectDistinctAccelerators(node.Children, node.Name);
  }
}

}  // namespace

// Two items of one menu with the same letter make the keyboard user press it twice. (The editor's
// context menu shares its actions' captions with the menu bar and keeps their letters.)
TEST(MainMenuTree, AcceleratorsAreDistinctInEveryMenu) { ExpectDistinctAccelerators(MainMenuTree(), "menu bar"); }
