/*
 * Reads and writes booleans as text through the virtual string accessors, and keeps settings in a
 * map keyed by (section, key).
 */
#include "search/SearchHistory.h"

#include <strings.h>

bool ISearchSettings::ReadBool(const std::string& section, const std::string& key, bool def) {
  // The sentinel default tells a missing key apart from a key stored with an empty or any other
  // ordinary value.
  static const std::string missing = "\x01missing";
  std::string value = ReadString(section, key, missing);
  if (value == missing) return def;
  // Only "false", in any letter case, reads false, so values such as "0" or "no" read true.
  return strcasecmp(value.c_str(), "false") != 0;
}

void ISearchSettings::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "True" : "False");
}

std::string TMemorySearchSettings::ReadString(const std::string& section, const std::string& key,
                                              const std::string& def) {
  auto it = Values.find({section, key});
  return it == Values.end() ? def : it->second;
}

void TMemorySearchSettings::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  Values[{section, key}] = value;
}
