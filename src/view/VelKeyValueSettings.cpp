/*
 * Keeps settings as a vector of sections, each a vector of key/value pairs, found by linear scans
 * that compare names with ASCII case folding, so insertion order is kept and the first match
 * always wins.
 */
#include "view/VelKeyValueSettings.h"

#include "text/VelStrUtils.h"

TVelKeyValueList TVelMemorySettings::ReadSection(const std::string& section) const {
  for (const auto& s : m_sections)
    if (SameTextAscii(s.first, section)) return s.second;
  return {};
}

std::string TVelMemorySettings::ReadString(const std::string& section, const std::string& key,
                                           const std::string& defaultValue) const {
  for (const auto& s : m_sections) {
    if (!SameTextAscii(s.first, section)) continue;
    for (const auto& kv : s.second)
      if (SameTextAscii(kv.first, key)) return kv.second;
  }
  return defaultValue;
}

void TVelMemorySettings::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  for (auto& s : m_sections) {
    if (!SameTextAscii(s.first, section)) continue;
    for (auto& kv : s.second) {
      if (SameTextAscii(kv.first, key)) {
        kv.second = value;
        return;
      }
    }
    // A new key is appended at the end of its section, keeping file order.
    s.second.emplace_back(key, value);
    return;
  }
  // An unknown section is added at the end, holding just this pair.
  m_sections.push_back({section, {{key, value}}});
}

void TVelMemorySettings::EraseSection(const std::string& section) {
  for (auto it = m_sections.begin(); it != m_sections.end(); ++it) {
    if (SameTextAscii(it->first, section)) {
      // Returning right away avoids using the iterator that erase invalidated; only the first
      // section of that name goes.
      m_sections.erase(it);
      return;
    }
  }
}
