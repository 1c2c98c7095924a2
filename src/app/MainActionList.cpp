/*
 * Holds the fixed table of main-window actions and looks them up by name. Each row gives name,
 * category, caption, hint, icon name, tag, built-in shortcut, kind and flags. An action's index is
 * its position in the table, and that position is what MainActionDefs exposes and what both
 * lookups return, so inserting or reordering rows shifts the index of every later action. Code
 * that needs an index is expected to resolve it from the name. The name map is built lazily on
 * first lookup and never changes after that.
 */
#include "app/MainActionList.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

// The caption of actDeleteEOL says what it does ("to the end of the line"); a copy of the
// actDeleteBOL caption would make the two indistinguishable in the key-mapping window.
const TMainActionDef Actions[] = {
    {"actNewFile", "파일", "일반 파일(&N)", "일반 파일", "document-new", 0, "", aakPlain, 0},
    {"actOpenFile", "파일", "열기(&O)", "열기", "document-open", 0, "", aakPlain, 0},
    {"actCloseFile", "파일", "닫기(&C)", "닫기", "window-close", 0, "", aakPlain, 0},
    {"actCloseAll", "파일", "모두 닫기(&F)", "모두 닫기", "window-close", 0, "", aakPlain, 0},
    {"actOpenFromFTP", "파일", "FTP로 열기(&O)", "FTP로 열기", "folder-remote", 0, "", aakPlain, 0},
    {"actSaveToFTP", "파일", "FTP로 저장(&S)", "FTP로 저장", "network-server", 0, "", aakPlain, 0},
    {"actSaveFile", "파일", "저장(&S)", "저장", "document-save", 0, "", aakPlain, 0},
    {"actSaveAll", "파일", "모두 저장(&L)", "모두 저장", "document-save-all", 0, "", aakPlain, 0},
    {"actSaveAs", "파일", "다른 이름으로 저장(&A)", "다른 이름으로 저장", "document-save-as", 0, "", aakPlain, 0},
    {"actExportToRTF", "파일", "&RTF", "RTF", "", 0, "", aakPlain, 0},
    {"actExportToHTML", "파일", "&HTML", "HTML", "text-html", 0, "", aakPlain, 0},
    {"actANSIToUniCode", "파일", "&ANSI -> UNICODE", "ANSI -> UNICODE", "", 0, "", aakPlain, 0},
    {"actUniCodeToANSI", "파일", "U&NICODE -> ANSI", "UNICODE -> ANSI", "", 0, "", aakPlain, 0},
    {"actCompMerge", "파일", "비교 및 병합(&M)", "비교 및 통합", "edit-copy", 0, "", aakPlain, 0},
    {"actPrintPreview", "파일", "인쇄 미리보기(&W)", "인쇄 미리보기", "document-print-preview", 0, "", aakPlain, 0},
    {"actPrint", "파일", "인쇄(&P)", "인쇄", "document-print", 0, "", aakPlain, 0},
    {"actPrintAll", "파일", "모두 인쇄", "모두 인쇄", "", 0, "", aakPlain, 0},
    {"actExit", "파일", "종료(&X)", "종료", "application-exit", 0, "", aakPlain, 0},
    {"actReload", "파일", "자동 인식(&R)", "자동 인식", "view-refresh", 0, "", aakPlain, 0},
    {"actReloadByJoHab", "파일", "조합형(&J)", "조합형", "", 0, "", aakPlain, aafKoreanOnly},
    {"actReloadByWanSung", "파일", "완성형(&W)", "완성형", "", 0, "", aakPlain, aafKoreanOnly},
    {"actReloadByUnicodeLE", "파일", "UNICODE &Little Endian", "UNICODE Little Endian", "", 2, "", aakPlain, 0},
    {"actReloadByUnicodeBE", "파일", "UNICODE &Big Endian", "UNICODE Big Endian", "", 3, "", aakPlain, 0},
    {"actReloadByUTF8", "파일", "U&NICODE UTF-8", "UNICODE UTF-8", "", 4, "", aakPlain, 0},
    {"actReloadByANSI", "파일", "&ANSI", "ANSI", "", 1, "", aakPlain, 0},
    {"actConvertToUnicodeLE", "파일", "UNICODE &Little Endian", "UNICODE Little Endian", "", 0, "", aakPlain, 0},
    {"actConvertToUnicodeBE", "파일", "UNICODE &Big Endian", "UNICODE Big Endian", "", 0, "", aakPlain, 0},
    {"actConvertToUTF8", "파일", "U&NICODE UTF-8", "UNICODE UTF-8", "", 0, "", aakPlain, 0},
    {"actConvertToANSI", "파일", "&ANSI", "ANSI", "", 0, "", aakPlain, 0},
    {"actConvertToWanSung", "파일", "완성형(&W)", "완성형", "", 0, "", aakPlain, aafKoreanOnly},
    {"actConvertToJoHab", "파일", "조합형(&J)", "조합형", "", 0, "", aakPlain, aafKoreanOnly},
    {"actUndo", "편집", "되돌리기(&U)", "되돌리기", "edit-undo", 0, "", aakPlain, 0},
    {"actRedo", "편집", "다시 하기(&R)", "다시 하기", "edit-redo", 0, "", aakPlain, 0},
    {"actCutToClipboard", "편집", "오려두기(&T)", "오려두기", "edit-cut", 0, "", aakPlain, 0},
    {"actCopyToClipboard", "편집", "&TEXT", "TEXT", "edit-copy", 0, "", aakPlain, 0},
    {"actAppendToClipboard", "편집", "클립보드에 추가하기(&A)", "클립보드에 추가하기", "", 0, "", aakPlain, 0},
    {"actPasteFromClipboard", "편집", "붙이기(&P)", "붙이기", "edit-paste", 0, "", aakPlain, 0},
    {"actCopyAsRTF", "편집", "&RTF", "RTF", "", 0, "", aakPlain, 0},
    {"actCopyAsHTML", "편집", "&HTML", "HTML", "", 0, "", aakPlain, 0},
    {"actSelectAll", "편집", "모두 선택(&A)", "모두 선택", "edit-select-all", 0, "", aakPlain, 0},
    {"actUpperCase", "편집", "대문자로(&U)", "대문자로", "format-text-bold", 0, "", aakPlain, 0},
    {"actLowerCase", "편집", "소문자로(&L)", "소문자로", "", 0, "", aakPlain, 0},
    {"actInvertCase", "편집", "대/소문자 변경(&I)", "대/소문자 변경", "", 0, "", aakPlain, 0},
    {"actCapitalize", "편집", "첫 글자를 대문자로(&C)", "첫 글자를 대문자로", "", 0, "", aakPlain, 0},
    {"actInsertFile", "편집", "파일(&F)", "파일", "insert-text", 0, "", aakPlain, 0},
    {"actInsertDate", "편집", "날짜(&D)", "날짜", "x-office-calendar", 0, "", aakPlain, 0},
    {"actInsertTime", "편집", "시간(&T)", "시간", "", 0, "", aakPlain, 0},
    {"actInsertDateTime", "편집", "날짜 및 시간(&B)", "날짜 및 시간", "", 0, "", aakPlain, 0},
    {"actInsertPageBreak", "편집", "새 페이지(&P)", "새 페이지", "", 0, "", aakPlain, 0},
    {"actInsertEsc", "편집", "ESC 문자 삽입(&E)", "ESC 문자 삽입", "", 0, "", aakPlain, 0},
    {"actInsertAutoNumber", "편집", "자동 증감 숫자 삽입(&A)", "자동 증감 숫자 삽입", "", 0, "", aakPlain, 0},
    {"actInsertSpecialChar", "편집", "특수문자(&C)", "특수문자", "", 0, "", aakPlain, 0},
    {"actInsertColumn", "편집", "열 삽입(&N)", "열 삽입", "", 0, "", aakPlain, 0},
    {"actDeleteColumn", "편집", "열 삭제(&E)", "열 삭제", "", 0, "", aakPlain, 0},
    {"actAlignLeft", "편집", "왼쪽(&L)", "왼쪽", "format-justify-left", 0, "", aakPlain, 0},
    {"actAlignCenter", "편집", "가운데(&C)", "가운데", "format-justify-center", 0, "", aakPlain, 0},
    {"actAlignRight", "편집", "오른쪽(&R)", "오른쪽", "format-justify-right", 0, "", aakPlain, 0},
    {"actIndent", "편집", "", "들여쓰기", "format-indent-more", 0, "", aakPlain, 0},
    {"actUnindent", "편집", "", "내어쓰기", "format-indent-less", 0, "", aakPlain, 0},
    {"actWordWrap", "편집", "강제 열 맞춤(&W)", "강제 열 맞춤", "format-justify-fill", 0, "", aakCheck, 0},
    {"actToggleBlockMode", "편집", "열 블럭(&M)", "열 블럭", "edit-select-all", 0, "", aakCheck, 0},
    {"actReadOnly", "편집", "읽기 전용(&O)", "읽기 전용", "changes-prevent", 0, "", aakCheck, 0},
    {"actHanJaToHangul", "편집", "한자를 한글로(&H)", "한자를 한글로", "", 0, "", aakPlain, aafKoreanOnly},
    {"actAddLineComment", "편집", "행 주석 추가(&D)", "행 주석 추가", "", 0, "", aakPlain, 0},
    {"actRemoveLineComment", "편집", "행 주석 삭제(&L)", "행 주석 삭제", "", 0, "", aakPlain, 0},
    {"actDeleteWord", "편집", "단어 삭제", "단어 삭제", "", 0, "", aakPlain, aafKeyMapOnly},
    {"actDeletePrevWord", "편집", "이전 단어 삭제", "이전 단어 삭제", "", 0, "", aakPlain, aafKeyMapOnly},
    {"actDeleteLine", "편집", "줄 삭제", "줄 삭제", "", 0, "", aakPlain, aafKeyMapOnly},
    {"actDeleteBOL", "편집", "줄의 처음까지 삭제", "줄의 처음까지 삭제", "", 0, "", aakPlain, aafKeyMapOnly},
    {"actDeleteEOL", "편집", "줄의 끝까지 삭제", "줄의 끝까지 삭제", "", 0, "", aakPlain, aafKeyMapOnly},
    {"actShowCodeTemplates", "편집", "코드 템플릿 실행", "코드 템플릿 실행", "", 0, "", aakPlain, aafKeyMapOnly},
    {"actFind", "찾기", "찾기(&F)", "찾기", "edit-find", 0, "", aakPlain, 0},
    {"actFindPrev", "찾기", "이전 찾기(&P)", "이전 찾기", "go-up", 0, "", aakPlain, 0},
    {"actFindNext", "찾기", "다음 찾기(&N)", "다음 찾기", "go-down", 0, "", aakPlain, 0},
    {"actReplace", "찾기", "바꾸기(&R)", "바꾸기", "edit-find-replace", 0, "", aakPlain, 0},
    {"actFindInFiles", "찾기", "파일에서 찾기(&D)", "파일에서 찾기", "system-search", 0, "", aakPlain, 0},
    {"actReplaceInFiles", "찾기", "파일에서 바꾸기(&E)", "파일에서 바꾸기", "", 0, "", aakPlain, 0},
    {"actGoToLineNumber", "찾기", "행 번호로 찾기(&G)", "행 번호로 찾기", "go-jump", 0, "", aakPlain, 0},
    {"actNextBrace", "찾기", "다음 괄호 찾기(&B)", "다음 괄호 찾기", "", 0, "", aakPlain, 0},
    {"actPrevBrace", "찾기", "이전 괄호 찾기(&C)", "이전 괄호 찾기", "", 0, "", aakPlain, 0},
    {"actSetBookmark", "찾기", "책갈피 설정 또는 해제(&S)", "책갈피 설정 또는 해제", "bookmark-new", 0, "", aakPlain, 0},
    {"actNextBookmark", "찾기", "다음 책갈피로 이동(&N)", "다음 책갈피로 이동", "go-next", 0, "", aakPlain, 0},
    {"actPrevBookmark", "찾기", "이전 책갈피로 이동(&P)", "이전 책갈피로 이동", "go-previous", 0, "", aakPlain, 0},
    {"actClearBookmark", "찾기", "모든 책갈피 삭제(&C)", "모든 책갈피 삭제", "", 0, "", aakPlain, 0},
    {"actFindAll", "찾기", "모두 찾기(&A)", "모두 찾기", "", 0, "", aakPlain, 0},
    {"actRecordMacro", "매크로", "기록(&R)", "기록", "media-record", 0, "", aakCheck, 0},
    {"actRunMacro", "매크로", "실행(&E)", "실행", "media-playback-start", 0, "", aakPlain, 0},
    {"actRunMacroMulti", "매크로", "여러번 실행(&M)", "여러번 실행", "media-seek-forward", 0, "", aakPlain, 0},
    {"actNewProjectGroup", "프로젝트", "새 프로젝트(&P)", "새 프로젝트", "folder-new", 0, "", aakPlain, 0},
    {"actOpenProjectGroup", "프로젝트", "프로젝트 열기(&O)", "프로젝트 열기", "folder-open", 0, "", aakPlain, 0},
    {"actSaveProjectGroup", "프로젝트", "프로젝트 저장(&S)", "프로젝트 저장", "document-save", 0, "", aakPlain, 0},
    {"actCloseProjectGroup", "프로젝트", "프로젝트 닫기(&C)", "프로젝트 닫기", "", 0, "", aakPlain, 0},
    {"actNewCategory", "프로젝트", "새 카테고리(&N)", "새 카테고리", "", 0, "", aakPlain, 0},
    {"actAddToProject", "프로젝트", "파일 추가(&A)", "파일 추가", "", 0, "", aakPlain, 0},
    {"actRemoveFromProject", "프로젝트", "삭제(&R)", "삭제", "", 0, "", aakPlain, 0},
    {"actAddActiveFileToProject", "프로젝트", "현재 파일 추가(&T)", "현재 파일 추가", "", 0, "", aakPlain, 0},
    {"actAddOpenFilesToProject", "프로젝트", "열려 있는 모든 파일 추가(&L)", "열려 있는 모든 파일 추가", "", 0, "", aakPlain, 0},
    {"actProjectSort", "프로젝트", "정렬(&S)", "정렬", "", 0, "", aakPlain, 0},
    {"actSaveAsProjectGroup", "프로젝트", "프로젝트 다른 이름으로 저장(&J)", "프로젝트 다른 이름으로 저장", "", 0, "", aakPlain, 0},
    {"actSetting", "설정", "환경 설정(&E)", "환경 설정", "preferences-system", 0, "", aakPlain, 0},
    {"actBeginningSpacesToTab", "도구", "시작하는 공백을 탭으로 변환(&B)", "시작하는 공백을 탭으로 변환", "", 0, "", aakPlain, 0},
    {"actSort", "도구", "정렬(&S)", "정렬", "view-sort-ascending", 0, "", aakPlain, 0},
    {"actTrimSpace", "도구", "문장 뒤 공백 삭제(&T)", "문장 뒤 공백 삭제", "", 0, "", aakPlain, 0},
    {"actTabToSpace", "도구", "탭 문자를 공백으로 변환(&O)", "탭 문자를 공백으로 변환", "", 0, "", aakPlain, 0},
    {"actJoinLines", "도구", "행 합치기(&J)", "행 합치기", "", 0, "", aakPlain, 0},
    {"actFillBlock", "도구", "블럭 채우기(&F)", "블럭 채우기", "", 0, "", aakPlain, 0},
    {"actViewWithWeb", "도구", "웹 브라우저로 보기(&V)", "웹 브라우저로 보기", "web-browser", 0, "", aakPlain, 0},
    {"actWrapToNewLine", "도구", "강제 열 맞춤된 행을 새 행으로 변환(&N)", "강제 열 맞춤된 행을 새 행으로 변환", "", 0, "", aakPlain, 0},
    {"actSpacesToTab", "도구", "공백을 탭 문자로 변환(&P)", "공백을 탭 문자로 변환", "", 0, "", aakPlain, 0},
    {"actRemoveDuplicatedLines", "도구", "중복 행 삭제(&D)", "중복 행 삭제", "", 0, "", aakPlain, 0},
    {"actRemoveEmptyLines", "도구", "빈 줄 삭제(&M)", "빈 줄 삭제", "", 0, "", aakPlain, 0},
    {"actConfigureTools", "도구", "사용자 도구 설정(&C)", "사용자 도구 설정", "applications-utilities", 0, "", aakPlain, 0},
    {"actImportUserTools", "도구", "사용자 도구 가져오기(&I)", "사용자 도구 가져오기", "", 0, "", aakPlain, 0},
    {"actExportUserTools", "도구", "사용자 도구 내보내기(&X)", "사용자 도구 내보내기", "", 0, "", aakPlain, 0},
    {"actSumSelectedBlock", "도구", "블럭 합계(&U)", "블럭 합계", "", 0, "", aakPlain, 0},
    {"actAverageSelectedBlock", "도구", "블럭 평균(&A)", "블럭 평균", "", 0, "", aakPlain, 0},
    {"actEvaluateSelectedBlock", "도구", "계산기", "계산기", "accessories-calculator", 0, "Ctrl+E", aakPlain, 0},
    {"actCascadeChild", "창", "계단식 정렬(&C)", "계단식 정렬", "window-new", 0, "", aakPlain, 0},
    {"actTileHorz", "창", "가로로 정렬(&H)", "가로로 정렬", "view-dual", 0, "", aakPlain, 0},
    {"actTileVert", "창", "세로로 정렬(&V)", "세로로 정렬", "", 0, "", aakPlain, 0},
    {"actJustPrevWindow", "창", "이전 창", "이전 창", "", 0, "Alt+F6", aakPlain, 0},
    {"actViewClipViewer", "보기", "클립보드(&B)", "클립보드", "edit-paste", 0, "", aakPlain, 0},
    {"actViewExplorerPage", "보기", "탐색기(&E)", "탐색기", "", 1, "", aakRadio, 0},
    {"actViewAsciiTablePage", "보기", "AS&CII 표", "ASCII 표", "", 0, "", aakRadio, 0},
    {"actViewProjectPage", "보기", "프로젝트(&P)", "프로젝트", "", 2, "", aakRadio, 0},
    {"actViewTemplatesPage", "보기", "코드 템플릿(&D)", "코드 템플릿", "", 3, "", aakRadio, 0},
    {"actViewClassBrowserPage", "보기", "함수 리스트(&N)", "함수 리스트", "", 4, "", aakRadio, 0},
    {"actViewOutput", "보기", "사용자 도구 실행 결과(&O)", "사용자 도구 실행 결과", "", 0, "", aakPlain, 0},
    {"actViewSearchResult", "보기", "검색 결과(&R)", "검색 결과", "", 1, "", aakPlain, 0},
    {"actChangeEditorFont", "보기", "글꼴 변경(&F)", "글꼴 변경", "preferences-desktop-font", 0, "", aakPlain, 0},
    {"actFullScreen", "보기", "전체 화면(&U)", "전체 화면", "view-fullscreen", 0, "", aakPlain, 0},
    {"actRestoreFullScreen", "보기", "전체 화면 닫기(&R)", "전체 화면 닫기", "view-restore", 0, "", aakPlain, 0},
    {"actLockToolbar", "보기", "도구 모음 잠금(&L)", "도구 모음 잠금", "system-lock-screen", 0, "", aakAutoCheck, 0},
    {"actEditScript", "스크립트", "스트립트 편집(&E)...", "스트립트 편집", "", 0, "", aakPlain, 0},
    {"actConfigScript", "스크립트", "스크립트 설정(&C)...", "스크립트 설정", "", 0, "", aakPlain, 0},
    {"actNewSearchResult", "", "actNewSearchResult", "actNewSearchResult", "", 0, "", aakPlain, 0},
    {"actCTAGSOptions", "", "&CTAGS 옵션", "CTAGS 옵션", "", 0, "", aakPlain, 0},
    {"actGoToFunction", "", "이동(&G)", "이동", "", 0, "", aakPlain, 0},
    {"actRefreshFunctionList", "", "갱신(&R)", "갱신", "", 0, "", aakPlain, 0},
    {"actFindOccurenceOf", "", "사용된 곳 찾기(&F)", "사용된 곳 찾기", "", 0, "", aakPlain, 0},
    {"actPrevError", "", "이전 에러", "이전 에러", "", 0, "Alt+F7", aakPlain, 0},
    {"actNextError", "", "다음 에러", "다음 에러", "", 0, "Alt+F8", aakPlain, 0},
    {"actChangeToolbarShrinkMode", "", "자동 맞춤(&W)", "자동 맞춤", "", 0, "", aakAutoCheck, 0},
};

// Builds the name-to-index map once, on the first call, and returns the same map on every later
// call.
const std::unordered_map<std::string_view, int>& NameIndex() {
  // Initialising the function-local static is done only once, even with concurrent first callers.
  static const std::unordered_map<std::string_view, int> index = [] {
    std::unordered_map<std::string_view, int> map;
    // The keys are views of the rows' Name literals, which have static storage, so they stay valid
    // for the program's lifetime. If a name were duplicated, emplace would keep the first row's
    // index.
    for (int i = 0; i < static_cast<int>(std::size(Actions)); ++i) map.emplace(Actions[i].Name, i);
    return map;
  }();
  // Every call returns this one static map, which is never modified after it is built.
  return index;
}

}  // namespace

// Spans the whole table, so its size always equals the number of rows and it follows the table
// order.
std::span<const TMainActionDef> MainActionDefs() { return Actions; }

// The match is exact and case-sensitive, with no trimming, so "ActFind" or "actFind " returns -1.
int FindMainAction(std::string_view name) {
  const auto& index = NameIndex();
  // This is a single hash lookup, so the cost does not grow with the table size.
  auto it = index.find(name);
  // -1 is the only failure value. A valid index is always between 0 and the row count minus one.
  return it == index.end() ? -1 : it->second;
}

// Use this only for names written into the program itself; names read from files should go through
// FindMainAction and handle -1.
int MainActionIndex(std::string_view name) {
  int index = FindMainAction(name);
  // The message names the missing action, so a renamed table row is reported by name at the first
  // lookup.
  if (index < 0) throw std::logic_error("no main action named " + std::string(name));
  // A non-negative result can be used directly to index MainActionDefs().
  return index;
}
