/*
 * Readies a raw editor line for printing and cuts it into wrapped rows. PreparePrintLine strips
 * leading form feeds. Only when tabs or Johab text need rewriting does it copy into the caller's
 * buffer, so the returned view lives as long as raw or buffer. WrappedRowLength walks whole
 * characters from the row's start with the ANSI code page, so a row does not end on the first byte
 * of a double-byte character.
 */
#include "printing/VelPrintText.h"

#include <algorithm>

#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelStrUtils.h"

TVelPrintLine PreparePrintLine(std::string_view raw, int tabSize, bool johab, std::string& buffer) {
  TVelPrintLine line;
  while (line.FormFeeds < static_cast<int>(raw.size()) && raw[static_cast<size_t>(line.FormFeeds)] == '\f')
    ++line.FormFeeds;
  raw.remove_prefix(static_cast<size_t>(line.FormFeeds));
  // Nothing to rewrite, so the view points straight into raw and no copy is made.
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
  const size_t rest = text.size() - from;
  if (capacity > 0 && rest <= static_cast<size_t>(capacity)) return static_cast<int>(rest);
  // Character boundaries are only known from the row's start: a trail byte can look like a lead.
  const CodePage& cp = CodePage::Ansi();
  const size_t limit = from + static_cast<size_t>(std::max(capacity, 0));
  size_t end = from;
  while (end < limit) {
    // A lead byte that is the text's final byte counts as a single byte.
    const size_t next = end + (cp.IsLeadByte(static_cast<uint8_t>(text[end])) && end + 1 < text.size() ? 2 : 1);
    if (next > limit) break;
    end = next;
  }
  // Not even one character fit, so one whole character is taken and the caller's loop always
  // advances.
  if (end == from) end += static_cast<size_t>(cp.CharLength(text, from));
  return static_cast<int>(end - from);
}
