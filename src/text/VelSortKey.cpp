#include "text/VelSortKey.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "text/CodePage.h"
#include "text/VelStrUtils.h"

// The collator is set up as CompareTextLocale sets up its own for the same flags; the test of
// this class holds the two to the same order.
struct TVelSortKeyBuilder::Impl {
  std::unique_ptr<icu::Collator> collator;
  std::u16string wide;
  std::string scratch;  // keys are written here first: growing out by a guess would zero it
};

TVelSortKeyBuilder::TVelSortKeyBuilder(int flags) : m_impl(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  m_impl->collator.reset(icu::Collator::createInstance(icu::Locale("ko", "KR"), status));
  if (U_FAILURE(status)) {
    m_impl->collator.reset();
    return;
  }
  auto& coll = *m_impl->collator;
  coll.setStrength((flags & (ctlIgnoreCase | ctlIgnoreWidth | ctlIgnoreKanaType)) ? icu::Collator::SECONDARY
                                                                                  : icu::Collator::TERTIARY);
  if (flags & ctlIgnoreNonSpace) coll.setStrength(icu::Collator::PRIMARY);
  if (flags & ctlIgnoreSymbols) coll.setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
}

TVelSortKeyBuilder::~TVelSortKeyBuilder() = default;

size_t TVelSortKeyBuilder::Append(std::string_view line, std::string& out) {
  std::u16string& wide = m_impl->wide;
  wide.clear();
  CodePage::Ansi().AppendWide(line, wide);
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
