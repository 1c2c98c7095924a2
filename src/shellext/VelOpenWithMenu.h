// The "Edit with QuorEdit" entries of the file managers a Linux desktop uses, per user:
// - Dolphin: a service menu, $XDG_DATA_HOME/kio/servicemenus/quoredit-edit.desktop (executable,
//   as KDE asks of service menus installed in a user's folder);
// - Nemo: an action, $XDG_DATA_HOME/nemo/actions/quoredit-edit.nemo_action;
// - Nautilus: a script, $XDG_DATA_HOME/nautilus/scripts/<command text>, a symbolic link to the
//   editor, so the selected names are its arguments and no shell reads them;
// - Thunar: a custom action added to $XDG_CONFIG_HOME/Thunar/uca.xml beside the user's own.
// Each runs the editor with the selected files and folders as separate arguments; a running
// editor receives them through its single-instance hand-over. What registering created (files
// and folders) is listed in $XDG_DATA_HOME/quoredit/context-menu.list, so unregistering takes
// out exactly that and leaves the rest as it was.
#pragma once

#include <string>
#include <vector>

struct TVelOpenWithTexts {
  std::string Command;  // the menu entry
  std::string Help;     // its tooltip or status text
};

// Korean when the user's language (LC_ALL, LC_MESSAGES, LANG, the first one set) is Korean.
TVelOpenWithTexts OpenWithTexts();

class TVelOpenWithMenu {
 public:
  // program: the editor to run (an absolute path); the folders as the XDG rules give them.
  TVelOpenWithMenu(std::string program, std::string dataHome, std::string configHome, TVelOpenWithTexts texts);
  // For this user: the editor beside this library (or on the PATH), $XDG_DATA_HOME, …
  static TVelOpenWithMenu ForThisUser();

  const std::string& Program() const { return m_program; }
  // Both return false with Error() set; nothing in a file of the user's is half-written.
  bool Register();
  bool Unregister();
  const std::string& Error() const { return m_error; }

  // The generated files' contents, for the tests and for Register.
  std::string DolphinServiceMenu() const;
  std::string NemoAction() const;
  std::string ThunarActionBlock() const;

  std::string DolphinFile() const { return m_dataHome + "/kio/servicemenus/quoredit-edit.desktop"; }
  std::string NemoFile() const { return m_dataHome + "/nemo/actions/quoredit-edit.nemo_action"; }
  std::string NautilusScript() const { return m_dataHome + "/nautilus/scripts/" + m_texts.Command; }
  std::string ThunarFile() const { return m_configHome + "/Thunar/uca.xml"; }
  std::string StateFile() const { return m_dataHome + "/quoredit/context-menu.list"; }

 private:
  std::vector<std::string> ReadState() const;
  void WriteState(const std::vector<std::string>& created) const;
  void MakeFolders(const std::string& folder, std::vector<std::string>& created) const;
  bool Fail(const std::string& error);

  std::string m_program, m_dataHome, m_configHome;
  TVelOpenWithTexts m_texts;
  std::string m_error;
};
