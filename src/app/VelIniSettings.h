// The settings file as the view library's settings interface.
#pragma once

#include "app/VelIniFile.h"
#include "view/VelKeyValueSettings.h"

// An adapter that serves the view library's settings interface from a TVelIniFile held by
// reference. Every call passes straight through, so the file's locking, merging and refresh rules
// apply, and the referenced file must outlive this object.
class TVelIniSettings : public TVelKeyValueSettings {
 public:
  explicit TVelIniSettings(TVelIniFile& ini) : m_ini(ini) {}
  TVelKeyValueList ReadSection(const std::string& section) const override { return m_ini.ReadSectionValues(section); }
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override {
    return m_ini.ReadString(section, key, defaultValue);
  }
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
    m_ini.WriteString(section, key, value);
  }
  void EraseSection(const std::string& section) override { m_ini.EraseSection(section); }

 private:
  TVelIniFile& m_ini;
};
