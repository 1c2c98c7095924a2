// Strict UTF-8 decoding of one sequence, shared by every converter.
#pragma once

#include <cstddef>

// Decodes the sequence at data[i] and advances i. An invalid, overlong, surrogate or truncated
// sequence gives U+FFFD and consumes one byte, so decoding never reads past n.
inline char32_t DecodeUtf8Char(const unsigned char* data, size_t n, size_t& i) {
  const unsigned char b = data[i];
  int len;
  char32_t c;
  if (b < 0x80) { ++i; return b; }
  if (b >= 0xC2 && b <= 0xDF) { len = 2; c = b & 0x1F; }
  else if (b >= 0xE0 && b <= 0xEF) { len = 3; c = b & 0x0F; }
  else if (b >= 0xF0 && b <= 0xF4) { len = 4; c = b & 0x07; }
  else { ++i; return 0xFFFD; }
  if (i + static_cast<size_t>(len) > n) { ++i; return 0xFFFD; }
  for (int k = 1; k < len; ++k) {
    const unsigned char cb = data[i + static_cast<size_t>(k)];
    if ((cb & 0xC0) != 0x80) { ++i; return 0xFFFD; }
    c = (c << 6) | (cb & 0x3F);
  }
  if ((len == 3 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) || (len == 4 && (c < 0x10000 || c > 0x10FFFF))) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<size_t>(len);
  return c;
}

// The three-byte sequence at data[0..2] (the caller has checked that the lead byte is 0xE0-0xEF
// and that three bytes are there), or 0 when it is not well formed. Korean text is almost all
// such sequences, so converters try this before the general decoder.
inline char32_t DecodeUtf8Three(const unsigned char* data) {
  const unsigned c1 = data[1], c2 = data[2];
  if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) return 0;
  const char32_t u = (data[0] & 0x0Fu) << 12 | (c1 & 0x3Fu) << 6 | (c2 & 0x3Fu);
  return u >= 0x800 && (u < 0xD800 || u >= 0xE000) ? u : 0;
}

// True when every byte belongs to a well-formed sequence (plain ASCII included).
inline bool IsWellFormedUtf8(const unsigned char* data, size_t n) {
  for (size_t i = 0; i < n;) {
    if (data[i] < 0x80) {
      ++i;
      continue;
    }
    const size_t at = i;
    if (DecodeUtf8Char(data, n, i) == 0xFFFD && !(i - at == 3 && data[at] == 0xEF && data[at + 1] == 0xBF &&
                                                  data[at + 2] == 0xBD))
      return false;
  }
  return true;
}
