/*
 * Looks up the shell's message texts by number and fills in one argument. A text comes from the
 * test source when one is set, else from the loaded catalogue via GetMsg, else from a built-in
 * table. Numbers of zero or below skip the first two sources and use only the built-in table,
 * which is where MsgSaveReadOnly and MsgSaveLossy live.
 */
#include "app/ShellMessages.h"

#include <algorithm>
#include <map>

#include "app/VelMultiLanguage.h"

namespace {

// A function-local static, so the source exists before first use and SetShellMessageSource can
// replace it at any time.
TShellMessageSource& Source() {
  static TShellMessageSource source;
  return source;
}

const std::map<int, std::string>& Fallback() {
  static const std::map<int, std::string> texts = {
      {12, "%s 항목을 삭제하시겠습니까?"},
      {13, "확인"},
      {14, "취소"},
      {22, "%s 파일이 삭제되었거나 다른 곳으로 옮겨졌습니다.\n이 문서를 계속 열어 두시겠습니까?"},
      {23, "%s 파일이 다른 프로그램에서 변경되었습니다.\n다시 읽으시겠습니까? 저장하지 않은 변경 내용은 사라집니다."},
      {41, "%d 줄"},
      {40, "기록한 매크로를 저장하지 않았습니다. 저장하시겠습니까?"},
      {49, "%s 파일이 변경되었습니다.\n변경 내용을 저장하시겠습니까?"},
      {69, "HWP 문서를 텍스트로 변환할 수 없습니다."},
      {70, "제목없음"},
      {79, "%s 파일을 찾을 수 없습니다."},
      {330, "%s 파일은 크기가 매우 큽니다.\n그래도 여시겠습니까?"},
      {340, "'%s'은(는) 이름 있는 파이프(FIFO)입니다. 일반 파일만 열거나 저장할 수 있습니다."},
      {341, "'%s'은(는) 장치 파일입니다. 일반 파일만 열거나 저장할 수 있습니다."},
      {342, "'%s'은(는) 소켓입니다. 일반 파일만 열거나 저장할 수 있습니다."},
      {401, "예"},
      {402, "아니요"},
      {408, "모두 아니요"},
      {409, "모두 예"},
      {MsgJohabDetected, "%s 파일의 한글을 조합형으로 판단하여 조합형으로 읽었습니다."},
      {MsgSaveReadOnly, "%s 문서는 읽기 전용입니다.\n그래도 저장하시겠습니까?"},
      {MsgSaveLossy,
       "%s 문서에는 현재 코드 페이지로 나타낼 수 없는 문자가 있습니다.\n저장하면 그 문자들은 사라집니다. 그래도 저장하시겠습니까?"},
  };
  return texts;
}

}  // namespace

void SetShellMessageSource(TShellMessageSource source) { Source() = std::move(source); }

std::string ShellMessage(int messageNo) {
  if (Source() && messageNo > 0) {
    std::string text = Source()(messageNo);
    // An empty text from a source counts as missing and passes the lookup on to the next source.
    if (!text.empty()) return text;
  }
  if (messageNo > 0 && MessageCatalogue()) {
    std::string text = GetMsg(messageNo);
    if (!text.empty()) return text;
  }
  // A number found nowhere gives an empty string.
  auto it = Fallback().find(messageNo);
  return it == Fallback().end() ? std::string() : it->second;
}

std::string ShellMessage(int messageNo, const std::string& arg) {
  // Catalogue texts go through the typed formatter.
  if (messageNo > 0 && !Source() && MessageCatalogue() && !GetMsg(messageNo).empty()) return GetMsg(messageNo, arg);
  std::string text = ShellMessage(messageNo);
  size_t s = text.find("%s"), d = text.find("%d");
  size_t at = std::min(s, d);
  // With no placeholder the text is returned unchanged, and an empty text gives the argument
  // itself.
  if (at == std::string::npos) return text.empty() ? arg : text;
  return text.replace(at, 2, arg);
}

std::string ShellMessage(int messageNo, int number) {
  if (messageNo > 0 && !Source() && MessageCatalogue() && !GetMsg(messageNo).empty()) return GetMsg(messageNo, number);
  // Falls back to the text overload with the decimal digits, so -3 is inserted as "-3".
  return ShellMessage(messageNo, std::to_string(number));
}
