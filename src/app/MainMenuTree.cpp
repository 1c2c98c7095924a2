/*
 * Describes the main window's menus as immutable trees of TMenuNode values. Small factory helpers
 * build each node kind, and one function per top menu nests them. MainMenuTree, EditorMenuTree and
 * ToolbarsMenu each build their tree once into a function-local static and hand out references to
 * it. FindMenuNode and MenuActionNames walk any such tree depth first, to look a node up by
 * component or action name or to list the actions a tree runs. The trees hold only names,
 * captions, tags and groups; binding actions and filling the run-time lists happen elsewhere.
 */
#include "app/MainMenuTree.h"

#include <utility>

namespace {

// The helpers fill TMenuNode positionally (Kind, Name, Caption, Tag, RadioGroup, ShortCut,
// Children), so these braces must keep the struct's field order. An action node carries only its
// action name, which is what FindMenuNode matches.
TMenuNode A(const char* action) { return {amnAction, action, {}, 0, {}, {}, {}}; }
// A value-initialised node is a separator with empty strings, because amnSeparator is the default
// Kind.
TMenuNode Sep() { return {}; }
TMenuNode Label(const char* caption) { return {amnLabel, {}, caption, 0, {}, {}, {}}; }
// Name records which run-time list fills this place, e.g. MenuListNewFileTypes or "mruFile".
TMenuNode List(const char* name) { return {amnList, name, {}, 0, {}, {}, {}}; }
// The group argument lands in RadioGroup, so items given the same non-empty group (the language
// items below) are mutually exclusive. By default the item gets Tag 0, no group and no shortcut.
TMenuNode Item(const char* name, const char* caption, int tag = 0, const char* group = "",
               const char* shortCut = "") {
  return {amnItem, name, caption, tag, group, shortCut, {}};
}
// Children are taken by value and moved into the node, so the brace lists built by the menu
// functions are not copied a second time.
TMenuNode Sub(const char* name, const char* caption, std::vector<TMenuNode> children) {
  return {amnSubmenu, name, caption, 0, {}, {}, std::move(children)};
}
// An action node that also belongs to a radio group; used for the side-page actions of the View
// menu.
TMenuNode RadioAction(const char* action, const char* group) {
  TMenuNode node = A(action);
  node.RadioGroup = group;
  return node;
}

TMenuNode FileMenu() {
  // The DOS, UNIX and MAC line-break entries are plain items rather than actions and are told
  // apart by their tags 0, 1 and 2.
  return Sub("mnuFile", "파일(&F)", {
      Sub("mnuFileNew", "새 파일(&N)", {A("actNewFile"), List(MenuListNewFileTypes)}),
      A("actOpenFile"), A("actCloseFile"), A("actCloseAll"),
      Sub("mnuReload", "다시 읽기(&R)", {
          Label("문자셋"), A("actReload"), A("actReloadByANSI"), A("actReloadByUnicodeLE"),
          A("actReloadByUnicodeBE"), A("actReloadByUTF8"), Sep(),
          Label("한글 코드"), A("actReloadByWanSung"), A("actReloadByJoHab")}),
      Sub("mnuFTP", "F&TP", {A("actOpenFromFTP"), A("actSaveToFTP")}),
      Sep(),
      A("actSaveFile"), A("actSaveAll"), A("actSaveAs"),
      Sub("mnuConvert", "변환(&V)", {
          Label("개행 문자 형식"), Item("mnuConvertDos", "&DOS", 0), Item("mnuConvertUnix", "&UNIX", 1),
          Item("mnuConvertMac", "&MAC", 2), Sep(),
          Label("문자셋"), A("actConvertToANSI"), A("actConvertToUnicodeLE"), A("actConvertToUnicodeBE"),
          A("actConvertToUTF8"), Sep(),
          Label("한글 코드 형식"), A("actConvertToWanSung"), A("actConvertToJoHab")}),
      Sub("mnuExport", "내보내기(&E)", {A("actExportToHTML"), A("actExportToRTF")}),
      Sep(),
      A("actCompMerge"),
      Sep(),
      Item("mnuPrinterSetup", "프린터 설정(&U)"), A("actPrintPreview"), A("actPrint"), A("actPrintAll"),
      Sep(),
      Sub("mnuRecentFiles", "최근 작업 파일(&I)", {
          List("mruFile"), Sep(), Item("mnuClearRecentFiles", "비우기(&C)"),
          Item("mnuRemoveMissingFiles", "존재하지 않는 파일 삭제(&O)")}),
      Sep(),
      A("actExit")});
}

// Many of these actions reappear in EditorMenuTree as separate node copies that share the same
// action names.
TMenuNode EditMenu() {
  return Sub("mnuEdit", "편집(&E)", {
      A("actUndo"), A("actRedo"), Sep(),
      A("actCutToClipboard"),
      Sub("mnuCopy", "복사하기(&C)", {A("actCopyToClipboard"), A("actCopyAsHTML"), A("actCopyAsRTF"),
                                     A("actAppendToClipboard")}),
      A("actPasteFromClipboard"), A("actSelectAll"), Sep(),
      Sub("mnuEditConvert", "변환(&V)", {A("actUpperCase"), A("actLowerCase"), A("actInvertCase"),
                                        A("actCapitalize"), Sep(), A("actHanJaToHangul")}),
      Sub("mnuInsert", "삽입(&I)", {A("actInsertFile"), A("actInsertDate"), A("actInsertTime"),
                                   A("actInsertDateTime"), A("actInsertPageBreak"), A("actInsertEsc"),
                                   A("actInsertAutoNumber"), A("actInsertSpecialChar")}),
      Sub("mnuAlign", "정돈(&J)", {A("actAlignLeft"), A("actAlignCenter"), A("actAlignRight")}),
      Sep(),
      A("actWordWrap"), Sep(),
      A("actInsertColumn"), A("actDeleteColumn"), A("actToggleBlockMode"), Sep(),
      A("actAddLineComment"), A("actRemoveLineComment"), Sep(),
      A("actReadOnly")});
}

TMenuNode SearchMenu() {
  return Sub("mnuSearch", "찾기(&S)", {
      A("actFind"), A("actFindPrev"), A("actFindNext"), A("actFindAll"), A("actReplace"), Sep(),
      A("actFindInFiles"), A("actReplaceInFiles"), Sep(),
      A("actGoToLineNumber"), A("actNextBrace"), A("actPrevBrace"), Sep(),
      Sub("mnuBookmark", "책갈피(&M)", {A("actSetBookmark"), A("actNextBookmark"), A("actPrevBookmark"),
                                       A("actClearBookmark")})});
}

TMenuNode MacroMenu() {
  // Loading and saving macros are plain items with no action name, so they are reached by their
  // component names mnuLoadMacro and mnuSaveMacro.
  return Sub("mnuMacro", "매크로(&M)", {
      Item("mnuLoadMacro", "열기(&O)"), Item("mnuSaveMacro", "저장(&A)"), Sep(),
      A("actRecordMacro"), A("actRunMacro"), A("actRunMacroMulti")});
}

TMenuNode ScriptMenu() {
  return Sub("mnuScript", "스크립트(&C)", {
      A("actEditScript"), A("actConfigScript"), Sep(),
      Sub("mnuScripts", "스크립트(&S)", {List(MenuListScripts)})});
}

TMenuNode ProjectMenu() {
  return Sub("mnuProject", "프로젝트(&P)", {
      A("actNewProjectGroup"), A("actOpenProjectGroup"), A("actSaveProjectGroup"), A("actSaveAsProjectGroup"),
      A("actCloseProjectGroup"), Sep(),
      A("actNewCategory"), A("actAddToProject"), A("actAddActiveFileToProject"), A("actAddOpenFilesToProject"),
      A("actRemoveFromProject"), Sep(),
      Sub("mnuRecentProjects", "최근 작업한 프로젝트 그룹(&E)", {
          List("mruProject"), Sep(), Item("mnuClearRecentProjects", "비우기(&C)"),
          Item("mnuRemoveMissingProjects", "존재하지 않는 그룹 삭제(&O)")})});
}

TMenuNode ToolsMenu() {
  return Sub("mnuTools", "도구(&T)", {
      A("actSetting"), Sep(),
      A("actTrimSpace"), A("actSpacesToTab"), A("actBeginningSpacesToTab"), A("actTabToSpace"), Sep(),
      A("actJoinLines"), A("actWrapToNewLine"), A("actRemoveDuplicatedLines"), A("actRemoveEmptyLines"), Sep(),
      A("actSort"), A("actViewWithWeb"), Sep(),
      A("actFillBlock"), A("actSumSelectedBlock"), A("actAverageSelectedBlock"), Sep(),
      A("actImportUserTools"), A("actExportUserTools"), A("actConfigureTools"),
      Sub("mnuUserTools", "사용자 도구(&R)", {List(MenuListUserTools)})});
}

// Kept in its own function because it is used twice: nested in the View menu and returned alone by
// ToolbarsMenu. Each call builds a fresh copy.
TMenuNode ToolbarsSubmenu() {
  return Sub("mnuToolbars", "도구 모음(&T)", {
      Item("mnuViewMainToolbar", "표준(&S)"), Item("mnuViewUserToolbar", "사용자 도구(&U)"),
      Item("mnuViewFileToolbar", "파일 선택 도구(&F)"), Sep(),
      A("actLockToolbar"), Sep(),
      Item("mnuCustomizeToolbar", "사용자 정의(&C)")});
}

TMenuNode ViewMenu() {
  // The four side-page actions share the radio group "SidePage". The language items share
  // "Language", and their tags 0 to 4 follow the item order, with the Korean item at 0.
  return Sub("mnuView", "보기(&V)", {
      A("actFullScreen"), Sep(),
      RadioAction("actViewExplorerPage", "SidePage"), RadioAction("actViewAsciiTablePage", "SidePage"),
      RadioAction("actViewProjectPage", "SidePage"), RadioAction("actViewTemplatesPage", "SidePage"),
      A("actViewClassBrowserPage"), Sep(),
      A("actViewOutput"), A("actViewSearchResult"), A("actViewClipViewer"), Sep(),
      ToolbarsSubmenu(),
      Item("mnuViewStatusBar", "상태 표시줄(&S)"),
      Sub("mnuThemes", "테마(&H)", {List(MenuListThemes)}),
      Sub("mnuFonts", "글꼴 변경(&F)", {A("actChangeEditorFont"), Sep(), List("mruFont")}),
      Sub("mnuLanguage", "언어(&L)", {
          Item("mnuLangKorean", "한국어(&K)", 0, "Language"), Item("mnuLangEnglish", "영어(&E)", 1, "Language"),
          Item("mnuLangJapanese", "일본어(&J)", 2, "Language"), Item("mnuLangChinese", "중국어(&C)", 3, "Language"),
          Item("mnuLangTaiwan", "중국어-대만(&T)", 4, "Language")})});
}

TMenuNode WindowMenu() {
  return Sub("mnuWindow", "창(&W)", {A("actCascadeChild"), A("actTileHorz"), A("actTileVert"), Sep(),
                                    List(MenuListWindows)});
}

TMenuNode HelpMenu() {
  // The contents item is the only item in these trees given a shortcut, stored as the text "F1".
  return Sub("mnuHelp", "도움말(&H)", {
      Item("mnuHelpContents", "목차(&C)", 0, "", "F1"), Item("mnuDonate", "후원(&D)...", 5), Sep(),
      Item("mnuAbout", "QuorEdit 정보(&A)...")});
}

// Pre-order search: a node is tested before its children, and the first match wins. Separators and
// labels are skipped because their Name is empty; without that check, a search for an empty name
// would return the first separator or label.
const TMenuNode* FindIn(const TMenuNode& node, const std::string& name) {
  if (node.Kind != amnSeparator && node.Kind != amnLabel && node.Name == name) return &node;
  for (const TMenuNode& child : node.Children)
    if (const TMenuNode* found = FindIn(child, name)) return found;
  return nullptr;
}

// Appends action names in pre-order. An action that occurs twice in a tree is listed twice.
void CollectActions(const TMenuNode& node, std::vector<std::string>& names) {
  if (node.Kind == amnAction) names.push_back(node.Name);
  for (const TMenuNode& child : node.Children) CollectActions(child, names);
}

}  // namespace

// The static is built on the first call (thread-safe since C++11) and lives until exit, so
// returned references never dangle. The vector's order is the menu-bar order, from mnuFile to
// mnuHelp.
const std::vector<TMenuNode>& MainMenuTree() {
  static const std::vector<TMenuNode> tree = {FileMenu(),  EditMenu(),  SearchMenu(), MacroMenu(), ScriptMenu(),
                                              ProjectMenu(), ToolsMenu(), ViewMenu(),   WindowMenu(), HelpMenu()};
  return tree;
}

// A flat top-level list rather than one submenu. Its submenus carry names of their own
// (mnuEditorCopy and so on), distinct from the main menu's mnuCopy and the others.
const std::vector<TMenuNode>& EditorMenuTree() {
  static const std::vector<TMenuNode> tree = {
      Item("mnuEditorClose", "닫기(&X)"), A("actSaveFile"), A("actReload"), A("actViewWithWeb"), Sep(),
      A("actUndo"), A("actRedo"), Sep(),
      A("actCutToClipboard"),
      Sub("mnuEditorCopy", "복사하기(&C)", {A("actCopyToClipboard"), A("actCopyAsHTML"), A("actCopyAsRTF")}),
      A("actPasteFromClipboard"), A("actSelectAll"), Sep(),
      Sub("mnuEditorConvert", "변환(&V)", {A("actUpperCase"), A("actLowerCase"), A("actInvertCase"),
                                          A("actCapitalize")}),
      Sub("mnuEditorInsert", "삽입(&I)", {A("actInsertFile"), A("actInsertDate"), A("actInsertTime"),
                                         A("actInsertDateTime"), A("actInsertPageBreak"), A("actInsertEsc"),
                                         A("actInsertAutoNumber"), A("actInsertSpecialChar")}),
      Sub("mnuEditorAlign", "정돈(&L)", {A("actAlignLeft"), A("actAlignCenter"), A("actAlignRight")}),
      Sep(),
      A("actWordWrap"), A("actToggleBlockMode"), Sep(),
      A("actAddLineComment"), A("actRemoveLineComment")};
  return tree;
}

// A separate static copy of the toolbars submenu. FindMenuNode on MainMenuTree returns the copy
// nested in the View menu, not this object.
const TMenuNode& ToolbarsMenu() {
  static const TMenuNode menu = ToolbarsSubmenu();
  return menu;
}

// Searches the top-level nodes in order and returns the first match, or nullptr. The pointer
// refers into `tree`, so it stays valid as long as the tree does, which for the static trees above
// is until exit.
const TMenuNode* FindMenuNode(const std::vector<TMenuNode>& tree, const std::string& name) {
  for (const TMenuNode& node : tree)
    if (const TMenuNode* found = FindIn(node, name)) return found;
  return nullptr;
}

// Collects across all top-level nodes in order. For MainMenuTree the list starts actNewFile,
// actOpenFile, actCloseFile.
std::vector<std::string> MenuActionNames(const std::vector<TMenuNode>& tree) {
  std::vector<std::string> names;
  for (const TMenuNode& node : tree) CollectActions(node, names);
  return names;
}
