// The keys of QUOREDIT.INI that the option pages edit or the shell reads, with their forms and
// both defaults: the reader default is what the code acting on a key uses when the key is
// missing; the page default is what an option page shows (and writes) for a missing key.
#pragma once

#include <span>
#include <string>
#include <string_view>

class TVelIniFile;

enum TSettingForm { asfBoolean, asfInteger, asfText, asfColor, asfSet, asfFont, asfBarList };

struct TSettingKey {
  const char* Section;
  const char* Key;
  TSettingForm Form;
  const char* ReaderDefault;  // nullptr: no code reads it with a default of its own
  const char* PageDefault;    // nullptr: no option page edits it
  int Min = 0, Max = 0;       // integers: the accepted range (Min == Max: any number)
  bool HasRange() const { return Min != Max; }
};

std::span<const TSettingKey> SettingsKeys();
const TSettingKey* FindSettingKey(std::string_view section, std::string_view key);

// An integer key: its value when it is a number inside the key's range, else the default
// (the reader's, or the page's with forPage).
int ReadSettingInteger(const TVelIniFile& ini, const TSettingKey& key, bool forPage = false);
int ReadSettingInteger(const TVelIniFile& ini, std::string_view section, std::string_view key, bool forPage = false);
