// The folders the programs read and write their data files in. Both programs and every
// library that loads a data file ask here, so the portable and environment rules hold alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* IniBaseName = "QUOREDIT.INI";

// The user's data folder, with a trailing "/": $QUOREDIT_HOME when set; else the executable's
// folder when a QUOREDIT.INI lies beside it (portable use); else $XDG_CONFIG_HOME/quoredit/
// (~/.config/quoredit/). Every file the program writes goes here.
std::string ProgramFolder();
// Folders of the shipped, read-only defaults, looked up after ProgramFolder():
// <prefix>/share/quoredit/ next to the executable's bin folder, then the source tree's data/.
std::vector<std::string> SharedDataFolders();
// The user's copy of relativeName when it exists, else the first shipped copy, else the
// user's (not yet existing) name, which is where a new file would be written.
std::string FindDataFile(const std::string& relativeName);
// Pure form of ProgramFolder() for tests: env looks up an environment variable.
std::string ResolveProgramFolder(const std::function<std::string(const std::string&)>& env,
                                 const std::string& executableFolder);
std::string ExecutableFolder();  // with a trailing "/"
