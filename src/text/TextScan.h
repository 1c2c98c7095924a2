// Fast scans of a loaded file, sixteen bytes at a time where the processor allows.
#pragma once

#include <cstddef>
#include <cstdint>

struct TBreakCounts {
  size_t LF = 0;
  size_t CR = 0;
  bool HasNul = false;
};
TBreakCounts CountBreaks(const char* data, size_t length);

// Bit k is set when data[k] is CR or LF, for the 64 bytes from data (all readable).
uint64_t BreakMask64(const char* data);

// The number of bytes before the first one above 0x7F.
size_t AsciiPrefixLength(const char* data, size_t length);
