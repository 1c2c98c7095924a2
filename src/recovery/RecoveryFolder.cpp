/*
 * Manages the recovery folder and which editor session owns which files in it. Each session has a
 * random id and holds an flock on "<id>.lock"; its recovery files are named "<id>-<serial>.qer". A
 * lock file that another process can lock belongs to a session that ended, so FindOrphans takes
 * over those sessions, returns their locks with their inspected files, and clears lock files with
 * no files and old temporary files. Lock files are created already locked, through a temporary
 * name and link.
 */
#include "recovery/RecoveryFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>

#include "text/FileIO.h"

namespace {

constexpr const char* LockExtension = ".lock";
constexpr const char* LockTempPrefix = ".lock-";
constexpr const char* WriteTempPrefix = ".quoredit-";

// An unset variable yields an empty string.
std::string Env(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Lowercase letters, digits and underscore, which covers NewId's output and excludes the dash that
// separates id and serial.
bool ValidId(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_'; });
}

std::string NewId() {
  std::random_device random;
  char text[40];
  // The process id in hex, an underscore, then eight and four random hex digits.
  std::snprintf(text, sizeof text, "%x_%08x%04x", static_cast<unsigned>(::getpid()), random(), random() & 0xFFFF);
  return text;
}

// Bare entry names; a folder that cannot be opened gives an empty list.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

// True while the path still names the file the descriptor holds (same device and inode).
bool SameFile(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// A lock file that appears already locked: made under a temporary name, locked, then linked
// to its name. -1 with errno EEXIST when the name is taken.
int CreateHeldLock(const std::string& folder, const std::string& path) {
  std::string tmpl = folder + "/" + LockTempPrefix + "XXXXXX";
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::flock(fd, LOCK_EX | LOCK_NB);  // nobody else knows the file: it cannot fail
  // link fails with EEXIST when the name exists, so the name is claimed at most once.
  const int linked = ::link(tmpl.c_str(), path.c_str());
  // Saved because unlink and close may change errno.
  const int err = errno;
  ::unlink(tmpl.c_str());
  if (linked == 0) return fd;
  ::close(fd);
  errno = err;
  return -1;
}

bool OlderThanAnHour(const std::string& path) {
  struct stat st {};
  // lstat and S_ISREG keep symbolic links and folders from being removed.
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime + 3600 < std::time(nullptr);
}

}  // namespace

// QUOREDIT_HOME gives "<it>/recovery"; otherwise XDG_STATE_HOME if absolute, else
// "$HOME/.local/state", followed by "/quoredit/recovery". env is passed in so other lookups can be
// supplied.
std::string RecoveryFolderPath(const std::function<std::string(const std::string&)>& env) {
  const std::string profile = env("QUOREDIT_HOME");
  if (!profile.empty()) return ExpandFileName(profile) + "/recovery";
  std::string state = env("XDG_STATE_HOME");
  if (state.empty() || state.front() != '/') state = env("HOME") + "/.local/state";
  return ExpandFileName(state) + "/quoredit/recovery";
}

std::string RecoveryFolderPath() { return RecoveryFolderPath(Env); }

void MakeRecoveryFolder(const std::string& folder) {
  std::string made;
  // Creates each prefix ending at a '/' and then the whole path: "/a/b" makes "/a" and then
  // "/a/b"; folders that already exist are accepted.
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    made = folder.substr(0, at);
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) throw EFileError(made, std::strerror(errno));
  }
  // EEXIST also covers a file that is not a folder, which is caught here.
  if (!DirectoryExists(folder)) throw EFileError(folder, "not a folder");
  // Unsaved text of every document lands here: nobody else may look in.
  if (::chmod(folder.c_str(), 0700) != 0) throw EFileError(folder, std::strerror(errno));
}

// On a name clash a new id is tried; other errors raise EFileError.
TRecoveryLock TRecoveryLock::CreateSession(const std::string& folder) {
  for (;;) {
    std::string id = NewId();
    const int fd = CreateHeldLock(folder, folder + "/" + id + LockExtension);
    if (fd >= 0) return TRecoveryLock(folder, std::move(id), fd);
    if (errno != EEXIST) throw EFileError(folder, std::strerror(errno));
  }
}

std::optional<TRecoveryLock> TRecoveryLock::TakeOver(const std::string& folder, const std::string& id) {
  const std::string path = folder + "/" + id + LockExtension;
  for (int attempt = 0; attempt < 8; ++attempt) {
    // O_NOFOLLOW refuses a lock name that is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      if (errno != ENOENT) return std::nullopt;
      // A missing lock file is made here, already locked.
      const int made = CreateHeldLock(folder, path);
      if (made >= 0) return TRecoveryLock(folder, id, made);
      if (errno != EEXIST) return std::nullopt;
      continue;  // someone made it meanwhile: try to lock theirs
    }
    // A failed lock means a running session or another takeover holds the file.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return std::nullopt;
    }
    // A lock file retired while we opened it is no lock any more; look again.
    if (SameFile(fd, path)) return TRecoveryLock(folder, id, fd);
    ::close(fd);
  }
  return std::nullopt;
}

TRecoveryLock::TRecoveryLock(TRecoveryLock&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_id(std::move(other.m_id)), m_fd(other.m_fd) {
  // Only one object closes the descriptor.
  other.m_fd = -1;
}

TRecoveryLock& TRecoveryLock::operator=(TRecoveryLock&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_folder = std::move(other.m_folder);
    m_id = std::move(other.m_id);
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

TRecoveryLock::~TRecoveryLock() {
  // Closing drops the flock but leaves the lock file, so another session can take over this one's
  // files.
  if (m_fd >= 0) ::close(m_fd);
}

std::string TRecoveryLock::LockFileName() const { return m_folder + "/" + m_id + LockExtension; }

// Serial 3 gives "<folder>/<id>-3.qer".
std::string TRecoveryLock::FileFor(int serial) const {
  return m_folder + "/" + m_id + "-" + std::to_string(serial) + std::string(RecoveryFileExtension);
}

// This session's recovery files, found by name in the folder.
std::vector<std::string> TRecoveryLock::Files() const {
  std::vector<std::string> files;
  for (const std::string& name : FolderNames(m_folder))
    if (RecoverySessionOf(name) == m_id) files.push_back(m_folder + "/" + name);
  return files;
}

void TRecoveryLock::Retire() {
  if (m_fd < 0) return;
  ::unlink(LockFileName().c_str());
  ::close(m_fd);
  m_fd = -1;
}

// "ab_12-7.qer" gives "ab_12"; a missing dash, a non-digit serial or an invalid id gives an empty
// string.
std::string RecoverySessionOf(const std::string& baseName) {
  if (!EndsWith(baseName, RecoveryFileExtension)) return {};
  const std::string stem = baseName.substr(0, baseName.size() - RecoveryFileExtension.size());
  const size_t dash = stem.rfind('-');
  if (dash == std::string::npos || dash + 1 == stem.size()) return {};
  const std::string serial = stem.substr(dash + 1);
  if (!std::all_of(serial.begin(), serial.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
  const std::string id = stem.substr(0, dash);
  return ValidId(id) ? id : std::string();
}

TRecoveryOrphans FindOrphans(const std::string& folder, const std::string& ownId) {
  TRecoveryOrphans found;
  std::map<std::string, std::vector<std::string>> bySession;
  std::vector<std::string> lockIds;
  for (const std::string& name : FolderNames(folder)) {
    const std::string path = folder + "/" + name;
    if (name.rfind(WriteTempPrefix, 0) == 0 || name.rfind(LockTempPrefix, 0) == 0) {
      // Leftover write or lock temporaries; younger ones may belong to a write that is still
      // running.
      if (OlderThanAnHour(path)) ::unlink(path.c_str());
    } else if (EndsWith(name, LockExtension)) {
      const std::string id = name.substr(0, name.size() - std::strlen(LockExtension));
      if (ValidId(id) && id != ownId) lockIds.push_back(id);
    } else if (EndsWith(name, RecoveryFileExtension)) {
      // Files whose names fit no session go under the empty id and are inspected without any lock.
      bySession[RecoverySessionOf(name)].push_back(path);
    }
  }
  for (const std::string& id : lockIds)
    if (!bySession.count(id))
      if (auto lock = TRecoveryLock::TakeOver(folder, id)) lock->Retire();  // ended with nothing left
  for (auto& [id, files] : bySession) {
    if (id == ownId) continue;
    if (!id.empty()) {
      auto lock = TRecoveryLock::TakeOver(folder, id);
      if (!lock) continue;  // its editor still runs, or another one took it over
      // Kept in the result so the session stays claimed while the caller deals with its files.
      found.Locks.push_back(std::move(*lock));
    }
    for (const std::string& file : files) found.Files.push_back(InspectRecoveryFile(file));
  }
  // Newest first; the stable sort keeps folder order among equal times, and a file rejected before
  // its fields were parsed keeps Time 0 and sorts after dated ones.
  std::stable_sort(found.Files.begin(), found.Files.end(),
                   [](const TRecoveryInfo& a, const TRecoveryInfo& b) { return a.Header.Time > b.Header.Time; });
  return found;
}
