/*
 * Collects small helpers used across the editor, mostly thin wrappers over POSIX calls, each
 * working on its own. They cover FTP-name and filter-string parsing, "/L:line/C:column" suffixes,
 * one-shot settings reads and writes, and listing files by mask. They also cover temporary files,
 * lock probing, loading the context-menu library, and path splitting on "/".
 */
#include "app/QuorEditUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/VelIniFile.h"
#include "text/FileIO.h"

// The prefix check is case-sensitive; "ftp:" does not count.
bool IsFtpName(std::string_view name) { return name.substr(0, 4) == "FTP:"; }

namespace {

std::string Trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// Field n (0-based) of a "|"-separated text; empty when there are fewer fields.
std::string BarField(std::string_view text, int n) {
  auto fields = BarTextToList(text);
  // A negative n or one past the last field gives an empty text rather than failing.
  return n >= 0 && static_cast<size_t>(n) < fields.size() ? fields[static_cast<size_t>(n)] : std::string();
}

}  // namespace

std::string FilterExtension(std::string_view filter, int index, const std::string& defaultExt) {
  // index is 1-based here: entry index has its description at field 2*index-2 and its masks at
  // field 2*index-1. Example: "Text (*.txt)|*.txt;*.log|All|*.*" with index 1 takes "*.txt;*.log",
  // keeps "*.txt" and returns "txt". Index 2 reaches "*", so defaultExt is returned, as it is for
  // index 0.
  std::string pattern = BarField(filter, index * 2 - 1);
  std::string mask = pattern.substr(0, pattern.find(';'));
  size_t dot = mask.find('.');
  if (dot != std::string::npos) mask.erase(0, dot + 1);
  mask = Trimmed(mask);
  return mask.empty() || mask == "*" ? defaultExt : mask;
}

std::string FilterDescription(std::string_view filter, int index) {
  // Unlike FilterExtension, index is 0-based here. An entry with no mask field gives no
  // description at all.
  int entry = index + 1;
  if (BarField(filter, entry * 2 - 1).empty()) return {};
  std::string desc = BarField(filter, entry * 2 - 2);
  // The text is cut before the first "(", so "Text (*.txt)" gives "Text " with its trailing blank
  // kept.
  return desc.substr(0, desc.find('('));
}

TLineSuffix SplitLineSuffix(std::string_view arg) {
  size_t at = arg.find("/L:");
  if (at == std::string_view::npos) return {std::string(arg), {}};
  // The suffix keeps its "/L:" tag, which is what ParseLineColumn expects.
  return {std::string(arg.substr(0, at)), std::string(arg.substr(at))};
}

namespace {

// Reads the digit run after a "/L:" or "/C:" tag; an empty run counts as 1.
bool TakeNumber(std::string_view& rest, std::string_view tag, int& value) {
  if (rest.substr(0, tag.size()) != tag) return false;
  rest.remove_prefix(tag.size());
  size_t n = 0;
  long long v = 0;
  while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') {
    // Digits keep being consumed after the value reaches the cap, but stop adding to it, so the
    // result stays within int range.
    if (v < 100000000) v = v * 10 + (rest[n] - '0');
    ++n;
  }
  rest.remove_prefix(n);
  value = n == 0 ? 1 : static_cast<int>(v);
  return true;
}

}  // namespace

TLineColumn ParseLineColumn(std::string_view suffix) {
  TLineColumn lc;
  // A column is read only directly after the line digits. "/L:12/C:5" sets 12 and 5, while "/L:12"
  // leaves the column at its default.
  if (TakeNumber(suffix, "/L:", lc.line)) TakeNumber(suffix, "/C:", lc.column);
  return lc;
}

bool ReadIniBool(const std::string& file, const std::string& section, const std::string& key, bool defaultValue) {
  // Each of these wrappers builds a TVelIniFile for the named file per call and lets it go at
  // once.
  return TVelIniFile(file).ReadBool(section, key, defaultValue);
}

int ReadIniInteger(const std::string& file, const std::string& section, const std::string& key, int defaultValue) {
  return TVelIniFile(file).ReadInteger(section, key, defaultValue);
}

std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
  return TVelIniFile(file).ReadString(section, key, defaultValue);
}

void WriteIniInteger(const std::string& file, const std::string& section, const std::string& key, int value) {
  TVelIniFile(file).WriteInteger(section, key, value);
}

void WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value) {
  TVelIniFile(file).WriteString(section, key, value);
}

void CollectFiles(const std::string& folder, const std::string& masks, std::vector<std::string>& list,
                  bool recurse) {
  std::string base = folder;
  if (base.empty() || base.back() != '/') base += '/';
  std::vector<std::string> maskList;
  std::string current;
  // The appended blank makes the last mask end like the others, so it is collected too.
  for (char c : masks + " ") {
    if (c == ' ' || c == ',' || c == ';' || c == '\t') {
      if (!Trimmed(current).empty()) maskList.push_back(Trimmed(current));
      current.clear();
    } else {
      current += c;
    }
  }
  std::vector<std::string> names;
  // A folder that cannot be opened simply contributes no names.
  if (DIR* dir = opendir(base.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // Subfolders are searched before this folder's files are added, so deeper results come earlier
  // in the list. lstat reports a symbolic link as a link, so linked folders are not entered.
  if (recurse) {
    for (const auto& name : names) {
      struct stat st {};
      if (lstat((base + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) CollectFiles(base + name, masks, list, true);
    }
  }
  // Results are grouped by mask in the order the masks were given. Within a mask they follow the
  // order readdir returned the names.
  for (const auto& mask : maskList) {
    // "*.*" means every file, also one without a dot; masks ignore case, as extensions do.
    std::string pattern = mask == "*.*" ? "*" : mask;
    for (const auto& name : names) {
      if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
      // Only regular files: opening a FIFO or a device would block or read without end.
      struct stat st {};
      if (stat((base + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) list.push_back(base + name);
    }
  }
}

std::string GetEnvironmentText(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

std::int64_t GetFileSize64(const std::string& fileName) {
  struct stat st {};
  // -1 marks a file that stat could not reach, which no real size can be.
  if (stat(fileName.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::string CreateTempFile(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  // mkstemp fills in the six X characters and creates the file, so the returned name already
  // exists on disk. The descriptor is closed, and the empty file stays for the caller.
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw EFileError(name, std::strerror(errno));
  ::close(fd);
  return name;
}

bool IsFileLocked(const std::string& fileName, bool forReading, std::string* reason) {
  // Not even a FIFO or a device is opened to try: the reader and writer refuse those in words.
  if (!ExistingFile(fileName) || SpecialFileKind(fileName) != sfkNone) return false;
  // O_NONBLOCK keeps the open from waiting, and O_NOCTTY keeps it from taking a controlling
  // terminal. The descriptor is closed at once; only whether the open succeeded matters.
  int fd = open(fileName.c_str(), (forReading ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    close(fd);
    return false;
  }
  // strerror(errno) is read right after the failed open, before any other call can change errno.
  if (reason) *reason = "\"" + fileName + "\"\n\n" + std::strerror(errno);
  return true;
}

bool RegisterContextMenu(const std::string& libraryPath, bool doRegister, std::string* error) {
  // RTLD_NOW resolves all of the library's symbols at load time, so an unresolved one fails here
  // with a dlerror text instead of failing later inside a call.
  void* lib = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    if (error) *error = dlerror();
    return false;
  }
  const char* entry = doRegister ? "DllRegisterServer" : "DllUnregisterServer";
  // The entries return a 32-bit status (0 = success), whatever width "long" has here.
  using Fn = std::int32_t (*)();
  auto fn = reinterpret_cast<Fn>(dlsym(lib, entry));
  bool ok = false;
  if (!fn) {
    if (error) *error = libraryPath + ": " + entry + " not found";
  } else {
    std::int32_t rc = fn();
    ok = rc == 0;
    if (!ok && error) {
      // the library may say why in words
      using Why = const char* (*)();
      auto why = reinterpret_cast<Why>(dlsym(lib, "QeditcmLastError"));
      const char* text = why ? why() : nullptr;
      *error = text && *text ? std::string(text) : std::string(entry) + " failed (" + std::to_string(rc) + ")";
    }
  }
  dlclose(lib);
  return ok;
}

std::string ExtractFileName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFileDir(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return {};
  // Examples: "/a" gives "/", "a/b/c" gives "a/b", and a name without a slash gives an empty text.
  return std::string(slash == 0 ? std::string_view("/") : path.substr(0, slash));
}

std::string ExtractFileExt(std::string_view path) {
  std::string name = ExtractFileName(path);
  size_t dot = name.find_last_of('.');
  // The extension keeps its dot and is the part after the last dot of the name alone: "a.tar.gz"
  // gives ".gz", and ".bashrc" gives ".bashrc".
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot that lies in a folder name is ignored: "dir.x/file" keeps its whole text and just has
  // ext appended.
  std::string base(dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)
                       ? path
                       : path.substr(0, dot));
  return base + std::string(ext);
}

std::string UpperCaseAscii(std::string_view text) {
  std::string r(text);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

