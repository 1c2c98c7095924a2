// The two text rules the comparison borrows from the text core: tab expansion and the
// code page's length-preserving upper-casing, kept in one place.
#pragma once

#include <string>
#include <string_view>

namespace veldiff_text {

// Every tab becomes blanks up to the next multiple of tabSize (one column per byte).
std::string ExpandTabs(std::string_view line, int tabSize);

// Upper-cases single-byte and double-byte characters alike without changing the length;
// a trail byte is never taken for a letter of its own.
void UpperCaseInPlace(std::string& text);

}  // namespace veldiff_text
