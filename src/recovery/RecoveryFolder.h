// Where recovery files live and who owns them. Every running editor is a session with a lock
// file "<id>.lock" in the folder, held (flock) for as long as it runs; its recovery files are
// "<id>-<n>.qer". A session whose lock can be taken has ended: its files are orphans, and the
// session that takes the lock owns them until it ends, so two running editors never offer or
// take the same file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "recovery/RecoveryFile.h"

// $XDG_STATE_HOME/quoredit/recovery (a relative or missing XDG_STATE_HOME means
// ~/.local/state); with QUOREDIT_HOME set (a separate profile, and every test) it is
// $QUOREDIT_HOME/recovery. No trailing slash.
std::string RecoveryFolderPath(const std::function<std::string(const std::string&)>& env);
std::string RecoveryFolderPath();
// Creates the folder with its missing parents, mode 0700; raises EFileError.
void MakeRecoveryFolder(const std::string& folder);

class TRecoveryLock {
 public:
  // A new session, its lock already held when the file appears. Raises EFileError.
  static TRecoveryLock CreateSession(const std::string& folder);
  // The lock of session id when nobody holds it (its editor ended, or the file is missing);
  // nothing when a running editor holds it.
  static std::optional<TRecoveryLock> TakeOver(const std::string& folder, const std::string& id);

  TRecoveryLock(TRecoveryLock&& other) noexcept;
  TRecoveryLock& operator=(TRecoveryLock&& other) noexcept;
  TRecoveryLock(const TRecoveryLock&) = delete;
  TRecoveryLock& operator=(const TRecoveryLock&) = delete;
  ~TRecoveryLock();  // lets go; the lock file stays

  const std::string& Id() const { return m_id; }
  const std::string& Folder() const { return m_folder; }
  std::string FileFor(int serial) const;
  // The session's recovery files now in the folder.
  std::vector<std::string> Files() const;
  // Ends the session for good: removes the lock file (while still holding it) and lets go.
  void Retire();

 private:
  TRecoveryLock(std::string folder, std::string id, int fd) : m_folder(std::move(folder)), m_id(std::move(id)), m_fd(fd) {}
  std::string LockFileName() const;
  std::string m_folder, m_id;
  int m_fd = -1;
};

// The session a recovery file name belongs to; empty for a name of another form.
std::string RecoverySessionOf(const std::string& baseName);

struct TRecoveryOrphans {
  std::vector<TRecoveryInfo> Files;  // by time, newest first; unreadable ones included
  std::vector<TRecoveryLock> Locks;  // the ended sessions taken over
};
// Takes over every ended session other than ownId and inspects its files; ".qer" files that
// belong to no session are listed too (as foreign). Ended sessions without files lose their
// lock file, and write leftovers older than an hour go.
TRecoveryOrphans FindOrphans(const std::string& folder, const std::string& ownId);
