// Collation keys for sorting many lines: a line's key compared byte-wise orders the lines as
// CompareTextLocale does with the same flags, so a large sort converts and collates each line
// once instead of twice per comparison.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class TVelSortKeyBuilder {
 public:
  explicit TVelSortKeyBuilder(int compareFlags);
  ~TVelSortKeyBuilder();
  TVelSortKeyBuilder(const TVelSortKeyBuilder&) = delete;
  TVelSortKeyBuilder& operator=(const TVelSortKeyBuilder&) = delete;

  // Appends the key of an ANSI line to out and returns its length.
  size_t Append(std::string_view line, std::string& out);
  // The key of Append in its two parts, the second appended only when it differs from the
  // first (only word sort has two: without hyphens and apostrophes, then the full text).
  // Comparing (first, second) part by part, a missing second part standing for the first,
  // gives the order of the whole keys at half the bytes.
  struct Parts {
    size_t first = 0;
    size_t second = 0;  // 0: the same bytes as the first part
  };
  Parts AppendParts(std::string_view line, std::string& out);
  std::string Key(std::string_view line) {
    std::string k;
    Append(line, k);
    return k;
  }

 private:
  size_t AppendKey(const std::u16string& wide, std::string& out);
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
