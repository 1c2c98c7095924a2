/*
 * Registers the editor with the desktop under the XDG rules: it writes a desktop entry, sets
 * defaults in mimeapps.list and records its changes in the settings file under [Shell
 * Associations]. The records are Ext.<ext> (the type chosen for an extension), Set.<type> (the
 * list written to mimeapps.list) and Prev.<type> (the default found before). RegisterFileType and
 * UnregisterFileType read and update these records together, and each ends by rewriting the
 * desktop entry from the recorded types. Unknown extensions get a custom MIME package and a run of
 * update-mime-database through RunProgram. The free functions build a TShellRegistration for the
 * current user around the program's settings file and turn EIniFileError into false.
 */
#include "app/ShellRegistration.h"

#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"
#include "text/FileIO.h"

// Passed to posix_spawnp, so the child inherits the editor's environment.
extern char** environ;

namespace {

const char* const MimeSection = "Default Applications";
const char* const AddedSection = "Added Associations";
const char* const OurSection = "Shell Associations";  // in our settings file
const char* const CustomPrefix = "application/x-quoredit-";

// ASCII only; other bytes, including those of UTF-8 characters, pass through unchanged.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// Extensions end up in file names and XML; anything unusual is refused.
bool PlainExtension(const std::string& ext) {
  // Needs a dot and at least one more character, using only letters, digits and "_-+.": ".tar.gz"
  // passes, while "txt", "." or ".a b" fail.
  if (ext.size() < 2 || ext[0] != '.') return false;
  for (size_t i = 1; i < ext.size(); ++i) {
    char c = ext[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '+' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  std::string v = GetEnvironmentText(name);
  // Only an absolute path is taken; an unset, empty or relative value gives the fallback.
  return !v.empty() && v.front() == '/' ? v : fallback;
}

// Runs argv[0], searched on PATH, and waits for it. Returns -1 when it cannot be started, when
// waiting fails or when it ended without a normal exit; otherwise returns its exit code. The char
// pointers stay valid because argv outlives the call.
int SpawnAndWait(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Creates the parents first by recursing on the directory part. Recursion stops at an empty name
// or an existing folder, and mkdir failures are ignored here.
void MakeFolders(const std::string& folder) {
  if (folder.empty() || DirectoryExists(folder)) return;
  MakeFolders(ExtractFileDir(folder));
  mkdir(folder.c_str(), 0755);
}

}  // namespace

std::vector<std::string> SplitDesktopList(const std::string& value) {
  std::vector<std::string> list;
  std::string item;
  // The appended ";" flushes the last item, and empty items are dropped, so "a;;b" gives {"a",
  // "b"} and "" gives an empty list.
  for (char c : value + ";") {
    if (c == ';') {
      if (!item.empty()) list.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  return list;
}

std::string JoinDesktopList(const std::vector<std::string>& list) {
  std::string value;
  // Every item gets a trailing ";", the mimeapps.list form; an empty list gives "".
  for (const auto& item : list) value += item + ';';
  return value;
}

TShellRegistration::TShellRegistration(std::string dataHome, std::string configHome, TVelIniFile& settings)
    : m_dataHome(std::move(dataHome)), m_configHome(std::move(configHome)), m_settings(settings) {
  std::string home = m_dataHome;
  // The lambda captures a copy of the data home rather than this.
  MimeForExtension = [home](const std::string& ext) {
    // The user's data home is searched first, then each folder of XDG_DATA_DIRS, or
    // "/usr/local/share:/usr/share" when that is empty. Empty entries between colons are skipped.
    std::vector<std::string> dirs{home};
    std::string sys = GetEnvironmentText("XDG_DATA_DIRS");
    if (sys.empty()) sys = "/usr/local/share:/usr/share";
    std::string d;
    for (char c : sys + ":") {
      if (c == ':') {
        if (!d.empty()) dirs.push_back(d);
        d.clear();
      } else {
        d += c;
      }
    }
    return GlobMimeType(ext, dirs);
  };
  // Both hooks are plain members, so tests can replace them after construction.
  RunProgram = SpawnAndWait;
}

std::string TShellRegistration::DefaultDataHome() {
  return EnvOr("XDG_DATA_HOME", GetEnvironmentText("HOME") + "/.local/share");
}

std::string TShellRegistration::DefaultConfigHome() {
  return EnvOr("XDG_CONFIG_HOME", GetEnvironmentText("HOME") + "/.config");
}

// Reads each folder's mime/globs2 lines "weight:type:pattern:flags" and keeps the best match for
// "*" + extension. Lines that are empty or start with "#" are skipped.
std::string TShellRegistration::GlobMimeType(const std::string& extension, const std::vector<std::string>& dataDirs) {
  std::string glob = "*" + extension;
  std::string best;
  int bestWeight = -1;
  bool bestExact = false;
  for (const auto& dir : dataDirs) {
    std::istringstream in(ReadOptionalFile(dir + "/mime/globs2"));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::stringstream fields(line);
      std::string weight, type, pattern, flags;
      std::getline(fields, weight, ':');
      std::getline(fields, type, ':');
      std::getline(fields, pattern, ':');
      std::getline(fields, flags, ':');
      // A pattern matches exactly, or case-folded when its flags lack "cs". For ".C",
      // "50:text/x-c++src:*.C:cs" matches exactly and is kept; "50:text/x-csrc:*.c" only folds, so
      // it cannot replace it. For ".c" the first line is skipped because of "cs".
      bool exact = pattern == glob;
      bool caseSensitive = flags.find("cs") != std::string::npos;
      if (!exact && (caseSensitive || LowerAscii(pattern) != LowerAscii(glob))) continue;
      // atoi gives 0 for a missing or non-numeric weight, and bestWeight starts at -1, so even
      // weight 0 is taken. On equal exactness and weight, the line seen earlier, from an earlier
      // folder, stays.
      int w = std::atoi(weight.c_str());
      // An exact-case pattern beats a folded one (*.C is C++, *.c is C); then the weight decides.
      if (exact > bestExact || (exact == bestExact && w > bestWeight)) {
        best = type;
        bestWeight = w;
        bestExact = exact;
      }
    }
  }
  // Empty when no folder has a matching line.
  return best;
}

std::vector<std::string> TShellRegistration::RegisteredTypes() const {
  std::vector<std::string> types;
  // The mapping keys look like "Ext.txt". Each type appears once, in section order, followed by
  // text/html when the HtmlEditor flag is set.
  for (const auto& [key, mime] : m_settings.ReadSectionValues(OurSection)) {
    if (key.rfind("Ext.", 0) != 0) continue;
    if (std::find(types.begin(), types.end(), mime) == types.end()) types.push_back(mime);
  }
  if (m_settings.ReadBool(OurSection, "HtmlEditor", false) &&
      std::find(types.begin(), types.end(), "text/html") == types.end())
    types.push_back("text/html");
  return types;
}

void TShellRegistration::WriteDesktopEntry() {
  MakeFolders(m_dataHome + "/applications");
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=QuorEdit\n"
      "GenericName=Text Editor\n"
      "Comment=Programmer's text editor\n"
      "Exec=quoredit %F\n"
      "Icon=quoredit\n"
      "Terminal=false\n"
      "Categories=Utility;TextEditor;Development;\n"
      "MimeType=text/plain;" +
      JoinDesktopList(RegisteredTypes()) + "\n";
  // Keep "text/plain" once even when it is registered too.
  std::vector<std::string> types = SplitDesktopList(text.substr(text.find("MimeType=") + 9));
  // The MimeType part is split again to drop duplicates: registered {text/plain, text/x-csrc}
  // first gives "text/plain;text/plain;text/x-csrc;\n", which the loop reduces to
  // "text/plain;text/x-csrc;". The last split item carries the line break, which is removed.
  std::vector<std::string> unique;
  for (auto& t : types) {
    if (!t.empty() && t.back() == '\n') t.pop_back();
    if (!t.empty() && std::find(unique.begin(), unique.end(), t) == unique.end()) unique.push_back(t);
  }
  text = text.substr(0, text.find("MimeType=")) + "MimeType=" + JoinDesktopList(unique) + "\n";
  try {
    WriteFileSafely(DesktopFile(), text);
  } catch (const EFileError&) {
    // registration reports no errors; the entry stays as it was
  }
}

std::string TShellRegistration::CustomTypeFor(const std::string& ext) {
  // For ".Foo" the suffix is "foo", the type "application/x-quoredit-foo" and the package
  // "quoredit-foo.xml". The glob uses ext as given, which RegisterFileType has already
  // lower-cased.
  std::string suffix = LowerAscii(ext.substr(1));
  std::string type = CustomPrefix + suffix;
  std::string folder = m_dataHome + "/mime/packages";
  MakeFolders(folder);
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"" + type + "\">\n"
                          "    <comment>" + suffix + " file</comment>\n"
                          "    <sub-class-of type=\"text/plain\"/>\n"
                          "    <glob pattern=\"*" + ext + "\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n";
  try {
    WriteFileSafely(folder + "/quoredit-" + suffix + ".xml", xml);
  } catch (const EFileError&) {
    // registration reports no errors: the type stays unknown to the desktop
  }
  // The database is rebuilt even when the package write failed, and its exit code is ignored; the
  // type is returned either way.
  if (RunProgram) RunProgram({"update-mime-database", m_dataHome + "/mime"});
  return type;
}

bool TShellRegistration::RegisterFileType(const std::string& extension) {
  if (!PlainExtension(extension)) return false;
  std::string ext = LowerAscii(extension);
  // A type remembered from an earlier registration is reused, so registering again keeps the
  // extension on the same type.
  std::string mime = m_settings.ReadString(OurSection, "Ext" + ext, "");
  if (mime.empty()) {
    mime = MimeForExtension ? MimeForExtension(ext) : std::string();
    // An extension that is unknown, or known only as generic binary data, gets a custom type.
    if (mime.empty() || mime == "application/octet-stream") mime = CustomTypeFor(ext);
  }
  TVelIniFile apps(MimeAppsFile(), false);
  // had tells an absent default from an empty one, so unregistering can delete the key instead of
  // writing an empty value.
  const bool had = apps.ValueExists(MimeSection, mime);
  const std::string previous = apps.ReadString(MimeSection, mime, "");
  m_settings.BeginUpdate();
  m_settings.WriteString(OurSection, "Ext" + ext, mime);
  // When the current default is still the value written last time, it is ours and Prev stays.
  // Otherwise the found default is recorded as "1|value" or "0|", so repeated registrations keep
  // the default from before the first one.
  bool ours = m_settings.ValueExists(OurSection, "Set." + mime) &&
              m_settings.ReadString(OurSection, "Set." + mime, "") == previous;
  if (!ours) m_settings.WriteString(OurSection, "Prev." + mime, (had ? "1|" : "0|") + previous);
  // We come first; what was there stays behind us as a fallback.
  std::vector<std::string> list{DesktopFileName};
  for (const auto& d : SplitDesktopList(previous))
    if (d != DesktopFileName) list.push_back(d);
  // A previous "gedit.desktop;" becomes "quoredit.desktop;gedit.desktop;", and an earlier
  // quoredit.desktop entry is not repeated.
  std::string value = JoinDesktopList(list);
  // Set.<type> records exactly what goes into mimeapps.list, so later calls can tell whether the
  // default has been changed since.
  m_settings.WriteString(OurSection, "Set." + mime, value);
  m_settings.EndUpdate();
  apps.WriteString(MimeSection, mime, value);
  WriteDesktopEntry();
  return true;
}

bool TShellRegistration::UnregisterFileType(const std::string& extension) {
  if (!PlainExtension(extension)) return false;
  std::string ext = LowerAscii(extension);
  std::string mime = m_settings.ReadString(OurSection, "Ext" + ext, "");
  if (mime.empty()) return false;  // never registered by us: nothing of ours to remove
  m_settings.DeleteKey(OurSection, "Ext" + ext);
  // Another "Ext." key with the same type means the default must stay, so only the desktop entry
  // is rewritten.
  for (const auto& [key, other] : m_settings.ReadSectionValues(OurSection))
    if (key.rfind("Ext.", 0) == 0 && other == mime) {
      WriteDesktopEntry();  // another extension still needs this type
      return true;
    }
  TVelIniFile apps(MimeAppsFile(), false);
  std::string setValue = m_settings.ReadString(OurSection, "Set." + mime, "");
  std::string prev = m_settings.ReadString(OurSection, "Prev." + mime, "0|");
  // The default is restored only when mimeapps.list still holds what we set; a default changed
  // since stays. "1|x" writes x back, while "0|" or a missing Prev record deletes the key.
  if (apps.ValueExists(MimeSection, mime) && apps.ReadString(MimeSection, mime, "") == setValue) {
    if (prev.rfind("1|", 0) == 0)
      apps.WriteString(MimeSection, mime, prev.substr(2));
    else
      apps.DeleteKey(MimeSection, mime);
  }
  m_settings.BeginUpdate();
  m_settings.DeleteKey(OurSection, "Set." + mime);
  m_settings.DeleteKey(OurSection, "Prev." + mime);
  m_settings.EndUpdate();
  // Only custom types have a package of ours, and the database is rebuilt only when the package
  // file was actually removed.
  if (mime.rfind(CustomPrefix, 0) == 0) {
    std::string package = m_dataHome + "/mime/packages/quoredit-" + mime.substr(std::string(CustomPrefix).size()) + ".xml";
    if (unlink(package.c_str()) == 0 && RunProgram) RunProgram({"update-mime-database", m_dataHome + "/mime"});
  }
  WriteDesktopEntry();
  return true;
}

// Uses [Added Associations], so the editor is offered for text/html without becoming the default.
// The HtmlEditor flag makes RegisteredTypes list text/html in the desktop entry. Always returns
// true.
bool TShellRegistration::RegisterAsHtmlEditor(bool doRegister) {
  TVelIniFile apps(MimeAppsFile(), false);
  auto list = SplitDesktopList(apps.ReadString(AddedSection, "text/html", ""));
  bool present = std::find(list.begin(), list.end(), DesktopFileName) != list.end();
  if (doRegister) {
    m_settings.WriteBool(OurSection, "HtmlEditor", true);
    if (!present) {
      list.push_back(DesktopFileName);
      apps.WriteString(AddedSection, "text/html", JoinDesktopList(list));
    }
  } else {
    m_settings.DeleteKey(OurSection, "HtmlEditor");
    if (present) {
      std::erase(list, std::string(DesktopFileName));
      // Removing the last entry deletes the key rather than leaving an empty list.
      if (list.empty())
        apps.DeleteKey(AddedSection, "text/html");
      else
        apps.WriteString(AddedSection, "text/html", JoinDesktopList(list));
    }
  }
  WriteDesktopEntry();
  return true;
}

namespace {

template <typename Fn>
bool WithUserRegistration(std::string* error, Fn fn) {
  // Uses the settings file name held by QuorEdit() when it is set, else IniBaseName in the program
  // folder.
  std::string iniName = QuorEdit().IniFileName.empty() ? ProgramFolder() + IniBaseName : QuorEdit().IniFileName;
  TVelIniFile settings(iniName);
  TShellRegistration reg(TShellRegistration::DefaultDataHome(), TShellRegistration::DefaultConfigHome(), settings);
  try {
    return fn(reg);
  } catch (const EIniFileError& e) {
    if (error) *error = e.what();  // the caller decides whether to tell
    return false;
  }
}

}  // namespace

// command is ignored; the desktop entry's Exec line is fixed.
bool RegisterFileType(const std::string& extension, const std::string& /*command*/, std::string* error) {
  return WithUserRegistration(error, [&](TShellRegistration& r) { return r.RegisterFileType(extension); });
}

bool UnregisterFileType(const std::string& extension, std::string* error) {
  return WithUserRegistration(error, [&](TShellRegistration& r) { return r.UnregisterFileType(extension); });
}

bool RegisterAsHtmlEditor(const std::string& /*exePath*/, bool doRegister, std::string* error) {
  return WithUserRegistration(error, [&](TShellRegistration& r) { return r.RegisterAsHtmlEditor(doRegister); });
}
