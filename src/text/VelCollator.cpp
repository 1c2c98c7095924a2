/*
 * Creates the Korean-locale ICU collator for a set of comparison flags, and strips the hyphen and
 * apostrophe that a word sort sets aside.
 */
#include "text/VelCollator.h"

#include <algorithm>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "text/VelStrUtils.h"

std::unique_ptr<icu::Collator> CreateLocaleCollator(int flags) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> coll(icu::Collator::createInstance(icu::Locale("ko", "KR"), status));
  if (U_FAILURE(status) || !coll) return nullptr;
  // Ignoring case, width or kana type drops the tertiary level; ignoring non-spacing marks drops
  // to the primary level and overrides that; ignoring symbols shifts punctuation and symbols out
  // of the base comparison.
  coll->setStrength((flags & (ctlIgnoreCase | ctlIgnoreWidth | ctlIgnoreKanaType)) ? icu::Collator::SECONDARY
                                                                                    : icu::Collator::TERTIARY);
  if (flags & ctlIgnoreNonSpace) coll->setStrength(icu::Collator::PRIMARY);
  if (flags & ctlIgnoreSymbols) coll->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
  return coll;
}

bool IsWordSort(int flags) { return (flags & ctlStringSort) == 0; }

bool HasWordSortMarks(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c == u'-' || c == u'\''; });
}

void AppendWithoutWordSortMarks(std::u16string_view text, std::u16string& out) {
  for (char16_t c : text)
    if (c != u'-' && c != u'\'') out += c;
}

std::u16string WithoutWordSortMarks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  AppendWithoutWordSortMarks(text, out);
  return out;
}
