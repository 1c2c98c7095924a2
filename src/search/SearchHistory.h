// Drop-down histories and the settings the search dialogs remember. The main window gives the
// dialogs its settings file through ISearchSettings; tests give them a map.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "text/VelStrUtils.h"

// The histories themselves: AddToHistory, ListToBarText and BarTextToList of the text core.

class ISearchSettings {
 public:
  virtual ~ISearchSettings() = default;
  virtual std::string ReadString(const std::string& section, const std::string& key, const std::string& def) = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
  // "False" in any letter case reads false, any other text true, a missing key the default.
  bool ReadBool(const std::string& section, const std::string& key, bool def);
  void WriteBool(const std::string& section, const std::string& key, bool value);
};

// Settings held in memory (tests, and a program run without a settings file).
class TMemorySearchSettings : public ISearchSettings {
 public:
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  std::map<std::pair<std::string, std::string>, std::string> Values;
};
