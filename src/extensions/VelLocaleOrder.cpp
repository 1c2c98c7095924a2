/*
 * Orders texts by the locale's collation, falling back to a byte comparison so that only identical
 * texts compare equal. LocaleOrder builds one sort key per text and sorts indices, breaking key
 * ties by bytes.
 */
#include "extensions/VelLocaleOrder.h"

#include <algorithm>
#include <numeric>

#include "text/VelSortKey.h"
#include "text/VelStrUtils.h"

int CompareLocaleOrder(std::string_view a, std::string_view b) {
  if (const int c = CompareTextLocale(a, b, 0); c != 0) return c;
  // The byte fallback makes the order total: texts the locale ranks equal still get a fixed order.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareLocaleIgnoreCase(std::string_view a, std::string_view b) { return CompareTextLocale(a, b, ctlIgnoreCase); }

std::vector<size_t> LocaleOrder(const std::vector<std::string>& texts) {
  // One collation key per text: long lists sort without converting at every comparison.
  TVelSortKeyBuilder builder(0);
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  for (const std::string& t : texts) keys.push_back(builder.Key(t));
  std::vector<size_t> order(texts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    if (const int c = keys[x].compare(keys[y]); c != 0) return c < 0;
    return texts[x] < texts[y];
  });
  return order;
}
