#include "app/SpecialChars.h"

#include "text/CodePage.h"

std::string SpecialCharCode(int group, int cell) {
  if (group < 0 || group >= SpecialCharGroups || cell < 0 || cell >= SpecialCharsPerGroup) return {};
  std::string code{static_cast<char>(0xA1 + group), static_cast<char>(0xA1 + cell)};
  // Unassigned codes decode to private-use stand-ins: nothing to show or insert there.
  const std::u16string wide = CodePage::Get(949).ToWide(code);
  if (wide.size() != 1 || (wide[0] >= 0xE000 && wide[0] <= 0xF8FF)) return {};
  return code;
}
