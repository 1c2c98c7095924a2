// The text of a line as printing sees it, and how a wrapped line is cut into printed rows.
#pragma once

#include <string>
#include <string_view>

// One line prepared for printing: tabs expanded, a Johab line in Wansung (the code the fonts
// draw), its leading form feeds counted and removed. Text views the line or the buffer.
struct TVelPrintLine {
  std::string_view Text;
  int FormFeeds = 0;
};
TVelPrintLine PreparePrintLine(std::string_view raw, int tabSize, bool johab, std::string& buffer);

// Bytes of text, from the character boundary `from`, that one wrapped row holds: `capacity`
// bytes, one fewer when the last of them would be the first byte of a double-byte character.
// A row takes at least one whole character even when that does not fit (a capacity of one
// before a double-byte character, or of zero on narrow paper), so cutting a line always ends.
int WrappedRowLength(std::string_view text, size_t from, int capacity);
