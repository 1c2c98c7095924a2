/*
 * Picks out the compared part of a line according to the dialog's key kind, then compares two
 * lines' keys through CompareTextLocale. Compare calls Key on both lines, so tab expansion and
 * field splitting run again for every comparison.
 */
#include "text/VelSortOptions.h"

#include <string>

#include "text/VelStrUtils.h"

std::string TVelSortOptions::Key(std::string_view raw, int tabSize, int caretX) const {
  std::string line = TabToSpace ? ExpandTab(raw, tabSize) : std::string(raw);
  std::string key;
  switch (KeyKind) {
    case askCurrentColumn:
      // A caret at or past the line's last byte keeps the whole line; caretX 2 on "abcdef" gives
      // "cdef".
      key = caretX >= 0 && caretX + 1 < static_cast<int>(line.size()) ? line.substr(static_cast<size_t>(caretX)) : line;
      break;
    case askSpecifiedColumn: {
      const int c = Column < 1 ? 1 : Column;
      // Column 3 on "abcdef" gives "cdef"; a column at or beyond the line's length keeps the whole
      // line rather than giving an empty key.
      key = c < static_cast<int>(line.size()) ? line.substr(static_cast<size_t>(c - 1)) : line;
      break;
    }
    case askField: {
      char sep = Separator == assComma ? ',' : Separator == assBlank ? ' ' : '\t';
      // Runs of blanks shrink to one, so "a   b" splits into "a" and "b" with no empty fields
      // between them.
      if (Separator == assBlank) {
        std::string reduced;
        for (char c : line)
          if (c != ' ' || reduced.empty() || reduced.back() != ' ') reduced += c;
        line.swap(reduced);
      }
      key = GetWord(line, Field, TCharSet{static_cast<uint8_t>(sep)});
      break;
    }
  }
  if (IgnoreBeginningWhiteSpace) {
    const size_t b = key.find_first_not_of(" \t");
    key.erase(0, b == std::string::npos ? key.size() : b);
  }
  return key;
}

int TVelSortOptions::Compare(std::string_view line1, std::string_view line2, int tabSize, int caretX) const {
  std::string k1 = Key(line1, tabSize, caretX), k2 = Key(line2, tabSize, caretX);
  // Swapping the keys reverses the sign, which gives descending order without changing the flags.
  if (!Ascending) k1.swap(k2);
  int flags = 0;
  if (!MatchCase) flags |= ctlIgnoreCase;
  if (StringSort) flags |= ctlStringSort;
  return CompareTextLocale(k1, k2, flags);
}
