// Makes the editor the desktop's default application for chosen file extensions, and undoes
// exactly that again.
//
// The desktop learns about us from $XDG_DATA_HOME/applications/quoredit.desktop; defaults live
// in $XDG_CONFIG_HOME/mimeapps.list, section [Default Applications]. Each registration remembers
// in our settings file which extension it took over and what the default was before, so
// unregistering restores that default, and leaves alone anything we did not set (a default the
// user has changed since, or an extension we never registered).
#pragma once

#include <functional>
#include <string>
#include <vector>

class TVelIniFile;

inline constexpr const char* DesktopFileName = "quoredit.desktop";

class TShellRegistration {
 public:
  // dataHome / configHome: the XDG base folders (tests pass temporary ones);
  // settings: our own settings file, which keeps the remembered defaults.
  TShellRegistration(std::string dataHome, std::string configHome, TVelIniFile& settings);
  // The folders as the XDG base-directory rules give them for this user.
  static std::string DefaultDataHome();
  static std::string DefaultConfigHome();

  // MIME type for an extension (with its dot). Defaults to the shared MIME database's glob
  // lists; empty when the extension is unknown.
  std::function<std::string(const std::string& ext)> MimeForExtension;
  // Runs an external program with an argument list (used for update-mime-database); defaults
  // to spawning it without a shell. Returns the exit code, or -1.
  std::function<int(const std::vector<std::string>& argv)> RunProgram;

  // Writes the desktop entry (Exec=quoredit %F) listing every type we are registered for.
  void WriteDesktopEntry();
  // Extension with its dot (".txt"). An extension the MIME database does not know gets a type
  // of its own, application/x-quoredit-<ext>, described in the user's MIME packages.
  bool RegisterFileType(const std::string& extension);
  bool UnregisterFileType(const std::string& extension);
  // Offers the editor for HTML (text/html) without making it the default.
  bool RegisterAsHtmlEditor(bool doRegister);

  std::string MimeAppsFile() const { return m_configHome + "/mimeapps.list"; }
  std::string DesktopFile() const { return m_dataHome + "/applications/" + DesktopFileName; }

  static std::string GlobMimeType(const std::string& extension, const std::vector<std::string>& dataDirs);

 private:
  std::vector<std::string> RegisteredTypes() const;
  std::string CustomTypeFor(const std::string& ext);
  std::string m_dataHome, m_configHome;
  TVelIniFile& m_settings;
};

// "a.desktop;b.desktop;" lists of mimeapps.list.
std::vector<std::string> SplitDesktopList(const std::string& value);
std::string JoinDesktopList(const std::vector<std::string>& list);

// The routines the option pages call, for this user's desktop and our settings file.
// command is kept for callers written against the classic signature; the desktop entry
// always runs "quoredit %F". False when a file could not be written; error then says why.
bool RegisterFileType(const std::string& extension, const std::string& command = {}, std::string* error = nullptr);
bool UnregisterFileType(const std::string& extension, std::string* error = nullptr);
bool RegisterAsHtmlEditor(const std::string& exePath, bool doRegister, std::string* error = nullptr);
