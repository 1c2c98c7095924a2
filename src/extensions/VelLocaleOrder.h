// The order of the auto-correct and code-template lists: the locale's case-sensitive order,
// in which letter case only decides between texts that are otherwise equal (so a search
// that ignores case can still halve the list), with remaining ties broken by the bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

int CompareLocaleOrder(std::string_view a, std::string_view b);
// The same order with letter case ignored: never contradicts CompareLocaleOrder.
int CompareLocaleIgnoreCase(std::string_view a, std::string_view b);
// The positions of texts in that order (equal texts keep their order).
std::vector<size_t> LocaleOrder(const std::vector<std::string>& texts);
