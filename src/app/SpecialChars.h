// The special-character table: twelve groups, the symbol rows 1-12 of KS X 1001, each of 94
// characters laid out in a grid of 16 columns and 6 rows (the last two cells stay empty).
#pragma once

#include <string>

constexpr int SpecialCharGroups = 12;
constexpr int SpecialCharColumns = 16;
constexpr int SpecialCharRows = 6;
constexpr int SpecialCharsPerGroup = 94;

// The Wansung bytes of a cell (lead 0xA1 + group, trail 0xA1 + cell); "" for the empty cells,
// outside the table and where the code has no character assigned.
std::string SpecialCharCode(int group, int cell);
