// Where recovery files live and which editor may take them: a session's files are offered
// only once its editor has ended, and to one other editor at a time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "RecoveryTestSupport.h"
#include "recovery/RecoveryFolder.h"
#include "text/TextSnapshot.h"
#include "text/VelEditorStrings.h"

namespace {

// Writes a recovery file whose header name is "/tmp/" followed by the text itself, so the name
// offered later tells which sample it came from: "one" is offered as "/tmp/one".
void WriteSample(const std::string& fileName, const std::string& text) {
  TVelEditorStrings lines;
  lines.LoadFromBuffer(text);
  TRecoveryHeader h;
  h.Name = "/tmp/" + text;
  WriteRecoveryFile(fileName, h, lines.TakeSnapshot());
}

// Sorts the header names so the comparisons below do not depend on the order in which the folder
// lists its files.
std::vector<std::string> OfferedNames(const TRecoveryOrphans& orphans) {
  std::vector<std::string> names;
  for (const auto& f : orphans.Files) names.push_back(f.Header.Name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RecoveryFolderPath, FollowsTheProfileAndTheStateHome) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* expected;
  };
  // A relative XDG_STATE_HOME is passed over in favour of HOME, a trailing slash in "/var/st/" or
  // "/p/q/" gives no doubled separator, and QUOREDIT_HOME wins over XDG_STATE_HOME when both are
  // set.
  const Case cases[] = {
      {"default", {{"HOME", "/home/u"}}, "/home/u/.local/state/quoredit/recovery"},
      {"state home", {{"HOME", "/home/u"}, {"XDG_STATE_HOME", "/var/st/"}}, "/var/st/quoredit/recovery"},
      {"relative state home ignored", {{"HOME", "/home/u"}, {"XDG_STATE_HOME", "st"}}, "/home/u/.local/state/quoredit/recovery"},
      {"separate profile", {{"HOME", "/home/u"}, {"XDG_STATE_HOME", "/var/st"}, {"QUOREDIT_HOME", "/p/q/"}}, "/p/q/recovery"},
  };
  for (const Case& c : cases) {
    // Gives an empty string for any variable the case does not list.
    auto env = [&](const std::string& n) {
      auto it = c.env.find(n);
      return it == c.env.end() ? std::string() : it->second;
    };
    EXPECT_EQ(RecoveryFolderPath(env), c.expected) << c.name;
  }
}

TEST(RecoveryFolder, MadePrivateWithItsParents) {
  TempFolder dir;
  const std::string folder = dir.Path() + "/state/quoredit/recovery";
  // The "state" and "quoredit" levels do not exist yet and must be created along the way.
  MakeRecoveryFolder(folder);
  EXPECT_EQ(ModeOf(folder), 0700);
  ::chmod(folder.c_str(), 0755);
  MakeRecoveryFolder(folder);
  EXPECT_EQ(ModeOf(folder), 0700) << "an existing folder is made private again";
}

TEST(RecoverySession, FilesAreOfferedOnlyAfterTheirEditorEnded) {
  TempFolder dir;
  const std::string folder = dir.Path();
  // Held through a unique_ptr so the first session can end in the middle of the test with reset().
  auto first = std::make_unique<TRecoveryLock>(TRecoveryLock::CreateSession(folder));
  TRecoveryLock second = TRecoveryLock::CreateSession(folder);
  EXPECT_NE(first->Id(), second.Id());
  WriteSample(first->FileFor(1), "one");
  WriteSample(first->FileFor(2), "two");
  WriteSample(second.FileFor(1), "mine");

  // While the first lock lives nothing is offered, and the second editor's own file "mine" is
  // never offered to itself either.
  EXPECT_TRUE(FindOrphans(folder, second.Id()).Files.empty()) << "the first editor still runs";
  first.reset();  // the editor ends without tidying up, as a crash would
  TRecoveryOrphans taken = FindOrphans(folder, second.Id());
  EXPECT_EQ(OfferedNames(taken), (std::vector<std::string>{"/tmp/one", "/tmp/two"}));
  // The one lock taken over is the ended first session's, which the second editor now holds.
  ASSERT_EQ(taken.Locks.size(), 1u);

  TRecoveryLock third = TRecoveryLock::CreateSession(folder);
  TRecoveryOrphans forThird = FindOrphans(folder, third.Id());
  EXPECT_EQ(OfferedNames(forThird), std::vector<std::string>{}) << "the second editor holds them now";
  (void)forThird;
}

// A session that ended without writing any files is simply cleared away: FindOrphans deletes its
// lock file, and Retire then deletes the caller's own lock, leaving the folder empty.
TEST(RecoverySession, EndedSessionWithoutFilesLosesItsLockFile) {
  TempFolder dir;
  std::string id;
  {
    TRecoveryLock gone = TRecoveryLock::CreateSession(dir.Path());
    id = gone.Id();
  }
  TRecoveryLock own = TRecoveryLock::CreateSession(dir.Path());
  EXPECT_TRUE(FindOrphans(dir.Path(), own.Id()).Files.empty());
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{own.Id() + ".lock"});
  own.Retire();
  EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

TEST(RecoverySession, ForeignFilesAreListedAndOthersIgnored) {
  TempFolder dir;
  // A .qer file with no session lock behind it is listed as rpForeign, while the .txt file is not
  // listed at all.
  WriteFile(dir.Path() + "/stray.qer", "not ours\n");
  WriteFile(dir.Path() + "/notes.txt", "ignored\n");
  TRecoveryLock own = TRecoveryLock::CreateSession(dir.Path());
  const TRecoveryOrphans found = FindOrphans(dir.Path(), own.Id());
  ASSERT_EQ(found.Files.size(), 1u);
  EXPECT_EQ(found.Files[0].Problem, rpForeign);
}

// The owner is a real process: while it lives its files are not offered; killed, they are.
TEST(RecoverySession, KilledEditorProcessLeavesItsFilesToTheNext) {
  TempFolder dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // The child creates the session and writes its file, then signals through the pipe; the parent
  // blocks on read until then, so the first FindOrphans surely sees a live owner.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TRecoveryLock session = TRecoveryLock::CreateSession(dir.Path());
    WriteSample(session.FileFor(1), "unsaved");
    (void)!::write(ready[1], "x", 1);
    // The child never returns into the test, so it ends only by the SIGKILL below.
    for (;;) ::pause();
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  TRecoveryLock own = TRecoveryLock::CreateSession(dir.Path());
  EXPECT_TRUE(FindOrphans(dir.Path(), own.Id()).Files.empty());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(OfferedNames(FindOrphans(dir.Path(), own.Id())), std::vector<std::string>{"/tmp/unsaved"});
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
