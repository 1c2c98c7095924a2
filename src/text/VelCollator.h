// The locale collation behind CompareTextLocale and the sort keys, for its comparison flags.
#pragma once

#include <unicode/coll.h>

#include <memory>
#include <string>
#include <string_view>

// A Korean-locale collator set up for the flags (ctlIgnoreCase …); null when ICU has none.
std::unique_ptr<icu::Collator> CreateLocaleCollator(int flags);

// Without ctlStringSort the comparison is a word sort: the hyphen and the apostrophe are not
// ordinary symbols, so "co-op" sorts with "coop" instead of before every word starting with
// "co". Lines are then compared without those two first, and in full only to break a tie.
bool IsWordSort(int flags);
std::u16string WithoutWordSortMarks(std::u16string_view text);
bool HasWordSortMarks(std::u16string_view text);
void AppendWithoutWordSortMarks(std::u16string_view text, std::u16string& out);
