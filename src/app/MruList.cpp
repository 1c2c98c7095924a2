/*
 * Keeps a bounded, duplicate-free list of recent entries with the newest first, and maps it to
 * numbered settings keys through the TMruStore interface. Add, Remove and RemoveMissing change
 * only the in-memory vector. Load and Save move it to and from keys "<prefix>1" onward in the
 * list's section. A font entry travels as one "name, size, script" string, built by ComposeMruFont
 * and read back by ParseMruFont.
 */
#include "app/MruList.h"

#include <algorithm>
#include <charconv>
#include <utility>

// A maximum below 1 is raised to 1, so a list can always hold at least one entry.
TMruList::TMruList(std::string section, std::string keyPrefix, int maxItems)
    : m_section(std::move(section)), m_keyPrefix(std::move(keyPrefix)), m_maxItems(std::max(1, maxItems)) {}

void TMruList::Add(const std::string& item) {
  if (item.empty()) return;
  Remove(item);
  m_items.insert(m_items.begin(), item);
  if (Count() > m_maxItems) m_items.resize(static_cast<size_t>(m_maxItems));
}

void TMruList::Remove(const std::string& item) { std::erase(m_items, item); }

int TMruList::RemoveMissing(const std::function<bool(const std::string&)>& exists) {
  int removed = 0;
  // The walk runs from the end so that erasing an entry never shifts an entry not yet checked. The
  // `i-- > 0` form stops cleanly at index 0 without wrapping the unsigned counter.
  for (size_t i = m_items.size(); i-- > 0;) {
    if (exists(m_items[i])) continue;
    m_items.erase(m_items.begin() + static_cast<long>(i));
    ++removed;
  }
  return removed;
}

void TMruList::Load(const TMruStore& store) {
  // Reading starts from an empty list, so entries not in the store are dropped rather than merged.
  m_items.clear();
  for (int i = 1; i <= m_maxItems; ++i) {
    std::string value = store.ReadString(m_section, m_keyPrefix + std::to_string(i), "");
    // Skipped values leave no gap: keys 1, 3 and 4 holding "x", "x" and "y" load as [x, y].
    if (value.empty() || std::find(m_items.begin(), m_items.end(), value) != m_items.end()) continue;
    m_items.push_back(std::move(value));
  }
}

void TMruList::Save(TMruStore& store) const {
  // The writes and deletes go between BeginUpdate and EndUpdate, so a store that groups them can
  // write its file once.
  store.BeginUpdate();
  try {
    for (int i = 0; i < Count(); ++i)
      store.WriteString(m_section, m_keyPrefix + std::to_string(i + 1), m_items[static_cast<size_t>(i)]);
    // Keys beyond the count are deleted up to the maximum, so a save after the list shrank leaves
    // no old entries for the next Load to pick up.
    for (int i = Count() + 1; i <= m_maxItems; ++i) store.DeleteKey(m_section, m_keyPrefix + std::to_string(i));
  } catch (...) {
    // EndUpdate also runs when a write throws, so the store's grouping is closed before the
    // exception goes on.
    store.EndUpdate();
    throw;
  }
  store.EndUpdate();
}

TMruList MakeFileMru() { return {"MRU Items", "MRU_FILE", 16}; }
TMruList MakeProjectMru() { return {"Project Group MRU Items", "MRU", 16}; }
TMruList MakeFontMru() { return {"MRU Fonts", "MRU_FONTS", 10}; }

namespace {

// Strips spaces and tabs only, from both ends; text made only of those becomes empty.
std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

std::string ComposeMruFont(const TMruFontEntry& font) {
  // The output splits into the same three fields that ParseMruFont reads, e.g. {"Mono", 12,
  // "Latin"} gives "Mono, 12, Latin".
  return font.Name + ", " + std::to_string(font.Size) + ", " + font.Script;
}

TMruFontEntry ParseMruFont(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  // Each comma starts a new field and the text after the last comma is the final one, so fields
  // always holds at least one element and fields[0] below exists even for empty text.
  while (true) {
    size_t comma = text.find(',', start);
    fields.push_back(Trim(std::string_view(text).substr(start, comma == std::string::npos ? comma : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  TMruFontEntry font;
  font.Name = fields[0];
  if (fields.size() > 1) {
    int size = 0;
    const std::string& s = fields[1];
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), size);
    // The size is taken only when the whole field is a positive decimal number. "12" sets 12,
    // while "12pt", "0" or an empty field keep the default of 10.
    if (ec == std::errc() && ptr == s.data() + s.size() && size > 0) font.Size = size;
  }
  if (fields.size() > 2) font.Script = fields[2];
  return font;
}
