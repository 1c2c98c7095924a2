/*
 * Watches folders through one Linux inotify instance and turns its raw events into callbacks that
 * carry full paths. Register resolves the root folder, then watches it and every subfolder
 * (AddTree), and also each folder of the counted watch set. Each watch descriptor maps to a Watch
 * record, and m_wdByPath maps back from the path; the inSet and inTree flags decide when a watch
 * may be dropped. ProcessEvents drains the queue, and Decode pairs rename halves by cookie, keeps
 * new subfolders watched, holds files modified without being closed in m_dirty until FlushUpdates,
 * and collects changed folders for OnUpdateDir. m_generation changes whenever the watches are
 * dropped or rebuilt, so a loop that calls handlers stops once a handler deactivates or re-roots
 * the component.
 */
#include "controls/VelShellNotify.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "text/FileIO.h"

namespace fs = std::filesystem;

namespace {

// The mask covers events on entries, plus IN_DELETE_SELF and IN_MOVE_SELF for the roots.
// IN_ONLYDIR makes adding a watch fail on anything but a folder. IN_EXCL_UNLINK stops events for
// children that are already unlinked.
constexpr uint32_t WatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY |
                               IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

// An unset variable gives "", so callers treat unset and empty alike.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string Home() { return Env("HOME"); }

std::string XdgHome(const char* var, const char* fallback) {
  std::string v = Env(var);
  // A value that is not absolute is ignored. For example, XDG_CONFIG_HOME="config" gives HOME +
  // "/.config".
  return v.empty() || v[0] != '/' ? Home() + fallback : v;
}

// One entry of user-dirs.dirs ("XDG_DESKTOP_DIR="$HOME/Desktop""), or the customary default.
std::string UserDir(const std::string& key, const char* fallback) {
  // The file is read again on each call; when no line gives a usable value, the loop ends and the
  // fallback below is used.
  std::istringstream in(ReadOptionalFile(XdgHome("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs"));
  std::string line;
  while (std::getline(in, line)) {
    // This is a prefix test at position 0, so the key must start the line exactly; commented or
    // indented lines never match.
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With HOME=/home/u, "$HOME/Desktop" becomes /home/u/Desktop; substr(5) drops the five
    // characters of "$HOME".
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    // An empty or relative value is skipped, and later lines are still checked.
    if (!value.empty() && value[0] == '/') return value;
  }
  return Home() + "/" + fallback;
}

std::string Normalize(const std::string& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  // lexically_normal removes "." and ".." without touching the disk, so symbolic links stay as
  // written. The loop strips a trailing slash but keeps "/" itself; for example, "/a/./b/" becomes
  // "/a/b".
  std::string p = fs::absolute(folder, ec).lexically_normal().string();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string Join(const std::string& folder, const std::string& name) {
  // Avoids "//name" when the folder is the file-system root.
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsBelow(const std::string& path, const std::string& root) {
  // The prefix must end at a path component: "/a/b/c" is below "/a/b", but "/a/bc" is not. Every
  // absolute path is below "/".
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          (path[root.size()] == '/' || root == "/"));
}

bool IsFolder(const std::string& path) {  // a root may be a symbolic link to a folder
  std::error_code ec;
  // is_directory follows links, and an error counts as "not a folder" instead of throwing.
  return fs::is_directory(path, ec) && !ec;
}

std::string Unescape(std::string_view s) {  // mountinfo writes blanks and the like as \040
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Takes exactly the three characters after a backslash as octal, so "my\040disk" becomes "my
    // disk". A backslash not followed by a digit is copied as it stands.
    if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 3)), nullptr, 8));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

int ShellFolderNumber(TVelRootFolder root) {
  // Indexed by the enum value, so the order must follow TVelRootFolder's declaration: 24 entries
  // for 24 enumerators.
  static const int numbers[] = {-1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
  return numbers[root];
}

std::string ResolveRootFolder(TVelRootFolder root, const std::string& customPath) {
  const std::string dataHome = XdgHome("XDG_DATA_HOME", "/.local/share");
  switch (root) {
    case artCustomPath:
      if (!customPath.empty() && IsFolder(customPath)) return Normalize(customPath);
      // The recursion passes an empty custom path, so it resolves the desktop and cannot recurse
      // again.
      return ResolveRootFolder(artDesktop, "");
    case artDesktop:
    // artDesktop and artDesktopDirectory resolve to the same folder.
    case artDesktopDirectory: return UserDir("XDG_DESKTOP_DIR", "Desktop");
    case artMyDocuments: return UserDir("XDG_DOCUMENTS_DIR", "Documents");
    case artTemplates: return UserDir("XDG_TEMPLATES_DIR", "Templates");
    case artStartMenu: return dataHome + "/applications";
    case artStartup: return XdgHome("XDG_CONFIG_HOME", "/.config") + "/autostart";
    case artRecycleBin: return dataHome + "/Trash/files";
    case artFonts: return dataHome + "/fonts";
    case artCommonStartMenu: return "/usr/share/applications";
    case artCommonStartup: return "/etc/xdg/autostart";
    // artDrives lands here too; the empty result makes Register watch only the mount table for it.
    default: return {};  // no counterpart on this system
  }
}

std::set<std::string> ParseMountPoints(std::string_view text) {
  static const std::set<std::string, std::less<>> pseudo = {
      "proc", "sysfs", "devpts", "mqueue", "debugfs", "tracefs", "securityfs", "pstore", "bpf", "configfs",
      "fusectl", "hugetlbfs", "autofs", "binfmt_misc", "nsfs", "rpc_pipefs", "efivarfs", "cgroup", "cgroup2",
      "devtmpfs", "selinuxfs"};
  std::set<std::string> points;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    // id parent major:minor root mount-point options [optional…] - fstype source super-options
    std::istringstream fields(line);
    std::string id, parent, dev, rootDir, point, field;
    // Lines with fewer than five fields are skipped.
    if (!(fields >> id >> parent >> dev >> rootDir >> point)) continue;
    std::string fsType;
    // The number of optional fields varies, so the code searches for the "-" separator; the field
    // after it is the file-system type.
    while (fields >> field)
      if (field == "-") {
        fields >> fsType;
        break;
      }
    // Lines without a separator, and pseudo file systems, are left out.
    if (fsType.empty() || pseudo.count(fsType)) continue;
    // The set keeps one entry for a point mounted several times, so stacking a mount on a point
    // raises no drive event.
    points.insert(Unescape(point));
  }
  return points;
}

// ---- the component ----

TVelShellNotify::TVelShellNotify() = default;

TVelShellNotify::~TVelShellNotify() {
  if (m_fd >= 0) close(m_fd);
  if (m_mountFd >= 0) close(m_mountFd);
}

void TVelShellNotify::SetActive(bool value) {
  // Repeating the current value does nothing, so SetActive(true) twice does not rebuild the
  // watches.
  if (value == m_active) return;
  m_active = value;
  if (value) Register();
  else Unregister();
}

void TVelShellNotify::SetRootFolder(TVelRootFolder value) {
  if (value == m_rootFolder) return;
  m_rootFolder = value;
  // While inactive, only the field changes; the next activation uses it.
  if (m_active) {
    Unregister();
    Register();
  }
}

void TVelShellNotify::SetPath(std::string value) {
  if (value == m_path) return;
  m_path = std::move(value);
  // The path matters only for artCustomPath, so other roots keep their watches.
  if (m_active && m_rootFolder == artCustomPath) {
    Unregister();
    Register();
  }
}

void TVelShellNotify::Register() {
  // Returns when already registered; this is why the setters call Unregister first.
  if (m_fd >= 0) return;
  // Handler loops that started before this point see the new generation and stop.
  ++m_generation;
  m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_fd < 0) {
    if (OnError) OnError(this, std::string("Cannot watch folders: ") + std::strerror(errno));
    return;
  }
  // The limit message can appear again once per registration.
  m_limitReported = false;
  // The desktop root watches drives as well as its folder.
  if (m_rootFolder == artDrives || m_rootFolder == artDesktop) OpenMountTable();
  if (m_rootFolder != artDrives) {
    const std::string root = ResolveRootFolder(m_rootFolder, m_path);
    if (!root.empty() && IsFolder(root)) {
      // The root is normalized so that AddFolder's equality test and IsBelow match the paths that
      // Join builds.
      m_treeRoot = Normalize(root);
      AddTree(m_treeRoot);
    }
  }
  // Set folders come after the tree. A folder in both gets the same descriptor back from inotify,
  // and the watch simply gains inSet.
  for (const auto& [folder, count] : m_watchSet) AddFolder(folder, true, false);
  DescriptorsChanged();
}

void TVelShellNotify::Unregister() {
  if (m_fd < 0) return;
  ++m_generation;
  // No IN_IGNORED events will be read for the dropped watches, so the maps are cleared here.
  // m_watchSet stays, so activation can add its folders again.
  close(m_fd);  // drops every watch at once
  m_fd = -1;
  if (m_mountFd >= 0) close(m_mountFd);
  m_mountFd = -1;
  m_watches.clear();
  m_wdByPath.clear();
  m_mounts.clear();
  m_dirty.clear();
  m_changedFolders.clear();
  m_treeRoot.clear();
  DescriptorsChanged();
}

void TVelShellNotify::OpenMountTable() {
  // The descriptor stays open so ProcessMountChange can reread it from the start when poll signals
  // a change.
  m_mountFd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  // Failure is silent: drive events are simply not raised.
  if (m_mountFd < 0) return;
  std::string text;
  char buf[8192];
  ssize_t n;
  while ((n = read(m_mountFd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  m_mounts = ParseMountPoints(text);
}

void TVelShellNotify::SetMountTable(std::string_view mountInfo) { m_mounts = ParseMountPoints(mountInfo); }

void TVelShellNotify::ReportLimit(const std::string& folder) {
  if (m_limitReported) return;
  m_limitReported = true;
  if (OnError)
    OnError(this, "Folder watch limit reached after " + std::to_string(m_watches.size()) +
                      " folders; changes in " + folder +
                      " and further folders are not reported (see fs.inotify.max_user_watches)");
}

int TVelShellNotify::AddFolder(const std::string& folder, bool inSet, bool inTree) {
  if (m_fd < 0) return -1;
  auto known = m_wdByPath.find(folder);
  // The limit applies only to paths not yet known; re-adding a known path, as after a queue
  // overflow, does not count. With 8192 watches and a limit of 8192, a new folder is refused.
  if (known == m_wdByPath.end() && static_cast<int>(m_watches.size()) >= m_maxWatches) {
    ReportLimit(folder);
    return -1;
  }
  // Below a root, a symbolic link is never followed (the walk skips them; this closes the race).
  const bool isRoot = inSet || folder == m_treeRoot;
  // A root may be a symbolic link, so only roots follow links.
  const int wd = inotify_add_watch(m_fd, folder.c_str(), WatchMask | (isRoot ? 0 : IN_DONT_FOLLOW));
  if (wd < 0) {
    // ENOSPC is the kernel's per-user watch limit.
    if (errno == ENOSPC) ReportLimit(folder);
    return -1;  // vanished, not a folder or not readable: nothing to watch
  }
  Watch& w = m_watches[wd];
  // inotify returns the same descriptor when one folder is added under a second path.
  if (w.path.empty()) {  // a second path to the same folder keeps the first name
    w.path = folder;
    m_wdByPath[folder] = wd;
  }
  // Flags are only ever set here; RemoveTree and RemoveWatch clear them.
  w.inSet = w.inSet || inSet;
  w.inTree = w.inTree || inTree;
  return wd;
}

void TVelShellNotify::DropWatch(int wd) {
  auto it = m_watches.find(wd);
  if (it == m_watches.end()) return;
  // The kernel then queues IN_IGNORED for this descriptor; Decode finds no entry for it because
  // the entry is erased here.
  inotify_rm_watch(m_fd, wd);
  m_wdByPath.erase(it->second.path);
  m_watches.erase(it);
}

void TVelShellNotify::AddTree(const std::string& root) {
  // Watch before listing, so that what appears meanwhile is reported through the parent.
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    const std::string folder = pending.back();
    pending.pop_back();
    if (AddFolder(folder, false, true) < 0) {
      // Once the limit is reached, no further folder can be watched, so the whole walk stops.
      // Other failures, such as a folder that vanished, skip only that branch.
      if (m_limitReported) return;
      continue;
    }
    std::error_code ec;
    // Any listing error ends the listing of that folder quietly.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
      std::error_code sec;
      // Links to folders are skipped, which matches the IN_DONT_FOLLOW used for non-root watches.
      if (it->is_directory(sec) && !it->is_symlink(sec)) pending.push_back(it->path().string());
    }
  }
}

void TVelShellNotify::RemoveTree(const std::string& root) {
  std::vector<int> drop;
  // Descriptors are collected first because DropWatch erases from m_watches, which would break
  // this loop. Watches that are also in the watch set keep running.
  for (auto& [wd, w] : m_watches) {
    if (!w.inTree || !IsBelow(w.path, root)) continue;
    w.inTree = false;
    if (!w.inSet) drop.push_back(wd);
  }
  for (int wd : drop) DropWatch(wd);
}

void TVelShellNotify::RenameTree(const std::string& oldRoot, const std::string& newRoot) {
  for (auto& [wd, w] : m_watches) {
    // This applies to set watches too. For example, renaming "/d/a" to "/d/b" turns "/d/a/x" into
    // "/d/b/x".
    if (!IsBelow(w.path, oldRoot)) continue;
    m_wdByPath.erase(w.path);
    w.path = newRoot + w.path.substr(oldRoot.size());
    m_wdByPath[w.path] = wd;
  }
}

void TVelShellNotify::AddWatch(const std::string& folder) {
  const std::string path = Normalize(folder);
  if (path.empty()) return;
  // Only the first call for a path (count 0 to 1) adds a watch, and only while active; otherwise
  // Register adds it later.
  if (m_watchSet[path]++ == 0 && m_fd >= 0) AddFolder(path, true, false);
}

void TVelShellNotify::RemoveWatch(const std::string& folder) {
  const std::string path = Normalize(folder);
  auto it = m_watchSet.find(path);
  // Only the last matching removal acts, and an unknown folder is ignored.
  if (it == m_watchSet.end() || --it->second > 0) return;
  m_watchSet.erase(it);
  auto known = m_wdByPath.find(path);
  if (known == m_wdByPath.end()) return;
  Watch& w = m_watches[known->second];
  w.inSet = false;
  // A folder that is also part of the tree stays watched.
  if (!w.inTree) DropWatch(known->second);
}

std::vector<std::string> TVelShellNotify::WatchedFolders() const {
  std::vector<std::string> folders;
  // Sorted by path, since m_wdByPath is an ordered map.
  for (const auto& [path, wd] : m_wdByPath) folders.push_back(path);
  return folders;
}

// ---- events ----

void TVelShellNotify::ProcessEvents() {
  if (m_fd < 0) return;
  std::vector<RawEvent> batch;
  // The buffer is aligned so that inotify_event records can be read in place.
  alignas(inotify_event) char buf[64 * 1024];
  for (;;) {
    const ssize_t n = read(m_fd, buf, sizeof buf);
    // The descriptor is non-blocking, so read fails with EAGAIN once the queue is empty. The whole
    // queue is read before decoding, so rename halves split across reads still pair up.
    if (n <= 0) break;  // EAGAIN: all read
    for (ssize_t pos = 0; pos < n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buf + pos);
      // The name is NUL-padded to len, and std::string stops at the first NUL.
      batch.push_back({ev->wd, ev->mask, ev->cookie, ev->len ? std::string(ev->name) : std::string()});
      pos += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    }
  }
  if (!batch.empty()) Decode(batch);
}

void TVelShellNotify::NoteFolderChanged(const std::string& folder) {
  // The linear search keeps the order in which folders were first seen, without duplicates.
  if (std::find(m_changedFolders.begin(), m_changedFolders.end(), folder) == m_changedFolders.end())
    m_changedFolders.push_back(folder);
}

void TVelShellNotify::RaiseFolderUpdates() {
  std::vector<std::string> folders;
  // Swapping empties the member before handlers run, so folders that handlers note go into the
  // next round.
  folders.swap(m_changedFolders);
  const unsigned generation = m_generation;
  for (const std::string& folder : folders)
    if (generation == m_generation && OnUpdateDir) OnUpdateDir(this, folder);
}

void TVelShellNotify::DecodeSelfEvent(int wd, uint32_t mask) {
  auto it = m_watches.find(wd);
  if (it == m_watches.end()) return;
  // The entry is copied because the handlers, RemoveTree and DropWatch may erase it.
  const Watch w = it->second;
  // Below the root, the parent folder already reported these; the roots have no parent watched.
  const bool isRoot = w.inSet || w.path == m_treeRoot;
  if (!isRoot) return;
  if (mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
    if (OnRemoveDir) OnRemoveDir(this, w.path);
    if (mask & IN_MOVE_SELF) {  // the folder lives on elsewhere; our paths for it are wrong now
      RemoveTree(w.path);
      // Needed as well as RemoveTree, which never drops a watch that belongs to the watch set.
      DropWatch(wd);
    }
    // Clearing the root keeps a later queue overflow from walking a root that is gone.
    if (w.path == m_treeRoot) m_treeRoot.clear();
  } else if (mask & IN_ATTRIB) {
    if (OnAttributesChanged) OnAttributesChanged(this, w.path);
  }
}

void TVelShellNotify::Decode(const std::vector<RawEvent>& batch) {
  std::vector<PendingMove> moves;
  const unsigned generation = m_generation;
  // The kernel queues both halves of a rename together; a first half followed by anything else
  // left the watched folders, and is reported in its place so the order of events is kept.
  auto flushMoves = [&] {
    // Taking the list out first leaves it empty even when a generation change ends the loop early.
    const std::vector<PendingMove> leaving = std::move(moves);
    moves.clear();
    for (const PendingMove& m : leaving) {
      if (generation != m_generation) return;
      // A pending delayed update for the moved-away file is discarded.
      m_dirty.erase(m.path);
      if (m.isDir) {
        if (OnRemoveDir) OnRemoveDir(this, m.path);
        // Its subfolders are no longer under a watched path, so their tree watches go.
        RemoveTree(m.path);
      } else if (OnDelete) {
        OnDelete(this, m.path);
      }
    }
  };
  for (const RawEvent& ev : batch) {
    // A handler switched the component off or moved its root: the rest of the batch belongs to
    // watches that are gone (and whose numbers a new instance reuses).
    if (generation != m_generation) return;
    // Example: MOVED_FROM a with cookie 7, then MOVED_TO b with cookie 7, is a rename. MOVED_FROM
    // a (7) followed by CREATE c reports a as deleted before c is created.
    const bool secondHalf = (ev.mask & IN_MOVED_TO) && std::any_of(moves.begin(), moves.end(), [&](const PendingMove& m) {
                              return m.cookie == ev.cookie;
                            });
    if (!secondHalf) flushMoves();
    // flushMoves may have called handlers.
    if (generation != m_generation) return;
    if (ev.mask & IN_Q_OVERFLOW) {  // events were lost: every folder may have changed
      // Every watched path is noted because lost events could have touched any of them.
      for (const auto& [path, wd] : m_wdByPath) NoteFolderChanged(path);
      if (!m_treeRoot.empty()) AddTree(m_treeRoot);  // and sub-folders made meanwhile need watches
      continue;
    }
    // IN_IGNORED follows a watch removed by the kernel or by DropWatch; in the second case the
    // entry is already gone.
    if (ev.mask & IN_IGNORED) {
      auto it = m_watches.find(ev.wd);
      if (it != m_watches.end()) {
        m_wdByPath.erase(it->second.path);
        m_watches.erase(it);
      }
      continue;
    }
    auto it = m_watches.find(ev.wd);
    if (it == m_watches.end()) continue;  // a watch dropped since the event was queued
    // An empty name means the event concerns the watched folder itself.
    if (ev.name.empty()) {
      DecodeSelfEvent(ev.wd, ev.mask);
      continue;
    }
    // Copied because handlers may change m_watches.
    const std::string folder = it->second.path;
    const bool folderInTree = it->second.inTree;
    const std::string path = Join(folder, ev.name);
    const bool isDir = ev.mask & IN_ISDIR;

    if (ev.mask & IN_CREATE) {
      if (isDir) {
        if (OnMakeDir) OnMakeDir(this, path);
        // New folders inside the tree get watched; the walk also catches contents created before
        // the watch was added. Set-only folders watch their direct contents only.
        if (folderInTree) AddTree(path);
      } else if (OnCreate) {
        OnCreate(this, path);
      }
      NoteFolderChanged(folder);
    }
    if (ev.mask & IN_DELETE) {
      m_dirty.erase(path);
      // Picks the handler by kind and calls it only if it is set.
      if (isDir ? bool(OnRemoveDir) : bool(OnDelete)) (isDir ? OnRemoveDir : OnDelete)(this, path);
      NoteFolderChanged(folder);
    }
    if (ev.mask & IN_MOVED_FROM) {
      // The first half stays pending; it is reported either as a rename below or as a removal by
      // flushMoves.
      moves.push_back({ev.cookie, path, isDir});
      NoteFolderChanged(folder);
    }
    if (ev.mask & IN_MOVED_TO) {
      auto from = std::find_if(moves.begin(), moves.end(), [&](const PendingMove& m) { return m.cookie == ev.cookie; });
      if (from != moves.end()) {
        const std::string oldPath = from->path;
        // Erased so that flushMoves does not report it as leaving.
        moves.erase(from);
        m_dirty.erase(oldPath);
        if (isDir) {
          if (OnRenameDir) OnRenameDir(this, oldPath, path);
          // Existing watches get their new names. A move into a tree folder walks the subtree; a
          // move into a set-only folder drops its tree watches.
          RenameTree(oldPath, path);
          if (folderInTree) AddTree(path);
          else RemoveTree(path);
        } else if (OnRename) {
          OnRename(this, oldPath, path);
        }
      } else if (isDir) {  // moved in from outside: it appears
        if (OnMakeDir) OnMakeDir(this, path);
        if (folderInTree) AddTree(path);
      } else if (OnCreate) {
        OnCreate(this, path);
      }
      NoteFolderChanged(folder);
    }
    if (ev.mask & IN_ATTRIB) {
      if (OnAttributesChanged) OnAttributesChanged(this, path);
      NoteFolderChanged(folder);
    }
    // emplace keeps the time of the first change, so the delay counts from it. With changes at 0
    // ms and 150 ms and a delay of 200 ms, the file is due at 200 ms.
    if ((ev.mask & IN_MODIFY) && !isDir) m_dirty.emplace(path, Clock::now());
    // A close reports at once only when a modification is pending; closing a file after writing
    // nothing raises no OnUpdate.
    if ((ev.mask & IN_CLOSE_WRITE) && m_dirty.erase(path)) {
      if (OnUpdate) OnUpdate(this, path);
      NoteFolderChanged(folder);
    }
  }
  // After the last event, leftover first halves are reported as removals, then the folders.
  if (generation != m_generation) return;
  flushMoves();
  if (generation == m_generation) RaiseFolderUpdates();
}

void TVelShellNotify::FlushUpdates() {
  const auto now = Clock::now();
  const auto delay = std::chrono::milliseconds(m_updateDelayMs);
  std::vector<std::string> due;
  // Due paths are collected and erased before any handler runs, so handlers may change m_dirty
  // freely.
  for (auto it = m_dirty.begin(); it != m_dirty.end();) {
    if (now - it->second >= delay) {
      due.push_back(it->first);
      it = m_dirty.erase(it);
    } else {
      ++it;
    }
  }
  const unsigned generation = m_generation;
  for (const std::string& path : due) {
    if (generation != m_generation) return;
    if (OnUpdate) OnUpdate(this, path);
    // For "/a/b.txt", parent_path gives "/a", the same form that Decode passes to
    // NoteFolderChanged.
    NoteFolderChanged(fs::path(path).parent_path().string());
  }
  RaiseFolderUpdates();
}

int TVelShellNotify::MillisecondsToNextFlush() const {
  if (m_dirty.empty()) return -1;
  auto first = Clock::time_point::max();
  // The earliest first change decides when the next update is due.
  for (const auto& [path, since] : m_dirty) first = std::min(first, since);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      first + std::chrono::milliseconds(m_updateDelayMs) - Clock::now());
  // An overdue entry gives 0. For example, a first change 150 ms ago with a 200 ms delay gives 50.
  return static_cast<int>(std::max<long long>(0, left.count()));
}

void TVelShellNotify::ProcessMountChange() {
  if (m_mountFd < 0) return;
  std::string text;
  char buf[8192];
  ssize_t n;
  // mountinfo must be reread from the start to get the whole new table.
  lseek(m_mountFd, 0, SEEK_SET);
  while ((n = read(m_mountFd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  ApplyMountTable(text);
}

void TVelShellNotify::ApplyMountTable(std::string_view mountInfo) {
  std::set<std::string> now = ParseMountPoints(mountInfo);
  std::vector<std::string> removed, added;
  // Both sets are sorted, as set_difference requires; removed holds old points that are gone,
  // added holds the new ones.
  std::set_difference(m_mounts.begin(), m_mounts.end(), now.begin(), now.end(), std::back_inserter(removed));
  std::set_difference(now.begin(), now.end(), m_mounts.begin(), m_mounts.end(), std::back_inserter(added));
  // The new table is stored before handlers run.
  m_mounts = std::move(now);
  for (const std::string& p : removed)
    if (OnDriveRemoved) OnDriveRemoved(this, p);
  for (const std::string& p : added)
    if (OnDriveAdded) OnDriveAdded(this, p);
}

void TVelShellNotify::WaitAndProcess(int timeoutMs) {
  if (m_fd < 0) return;
  const int flushIn = MillisecondsToNextFlush();
  // poll wakes no later than the next delayed update; a 1000 ms timeout with 50 ms until the next
  // flush waits 50 ms.
  if (flushIn >= 0) timeoutMs = std::min(timeoutMs, flushIn);
  pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_mountFd, POLLPRI, 0}};
  // The count excludes the mount entry while that descriptor is closed.
  const int count = poll(fds, m_mountFd >= 0 ? 2 : 1, timeoutMs);
  if (count > 0 && (fds[0].revents & POLLIN)) ProcessEvents();
  // A change to mountinfo is signalled with POLLPRI or POLLERR, so both are accepted.
  if (count > 0 && m_mountFd >= 0 && (fds[1].revents & (POLLPRI | POLLERR))) ProcessMountChange();
  // Runs on every call, including a timeout, so due files are reported.
  FlushUpdates();
}
