#include "text/VelSortKey.h"

#include <unicode/coll.h>

#include "text/CodePage.h"
#include "text/VelCollator.h"
#include "text/VelStrUtils.h"

// The collator is set up as CompareTextLocale sets up its own for the same flags; the test of
// this class holds the two to the same order.
struct TVelSortKeyBuilder::Impl {
  std::unique_ptr<icu::Collator> collator;
  std::u16string wide;
  std::u16string plain;  // the line without word-sort marks
  std::string scratch;  // keys are written here first: growing out by a guess would zero it
  bool wordSort = false;
};

TVelSortKeyBuilder::TVelSortKeyBuilder(int flags) : m_impl(std::make_unique<Impl>()) {
  m_impl->collator = CreateLocaleCollator(flags);
  m_impl->wordSort = IsWordSort(flags);
}

TVelSortKeyBuilder::~TVelSortKeyBuilder() = default;

size_t TVelSortKeyBuilder::Append(std::string_view line, std::string& out) {
  // Every key ends in a zero byte and holds no other, so the first part decides first.
  const size_t at = out.size();
  const Parts parts = AppendParts(line, out);
  if (!m_impl->wordSort) return parts.first;
  if (parts.second != 0) return parts.first + parts.second;
  out.append(out, at, parts.first);
  return parts.first * 2;
}

TVelSortKeyBuilder::Parts TVelSortKeyBuilder::AppendParts(std::string_view line, std::string& out) {
  std::u16string& wide = m_impl->wide;
  wide.clear();
  CodePage::Ansi().AppendWide(line, wide);
  if (!m_impl->wordSort || !HasWordSortMarks(wide)) return {AppendKey(wide, out), 0};
  // Word sort: the key without hyphens and apostrophes, then the full key to break ties.
  std::u16string& plain = m_impl->plain;
  plain.clear();
  AppendWithoutWordSortMarks(wide, plain);
  const size_t first = AppendKey(plain, out);
  return {first, AppendKey(wide, out)};
}

size_t TVelSortKeyBuilder::AppendKey(const std::u16string& wide, std::string& out) {
  if (!m_impl->collator) {
    // Without a collator: code-unit order, big-endian so bytes compare as units do.
    for (char16_t c : wide) {
      out += static_cast<char>(c >> 8);
      out += static_cast<char>(c & 0xFF);
    }
    return wide.size() * 2;
  }
  std::string& scratch = m_impl->scratch;
  if (scratch.size() < wide.size() * 4 + 16) scratch.resize(wide.size() * 4 + 16);
  for (;;) {
    const int32_t need = m_impl->collator->getSortKey(reinterpret_cast<const UChar*>(wide.data()),
                                                      static_cast<int32_t>(wide.size()),
                                                      reinterpret_cast<uint8_t*>(scratch.data()),
                                                      static_cast<int32_t>(scratch.size()));
    if (need <= static_cast<int32_t>(scratch.size())) {
      out.append(scratch.data(), static_cast<size_t>(need));
      return static_cast<size_t>(need);
    }
    scratch.resize(static_cast<size_t>(need));
  }
}
