/*
 * Looks up a search message text by number, first in a replaceable source function and then in a
 * built-in table, and fills in its placeholders from arguments that are already strings. The
 * source is one function shared by every caller, so replacing it changes all later lookups.
 */
#include "search/SearchMessages.h"

#include <map>

namespace {

// A function-local static, so the source exists before its first use from any file; it stays empty
// until SetSearchMessageSource is called.
std::function<std::string(int)>& Source() {
  static std::function<std::string(int)> source;
  return source;
}

const std::map<int, std::string>& Defaults() {
  static const std::map<int, std::string> texts = {
      {17, "'%s' 문자열을 찾을 수 없습니다."},
      {18, "'%s' 문자열을 찾을 수 없습니다."},
      {19, "문서의 처음부터 다시 찾을까요?"},
      {32, "찾기"},
      {33, "바꾸기"},
      {34, "검색할 파일이나 문서가 없습니다."},
      {53, "검색할 디렉토리를 선택하세요"},
      {56, "'%s' 검색 결과 %s"},
      {57, " 검색 중..."},
      {58, "%d개 파일, %d개 찾음 (%s)"},
      {59, "%d개 파일에서 %d개를 바꿨습니다. (%s)"},
      {71, "파일에서 찾는 중"},
      {72, "검색을 취소했습니다."},
      {73, "파일에서 바꾸는 중"},
      {98, "도구 모음 보이기"},
      {99, "도구 모음 감추기"},
      {105, "문서의 끝에서부터 다시 찾을까요?"},
      {108, "검색 결과"},
      {109, "'%s' : %d개 찾음"},
      {110, "출력"},
      {331, "'%s' 파일은 읽기 전용입니다. 읽기 전용 속성을 해제하고 바꿀까요?"},
  };
  return texts;
}

}  // namespace

void SetSearchMessageSource(std::function<std::string(int)> source) { Source() = std::move(source); }

// An empty answer from the source counts as not found and falls back to the table. A number found
// in neither gives an empty string.
std::string SearchMsg(int number) {
  if (Source()) {
    std::string text = Source()(number);
    if (!text.empty()) return text;
  }
  auto it = Defaults().find(number);
  return it == Defaults().end() ? std::string() : it->second;
}

std::string SearchMsg(int number, std::initializer_list<std::string> args) {
  return FormatSearchText(SearchMsg(number), args);
}

// Example: "%s of %d%%" with {"a", "7"} gives "a of 7%". A placeholder with no argument left is
// dropped, extra arguments are ignored, an unknown pair such as "%x" is copied as it is, and a
// lone '%' at the end is kept.
std::string FormatSearchText(const std::string& format, std::initializer_list<std::string> args) {
  std::string out;
  auto arg = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    char c = format[++i];
    if (c == '%') out += '%';
    else if (c == 's' || c == 'd' || c == 'u' || c == 'g') {
      if (arg != args.end()) out += *arg++;
    } else {
      out += '%';
      out += c;
    }
  }
  return out;
}
