// Saving never destroys a file. Every way a file is written (plain, through a symbolic link, one
// of several hard links, in a folder that takes no new file, a backup) meets a disk that fails
// at each step and must leave the old bytes; a real full disk does the same where the tests may
// mount one. A save that works keeps what the file was: owner, group, mode with set-ID bits,
// extended attributes. Names that are no regular file are refused without blocking.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <grp.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "FifoUnblocker.h"
#include "ModeAtRename.h"
#include "text/FileIO.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t Nobody = 65534;  // Debian's nobody:nogroup

struct TempDir {
  fs::path path;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "qe-save-XXXXXX").string();
    path = mkdtemp(t.data());
    chmod(path.c_str(), 0755);  // another user may have to enter it
  }
  ~TempDir() {
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(path, ec))
      if (e.is_directory(ec)) chmod(e.path().c_str(), 0755);
    fs::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

void Write(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
std::string Read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
struct stat Stat(const std::string& name) {
  struct stat st {};
  stat(name.c_str(), &st);
  return st;
}

// Content large enough that a write fails part of the way through it.
std::string Content(char fill, size_t size) {
  std::string s;
  for (size_t i = 0; s.size() < size; ++i) s += std::string(1, fill) + std::to_string(i) + "\n";
  return s;
}

// Temporary files a save left behind in folder.
int Leftovers(const std::string& folder) {
  int n = 0;
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".quoredit-") != std::string::npos) ++n;
  return n;
}

class TFaultScope {
 public:
  explicit TFaultScope(TFileFaultHook hook) { SetFileFaultHook(std::move(hook)); }
  ~TFaultScope() { SetFileFaultHook({}); }
};

// Runs body in a child process, as another user when uid is given (the caller is root then),
// so a test can drop privileges or mount without touching the test program. body returns ""
// when all went well, else what went wrong.
std::string InChild(const std::function<std::string()>& body, uid_t uid = static_cast<uid_t>(-1)) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    std::string result;
    const gid_t group = static_cast<gid_t>(uid);
    if (uid != static_cast<uid_t>(-1) && (setgroups(1, &group) != 0 || setgid(group) != 0 || setuid(uid) != 0))
      result = "cannot become user " + std::to_string(uid);
    else
      result = body();
    if (write(out[1], result.data(), result.size()) < 0) {}
    _exit(0);
  }
  close(out[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the child died: " + result;
  return result;
}

// One way a file is written: what set-up makes, which name is saved, where the bytes live.
struct TSavePath {
  const char* name;
  bool inPlace;     // written in place rather than through a temporary file
  bool otherUser;   // must run as a user who cannot write the folder (root runs it as nobody)
  std::function<std::string(const TempDir&, const std::string& old)> setUp;  // returns the name saved
  const char* real;   // the file that holds the bytes, relative to the folder
  bool backup = false;  // saved as a backup copy of "original.txt"
};

const TSavePath SavePaths[] = {
    {"plain", false, false, [](const TempDir& d, const std::string& old) { Write(d.File("plain.txt"), old); return d.File("plain.txt"); }, "plain.txt"},
    {"symbolic link", false, false,
     [](const TempDir& d, const std::string& old) {
       fs::create_directory(d.path / "elsewhere");
       Write(d.File("elsewhere/target.txt"), old);
       fs::create_symlink("elsewhere/target.txt", d.path / "link.txt");
       return d.File("link.txt");
     },
     "elsewhere/target.txt"},
    {"hard link", true, false,
     [](const TempDir& d, const std::string& old) {
       Write(d.File("first.txt"), old);
       fs::create_hard_link(d.path / "first.txt", d.path / "second.txt");
       return d.File("second.txt");
     },
     "first.txt"},
    {"read-only folder", true, true,
     [](const TempDir& d, const std::string& old) {
       fs::create_directory(d.path / "locked");
       Write(d.File("locked/file.txt"), old);
       if (geteuid() == 0) {
         chown(d.File("locked").c_str(), Nobody, Nobody);
         chown(d.File("locked/file.txt").c_str(), Nobody, Nobody);
       }
       chmod(d.File("locked").c_str(), 0555);
       return d.File("locked/file.txt");
     },
     "locked/file.txt"},
    {"backup", false, false,
     [](const TempDir& d, const std::string& old) {
       Write(d.File("original.txt"), "the original\n");
       Write(d.File("original.BAK"), old);  // the previous backup
       return d.File("original.BAK");
     },
     "original.BAK", true},
};

void Save(const TSavePath& path, const std::string& name, const std::string& content, const TempDir& dir) {
  if (path.backup) WriteFileSafely(name, content, TWriteOptions{dir.File("original.txt")});
  else WriteFileSafely(name, content);
}

// Saves over path with a disk failing as hook says; "" when the file holds either its old bytes
// (and the save failed) or the new ones (and it did not), and the links are as they were.
std::string SaveAndCheck(const TSavePath& path, const TempDir& dir, const std::string& name, TFileFaultHook hook,
                         bool mustFail) {
  const std::string old = Content('o', 150 * 1024), fresh = Content('n', 300 * 1024);
  const std::string real = dir.File(path.real);
  const struct stat before = Stat(real);
  std::string failure;
  {
    TFaultScope faults(std::move(hook));
    try {
      Save(path, name, fresh, dir);
    } catch (const EFileError& e) {
      failure = e.what();
    }
  }
  std::ostringstream problems;
  const std::string now = Read(real);
  if (failure.empty() && now != fresh) problems << "saved, but the file does not hold the new bytes; ";
  if (!failure.empty() && now != old) problems << "failed (" << failure << ") and the old bytes are gone (" << now.size() << " bytes left); ";
  if (mustFail && failure.empty()) problems << "the failing disk went unnoticed; ";
  if (std::string(path.name) == "symbolic link" && !fs::is_symlink(name)) problems << "the link was replaced; ";
  if (path.inPlace && Stat(real).st_ino != before.st_ino) problems << "the file was replaced, not written in place; ";
  if (std::string(path.name) == "hard link" && Stat(dir.File("second.txt")).st_ino != Stat(dir.File("first.txt")).st_ino)
    problems << "the hard links came apart; ";
  if (const int n = Leftovers(fs::path(real).parent_path()) + Leftovers(dir.path)) problems << n << " temporary files left; ";
  return problems.str();
}

struct TFault {
  const char* name;
  TFileFaultStep step;
  int error;
};

const TFault Faults[] = {
    {"write fails with a full disk halfway", ffsWrite, ENOSPC},
    {"reservation finds no room", ffsReserve, ENOSPC},
    {"fsync fails", ffsSync, EIO},
    {"rename fails", ffsRename, EIO},
};

TFileFaultHook FailAt(TFault fault) {
  return [fault](TFileFaultStep step, const std::string&, size_t offset) {
    if (step != fault.step) return 0;
    return fault.step == ffsWrite && offset < 64 * 1024 ? 0 : fault.error;
  };
}

bool StepApplies(const TSavePath& path, TFileFaultStep step) {
  if (step == ffsReserve) return path.inPlace;
  if (step == ffsRename) return !path.inPlace;
  return true;
}

std::string RunPath(const TSavePath& path, const std::function<std::string(const TempDir&, const std::string&)>& check) {
  TempDir dir;
  const std::string name = path.setUp(dir, Content('o', 150 * 1024));
  if (path.otherUser && geteuid() == 0) return InChild([&] { return check(dir, name); }, Nobody);
  return check(dir, name);
}

}  // namespace

TEST(SafeSave, EveryPathKeepsTheOldBytesWhateverStepFails) {
  for (const TSavePath& path : SavePaths) {
    for (const TFault& fault : Faults) {
      const std::string problems = RunPath(path, [&](const TempDir& dir, const std::string& name) {
        return SaveAndCheck(path, dir, name, FailAt(fault), StepApplies(path, fault.step));
      });
      EXPECT_EQ(problems, "") << path.name << ", " << fault.name;
    }
    // And with a sound disk the save goes through on the same path.
    const std::string problems = RunPath(path, [&](const TempDir& dir, const std::string& name) {
      return SaveAndCheck(path, dir, name, {}, false);
    });
    EXPECT_EQ(problems, "") << path.name << ", no fault";
  }
}

TEST(SafeSave, AFullDiskLeavesEveryFileAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string problems = InChild([] {
    // A mount of our own, seen by nobody else and gone with this process.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return std::string("skip");
    TempDir dir;
    const std::string disk = dir.File("disk");
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m,mode=0777") != 0) return std::string("skip");
    const std::string old = Content('o', 150 * 1024), fresh = Content('n', 400 * 1024);
    std::ostringstream problems;
    auto leaveFree = [&](size_t bytes) {  // fills the disk, then gives back this much
      std::ofstream out(disk + "/filler", std::ios::binary | std::ios::trunc);
      const std::string block(4096, 'f');
      while (out.write(block.data(), block.size()) && out.flush()) {}
      out.close();
      fs::resize_file(disk + "/filler", fs::file_size(disk + "/filler") - bytes);
    };
    auto saved = [&](const std::string& name, bool asNobody) {
      auto attempt = [&] {
        try {
          WriteFileSafely(name, fresh);
          return std::string("saved");
        } catch (const EFileError&) {
          return std::string();
        }
      };
      return (asNobody ? InChild(attempt, Nobody) : attempt()) == "saved";
    };
    auto expectKept = [&](const char* what, const std::string& name, const std::string& real, bool asNobody) {
      if (saved(name, asNobody)) problems << what << ": saved on a full disk; ";
      if (Read(real) != old) problems << what << ": the old bytes are gone; ";
    };
    Write(disk + "/plain.txt", old);
    fs::create_directory(disk + "/other");
    Write(disk + "/other/target.txt", old);
    fs::create_symlink("other/target.txt", disk + "/link.txt");
    Write(disk + "/first.txt", old);
    fs::create_hard_link(disk + "/first.txt", disk + "/second.txt");
    fs::create_directory(disk + "/locked");
    Write(disk + "/locked/file.txt", old);
    chown((disk + "/locked/file.txt").c_str(), Nobody, Nobody);
    chmod((disk + "/locked").c_str(), 0555);
    leaveFree(100 * 1024);  // room for neither a second copy nor the growth
    expectKept("plain", disk + "/plain.txt", disk + "/plain.txt", false);
    expectKept("symbolic link", disk + "/link.txt", disk + "/other/target.txt", false);
    expectKept("hard link", disk + "/second.txt", disk + "/first.txt", false);
    expectKept("read-only folder", disk + "/locked/file.txt", disk + "/locked/file.txt", true);
    // A backup that does not fit leaves no half backup behind.
    try {
      CopyFileSafely(disk + "/plain.txt", disk + "/plain.BAK");
      Write(disk + "/plain.BAK", "");  // fitted after all: the check below needs room again
    } catch (const EFileError&) {
    }
    if (fs::exists(disk + "/plain.BAK") && fs::file_size(disk + "/plain.BAK") != 0) problems << "a half backup was left; ";
    // A smaller version fits in place though no second copy would: the save goes through.
    leaveFree(8 * 1024);
    const std::string smaller = Content('s', 40 * 1024);
    try {
      WriteFileSafely(disk + "/plain.txt", smaller);
    } catch (const EFileError& e) {
      problems << "a smaller version did not fit in place: " << e.what() << "; ";
    }
    if (Read(disk + "/plain.txt") != smaller && Read(disk + "/plain.txt") != old) problems << "the smaller save damaged the file; ";
    if (Leftovers(disk) + Leftovers(disk + "/other") + Leftovers(disk + "/locked")) problems << "temporary files left; ";
    umount2(disk.c_str(), MNT_DETACH);
    return problems.str();
  });
  if (problems == "skip") GTEST_SKIP() << "this system lets no test mount a file system";
  EXPECT_EQ(problems, "");
}

TEST(SafeSave, SetIdBitsModeAndAttributesAreKept) {
  TempDir dir;
  const std::string name = dir.File("tool.sh");
  Write(name, "#!/bin/sh\n");
  for (mode_t mode : {mode_t{04755}, mode_t{02750}, mode_t{0600}}) {
    chmod(name.c_str(), mode);
    WriteFileSafely(name, "#!/bin/sh\necho\n");
    EXPECT_EQ(Stat(name).st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(Read(name), "#!/bin/sh\necho\n");
  }
  chmod(name.c_str(), 0644);
  if (setxattr(name.c_str(), "user.quoredit.origin", "keep me", 7, 0) != 0) GTEST_SKIP() << "no user attributes here";
  // An access list: the owner reads and writes, user 12345 and the group read, others nothing.
  const uint32_t undefined = 0xFFFFFFFF;
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  struct {
    uint32_t version = 2;
    Entry entries[5] = {{0x01, 6, undefined}, {0x02, 4, 12345}, {0x04, 4, undefined}, {0x10, 4, undefined}, {0x20, 0, undefined}};
  } acl;
  const bool hasAcl = setxattr(name.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) == 0;
  WriteFileSafely(name, "changed\n");
  char value[64] = {};
  EXPECT_EQ(getxattr(name.c_str(), "user.quoredit.origin", value, sizeof value), 7);
  EXPECT_STREQ(value, "keep me");
  if (hasAcl) {
    char kept[sizeof acl] = {};
    EXPECT_EQ(getxattr(name.c_str(), "system.posix_acl_access", kept, sizeof kept), static_cast<ssize_t>(sizeof acl));
    EXPECT_EQ(std::memcmp(kept, &acl, sizeof acl), 0);
    EXPECT_EQ(Stat(name).st_mode & 0777, 0640u);
  }
}

TEST(SafeSave, SomeoneElsesFileKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "files of two users need root to set up";
  for (mode_t folderMode : {mode_t{0777}, mode_t{01777}}) {  // an open folder, and a sticky one
    TempDir dir;
    const std::string folder = dir.File("shared"), name = folder + "/notes.txt";
    fs::create_directory(folder);
    chmod(folder.c_str(), folderMode);
    Write(name, "root's text\n");
    chown(name.c_str(), 0, Nobody);  // root's file, writable by nobody's group
    chmod(name.c_str(), 0664);
    const std::string problems = InChild([&] {
      try {
        WriteFileSafely(name, "nobody's change\n");
      } catch (const EFileError& e) {
        return std::string(e.what());
      }
      return std::string();
    }, Nobody);
    EXPECT_EQ(problems, "") << std::oct << folderMode;
    EXPECT_EQ(Read(name), "nobody's change\n");
    EXPECT_EQ(Stat(name).st_uid, 0u);
    EXPECT_EQ(Stat(name).st_gid, Nobody);
    EXPECT_EQ(Stat(name).st_mode & 07777, 0664u);
  }
}

TEST(SafeSave, ABackupHasItsOriginalsModeBeforeItHasItsName) {
  TempDir dir;
  const std::string original = dir.File("secret.txt"), backup = dir.File("secret.BAK");
  Write(original, "private\n");
  chmod(original.c_str(), 0600);
  Write(backup, "older backup\n");
  chmod(backup.c_str(), 0644);
  mode_t atRename = 0;
  {
    TModeAtRename watch(backup);
    CopyFileSafely(original, backup);
    atRename = watch.Mode();
  }
  EXPECT_EQ(atRename, 0600u);
  EXPECT_EQ(Stat(backup).st_mode & 07777, 0600u);
  EXPECT_EQ(Read(backup), "private\n");
  // Set-ID bits do not pass to a backup; a link at the backup's name is replaced, not followed.
  chmod(original.c_str(), 04750);
  const std::string elsewhere = dir.File("elsewhere.txt");
  Write(elsewhere, "not a backup\n");
  fs::remove(backup);
  fs::create_symlink(elsewhere, backup);
  CopyFileSafely(original, backup);
  EXPECT_FALSE(fs::is_symlink(backup));
  EXPECT_EQ(Stat(backup).st_mode & 07777, 0750u);
  EXPECT_EQ(Read(elsewhere), "not a backup\n");
}

TEST(OddFiles, FifosDevicesAndSocketsAreRefusedWithoutBlocking) {
  TempDir dir;
  TFifoUnblocker fifo(dir.File("pipe"));
  ASSERT_TRUE(fifo.Made());
  const std::string socketName = dir.File("socket");
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socketName.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  fs::create_symlink("/dev/zero", dir.path / "zero-link");
  struct Case {
    std::string name;
    TSpecialFileKind kind;
  };
  const Case cases[] = {{fifo.Path(), sfkFifo}, {"/dev/null", sfkDevice}, {dir.File("zero-link"), sfkDevice}, {socketName, sfkSocket}};
  for (const Case& c : cases) {
    EXPECT_EQ(SpecialFileKind(c.name), c.kind) << c.name;
    auto expectRefused = [&](const char* what, const std::function<void()>& call) {
      try {
        call();
        ADD_FAILURE() << what << " took " << c.name;
      } catch (const EFileError& e) {
        EXPECT_EQ(e.SpecialKind(), c.kind) << what << " " << c.name << ": " << e.what();
      }
    };
    expectRefused("reading", [&] { ReadWholeFile(c.name); });
    expectRefused("the reader", [&] { TFileReader reader(c.name); });
    if (c.name != "/dev/null") expectRefused("saving", [&] { WriteFileSafely(c.name, "text\n"); });
  }
  close(sock);
  EXPECT_FALSE(fifo.NeededUnblocking()) << "something blocked on the FIFO";
  EXPECT_EQ(SpecialFileKind(dir.File("missing")), sfkNone);
  EXPECT_EQ(SpecialFileKind(dir.path.string()), sfkNone);
}
