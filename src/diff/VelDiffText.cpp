/*
 * Provides the comparison's tab expansion and length-preserving upper-casing as plain byte loops.
 * These local versions are compiled only when the text core headers are absent.
 */
#include "diff/VelDiffText.h"

#if __has_include("text/VelStrUtils.h") && __has_include("text/CodePage.h")
#define QE_HAVE_TEXT_CORE 1
#include "text/CodePage.h"
#include "text/VelStrUtils.h"
#endif

namespace veldiff_text {

#ifdef QE_HAVE_TEXT_CORE
#error "text core present: route through it"
#else
std::string ExpandTabs(std::string_view line, int tabSize) {
  std::string out;
  out.reserve(line.size() + 8);
  for (char ch : line) {
    if (ch == '\t') {
      // Blanks fill up to the next multiple of tabSize, counted in bytes already written: with
      // tabSize 4 and "ab" out, 4 - 2 % 4 = 2 blanks, and at column 4 a full 4.
      out.append(static_cast<size_t>(tabSize - static_cast<int>(out.size() % static_cast<size_t>(tabSize))), ' ');
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

void UpperCaseInPlace(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    // A byte from 0x81 to 0xFE opens a two-byte character, so it and the byte after it stay
    // unchanged; only ASCII a–z move by 32 to A–Z, so the length never changes.
    if (ch >= 0x81 && ch <= 0xFE) {
      ++i;  // skip the trail byte
    } else if (ch >= 'a' && ch <= 'z') {
      text[i] = static_cast<char>(ch - 32);
    }
  }
}
#endif

}  // namespace veldiff_text
