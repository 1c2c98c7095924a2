// Reading table of the KS X 1001 Hanja: one row per run of consecutive codes
// that share a reading. The rows are generated (tools/gen_hanja_table.py),
// sorted by code, do not overlap and cover every Hanja code.
#pragma once

#include <cstdint>

struct THanJaReading {
  std::uint16_t Hangul;  // CP949 code of the reading's syllable
  std::uint16_t First;   // first Hanja code of the run
  std::uint16_t Last;    // last Hanja code of the run, inclusive
};

extern const THanJaReading HanJaReadings[];
extern const unsigned HanJaReadingCount;
