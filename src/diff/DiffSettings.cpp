/*
 * Loads and stores the compare window's settings in the shared settings file. Two tables pair key
 * names with member pointers, so Read and Write loop over the same rows and always use the same
 * keys. Write brackets every write, including both recent-files lists, in one
 * BeginUpdate/EndUpdate pair.
 */
#include "diff/DiffSettings.h"

#include "app/Documents.h"
#include "app/IniMruStore.h"
#include "app/VelIniFile.h"

namespace {

constexpr const char* CompMerge = "CompMerge";
constexpr const char* QuorDiff = "QuorDiff";

struct OptionKey {
  const char* key;
  bool TDiffOptions::*field;
};
// Each row maps a [CompMerge] key to one TDiffOptions flag; a missing key reads as false.
const OptionKey OptionKeys[] = {
    {"IgnoreCase", &TDiffOptions::IgnoreCase},
    {"IgnoreBeginningSpaces", &TDiffOptions::IgnoreBeginningSpaces},
    {"IgnoreTrailingSpaces", &TDiffOptions::IgnoreTrailingSpaces},
    {"IgnoreAllSpaces", &TDiffOptions::IgnoreAllSpaces},
    {"ExpandTab", &TDiffOptions::ExpandTab},
};

struct DialogKey {
  const char* directory;
  const char* filter;
  TDiffDialogState TDiffSettings::*field;
};
// Each row gives one dialog's directory and filter keys in [QuorDiff]; missing keys give an empty
// directory and filter 0.
const DialogKey DialogKeys[] = {
    {"OpenSourceDirectory", "OpenSourceFilter", &TDiffSettings::OpenSource},
    {"OpenTargetDirectory", "OpenTargetFilter", &TDiffSettings::OpenTarget},
    {"SaveDirectory", "SaveFilter", &TDiffSettings::Save},
};

}  // namespace

void TDiffSettings::Read(TVelIniFile& ini) {
  Left = ini.ReadInteger(CompMerge, "Left", 100);
  Top = ini.ReadInteger(CompMerge, "Top", 100);
  Width = ini.ReadInteger(CompMerge, "Width", 640);
  Height = ini.ReadInteger(CompMerge, "Height", 480);
  // A missing key counts as maximized; any other stored text, such as "wsNormal", gives false.
  Maximized = ini.ReadString(CompMerge, "WindowState", "wsMaximized") == "wsMaximized";
  for (const OptionKey& o : OptionKeys) Options.*o.field = ini.ReadBool(CompMerge, o.key, false);
  for (const DialogKey& d : DialogKeys) {
    (this->*d.field).Directory = ini.ReadString(QuorDiff, d.directory, "");
    (this->*d.field).Filter = ini.ReadInteger(QuorDiff, d.filter, 0);
  }
  // Source1 and Source2 share one store and are loaded in the same order that Write saves them.
  TIniMruStore store(ini);
  Source1.Load(store);
  Source2.Load(store);
}

void TDiffSettings::Write(TVelIniFile& ini) const {
  ini.BeginUpdate();
  ini.WriteInteger(CompMerge, "Left", Left);
  ini.WriteInteger(CompMerge, "Top", Top);
  ini.WriteInteger(CompMerge, "Width", Width);
  ini.WriteInteger(CompMerge, "Height", Height);
  ini.WriteString(CompMerge, "WindowState", Maximized ? "wsMaximized" : "wsNormal");
  for (const OptionKey& o : OptionKeys) ini.WriteBool(CompMerge, o.key, Options.*o.field);
  for (const DialogKey& d : DialogKeys) {
    ini.WriteString(QuorDiff, d.directory, (this->*d.field).Directory);
    ini.WriteInteger(QuorDiff, d.filter, (this->*d.field).Filter);
  }
  TIniMruStore store(ini);
  Source1.Save(store);
  Source2.Save(store);
  ini.EndUpdate();
}

std::string DiffDialogFilter(const TVelIniFile& ini) {
  // The stored last filter, empty when absent, is appended after the built-in entries.
  return BuiltInFilterList(ini) + ini.ReadString("Last Filter", "Filters", "");
}
