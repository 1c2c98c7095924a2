#include "app/QuorEdit.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <unistd.h>

#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"

namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string EnvOf(const std::string& name) { return GetEnvironmentText(name); }

}  // namespace

std::string ExecutableFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = '\0';
  return WithSlash(ExtractFileDir(buf));
}

std::string ResolveProgramFolder(const std::function<std::string(const std::string&)>& env,
                                 const std::string& executableFolder) {
  std::string home = env("QUOREDIT_HOME");
  if (!home.empty()) return WithSlash(ExpandFileName(home));
  if (!executableFolder.empty() && ExistingFile(WithSlash(executableFolder) + IniBaseName))
    return WithSlash(executableFolder);
  std::string config = env("XDG_CONFIG_HOME");
  // The base-directory rules ignore a relative XDG_CONFIG_HOME.
  if (config.empty() || config.front() != '/') config = env("HOME") + "/.config";
  return WithSlash(ExpandFileName(config)) + "quoredit/";
}

std::string ContextMenuLibraryPath() {
  std::string exe = ExecutableFolder();
  const std::string candidates[] = {exe + "libqeditcm.so", ExpandFileName(exe + "../lib/quoredit/libqeditcm.so"),
                                    ExpandFileName(exe + "../shellext/libqeditcm.so")};
  for (const auto& c : candidates)
    if (ExistingFile(c)) return c;
  return candidates[0];
}

std::string ProgramFolder() { return ResolveProgramFolder(EnvOf, ExecutableFolder()); }

std::vector<std::string> SharedDataFolders() {
  std::vector<std::string> folders;
  std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    std::string installed = ExpandFileName(exe + "../share/quoredit");
    if (DirectoryExists(installed)) folders.push_back(WithSlash(installed));
  }
#ifdef QE_SOURCE_DATA_DIR
  if (DirectoryExists(QE_SOURCE_DATA_DIR)) folders.push_back(WithSlash(QE_SOURCE_DATA_DIR));
#endif
  return folders;
}

std::string FindDataFile(const std::string& relativeName) {
  std::string user = ProgramFolder() + relativeName;
  if (ExistingFile(user)) return user;
  for (const auto& folder : SharedDataFolders())
    if (ExistingFile(folder + relativeName)) return folder + relativeName;
  return user;
}

void TQuorEdit::InitPaths() {
  std::string folder = ProgramFolder();
  IniFileName = folder + IniBaseName;
  SyntaxFolder = folder + "Syntax/";
  CodeTemplatesFolder = folder + "CodeTemplates/";
  LanguagesFolder = folder + "Languages/";
  KeyMappingsFolder = folder + "KeyMappings/";
  ProjectGroupFileName.clear();
  UntitledCounter = 1;
}

void TQuorEdit::SetColumnIndicators(const std::string& text) {
  ColumnIndicators.clear();
  std::string word;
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
  if (ini.ReadBool("General", "NoBackUp", true)) BackupMode = 0;
  if (ini.ReadBool("General", "BackUpBAK", false)) BackupMode = 1;
  if (ini.ReadBool("General", "BackUpTilt", false)) BackupMode = 2;
}

void TQuorEdit::ReadDocumentDefaults(const TVelIniFile& ini) {
  DefaultExtension = ini.ReadString("General", "DefaultExtensions", "TXT");
  if (!DefaultExtension.empty() && DefaultExtension.front() == '.') DefaultExtension.erase(0, 1);
  DateFormat = ini.ReadString("Editor Settings", "DateFormat", "c");
  TimeFormat = ini.ReadString("Editor Settings", "TimeFormat", "t");
}

TQuorEdit& QuorEdit() {
  static TQuorEdit instance;
  return instance;
}
