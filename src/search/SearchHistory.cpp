#include "search/SearchHistory.h"

#include <algorithm>
#include <strings.h>

void TSearchHistory::Add(std::vector<std::string>& history, const std::string& text) {
  if (text.empty()) return;
  history.erase(std::remove(history.begin(), history.end(), text), history.end());
  history.insert(history.begin(), text);
  if (history.size() > MaxItems) history.resize(MaxItems);
}

std::string TSearchHistory::ToBarText(const std::vector<std::string>& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) text += '|';
    text += list[i];
  }
  return text;
}

std::vector<std::string> TSearchHistory::FromBarText(std::string_view text) {
  std::vector<std::string> list;
  size_t i = 0;
  while (i <= text.size() && !text.empty()) {
    size_t end = text.find('|', i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i) list.emplace_back(text.substr(i, end - i));
    i = end + 1;
  }
  return list;
}

bool ISearchSettings::ReadBool(const std::string& section, const std::string& key, bool def) {
  static const std::string missing = "\x01missing";
  std::string value = ReadString(section, key, missing);
  if (value == missing) return def;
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
