/*
 * Works out where the user's data files live and where shipped defaults are found. ProgramFolder
 * passes the real environment and the executable's folder to ResolveProgramFolder, which prefers
 * QUOREDIT_HOME, then a QUOREDIT.INI beside the executable, then the XDG config folder.
 * FindDataFile tries that folder first, then each SharedDataFolders entry in order. Every
 * non-empty folder returned ends in "/", so names are appended directly.
 */
#include "text/DataFolders.h"

#include <cstdlib>
#include <unistd.h>

#include "text/FileIO.h"

namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string EnvOf(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string ExecutableFolder() {
  char buf[4096];
  // readlink writes no terminator, so one byte is kept free for it; a failure yields "", and
  // callers then skip the portable and installed checks.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = '\0';
  const std::string path(buf);
  const size_t slash = path.find_last_of('/');
  // Keeps the trailing slash: "/usr/bin/quoredit" gives "/usr/bin/".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ResolveProgramFolder(const std::function<std::string(const std::string&)>& env,
                                 const std::string& executableFolder) {
  std::string home = env("QUOREDIT_HOME");
  // ExpandFileName makes a relative value absolute against the current folder.
  if (!home.empty()) return WithSlash(ExpandFileName(home));
  if (!executableFolder.empty() && ExistingFile(WithSlash(executableFolder) + IniBaseName))
    return WithSlash(executableFolder);
  std::string config = env("XDG_CONFIG_HOME");
  // The base-directory rules ignore a relative XDG_CONFIG_HOME.
  if (config.empty() || config.front() != '/') config = env("HOME") + "/.config";
  return WithSlash(ExpandFileName(config)) + "quoredit/";
}

std::string ProgramFolder() { return ResolveProgramFolder(EnvOf, ExecutableFolder()); }

std::vector<std::string> SharedDataFolders() {
  std::vector<std::string> folders;
  std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    // For "/usr/bin/" this expands to "/usr/share/quoredit".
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
  // Falls back to the user's name even though it is missing, so a caller that writes creates the
  // file in the user's folder.
  return user;
}
