// The placeholders of page headers and footers and their expansion for one page.
#pragma once

#include <string>
#include <string_view>

// What a page's band texts may refer to. Date and time come formatted with the options'
// formats; the file name is the document's name with its path.
struct TVelPrintNoteContext {
  std::string Date;
  std::string Time;
  std::string FileName;
  int Page = 1;       // 1-based
  int PageCount = 1;
};

// Replaces the first occurrence of each of "%d%" (date), "%t%" (time), "%F%" (file name with
// its path), "%f%" (without it), "%p%" (page) and "%P%" (page count). A placeholder's text is
// never searched again, so a file named "%p%.txt" prints as it is.
std::string ExpandPrintNote(std::string_view text, const TVelPrintNoteContext& context);

// The placeholders with the captions of the option page's menu, in menu order.
struct TVelPrintPlaceholder {
  const char* Text;
  const char* Name;  // of the menu item
  const char* Caption;
};
inline constexpr TVelPrintPlaceholder PrintPlaceholders[] = {
    {"%F%", "mnuFullFileName", "파일 이름(경로 포함)(&P)"}, {"%f%", "mnuFileName", "파일 이름(&F)"},
    {"%d%", "mnuDate", "현재 날짜(&D)"},                   {"%t%", "mnuTime", "현재 시간(&T)"},
    {"%p%", "mnuPage", "현재 페이지(&C)"},                 {"%P%", "mnuPageCount", "전체 페이지 수(&A)"},
};
