/*
 * Holds the process-wide TQuorEdit record and the helpers that fill it. InitPaths derives every
 * folder field from ProgramFolder(); the Read methods take settings from a TVelIniFile the caller
 * provides. QuorEdit() returns one static instance, so every window shares the same fields.
 */
#include "app/QuorEdit.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <unistd.h>

#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"

std::string ContextMenuLibraryPath() {
  std::string exe = ExecutableFolder();
  // The candidates are tried in this order; the first one that exists as a file wins.
  const std::string candidates[] = {exe + "libqeditcm.so", ExpandFileName(exe + "../lib/quoredit/libqeditcm.so"),
                                    ExpandFileName(exe + "../shellext/libqeditcm.so")};
  for (const auto& c : candidates)
    if (ExistingFile(c)) return c;
  return candidates[0];
}

std::vector<std::string> TQuorEdit::KeyMappingSearchFolders() const {
  // The user's folder comes first, so a key mapping there is found before a shipped one of the
  // same name.
  std::vector<std::string> folders = {KeyMappingsFolder};
  for (const std::string& folder : SharedDataFolders()) folders.push_back(folder + "KeyMappings/");
  return folders;
}

void TQuorEdit::InitPaths() {
  std::string folder = ProgramFolder();
  IniFileName = folder + IniBaseName;
  SyntaxFolder = folder + "Syntax/";
  CodeTemplatesFolder = folder + "CodeTemplates/";
  LanguagesFolder = folder + "Languages/";
  KeyMappingsFolder = folder + "KeyMappings/";
  // The open project group and the untitled counter are reset along with the paths.
  ProjectGroupFileName.clear();
  UntitledCounter = 1;
}

void TQuorEdit::SetColumnIndicators(const std::string& text) {
  ColumnIndicators.clear();
  std::string word;
  // Example: "80, 120;80 x" yields the words 80, 120, 80 and x. Those become 80, 120, (80 again,
  // skipped) and 0, and sort to [0, 80, 120]. A partly numeric word such as "80a" also counts as
  // 0.
  auto flush = [&] {
    if (word.empty()) return;
    int col = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), col);
    if (ec != std::errc() || p != word.data() + word.size()) col = 0;
    if (std::find(ColumnIndicators.begin(), ColumnIndicators.end(), col) == ColumnIndicators.end())
      ColumnIndicators.push_back(col);
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == ',' || c == ';' || c == '\t')
      flush();
    else
      word += c;
  }
  flush();
  std::sort(ColumnIndicators.begin(), ColumnIndicators.end());
}

void TQuorEdit::ReadBackupMode(const TVelIniFile& ini) {
  BackupMode = 0;
  // The keys are read in a fixed order and each true value overrides the one before, so BackUpTilt
  // beats BackUpBAK, which beats NoBackUp.
  if (ini.ReadBool("General", "NoBackUp", true)) BackupMode = 0;
  if (ini.ReadBool("General", "BackUpBAK", false)) BackupMode = 1;
  if (ini.ReadBool("General", "BackUpTilt", false)) BackupMode = 2;
}

void TQuorEdit::ReadDocumentDefaults(const TVelIniFile& ini) {
  DefaultExtension = ini.ReadString("General", "DefaultExtensions", "TXT");
  // Only one leading dot is removed: ".txt" becomes "txt" and "..txt" becomes ".txt".
  if (!DefaultExtension.empty() && DefaultExtension.front() == '.') DefaultExtension.erase(0, 1);
  DateFormat = ini.ReadString("Editor Settings", "DateFormat", "c");
  TimeFormat = ini.ReadString("Editor Settings", "TimeFormat", "t");
}

TQuorEdit& QuorEdit() {
  // The instance is built on the first call. C++ makes that first-call construction thread-safe,
  // and the object lives until the program exits.
  static TQuorEdit instance;
  return instance;
}
