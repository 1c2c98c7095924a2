/*
 * Makes per-user context-menu entries for several file managers that run the editor on the
 * selected files, and removes exactly what it made. ForThisUser finds the editor and the XDG
 * folders, and DolphinServiceMenu, NemoAction and ThunarActionBlock produce the entry texts.
 * Register writes each file atomically, links the Nautilus script to the editor and merges the
 * action into uca.xml. It records each folder, file and link it created as a "kind path" line in
 * the state file, which a local Saver writes back on every return. Unregister reads those lines,
 * takes the action out of uca.xml, unlinks the files and links, then removes the recorded folders
 * in reverse order.
 */
#include "shellext/VelOpenWithMenu.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "shellext/LaunchQuoting.h"
#include "shellext/ThunarActions.h"

namespace {

// The unique-id that marks the added Thunar action, so a later call can find it to replace or
// remove it.
constexpr const char* ThunarActionId = "quoredit-edit-with";

// An unset variable gives "", the same as one set to empty.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string HomeFolder(const char* variable, const char* fallback) {
  std::string folder = Env(variable);
  // Only an absolute value counts; an empty or relative one falls back to $HOME plus the suffix,
  // e.g. HOME=/home/u gives /home/u/.local/share.
  if (!folder.empty() && folder[0] == '/') return folder;
  return Env("HOME") + fallback;
}

// lstat does not follow links, so a dangling symbolic link still exists here.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// False when the file cannot be opened or a read error occurs; an empty file gives true and empty
// text.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// Whole or not at all: a temporary file beside the target, renamed over it.
bool WriteFileAtomically(const std::string& path, const std::string& text, mode_t mode, std::string& error) {
  // mkstemp fills in the six X's in place, so temp holds the real name afterwards; being in the
  // same folder keeps the rename on one file system.
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // The mode is set on the descriptor before writing because mkstemp creates the file with 0600.
  bool ok = fchmod(fd, mode) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    // Interrupted writes are retried; a write of zero bytes or a failure ends the loop with ok
    // false.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  // errno is saved before close can overwrite it, so the message names the write or fsync failure.
  const int err = errno;
  ok = close(fd) == 0 && ok;
  // rename replaces the target in one step, so readers see the old file or the whole new one; on
  // any failure the temporary file goes and the target is untouched.
  if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
  error = path + ": " + std::strerror(ok ? errno : err);
  unlink(temp.c_str());
  return false;
}

// The path of this library, found through one of its own functions.
std::string LibraryFolder() {
  Dl_info info{};
  // dladdr on a function of this library gives the path of the shared object holding it, not of
  // the program that loaded it; empty when unknown.
  if (!dladdr(reinterpret_cast<void*>(&OpenWithTexts), &info) || !info.dli_fname) return {};
  char real[PATH_MAX];
  if (!realpath(info.dli_fname, real)) return {};
  std::string path = real;
  // Cuts off the last '/' and the file name, e.g. /opt/e/lib/libq.so gives /opt/e/lib.
  return path.substr(0, path.find_last_of('/'));
}

// The editor beside this library: installed (lib/quoredit -> bin), in the build tree, or in
// the same folder; else the one on the PATH.
std::string FindEditor() {
  const std::string dir = LibraryFolder();
  if (!dir.empty()) {
    // Candidates are tried in order; the first executable one is returned as a resolved absolute
    // path, which the entries then embed.
    for (const char* rel : {"/quoredit", "/../app/quoredit", "/../../bin/quoredit", "/../bin/quoredit"}) {
      char real[PATH_MAX];
      const std::string candidate = dir + rel;
      if (access(candidate.c_str(), X_OK) == 0 && realpath(candidate.c_str(), real)) return real;
    }
  }
  // A bare name, found through PATH when an entry runs.
  return "quoredit";
}

bool KoreanUser() {
  // Only the first non-empty variable decides, so LC_ALL=C with LANG=ko_KR gives English.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string v = Env(name);
    if (!v.empty()) return v.compare(0, 2, "ko") == 0;
  }
  return false;
}

}  // namespace

TVelOpenWithTexts OpenWithTexts() {
  if (KoreanUser()) return {"QuorEdit로 편집", "QuorEdit로 파일을 편집합니다."};
  return {"Edit with QuorEdit", "Edit With QuorEdit"};
}

TVelOpenWithMenu::TVelOpenWithMenu(std::string program, std::string dataHome, std::string configHome,
                                   TVelOpenWithTexts texts)
    : m_program(std::move(program)),
      m_dataHome(std::move(dataHome)),
      m_configHome(std::move(configHome)),
      m_texts(std::move(texts)) {}

TVelOpenWithMenu TVelOpenWithMenu::ForThisUser() {
  return TVelOpenWithMenu(FindEditor(), HomeFolder("XDG_DATA_HOME", "/.local/share"),
                          HomeFolder("XDG_CONFIG_HOME", "/.config"), OpenWithTexts());
}

// The program goes through DesktopExecArgument for the Exec key, and %F stands for the selected
// files as a list.
std::string TVelOpenWithMenu::DolphinServiceMenu() const {
  return "[Desktop Entry]\n"
         "Type=Service\n"
         "Name=" + m_texts.Command + "\n"
         "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
         "MimeType=all/allfiles;inode/directory;\n"
         "Actions=editWithQuorEdit;\n"
         "Icon=quoredit\n"
         "Comment=" + m_texts.Help + "\n"
         "\n"
         "[Desktop Action editWithQuorEdit]\n"
         "Name=" + m_texts.Command + "\n"
         "Icon=quoredit\n"
         "Exec=" + DesktopExecArgument(m_program) + " %F\n";
}

std::string TVelOpenWithMenu::NemoAction() const {
  // Nemo puts the selection into the command line and splits it again like a shell would. As
  // file URIs in double quotes, every name comes through whole: URIs escape blanks, quotes,
  // back-slashes and line breaks, and nothing in double quotes is expanded there.
  std::string program;
  // Nemo expands '%' codes in Exec, so each '%' of the quoted program is doubled, e.g. /a%b
  // becomes /a%%b.
  for (char c : ShellWord(m_program)) program += c == '%' ? std::string("%%") : std::string(1, c);
  return "[Nemo Action]\n"
         "Name=" + m_texts.Command + "\n"
         "Comment=" + m_texts.Help + "\n"
         "Exec=" + program + " %U\n"
         "Icon-Name=quoredit\n"
         "Selection=notnone\n"
         "Extensions=any;\n"
         "Quote=double\n";
}

// Starts with a tab and ends with a line break, matching the widening in FindAction, so
// WithoutThunarAction takes it out byte for byte.
std::string TVelOpenWithMenu::ThunarActionBlock() const {
  // Thunar quotes each selected path for its own command-line parser.
  return std::string("\t<action>\n") +
         "\t\t<icon>quoredit</icon>\n"
         "\t\t<name>" + XmlEscape(m_texts.Command) + "</name>\n"
         "\t\t<submenu></submenu>\n"
         "\t\t<unique-id>" + ThunarActionId + "</unique-id>\n"
         "\t\t<command>" + XmlEscape(ShellWord(m_program)) + " %F</command>\n"
         "\t\t<description>" + XmlEscape(m_texts.Help) + "</description>\n"
         "\t\t<range></range>\n"
         "\t\t<patterns>*</patterns>\n"
         "\t\t<startup-notify/>\n"
         "\t\t<directories/>\n"
         "\t\t<audio-files/>\n"
         "\t\t<image-files/>\n"
         "\t\t<other-files/>\n"
         "\t\t<text-files/>\n"
         "\t\t<video-files/>\n"
         "\t</action>\n";
}

// Stores the message and returns false, so a failure can return in one line.
bool TVelOpenWithMenu::Fail(const std::string& error) {
  m_error = error;
  return false;
}

// A missing state file gives an empty list; blank lines are dropped.
std::vector<std::string> TVelOpenWithMenu::ReadState() const {
  std::vector<std::string> lines;
  std::ifstream in(StateFile());
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Written atomically with mode 0600; the outcome is not passed back to the caller.
void TVelOpenWithMenu::WriteState(const std::vector<std::string>& created) const {
  std::string text, error;
  for (const auto& line : created) text += line + "\n";
  WriteFileAtomically(StateFile(), text, 0600, error);
}

void TVelOpenWithMenu::MakeFolders(const std::string& folder, std::vector<std::string>& created) const {
  // each missing folder from the top down, noted so unregistering can take it away again
  for (size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    // A folder that already exists, or that mkdir fails to make, is not noted, so unregistering
    // never removes it.
    if (!Exists(part) && mkdir(part.c_str(), 0755) == 0) created.push_back("dir " + part);
  }
}

bool TVelOpenWithMenu::Register() {
  m_error.clear();
  // A damaged action list is the user's to mend: touch nothing at all.
  std::string thunar;
  const bool haveThunar = Exists(ThunarFile());
  // This check comes before anything is created, so a rejected file leaves every folder and file
  // as it was.
  if (haveThunar && (!ReadFile(ThunarFile(), thunar) || !IsThunarActionList(thunar)))
    return Fail(ThunarFile() + " is not a readable list of Thunar actions; it was left as it is.");

  std::vector<std::string> state = ReadState();
  // note adds each line only once, so registering again does not repeat entries.
  auto note = [&state](const std::string& line) {
    if (std::find(state.begin(), state.end(), line) == state.end()) state.push_back(line);
  };
  std::vector<std::string> created;
  MakeFolders(m_dataHome + "/quoredit", created);
  for (const auto& line : created) note(line);
  // The state is written whatever happens below, so a half-done registration can be undone.
  struct Saver {
    const TVelOpenWithMenu& menu;
    std::vector<std::string>& state;
    // Being the destructor of a local, this runs on every return below, failures included.
    ~Saver() { menu.WriteState(state); }
  } saver{*this, state};

  const struct {
    std::string path, text;
    mode_t mode;
  } files[] = {{DolphinFile(), DolphinServiceMenu(), 0755}, {NemoFile(), NemoAction(), 0644}};
  for (const auto& f : files) {
    created.clear();
    MakeFolders(f.path.substr(0, f.path.rfind('/')), created);
    for (const auto& line : created) note(line);
    if (!Exists(f.path)) note("file " + f.path);
    if (!WriteFileAtomically(f.path, f.text, f.mode, m_error)) return false;
  }

  // The script's name is the menu text; one left by a registration in another language goes.
  for (const auto& line : std::vector<std::string>(state))
    if (line.rfind("link ", 0) == 0 && line.substr(5) != NautilusScript()) {
      unlink(line.substr(5).c_str());
      state.erase(std::find(state.begin(), state.end(), line));
    }
  created.clear();
  MakeFolders(m_dataHome + "/nautilus/scripts", created);
  for (const auto& line : created) note(line);
  // Noted only when nothing was there; something already at that path is replaced but not
  // recorded, so unregistering leaves the link.
  if (!Exists(NautilusScript())) note("link " + NautilusScript());
  // Whatever is at the path goes first, because symlink fails on an existing name.
  unlink(NautilusScript().c_str());
  if (symlink(m_program.c_str(), NautilusScript().c_str()) != 0)
    return Fail(NautilusScript() + ": " + std::strerror(errno));

  created.clear();
  MakeFolders(m_configHome + "/Thunar", created);
  for (const auto& line : created) note(line);
  // A new uca.xml starts from the empty list, and its creation is noted so Unregister may delete
  // it once only that list remains.
  if (!haveThunar) {
    note("thunar " + ThunarFile());
    thunar = EmptyThunarActions();
  }
  return WriteFileAtomically(ThunarFile(), WithThunarAction(thunar, ThunarActionBlock(), ThunarActionId), 0644,
                             m_error);
}

bool TVelOpenWithMenu::Unregister() {
  m_error.clear();
  std::vector<std::string> state = ReadState();
  std::string thunar;
  // The same check as in Register; a damaged file stops everything, including the removal of the
  // other entries.
  if (Exists(ThunarFile())) {
    if (!ReadFile(ThunarFile(), thunar) || !IsThunarActionList(thunar))
      return Fail(ThunarFile() + " is not a readable list of Thunar actions; it was left as it is.");
    const std::string rest = WithoutThunarAction(thunar, ThunarActionId);
    const bool ours = std::find(state.begin(), state.end(), "thunar " + ThunarFile()) != state.end();
    // The file is deleted only when registering created it and nothing but the empty list remains;
    // otherwise it is rewritten only when the action was present.
    if (ours && rest == EmptyThunarActions()) {
      unlink(ThunarFile().c_str());
    } else if (rest != thunar && !WriteFileAtomically(ThunarFile(), rest, 0644, m_error)) {
      return false;
    }
  }
  // Files first, then the folders made for them, deepest first, each only when empty.
  for (const auto& line : state) {
    // Only the first blank splits a line, so paths may contain blanks.
    const size_t blank = line.find(' ');
    const std::string kind = line.substr(0, blank), path = line.substr(blank + 1);
    if (kind == "file" || kind == "link") unlink(path.c_str());
  }
  // The state file goes before the folders so its own folder can become empty for rmdir.
  unlink(StateFile().c_str());
  // Reverse order removes deeper folders before their parents, which MakeFolders noted from the
  // top down; rmdir leaves any folder still holding other entries.
  for (auto it = state.rbegin(); it != state.rend(); ++it)
    if (it->rfind("dir ", 0) == 0) rmdir(it->substr(4).c_str());
  return true;
}
