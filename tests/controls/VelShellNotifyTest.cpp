/*
 * Drives TVelShellNotify, a folder watcher, with real changes in temporary folders and compares
 * the callbacks it raises. A Recorder hooks each callback and turns every event into a "Kind path"
 * string relative to the watched folder. Drain then pumps WaitAndProcess until the folder has been
 * quiet for a while and returns what was collected, so every expectation is an ordered list of
 * such strings. Activate sets the update delay and root kind before the path and switching on.
 * Further tests cover watch counting and limits, XDG root resolution, mount table changes and
 * symbolic links.
 */
#include "controls/VelShellNotify.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Events = std::vector<std::string>;

namespace {

// Owns a unique temporary folder, created by mkdtemp, and deletes it with all its contents on
// destruction.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "qe-notify-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer that data()
    // gives.
    m_path = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(m_path); }
  // Joins a relative name onto the folder; dir / "d/f" gives "<dir>/d/f".
  std::string operator/(const std::string& rel) const { return (m_path / rel).string(); }
  std::string Path() const { return m_path.string(); }

 private:
  fs::path m_path;
};

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Sets an environment variable for its own lifetime, then restores the previous value or removes
// the variable if it had none.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    // The comma operator stores the old value and marks that one existed, in one statement.
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    setenv(name, value.c_str(), 1);
  }
  // Only the name pointer is kept, so name must outlive the object; the tests pass string
  // literals.
  ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

 private:
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};

// Records every event as "Kind path" with paths relative to the watched folder.
class Recorder {
 public:
  Recorder(TVelShellNotify& notify, std::string base) : m_notify(notify), m_base(std::move(base)) {
    // Builds a handler for one-path events that records the given kind with the relative path.
    auto single = [this](const char* kind) {
      return [this, kind](TVelShellNotify*, const std::string& p) { events.push_back(std::string(kind) + " " + Rel(p)); };
    };
    // The same for two-path events (renames), which record both paths.
    auto twin = [this](const char* kind) {
      return [this, kind](TVelShellNotify*, const std::string& a, const std::string& b) {
        events.push_back(std::string(kind) + " " + Rel(a) + " " + Rel(b));
      };
    };
    notify.OnCreate = single("Create");
    notify.OnDelete = single("Delete");
    notify.OnMakeDir = single("MakeDir");
    notify.OnRemoveDir = single("RemoveDir");
    notify.OnAttributesChanged = single("AttributesChanged");
    notify.OnUpdateDir = single("UpdateDir");
    notify.OnUpdate = single("Update");
    notify.OnRename = twin("Rename");
    notify.OnRenameDir = twin("RenameDir");
    // Errors go to their own list, so events holds only changes.
    notify.OnError = [this](TVelShellNotify*, const std::string& m) { errors.push_back(m); };
  }

  // Processes events until none has come for a while (longer than the update delay).
  Events Drain() {
    // Each new event restarts the 400 ms quiet window. It is longer than the 100 ms update delay
    // set by Activate, so delayed updates still arrive. Events at 0 and 120 ms make the loop end
    // about 520 ms after it started.
    size_t seen = events.size();
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(400)) {
      m_notify.WaitAndProcess(50);
      if (events.size() != seen) {
        seen = events.size();
        quietSince = std::chrono::steady_clock::now();
      }
    }
    Events out;
    // The swap hands back the events and leaves the list empty for the next round.
    out.swap(events);
    return out;
  }

  Events events;
  std::vector<std::string> errors;

 private:
  // With an empty base, paths stay absolute. The base itself becomes ".", and "<base>/d/f" becomes
  // "d/f". The check includes the slash, so "<base>x/f" is left whole. rfind from position 0 is a
  // starts-with test.
  std::string Rel(const std::string& p) const {
    if (m_base.empty()) return p;
    if (p == m_base) return ".";
    if (p.rfind(m_base + "/", 0) == 0) return p.substr(m_base.size() + 1);
    return p;
  }
  TVelShellNotify& m_notify;
  std::string m_base;
};

// Shared setup: a short update delay and a custom-path root pointed at folder, then switched on.
void Activate(TVelShellNotify& notify, const std::string& folder) {
  notify.SetUpdateDelay(100);
  notify.SetRootFolder(artCustomPath);
  notify.SetPath(folder);
  notify.SetActive(true);
}

}  // namespace

TEST(VelShellNotify, FileAndFolderOperationsRaiseTheirEventsInOrder) {
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> prepare;
    std::function<void(const TempFolder&)> act;
    Events expected;
  };
  auto none = [](const TempFolder&) {};
  auto fileA = [](const TempFolder& d) { WriteFile(d / "a", "old"); };
  auto folderD = [](const TempFolder& d) { fs::create_directory(d / "d"); };
  // Each case prepares a fresh folder, then acts, then lists the events expected in order.
  const Case cases[] = {
      {"create", none, [](const TempFolder& d) { WriteFile(d / "a", ""); }, {"Create a", "UpdateDir ."}},
      {"create and write", none, [](const TempFolder& d) { WriteFile(d / "a", "x"); },
       {"Create a", "Update a", "UpdateDir ."}},
      {"change", fileA, [](const TempFolder& d) { WriteFile(d / "a", "new text"); }, {"Update a", "UpdateDir ."}},
      {"rename", fileA, [](const TempFolder& d) { fs::rename(d / "a", d / "b"); }, {"Rename a b", "UpdateDir ."}},
      {"delete", fileA, [](const TempFolder& d) { fs::remove(d / "a"); }, {"Delete a", "UpdateDir ."}},
      {"chmod", fileA, [](const TempFolder& d) { chmod((d / "a").c_str(), 0600); },
       {"AttributesChanged a", "UpdateDir ."}},
      {"mkdir", none, [](const TempFolder& d) { fs::create_directory(d / "d"); }, {"MakeDir d", "UpdateDir ."}},
      {"rmdir", folderD, [](const TempFolder& d) { fs::remove(d / "d"); }, {"RemoveDir d", "UpdateDir ."}},
      {"rename folder", folderD, [](const TempFolder& d) { fs::rename(d / "d", d / "e"); },
       {"RenameDir d e", "UpdateDir ."}},
      {"below a sub-folder", folderD, [](const TempFolder& d) { WriteFile(d / "d/f", ""); },
       {"Create d/f", "UpdateDir d"}},
      {"move between folders", [](const TempFolder& d) { fs::create_directory(d / "d"), WriteFile(d / "a", ""); },
       [](const TempFolder& d) { fs::rename(d / "a", d / "d/a"); }, {"Rename a d/a", "UpdateDir .", "UpdateDir d"}},
      // another program saving over a document: write a temporary file, rename it over the original
      {"atomic save", [](const TempFolder& d) { WriteFile(d / "doc.txt", "v1"); },
       [](const TempFolder& d) {
         // Writes a temporary file, then renames it over the original. The rename onto an existing
         // name is expected as a single Rename event.
         WriteFile(d / "doc.tmp", "v2");
         fs::rename(d / "doc.tmp", d / "doc.txt");
       },
       {"Create doc.tmp", "Update doc.tmp", "Rename doc.tmp doc.txt", "UpdateDir ."}},
  };
  // Every case gets its own folder and notifier.
  for (const Case& c : cases) {
    TempFolder dir;
    c.prepare(dir);
    // The notifier is built only after prepare, so the preparation itself is never reported.
    TVelShellNotify notify;
    Recorder rec(notify, dir.Path());
    Activate(notify, dir.Path());
    c.act(dir);
    // The expected lists show item events first and the folder's UpdateDir last.
    EXPECT_EQ(rec.Drain(), c.expected) << c.name;
    EXPECT_TRUE(rec.errors.empty()) << c.name;
  }
}

TEST(VelShellNotify, NewSubFoldersAreWatchedAsTheyAppear) {
  TempFolder dir;
  fs::create_directory(dir / "old");
  TVelShellNotify notify;
  Recorder rec(notify, dir.Path());
  Activate(notify, dir.Path());

  // Three nested folders appear in one call. The first Drain only clears their events; the point
  // is that the deepest one is already watched.
  fs::create_directories(dir / "a/b/c");
  rec.Drain();
  WriteFile(dir / "a/b/c/f", "");
  EXPECT_EQ(rec.Drain(), (Events{"Create a/b/c/f", "UpdateDir a/b/c"}));

  // a renamed folder reports below its new name
  fs::rename(dir / "old", dir / "new");
  // Discards the rename's own events; what matters is that the folder is watched under its new
  // name.
  rec.Drain();
  WriteFile(dir / "new/f", "");
  EXPECT_EQ(rec.Drain(), (Events{"Create new/f", "UpdateDir new"}));

  // a folder moved in from outside is watched; one moved out is not
  TempFolder outside;
  fs::create_directories(outside / "in/deep");
  // A whole tree moved in is reported only as its top folder. The check after it shows the deep
  // folder is watched as well.
  fs::rename(outside / "in", dir / "in");
  EXPECT_EQ(rec.Drain(), (Events{"MakeDir in", "UpdateDir ."}));
  WriteFile(dir / "in/deep/f", "");
  EXPECT_EQ(rec.Drain(), (Events{"Create in/deep/f", "UpdateDir in/deep"}));
  // Moving a folder out reports RemoveDir, and writes there afterwards raise nothing.
  fs::rename(dir / "a", outside / "a");
  EXPECT_EQ(rec.Drain(), (Events{"RemoveDir a", "UpdateDir ."}));
  WriteFile(outside / "a/b/c/g", "");
  EXPECT_EQ(rec.Drain(), Events{});
}

TEST(VelShellNotify, ItemsMovedAcrossTheEdgeAppearAndDisappear) {
  TempFolder dir, outside;
  WriteFile(dir / "a", "");
  WriteFile(outside / "b", "");
  TVelShellNotify notify;
  Recorder rec(notify, dir.Path());
  Activate(notify, dir.Path());
  // Only one end of each move is watched. Leaving is seen as Delete and arriving as Create, not as
  // Rename.
  fs::rename(dir / "a", outside / "a");
  fs::rename(outside / "b", dir / "b");
  EXPECT_EQ(rec.Drain(), (Events{"Delete a", "Create b", "UpdateDir ."}));
}

TEST(VelShellNotify, ActiveAndReRegistration) {
  TempFolder first, second;
  TVelShellNotify notify;
  // An empty base keeps the recorded paths absolute, so both folders can be told apart.
  Recorder rec(notify, "");
  EXPECT_EQ(notify.About(), "TVelShellNotify,1.0");
  EXPECT_EQ(notify.RootFolder(), artDesktop);

  notify.SetRootFolder(artCustomPath);
  notify.SetPath(first.Path());
  WriteFile(first / "before", "");
  // Not yet switched on: no descriptor is open and nothing is recorded.
  EXPECT_EQ(notify.FileDescriptor(), -1);
  EXPECT_EQ(rec.Drain(), Events{});

  notify.SetActive(true);
  WriteFile(first / "a", "");
  EXPECT_EQ(rec.Drain(), (Events{"Create " + first / "a", "UpdateDir " + first.Path()}));

  notify.SetPath(second.Path());  // while active: only the new folder
  EXPECT_EQ(notify.WatchedRoot(), second.Path());
  WriteFile(first / "b", "");
  WriteFile(second / "c", "");
  EXPECT_EQ(rec.Drain(), (Events{"Create " + second / "c", "UpdateDir " + second.Path()}));

  notify.SetActive(false);
  WriteFile(second / "d", "");
  EXPECT_EQ(rec.Drain(), Events{});
  // Switching off also drops every watch.
  EXPECT_TRUE(notify.WatchedFolders().empty());
}

TEST(VelShellNotify, WatchSetIsCountedAndNotRecursive) {
  TempFolder dir;
  fs::create_directory(dir / "sub");
  TVelShellNotify notify;
  Recorder rec(notify, dir.Path());
  // The resolution table further down gives this root kind no folder, so only the watches added by
  // hand apply.
  notify.SetRootFolder(artControlPanel);  // nothing corresponds here: no root tree
  // The same folder with and without a trailing slash is listed once, but both additions are
  // counted.
  notify.AddWatch(dir.Path() + "/");
  notify.AddWatch(dir.Path());
  notify.SetActive(true);
  EXPECT_EQ(notify.WatchedFolders(), std::vector<std::string>{dir.Path()});

  WriteFile(dir / "a", "");
  // sub/b is not reported because added watches do not reach into subfolders.
  WriteFile(dir / "sub/b", "");
  EXPECT_EQ(rec.Drain(), (Events{"Create a", "UpdateDir ."}));
  notify.RemoveWatch(dir.Path());  // a second user still holds it
  WriteFile(dir / "c", "");
  EXPECT_EQ(rec.Drain(), (Events{"Create c", "UpdateDir ."}));
  // The second removal drops the last hold, so nothing is reported after it.
  notify.RemoveWatch(dir.Path());
  WriteFile(dir / "d", "");
  EXPECT_EQ(rec.Drain(), Events{});
}

TEST(VelShellNotify, WatchLimitIsReportedOnceAndWatchingGoesOn) {
  TempFolder dir;
  for (const char* sub : {"s1", "s2", "s3", "s4", "s5"}) fs::create_directory(dir / sub);
  TVelShellNotify notify;
  Recorder rec(notify, dir.Path());
  // The root plus five subfolders are six folders against a limit of three. Exactly three are
  // watched and one error is reported.
  notify.SetMaxWatches(3);
  Activate(notify, dir.Path());
  EXPECT_EQ(rec.errors.size(), 1u);
  EXPECT_EQ(notify.WatchedFolders().size(), 3u);
  fs::create_directory(dir / "s6");  // still over the limit: no second report
  WriteFile(dir / "a", "");
  // Changes in the watched folders are still reported after the limit was hit.
  EXPECT_EQ(rec.Drain(), (Events{"MakeDir s6", "Create a", "UpdateDir ."}));
  EXPECT_EQ(rec.errors.size(), 1u);
}

TEST(VelShellNotify, FileKeptOpenIsReportedAfterTheDelayAndOnlyOnce) {
  TempFolder dir;
  WriteFile(dir / "log", "");
  TVelShellNotify notify;
  Recorder rec(notify, dir.Path());
  Activate(notify, dir.Path());
  // The descriptor stays open across both writes. Drain returns after the update delay with one
  // Update, before the close.
  const int fd = open((dir / "log").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "line\n", 5), 5);
  ASSERT_EQ(write(fd, "line\n", 5), 5);
  EXPECT_EQ(rec.Drain(), (Events{"Update log", "UpdateDir ."}));
  close(fd);
  // Closing the file adds no second report.
  EXPECT_EQ(rec.Drain(), Events{});
}

TEST(VelShellNotify, RemovedRootIsReported) {
  TempFolder parent;
  fs::create_directory(parent / "root");
  TVelShellNotify notify;
  Recorder rec(notify, parent / "root");
  Activate(notify, parent / "root");
  fs::remove(parent / "root");
  // Removing the watched folder itself gives one RemoveDir for "." and no UpdateDir.
  EXPECT_EQ(rec.Drain(), (Events{"RemoveDir ."}));
}

TEST(VelShellNotify, SpecialFoldersResolveToXdgFolders) {
  TempFolder home;
  // The three variables point every XDG lookup into the temporary home, and ScopedEnv restores
  // them at the end of the test.
  ScopedEnv h("HOME", home.Path());
  ScopedEnv config("XDG_CONFIG_HOME", home / "cfg");
  ScopedEnv data("XDG_DATA_HOME", home / "data");
  fs::create_directory(home / "cfg");
  // The desktop entry uses $HOME, which is expanded; the documents entry is absolute. Folders not
  // listed fall back to their defaults under HOME, XDG_CONFIG_HOME or XDG_DATA_HOME.
  WriteFile(home / "cfg/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/바탕화면\"\n"
                                         "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  struct Case {
    TVelRootFolder root;
    std::string expected;
  };
  const Case cases[] = {
      {artDesktop, home / "바탕화면"},       {artDesktopDirectory, home / "바탕화면"},
      {artMyDocuments, "/srv/docs"},         {artTemplates, home / "Templates"},
      {artStartMenu, home / "data/applications"}, {artStartup, home / "cfg/autostart"},
      {artRecycleBin, home / "data/Trash/files"}, {artFonts, home / "data/fonts"},
      {artCommonStartMenu, "/usr/share/applications"}, {artCommonStartup, "/etc/xdg/autostart"},
      {artControlPanel, ""}, {artPrinters, ""}, {artNetwork, ""}, {artDrives, ""},
      {artCustomPath, home / "바탕화면"},  // no path: the desktop, as for a path that does not exist
  };
  // Called with an empty path. Kinds with no folder resolve to an empty string, and a custom path
  // with no path gives the desktop.
  for (const Case& c : cases) EXPECT_EQ(ResolveRootFolder(c.root, ""), c.expected) << c.root;
  // A trailing slash is dropped.
  EXPECT_EQ(ResolveRootFolder(artCustomPath, home.Path() + "/cfg/"), home / "cfg");
  // A custom path that does not exist falls back to the desktop.
  EXPECT_EQ(ResolveRootFolder(artCustomPath, home / "missing"), home / "바탕화면");
  // A custom path has no folder number.
  EXPECT_EQ(ShellFolderNumber(artCustomPath), -1);
  EXPECT_EQ(ShellFolderNumber(artDrives), 17);
  EXPECT_EQ(ShellFolderNumber(artCommonPrinters), 27);

  // a root without a folder here watches nothing but stays switched on
  TVelShellNotify notify;
  notify.SetRootFolder(artDesktop);
  notify.SetActive(true);
  // Switched on with nothing to watch, the component stays active and its watched root is empty.
  EXPECT_TRUE(notify.Active());
  EXPECT_EQ(notify.WatchedRoot(), "");
}

TEST(VelShellNotify, MountPointsWithoutPseudoFileSystems) {
  std::ifstream in(QE_TEST_DIR "/fixtures/mountinfo.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The expected set lists the only mount points that survive from the fixture; pseudo file
  // systems are left out.
  EXPECT_EQ(ParseMountPoints(text),
            (std::set<std::string>{"/", "/run", "/media/user/USB STICK", "/home/user/remote"}));
}

TEST(VelShellNotify, DrivesAddedAndRemovedFromTheMountTable) {
  std::ifstream in(QE_TEST_DIR "/fixtures/mountinfo.txt");
  std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // the stick is pulled, a disc goes in
  std::string after = before.substr(0, before.find("95 28"));
  after += "97 28 11:0 / /media/user/CDROM ro,nosuid,nodev,relatime shared:52 - iso9660 /dev/sr0 ro\n";
  after += before.substr(before.find("96 28"));
  // A pseudo file system mount is appended; it must not appear as a new drive.
  after += "98 23 0:50 / /proc/sys/fs/binfmt_misc rw,relatime shared:53 - binfmt_misc binfmt_misc rw\n";

  TVelShellNotify notify;
  Events events;
  notify.OnDriveAdded = [&](TVelShellNotify*, const std::string& p) { events.push_back("DriveAdded " + p); };
  notify.OnDriveRemoved = [&](TVelShellNotify*, const std::string& p) { events.push_back("DriveRemoved " + p); };
  // Sets the baseline table. No events are recorded from it, since exactly two are expected after
  // the apply.
  notify.SetMountTable(before);
  notify.ApplyMountTable(after);
  // The removal is reported before the addition.
  EXPECT_EQ(events, (Events{"DriveRemoved /media/user/USB STICK", "DriveAdded /media/user/CDROM"}));
  // Applying the same table again reports nothing.
  notify.ApplyMountTable(after);
  EXPECT_EQ(events.size(), 2u);

  // switched on with the drives as root, the component listens to the real mount table
  notify.SetRootFolder(artDrives);
  notify.SetActive(true);
  // With the drives as root, a descriptor on the system mount table is open, and no folder is
  // watched.
  EXPECT_GE(notify.MountDescriptor(), 0);
  EXPECT_EQ(notify.WatchedRoot(), "");
}

TEST(VelShellNotify, RootThroughASymbolicLinkButNoLinksBelowIt) {
  TempFolder dir, target, elsewhere;
  // The root is reached through a link, and the target holds a second link that points outside.
  fs::create_directory_symlink(target.Path(), dir / "link");
  fs::create_directory_symlink(elsewhere.Path(), target / "loop");
  TVelShellNotify notify;
  Recorder rec(notify, dir / "link");
  Activate(notify, dir / "link");
  // The watched root keeps the link's path rather than the resolved target.
  EXPECT_EQ(notify.WatchedRoot(), dir / "link");
  // The inner link is not followed, so only the root is watched.
  EXPECT_EQ(notify.WatchedFolders(), std::vector<std::string>{dir / "link"});
  WriteFile(target / "a", "");
  WriteFile(elsewhere / "b", "");
  // "a" is reported relative to the link path, while a write behind the inner link raises nothing.
  EXPECT_EQ(rec.Drain(), (Events{"Create a", "UpdateDir ."}));
}
