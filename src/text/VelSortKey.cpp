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
  std::string scratch;  // keys are written here first: growing out by a guess would zero it
  bool wordSort = false;
};

TVelSortKeyBuilder::TVelSortKeyBuilder(int flags) : m_impl(std::make_unique<Impl>()) {
  m_impl->collator = CreateLocaleCollator(flags);
  m_impl->wordSort = IsWordSort(flags);
}

TVelSortKeyBuilder::~TVelSortKeyBuilder() = default;

size_t TVelSortKeyBuilder::Append(std::string_view line, std::string& out) {
  std::u16string& wide = m_impl->wide;
  wide.clear();
  CodePage::Ansi().AppendWide(line, wide);
  if (!m_impl->wordSort) return AppendKey(wide, out);
  // The key without hyphens and apostrophes, then the full key to break ties: every key ends
  // in a zero byte and holds no other, so the first part decides first.
  const std::u16string plain = WithoutWordSortMarks(wide);
  const size_t at = out.size();
  const size_t first = AppendKey(plain, out);
  if (plain.size() == wide.size()) {  // nothing taken out: the second part is the first again
    out.append(out, at, first);
    return first * 2;
  }
  return first + AppendKey(wide, out);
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
