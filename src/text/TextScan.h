// Fast scans of a loaded file, sixteen bytes at a time where the processor allows.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

struct TBreakCounts {
  size_t LF = 0;
  size_t CR = 0;
  bool HasNul = false;
};
TBreakCounts CountBreaks(const char* data, size_t length);

// What one look at 64 bytes tells a loader: where LF and CR are, and whether NUL or a byte above
// 0x7F is among them.
struct TBlock64 {
  uint64_t LF;
  uint64_t CR;
  bool Nul;
  bool High;
};
inline TBlock64 ScanBlock64(const char* data) {
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
  TBlock64 block{0, 0, false, false};
  __m128i nul = zero, high = zero;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
    block.LF |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * k);
    block.CR |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * k);
    nul = _mm_or_si128(nul, _mm_cmpeq_epi8(v, zero));
    high = _mm_or_si128(high, v);
  }
  block.Nul = _mm_movemask_epi8(nul) != 0;
  block.High = _mm_movemask_epi8(high) != 0;
  return block;
#else
  TBlock64 block{0, 0, false, false};
  for (int k = 0; k < 64; ++k) {
    block.LF |= uint64_t{data[k] == '\n'} << k;
    block.CR |= uint64_t{data[k] == '\r'} << k;
    block.Nul |= data[k] == '\0';
    block.High |= static_cast<unsigned char>(data[k]) >= 0x80;
  }
  return block;
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
#define QE_SCAN_AVX2 1
// The same in 32-byte steps, for processors that have them (ask CpuHasAvx2 first).
[[gnu::target("avx2")]] inline TBlock64 ScanBlock64Avx2(const char* data) {
  const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), zero = _mm256_setzero_si256();
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
  const __m256i lfA = _mm256_cmpeq_epi8(a, lf), lfB = _mm256_cmpeq_epi8(b, lf);
  const __m256i crA = _mm256_cmpeq_epi8(a, cr), crB = _mm256_cmpeq_epi8(b, cr);
  const __m256i nul = _mm256_or_si256(_mm256_cmpeq_epi8(a, zero), _mm256_cmpeq_epi8(b, zero));
  TBlock64 block;
  block.LF = static_cast<uint32_t>(_mm256_movemask_epi8(lfA)) | static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(lfB))) << 32;
  block.CR = static_cast<uint32_t>(_mm256_movemask_epi8(crA)) | static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(crB))) << 32;
  block.Nul = _mm256_movemask_epi8(nul) != 0;
  block.High = _mm256_movemask_epi8(_mm256_or_si256(a, b)) != 0;
  return block;
}
bool CpuHasAvx2();
#endif

// The number of bytes before the first one above 0x7F.
size_t AsciiPrefixLength(const char* data, size_t length);
