// The settings file as the view library sees it: sections of key/value pairs in file order.
// The application's INI class implements it; tests and stand-alone dialogs use the memory form.
#pragma once

#include <string>
#include <utility>
#include <vector>

using TVelKeyValueList = std::vector<std::pair<std::string, std::string>>;

class TVelKeyValueSettings {
 public:
  virtual ~TVelKeyValueSettings() = default;
  virtual TVelKeyValueList ReadSection(const std::string& section) const = 0;
  virtual std::string ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual void EraseSection(const std::string& section) = 0;
};

// Settings held in memory, sections and keys in insertion order; the first key of a name wins.
class TVelMemorySettings : public TVelKeyValueSettings {
 public:
  TVelKeyValueList ReadSection(const std::string& section) const override;
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  void EraseSection(const std::string& section) override;

 private:
  std::vector<std::pair<std::string, TVelKeyValueList>> m_sections;
};
