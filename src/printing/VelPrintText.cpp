#include "printing/VelPrintText.h"

#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelStrUtils.h"

TVelPrintLine PreparePrintLine(std::string_view raw, int tabSize, bool johab, std::string& buffer) {
  TVelPrintLine line;
  while (line.FormFeeds < static_cast<int>(raw.size()) && raw[static_cast<size_t>(line.FormFeeds)] == '\f')
    ++line.FormFeeds;
  raw.remove_prefix(static_cast<size_t>(line.FormFeeds));
  if (raw.find('\t') == std::string_view::npos && !johab) {
    line.Text = raw;
    return line;
  }
  buffer = ExpandTab(raw, tabSize);
  if (johab) ConvertHangulCodeInPlace(buffer, ToWansung);
  line.Text = buffer;
  return line;
}

int WrappedRowLength(std::string_view text, size_t from, int capacity) {
  if (from >= text.size()) return 0;
  const CodePage& cp = CodePage::Ansi();
  size_t end = from;
  while (end < text.size()) {
    const size_t next = end + static_cast<size_t>(cp.CharLength(text, end));
    if (static_cast<long long>(next - from) > capacity) break;
    end = next;
  }
  if (end == from) end += static_cast<size_t>(cp.CharLength(text, from));
  return static_cast<int>(end - from);
}
