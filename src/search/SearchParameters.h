// What one run of find or replace in files searches for, and where.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/SearchMatcher.h"
#include "text/VelEditorStrings.h"

struct TSearchParameters {
  std::string FindText;
  std::string ReplaceText;
  TVelFindOptions Options;  // afoMatchCase, afoWholeWord and afoRegular only
  bool InDirectory = true;
  std::string Directory;
  std::string FileMasks;    // separated by blanks, commas or semicolons
  std::string ExcludeDirs;  // folder names, compared in upper case
  bool IncludeSubDirs = false;
  bool ToNewEditor = false;
  bool NewResultTab = false;
  // ateUnknown: each file's encoding is detected; anything else forces it for every file.
  TVelTextEncoding Encoding = ateUnknown;
  // Copy of the original before replace in files writes a file: 0 none, 1 ".BAK",
  // 2 ".~" + the extension's first three characters; into BackupFolder when it is set.
  int BackupMode = 0;
  std::string BackupFolder;
  // Files open in a document with unsaved changes: replace in files leaves them alone (and says
  // so), because either the edits or the replacement would be lost when the user saves or reloads.
  std::vector<std::string> ProtectedFiles;
};

enum TSearchMode { asmFind, asmReplace };

// Splits at blanks, commas and semicolons; empty parts are dropped.
std::vector<std::string> SplitSearchList(std::string_view text);
// The backup file name of fileName for the mode and folder (empty for mode 0).
std::string BackupFileName(const std::string& fileName, int mode, const std::string& folder);
