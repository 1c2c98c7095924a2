// Where the view's data files live: the user's writable folder first, then the shipped,
// read-only data folder. Both end with "/".
#pragma once

#include <string>
#include <vector>

struct TVelDataFolders {
  std::string User;    // ProgramFolder()
  std::string Shared;  // the first of SharedDataFolders()

  static TVelDataFolders Default();

  // The user's copy of a data file when it exists, else the shipped one when it exists, else "".
  std::string Find(const std::string& relative) const;
  // Where the program writes the file: always the user folder.
  std::string Writable(const std::string& relative) const { return User + relative; }

  std::string UserSyntaxFolder() const { return User + "Syntax/"; }
  std::string SharedSyntaxFolder() const { return Shared + "Syntax/"; }
  // A definition file given without folder: the user's copy when there is one, else the shipped.
  std::string SyntaxFile(const std::string& name) const;
  // Where saving a definition goes: files under the shipped folder are written to the user's.
  std::string WritableSyntaxFile(const std::string& path) const;
  // Every .stx file, the user's first; a shipped file the user has a copy of is left out.
  std::vector<std::string> SyntaxFiles() const;
};
