// The recent lists' keys kept in the settings file.
#pragma once

#include "app/MruList.h"
#include "app/VelIniFile.h"

// Passes each TMruStore call unchanged to the settings file. It keeps a reference, so that file
// must outlive the store.
class TIniMruStore : public TMruStore {
 public:
  explicit TIniMruStore(TVelIniFile& ini) : m_ini(ini) {}
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override {
    return m_ini.ReadString(section, key, defaultValue);
  }
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
    m_ini.WriteString(section, key, value);
  }
  void DeleteKey(const std::string& section, const std::string& key) override { m_ini.DeleteKey(section, key); }
  // Passed through so that callers can bracket several writes as one update.
  void BeginUpdate() override { m_ini.BeginUpdate(); }
  void EndUpdate() override { m_ini.EndUpdate(); }

 private:
  TVelIniFile& m_ini;
};
