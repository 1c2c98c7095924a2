// File-system change notification: reports creations, deletions, renames and changes below a
// root folder, and below the folders in a watch set, as events with paths.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum TVelRootFolder {
  artCustomPath,
  artDesktop,
  artProgramFiles,
  artControlPanel,
  artPrinters,
  artMyDocuments,
  artFavorites,
  artStartup,
  artRecent,
  artSendTo,
  artRecycleBin,
  artStartMenu,
  artDesktopDirectory,
  artDrives,
  artNetwork,
  artNethoodDirectory,
  artFonts,
  artTemplates,
  artCommonStartMenu,
  artCommonProgramFiles,
  artCommonStartup,
  artCommonDesktopDirectory,
  artCommonAppData,
  artCommonPrinters,
};

// The shell folder number of a root (-1 for artCustomPath), as settings files store it.
int ShellFolderNumber(TVelRootFolder root);

// The folder that stands for a special folder here: the XDG user directories and data folders.
// "" when nothing corresponds (control panel, printers, network…) or for artDrives, which is
// watched through the mount table instead of a folder. artCustomPath gives `customPath` when it
// names an existing folder, otherwise the desktop.
std::string ResolveRootFolder(TVelRootFolder root, const std::string& customPath);

// Mount points of a /proc/self/mountinfo text, without the kernel's pseudo file systems.
std::set<std::string> ParseMountPoints(std::string_view mountInfo);

class TVelShellNotify {
 public:
  using TVelNotifySingle = std::function<void(TVelShellNotify* sender, const std::string& path)>;
  using TVelNotifyDouble =
      std::function<void(TVelShellNotify* sender, const std::string& oldPath, const std::string& newPath)>;

  TVelShellNotify();
  virtual ~TVelShellNotify();
  TVelShellNotify(const TVelShellNotify&) = delete;
  TVelShellNotify& operator=(const TVelShellNotify&) = delete;

  bool Active() const { return m_active; }
  void SetActive(bool value);
  TVelRootFolder RootFolder() const { return m_rootFolder; }
  void SetRootFolder(TVelRootFolder value);
  const std::string& Path() const { return m_path; }
  void SetPath(std::string value);
  std::string About() const { return "TVelShellNotify,1.0"; }

  // The watch set: folders whose direct contents are watched (the folders of open documents,
  // the explorer's folder). Counted, so two documents in one folder can add and remove it
  // independently. Kept while inactive and watched again on activation.
  void AddWatch(const std::string& folder);
  void RemoveWatch(const std::string& folder);

  // At most this many folders are watched; past it (or past the system's limit) the component
  // reports through OnError once and goes on with what it watches.
  int MaxWatches() const { return m_maxWatches; }
  void SetMaxWatches(int value) { m_maxWatches = value; }
  // A file that is written without being closed is reported this long after its first change.
  int UpdateDelay() const { return m_updateDelayMs; }
  void SetUpdateDelay(int milliseconds) { m_updateDelayMs = milliseconds; }

  TVelNotifyDouble OnRename;
  TVelNotifySingle OnCreate;
  TVelNotifySingle OnDelete;
  TVelNotifySingle OnMakeDir;
  TVelNotifySingle OnRemoveDir;
  TVelNotifySingle OnDriveRemoved;
  TVelNotifySingle OnDriveAdded;
  TVelNotifySingle OnAttributesChanged;
  TVelNotifySingle OnUpdateDir;
  TVelNotifySingle OnUpdate;
  TVelNotifyDouble OnRenameDir;
  // Something could not be watched (a limit, a failed inotify instance); the component goes on.
  std::function<void(TVelShellNotify* sender, const std::string& message)> OnError;

  // The root folder in force ("" when none) and every folder watched now.
  const std::string& WatchedRoot() const { return m_treeRoot; }
  std::vector<std::string> WatchedFolders() const;

  // Event-loop plumbing. The descriptors are -1 while inactive; a GUI waits for them to become
  // readable (the mount descriptor signals "exceptional", POLLPRI) and then calls the matching
  // Process function. Nothing here blocks.
  int FileDescriptor() const { return m_fd; }
  int MountDescriptor() const { return m_mountFd; }
  void ProcessEvents();
  void ProcessMountChange();
  // Compares a mount table with the one seen before and raises OnDriveAdded / OnDriveRemoved
  // for the mount points that appeared or went. SetMountTable only records one.
  void ApplyMountTable(std::string_view mountInfo);
  void SetMountTable(std::string_view mountInfo);
  // Reports files changed without being closed once UpdateDelay has passed.
  void FlushUpdates();
  // Milliseconds until FlushUpdates has something to report, -1 when nothing is pending.
  int MillisecondsToNextFlush() const;
  // For programs without an event loop: waits up to `timeoutMs` and processes what came.
  void WaitAndProcess(int timeoutMs);

 protected:
  // Called after the descriptors were opened or closed.
  virtual void DescriptorsChanged() {}

 private:
  using Clock = std::chrono::steady_clock;
  struct Watch {
    std::string path;
    bool inSet = false;   // a folder of the watch set
    bool inTree = false;  // a folder of the recursive root
  };
  struct RawEvent {
    int wd;
    uint32_t mask;
    uint32_t cookie;
    std::string name;
  };
  struct PendingMove {
    uint32_t cookie;
    std::string path;
    bool isDir;
  };

  void Register();
  void Unregister();
  int AddFolder(const std::string& folder, bool inSet, bool inTree);
  void DropWatch(int wd);
  void AddTree(const std::string& root);
  void RemoveTree(const std::string& root);
  void RenameTree(const std::string& oldRoot, const std::string& newRoot);
  void ReportLimit(const std::string& folder);
  void Decode(const std::vector<RawEvent>& batch);
  void DecodeSelfEvent(int wd, uint32_t mask);
  void NoteFolderChanged(const std::string& folder);
  void RaiseFolderUpdates();
  void OpenMountTable();

  bool m_active = false;
  TVelRootFolder m_rootFolder = artDesktop;
  std::string m_path;
  int m_maxWatches = 8192;
  int m_updateDelayMs = 200;

  int m_fd = -1;
  int m_mountFd = -1;
  std::string m_treeRoot;
  std::map<std::string, int> m_watchSet;  // folder -> count of AddWatch calls
  std::unordered_map<int, Watch> m_watches;
  std::map<std::string, int> m_wdByPath;
  std::set<std::string> m_mounts;
  std::map<std::string, Clock::time_point> m_dirty;
  std::vector<std::string> m_changedFolders;
  bool m_limitReported = false;
  unsigned m_generation = 0;  // changes whenever the watches are dropped or rebuilt
};
