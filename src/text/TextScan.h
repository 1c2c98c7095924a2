// Fast scans of a loaded file, sixteen bytes at a time where the processor allows.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

struct TBreakCounts {
  size_t LF = 0;
  size_t CR = 0;
  bool HasNul = false;
};
TBreakCounts CountBreaks(const char* data, size_t length);

// Bit k is set when data[k] is one of the two bytes, for the 64 bytes from data (all readable).
// Inline: a loader calls it for every 64 bytes of a file.
inline uint64_t ByteMask64(const char* data, char a, char b) {
#ifdef __SSE2__
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
  uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb))));
    mask |= static_cast<uint64_t>(bits) << (16 * k);
  }
  return mask;
#else
  uint64_t mask = 0;
  for (int k = 0; k < 64; ++k)
    if (data[k] == a || data[k] == b) mask |= uint64_t{1} << k;
  return mask;
#endif
}

// CR or LF.
inline uint64_t BreakMask64(const char* data) { return ByteMask64(data, '\n', '\r'); }

// What one look at 64 bytes tells a loader: where the breaks are, and whether NUL or a byte
// above 0x7F is among them.
struct TBlock64 {
  uint64_t Breaks;
  bool Nul;
  bool High;
};
inline TBlock64 ScanBlock64(const char* data) {
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
  uint64_t breaks = 0;
  __m128i nul = zero, high = zero;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
    breaks |= static_cast<uint64_t>(bits) << (16 * k);
    nul = _mm_or_si128(nul, _mm_cmpeq_epi8(v, zero));
    high = _mm_or_si128(high, v);
  }
  return {breaks, _mm_movemask_epi8(nul) != 0, _mm_movemask_epi8(high) != 0};
#else
  TBlock64 block{BreakMask64(data), false, false};
  for (int k = 0; k < 64; ++k) {
    block.Nul |= data[k] == '\0';
    block.High |= static_cast<unsigned char>(data[k]) >= 0x80;
  }
  return block;
#endif
}

// The number of bytes before the first one above 0x7F.
size_t AsciiPrefixLength(const char* data, size_t length);
