// The sort keys of the sort dialog: which part of a line is compared, and how. The document
// window hands Compare to the editor's OnSortCompare while the dialog is open.
#pragma once

#include <string_view>

enum TVelSortKeyKind : uint8_t { askCurrentColumn, askSpecifiedColumn, askField };
enum TVelSortSeparator : uint8_t { assComma, assBlank, assTab };

struct TVelSortOptions {
  bool Ascending = true;
  TVelSortKeyKind KeyKind = askCurrentColumn;
  int Column = 1;  // 1-based; 0 counts as 1
  int Field = 1;   // 1-based
  TVelSortSeparator Separator = assComma;
  bool IgnoreBeginningWhiteSpace = false;
  bool MatchCase = true;
  bool StringSort = true;
  bool TabToSpace = true;

  // Negative, 0 or positive as line1 sorts before, with or after line2. caretX is the editor's
  // caret column (the current-column key), tabSize its tab size.
  int Compare(std::string_view line1, std::string_view line2, int tabSize, int caretX) const;
  // The part of a line that is compared (after tab expansion when TabToSpace is set).
  std::string Key(std::string_view line, int tabSize, int caretX) const;
};
