/*
 * Counts LF, CR and NUL bytes and measures the leading ASCII run of a buffer, sixteen bytes a step
 * under SSE2 and byte by byte for the tail or without it.
 */
#include "text/TextScan.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

TBreakCounts CountBreaks(const char* data, size_t length) {
  TBreakCounts counts;
  const char* p = data;
  const char* const end = data + length;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
  __m128i nul = zero;
  while (end - p >= 16) {
    // Byte counters may run 255 rounds before they are summed.
    __m128i lfCount = zero, crCount = zero;
    // A match compares to 0xFF, which is -1, so subtracting it adds one per lane; 255 rounds of 16
    // bytes is the most a byte lane holds before wrapping.
    for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      lfCount = _mm_sub_epi8(lfCount, _mm_cmpeq_epi8(v, lf));
      crCount = _mm_sub_epi8(crCount, _mm_cmpeq_epi8(v, cr));
      nul = _mm_or_si128(nul, _mm_cmpeq_epi8(v, zero));
    }
    // Summing against zero adds each half's eight lanes into words 0 and 4, at most 8 × 255 = 2040
    // each.
    const __m128i lfSum = _mm_sad_epu8(lfCount, zero), crSum = _mm_sad_epu8(crCount, zero);
    counts.LF += static_cast<size_t>(_mm_cvtsi128_si32(lfSum) + _mm_extract_epi16(lfSum, 4));
    counts.CR += static_cast<size_t>(_mm_cvtsi128_si32(crSum) + _mm_extract_epi16(crSum, 4));
  }
  counts.HasNul = _mm_movemask_epi8(nul) != 0;
#endif
  for (; p < end; ++p) {
    counts.LF += *p == '\n';
    counts.CR += *p == '\r';
    counts.HasNul |= *p == '\0';
  }
  return counts;
}

size_t AsciiPrefixLength(const char* data, size_t length) {
  size_t i = 0;
#ifdef __SSE2__
  while (i + 16 <= length && !_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)))) i += 16;
#endif
  while (i < length && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i;
}

#ifdef QE_SCAN_AVX2
bool CpuHasAvx2() {
  // The function-local static asks the processor once, on the first call.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif
