// Application-wide state of the editor and the folders it reads and writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TVelIniFile;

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
// The context-menu library: beside the executable (build folder), else <prefix>/lib/quoredit/.
// The name beside the executable when neither exists, so the caller reports its absence.
std::string ContextMenuLibraryPath();

inline constexpr const char* IniBaseName = "QUOREDIT.INI";

enum TBatchAnswer { baNone = 0, baNoToAll = 1, baYesToAll = 2 };

// One record for the whole process; the shell's windows read and change its fields directly,
// so they keep the names the rest of the program knows them by.
class TQuorEdit {
 public:
  std::string IniFileName;
  std::string SyntaxFolder;
  std::string CodeTemplatesFolder;
  std::string LanguagesFolder;
  std::string KeyMappingsFolder;
  std::string ProjectGroupFileName;
  std::string DateFormat = "c";
  std::string TimeFormat = "t";
  std::string DefaultExtension = "TXT";
  int UntitledCounter = 1;
  int BackupMode = 0;  // 0 none, 1 ".BAK", 2 ".~" + extension
  bool ShowColumnIndicator = true;
  std::vector<int> ColumnIndicators;
  std::string BackgroundImageFile;
  bool BatchClosing = false;
  TBatchAnswer BatchAnswer = baNone;

  // Fills the path fields from ProgramFolder().
  void InitPaths();
  // Words split at blanks, commas and semicolons; a word that is no number counts as 0;
  // the list is sorted and holds each column once.
  void SetColumnIndicators(const std::string& text);
  // [General] NoBackUp, BackUpBAK, BackUpTilt: the last that reads true wins.
  void ReadBackupMode(const TVelIniFile& ini);
  // [General] DefaultExtensions without one leading dot, [Editor Settings] date/time formats.
  void ReadDocumentDefaults(const TVelIniFile& ini);
};

TQuorEdit& QuorEdit();
