// Splits one fuzz input into the pieces a target needs (option bytes, texts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class TFuzzInput {
 public:
  TFuzzInput(const uint8_t* data, size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}

  bool Empty() const { return m_rest.empty(); }
  // The next byte, 0 when the input is used up.
  uint8_t Byte() {
    if (m_rest.empty()) return 0;
    auto b = static_cast<uint8_t>(m_rest.front());
    m_rest.remove_prefix(1);
    return b;
  }
  // The text up to the next NUL (which is consumed) or to the end.
  std::string_view Piece() {
    size_t at = m_rest.find('\0');
    std::string_view piece = m_rest.substr(0, at);
    m_rest.remove_prefix(at == std::string_view::npos ? m_rest.size() : at + 1);
    return piece;
  }
  std::string_view Rest() {
    std::string_view rest = m_rest;
    m_rest = {};
    return rest;
  }

 private:
  std::string_view m_rest;
};

// A broken invariant is a finding like a crash: stop where the fuzzer can see it.
#define QE_FUZZ_CHECK(condition) \
  do {                           \
    if (!(condition)) __builtin_trap(); \
  } while (0)
