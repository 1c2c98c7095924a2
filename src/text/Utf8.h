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
