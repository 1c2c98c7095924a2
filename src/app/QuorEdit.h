// Application-wide state of the editor and the folders it reads and writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "text/DataFolders.h"

class TVelIniFile;

// ProgramFolder, SharedDataFolders, FindDataFile and IniBaseName come from text/DataFolders.h.
// The context-menu library: beside the executable (build folder), else <prefix>/lib/quoredit/.
// The name beside the executable when neither exists, so the caller reports its absence.
std::string ContextMenuLibraryPath();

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
  // Where key-mapping files are looked for: the user's folder, then the shipped ones.
  std::vector<std::string> KeyMappingSearchFolders() const;
  // Words split at blanks, commas and semicolons; a word that is no number counts as 0;
  // the list is sorted and holds each column once.
  void SetColumnIndicators(const std::string& text);
  // [General] NoBackUp, BackUpBAK, BackUpTilt: the last that reads true wins.
  void ReadBackupMode(const TVelIniFile& ini);
  // [General] DefaultExtensions without one leading dot, [Editor Settings] date/time formats.
  void ReadDocumentDefaults(const TVelIniFile& ini);
};

TQuorEdit& QuorEdit();
