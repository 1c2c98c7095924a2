// Drop-down histories and the settings the search dialogs remember. The main window gives the
// dialogs its settings file through ISearchSettings; tests give them a map.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The shell's history helpers, kept here until the dialogs can use the shell's own.
struct TSearchHistory {
  static constexpr size_t MaxItems = 15;
  // Puts text at the top of the list (moving it there when it is already listed, compared
  // exactly) and keeps at most MaxItems entries. An empty text changes nothing.
  static void Add(std::vector<std::string>& history, const std::string& text);
  // Entries joined by "|", and back.
  static std::string ToBarText(const std::vector<std::string>& list);
  static std::vector<std::string> FromBarText(std::string_view text);
};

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
