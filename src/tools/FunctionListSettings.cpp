/*
 * Reads and writes the function list's [CTAGS] settings. Reading falls back to a default for each
 * key on its own, and writing stores all three keys between one BeginUpdate/EndUpdate pair.
 */
#include "tools/FunctionListSettings.h"

#include <charconv>

#include "app/VelIniFile.h"
#include "tools/ToolMessages.h"

namespace {
constexpr const char* Section = "CTAGS";
}

TFunctionListSettings ReadFunctionListSettings(const TVelIniFile& ini) {
  TFunctionListSettings s;
  // A sentinel default tells a missing Executable key, which starts the $PATH search, apart from a
  // key that is present with an empty value.
  const std::string none = "\x01";
  const std::string executable = ini.ReadString(Section, "Executable", none);
  s.Executable = executable == none ? FindProgramOnPath("ctags") : executable;
  const std::string active = ini.ReadString(Section, "Active", "");
  long long number = 0;
  auto [end, error] = std::from_chars(active.data(), active.data() + active.size(), number);
  // Only a complete integer changes Active: "2" gives true, while "yes" or "" keeps the default
  // true.
  if (!active.empty() && error == std::errc() && end == active.data() + active.size()) s.Active = number != 0;
  const int delay = ini.ReadInteger(Section, "ChangeDelay", 500);
  // A negative delay falls back to 500 milliseconds.
  s.ChangeDelay = delay >= 0 ? delay : 500;
  return s;
}

void WriteFunctionListSettings(TVelIniFile& ini, const TFunctionListSettings& settings) {
  ini.BeginUpdate();
  ini.WriteString(Section, "Executable", settings.Executable);
  ini.WriteString(Section, "Active", settings.Active ? "1" : "0");
  ini.WriteInteger(Section, "ChangeDelay", settings.ChangeDelay);
  ini.EndUpdate();
}
