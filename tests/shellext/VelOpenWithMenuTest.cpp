/*
 * Tests the per-user open-with menu entries for several Linux file managers: the Thunar
 * action-list helpers, the quoting of the program path, the choice of language, and
 * TVelOpenWithMenu writing and removing its files under a temporary data and config home. Snapshot
 * captures whole trees, so a test can show that unregistering restores a user's own files byte for
 * byte. When the built editor's path is known, HandOver runs each generated command as its file
 * manager would parse it. It then checks that the running-instance server receives the same
 * absolute paths.
 */
#include "shellext/VelOpenWithMenu.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "LaunchParsers.h"
#include "app/SingleInstance.h"
#include "shellext/LaunchQuoting.h"
#include "shellext/ThunarActions.h"

namespace fs = std::filesystem;

namespace {

// A missing file gives an empty string, since nothing is copied from a stream that failed to open.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates missing parent folders first, so set-up can place a file deep inside an empty home.
void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every file under a folder with its bytes (links as their targets), to compare whole trees.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Keys are relative to root; folders get a trailing slash so an empty folder still counts, and
    // links are recorded by their target text because the iterator does not follow them.
    const std::string rel = e.path().string().substr(root.size());
    if (e.is_symlink()) files[rel] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory()) files[rel + "/"] = "";
    else files[rel] = Read(e.path());
  }
  return files;
}

class TempHome {
 public:
  TempHome() {
    std::string pattern = (fs::temp_directory_path() / "qe-cm-XXXXXX").string();
    // mkdtemp replaces the X's and creates the folder; Data and Config do not exist until the menu
    // code makes them.
    m_root = mkdtemp(pattern.data());
  }
  ~TempHome() { fs::remove_all(m_root); }
  std::string Data() const { return m_root + "/data"; }
  std::string Config() const { return m_root + "/config"; }
  const std::string& Root() const { return m_root; }

 private:
  std::string m_root;
};

const TVelOpenWithTexts English{"Edit with QuorEdit", "Edit With QuorEdit"};
const TVelOpenWithTexts Korean{"QuorEdit로 편집", "QuorEdit로 파일을 편집합니다."};

// A user's existing list, with an escaped ampersand and another program's action, which every edit
// must pass through unchanged.
const std::string ThunarList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n\t<icon>utilities-terminal</icon>\n"
    "\t<name>Open Terminal Here</name>\n\t<unique-id>1600000000000000-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Example &amp; more</description>\n\t<patterns>*</patterns>\n\t<directories/>\n</action>\n"
    "</actions>\n";

TEST(ThunarActions, WellFormedListsOnly) {
  const struct {
    const char* name;
    std::string text;
    bool ok;
  } cases[] = {
      {"Thunar's own list", ThunarList, true},
      {"empty list", EmptyThunarActions(), true},
      {"comment and CDATA", "<!-- x --><actions><action><name><![CDATA[a < b]]></name></action></actions>", true},
      {"character references", "<actions><action><name>&#x41;&#66;&lt;</name></action></actions>", true},
      {"empty file", "", false},
      {"binary junk", std::string("\x00\xff<actions>\x01", 10), false},
      {"truncated", ThunarList.substr(0, ThunarList.size() / 2), false},
      {"unbalanced", "<actions><action></actions></action>", false},
      {"another root", "<menu></menu>", false},
      {"two roots", "<actions/><actions/>", false},
      {"text outside", "<actions/>junk", false},
      {"bare ampersand", "<actions><name>a & b</name></actions>", false},
      {"unterminated attribute", "<actions a=\"x></actions>", false},
  };
  // The binary case passes an explicit length so its leading NUL byte is kept; each failure names
  // its case.
  for (const auto& c : cases) EXPECT_EQ(IsThunarActionList(c.text), c.ok) << c.name;
}

TEST(ThunarActions, ActionComesOutByteForByte) {
  const std::string block = "\t<action>\n\t\t<unique-id>ours</unique-id>\n\t</action>\n";
  // A user's list, the empty template, and two bare lists with and without inner whitespace.
  for (const std::string& list : {ThunarList, EmptyThunarActions(), std::string("<actions></actions>"),
                                  std::string("<actions>\n  </actions>\n")}) {
    const std::string with = WithThunarAction(list, block, "ours");
    EXPECT_TRUE(IsThunarActionList(with)) << with;
    EXPECT_NE(with.find(block), std::string::npos);
    // Adding by the same unique id again changes nothing, and removing returns the input exactly,
    // even when the action was never there.
    EXPECT_EQ(WithThunarAction(with, block, "ours"), with) << "twice gives one";
    EXPECT_EQ(WithoutThunarAction(with, "ours"), list);
    EXPECT_EQ(WithoutThunarAction(list, "ours"), list);
  }
}

// Program paths a user may install to survive the quoting of each command line.
TEST(LaunchQuoting, ProgramPathsSurviveEachParser) {
  // The paths carry a space, quotes, a backslash, $, backticks, a percent sign and non-ASCII
  // bytes, each special to one of the parsers.
  for (const std::string path : {"/usr/bin/quoredit", "/opt/My Apps/quoredit", "/o/it's \"q\"/a\\b/$HOME/`x`/100%/quoredit",
                                 "/홈/편집기/quoredit"}) {
    const std::vector<std::string> files = {"/t/a b.txt"};
    std::vector<std::string> expected = {path, files[0]};
    // The desktop-entry line goes through key-file unescaping and Exec quoting; the shell line
    // gets the file in GLib's single-quote form.
    EXPECT_EQ(DesktopExecArguments(DesktopExecArgument(path) + " %F", files), expected) << path;
    EXPECT_EQ(ShellStyleWords(ShellWord(path) + " " + GlibShellQuote(files[0])), expected) << path;
  }
}

TEST(OpenWithMenu, TextsFollowTheUsersLanguage) {
  const struct {
    const char* all;
    const char* messages;
    const char* lang;
    bool korean;
  } cases[] = {{"", "", "ko_KR.UTF-8", true},
               {"", "", "en_US.UTF-8", false},
               {"", "ko_KR.UTF-8", "en_US.UTF-8", true},
               {"C", "ko_KR.UTF-8", "ko_KR.UTF-8", false},
               {"", "", "", false}};
  // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty value counts as unset, and C in
  // LC_ALL gives English despite Korean elsewhere.
  for (const auto& c : cases) {
    setenv("LC_ALL", c.all, 1);
    setenv("LC_MESSAGES", c.messages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(OpenWithTexts().Command, c.korean ? Korean.Command : English.Command) << c.all << c.messages << c.lang;
    EXPECT_EQ(OpenWithTexts().Help, c.korean ? Korean.Help : English.Help);
  }
  // Removed so later tests see no forced locale.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

class OpenWithMenuTest : public ::testing::Test {
 protected:
  // Each call builds a new menu over the same home, and the space in the path forces every entry
  // to quote it.
  TVelOpenWithMenu Menu(const TVelOpenWithTexts& texts = English) const {
    return TVelOpenWithMenu("/opt/Quor Edit/quoredit", home.Data(), home.Config(), texts);
  }
  TempHome home;
};

TEST_F(OpenWithMenuTest, RegisterWritesEachEntryAndUnregisterLeavesNothing) {
  TVelOpenWithMenu menu = Menu(Korean);
  ASSERT_TRUE(menu.Register()) << menu.Error();
  const std::string dolphin = Read(menu.DolphinFile());
  EXPECT_NE(dolphin.find("Type=Service\n"), std::string::npos);
  EXPECT_NE(dolphin.find("MimeType=all/allfiles;inode/directory;\n"), std::string::npos);
  EXPECT_NE(dolphin.find("[Desktop Action editWithQuorEdit]\nName=QuorEdit로 편집\n"), std::string::npos);
  EXPECT_NE(dolphin.find("Exec=\"/opt/Quor Edit/quoredit\" %F\n"), std::string::npos);
  EXPECT_NE(Read(menu.NemoFile()).find("Name=QuorEdit로 편집\nComment=QuorEdit로 파일을 편집합니다.\n"), std::string::npos);
  // The script is a link named after the menu label that points at the program itself.
  EXPECT_EQ(fs::read_symlink(home.Data() + "/nautilus/scripts/QuorEdit로 편집"), "/opt/Quor Edit/quoredit");
  const std::string thunar = Read(menu.ThunarFile());
  EXPECT_TRUE(IsThunarActionList(thunar));
  EXPECT_NE(thunar.find("<name>QuorEdit로 편집</name>"), std::string::npos);
  // The command sits in XML, so its single quotes appear as &apos;.
  EXPECT_NE(thunar.find("<command>&apos;/opt/Quor Edit/quoredit&apos; %F</command>"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(menu.DolphinFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);  // KDE runs service menus of a user's folder only when executable

  ASSERT_TRUE(menu.Unregister()) << menu.Error();
  // the folders it made went with the files
  EXPECT_FALSE(fs::exists(home.Data()));
  EXPECT_FALSE(fs::exists(home.Config()));
}

TEST_F(OpenWithMenuTest, UsersOwnConfigurationComesBackByteForByte) {
  // Other programs' and the user's own files in each folder the menu touches, including the
  // editor's own data folder.
  Write(home.Config() + "/Thunar/uca.xml", ThunarList);
  Write(home.Data() + "/nemo/actions/other.nemo_action", "[Nemo Action]\nName=Other\n");
  Write(home.Data() + "/kio/servicemenus/other.desktop", "[Desktop Entry]\nType=Service\n");
  Write(home.Data() + "/nautilus/scripts/mine", "#!/bin/sh\n");
  Write(home.Data() + "/quoredit/keep.txt", "kept");
  const auto before = Snapshot(home.Root());
  TVelOpenWithMenu menu = Menu();
  ASSERT_TRUE(menu.Register()) << menu.Error();
  ASSERT_TRUE(menu.Register()) << "registering twice is harmless";
  // The first and last positions of the id match, so the second Register did not add the action
  // again.
  EXPECT_EQ(Read(menu.ThunarFile()).find("quoredit-edit-with"), Read(menu.ThunarFile()).rfind("quoredit-edit-with"));
  EXPECT_NE(Read(menu.ThunarFile()).find("Open Terminal Here"), std::string::npos);
  ASSERT_TRUE(menu.Unregister()) << menu.Error();
  // Unregistering restores the tree exactly, including folders the user already had.
  EXPECT_EQ(Snapshot(home.Root()), before);
}

TEST_F(OpenWithMenuTest, ChangingLanguageBetweenRegistrationsLeavesOneScript) {
  ASSERT_TRUE(Menu(Korean).Register());
  ASSERT_TRUE(Menu(English).Register());
  // symlink_status and is_symlink look at the link itself; the program path does not exist here,
  // so following the link would report nothing either way.
  EXPECT_FALSE(fs::exists(fs::symlink_status(home.Data() + "/nautilus/scripts/QuorEdit로 편집")));
  EXPECT_TRUE(fs::is_symlink(home.Data() + "/nautilus/scripts/Edit with QuorEdit"));
  ASSERT_TRUE(Menu(English).Unregister());
  EXPECT_FALSE(fs::exists(home.Data()));
}

TEST_F(OpenWithMenuTest, DamagedThunarListIsLeftAloneAndNothingIsWritten) {
  // Cut off inside an element, so the list fails the well-formedness check.
  const std::string damaged = "<actions><action><name>half";
  Write(home.Config() + "/Thunar/uca.xml", damaged);
  const auto before = Snapshot(home.Root());
  TVelOpenWithMenu menu = Menu();
  // Register refuses before writing anything, naming the file; Unregister refuses too, and the
  // tree stays as it was.
  EXPECT_FALSE(menu.Register());
  EXPECT_NE(menu.Error().find("uca.xml"), std::string::npos) << menu.Error();
  EXPECT_EQ(Snapshot(home.Root()), before);
  EXPECT_FALSE(menu.Unregister());
  EXPECT_EQ(Snapshot(home.Root()), before);
}

// The exports, loaded as the editor loads them; the entries run the editor beside the library.
TEST(QeditcmLibrary, ExportsRegisterForThisUser) {
  TempHome home;
  // The library finds its folders through these variables, so its files land in the temporary
  // home.
  setenv("XDG_DATA_HOME", home.Data().c_str(), 1);
  setenv("XDG_CONFIG_HOME", home.Config().c_str(), 1);
  void* lib = dlopen(QEDITCM_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using Fn = int32_t (*)();
  // The entry points return 0 on success, and QeditcmLastError gives the reason for the last
  // failure.
  auto reg = reinterpret_cast<Fn>(dlsym(lib, "DllRegisterServer"));
  auto unreg = reinterpret_cast<Fn>(dlsym(lib, "DllUnregisterServer"));
  auto why = reinterpret_cast<const char* (*)()>(dlsym(lib, "QeditcmLastError"));
  ASSERT_TRUE(reg && unreg && why);
  EXPECT_EQ(reg(), 0) << why();
  const std::string dolphin = Read(home.Data() + "/kio/servicemenus/quoredit-edit.desktop");
#ifdef QE_QUOREDIT_PATH
  EXPECT_NE(dolphin.find(std::string("Exec=") + fs::canonical(QE_QUOREDIT_PATH).string() + " %F"), std::string::npos)
      << dolphin;
#endif
  EXPECT_EQ(unreg(), 0) << why();
  EXPECT_FALSE(fs::exists(home.Data()));
  // A list that is not XML makes the next registration fail with a message naming the file.
  Write(home.Config() + "/Thunar/uca.xml", "junk");
  EXPECT_NE(reg(), 0);
  EXPECT_NE(std::string(why()).find("uca.xml"), std::string::npos);
  dlclose(lib);
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

#ifdef QE_QUOREDIT_PATH
// Runs argv with the test as the running editor: its instance server takes the hand-over and
// lists the names received, in order.
std::vector<std::string> HandOver(const std::vector<std::string>& argv, const std::string& runtime, const std::string& cwd) {
  // The instance folder comes from XDG_RUNTIME_DIR, so the child finds the server claimed here
  // already running.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::string error;
  auto server = TInstanceServer::Claim(InstanceFolder(&error), &error);
  EXPECT_NE(server, nullptr) << error;
  if (!server) return {};
  // In the child: no display, a separate home, and the given working directory; exit code 126
  // means chdir failed and 127 means execv did.
  const pid_t child = fork();
  if (child == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QUOREDIT_HOME", (runtime + "/home").c_str(), 1);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  std::vector<std::string> received;
  std::vector<std::unique_ptr<TInstanceConnection>> peers;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Until the child exits or 30 seconds pass, waits up to 50 ms for connections or data, accepts
  // every pending peer, and keeps argument payloads in arrival order.
  while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::vector<pollfd> fds{{server->ListenFd(), POLLIN, 0}};
    for (const auto& p : peers) fds.push_back({p->Fd(), POLLIN, 0});
    poll(fds.data(), fds.size(), 50);
    while (auto peer = server->Accept()) peers.push_back(std::move(peer));
    for (const auto& p : peers)
      p->OnReadable([&](TInstanceRecordKind kind, const std::string& payload) {
        if (kind == irArgument) received.push_back(payload);
      });
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second start ends by itself";
  unsetenv("XDG_RUNTIME_DIR");
  return received;
}

TEST(OpenWithMenuHandOver, EveryEntryHandsTheSameNamesToTheRunningEditor) {
  TempHome home;
  const std::string dir = home.Root() + "/files";
  // The names hold a space, quotes, shell syntax that would create pwned if run, a newline, Korean
  // letters, and one folder.
  const std::vector<std::string> names = {"a b.txt", "it's \"quoted\".c", "semi;colon $(touch pwned).txt",
                                          "new\nline.txt", "한글 파일.txt", "폴더"};
  std::vector<std::string> paths;
  for (const auto& n : names) {
    paths.push_back(dir + "/" + n);
    if (n == "폴더") fs::create_directories(paths.back());
    else Write(paths.back(), "x");
  }
  TVelOpenWithMenu menu(fs::canonical(QE_QUOREDIT_PATH).string(), home.Data(), home.Config(), Korean);
  ASSERT_TRUE(menu.Register()) << menu.Error();

  auto valueOf = [](const std::string& text, const std::string& key) {
    // Takes the last line starting with key=, so the action's Exec wins over any earlier one;
    // "\nExec=a %F\n" gives "a %F".
    const size_t at = text.rfind("\n" + key + "=");
    return text.substr(at + key.size() + 2, text.find('\n', at + 1) - at - key.size() - 2);
  };
  // Dolphin: the desktop entry's Exec with %F.
  EXPECT_EQ(HandOver(DesktopExecArguments(valueOf(Read(menu.DolphinFile()), "Exec"), paths), home.Root(), "/"), paths);
  // Nemo: file URIs, each in double quotes, in a shell-style line.
  std::string nemo = valueOf(Read(menu.NemoFile()), "Exec"), uris;
  // Each file becomes a double-quoted URI in place of %U; the editor must still receive plain
  // paths.
  for (const auto& p : paths) uris += (uris.empty() ? "\"" : " \"") + FileUri(p) + "\"";
  nemo.replace(nemo.find("%U"), 2, uris);
  EXPECT_EQ(HandOver(ShellStyleWords(nemo), home.Root(), "/"), paths);
  // Thunar: each path quoted by GLib into the command.
  const std::string uca = Read(menu.ThunarFile());
  const size_t at = uca.find("<command>") + 9;
  std::string thunar = uca.substr(at, uca.find("</command>") - at), quoted;
  // &amp; is decoded last, so an escaped &amp;quot; becomes &quot; and not a quote.
  for (const char* from : {"&apos;", "&quot;", "&amp;"}) {
    for (size_t k; (k = thunar.find(from)) != std::string::npos;)
      thunar.replace(k, std::string(from).size(), std::string(from) == "&apos;" ? "'" : std::string(from) == "&quot;" ? "\"" : "&");
  }
  for (const auto& p : paths) quoted += (quoted.empty() ? "" : " ") + GlibShellQuote(p);
  // Each path is quoted by GLib's rules and put in place of %F.
  thunar.replace(thunar.find("%F"), 2, quoted);
  EXPECT_EQ(HandOver(ShellStyleWords(thunar), home.Root(), "/"), paths);
  // Nautilus: the script with the names, relative to the folder shown, as its arguments.
  std::vector<std::string> script = {menu.NautilusScript()};
  // The names are relative to the folder shown, hence the working directory dir; the editor must
  // still report absolute paths.
  script.insert(script.end(), names.begin(), names.end());
  EXPECT_EQ(HandOver(script, home.Root(), dir), paths);
  // Neither the folder nor the root gained the file the injected command would make.
  EXPECT_FALSE(fs::exists(dir + "/pwned"));
  EXPECT_FALSE(fs::exists("/pwned"));
}
#endif

}  // namespace
