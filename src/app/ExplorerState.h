// The explorer page's memory: the folders visited (back and forward) and the favourite folders,
// kept in "favorites.dat" in the user folder. No windows here.
#pragma once

#include <string>
#include <vector>

// Two folder names are the same folder, one trailing "/" aside.
bool SameFolder(std::string a, std::string b);

class TFolderHistory {
 public:
  static constexpr int MaxFolders = 20;
  // A folder not in the history is appended (the oldest goes past MaxFolders) and becomes
  // current; a folder in it only becomes current.
  void Visit(const std::string& folder);
  bool CanBack() const { return m_index > 0; }
  bool CanForward() const { return m_index >= 0 && m_index + 1 < static_cast<int>(m_folders.size()); }
  // Moves one step and returns the folder there ("" when it cannot move).
  std::string Back();
  std::string Forward();
  // Makes entry i current and returns it.
  std::string GoTo(int index);
  // The folders before the current one, nearest first, and those after it, in order, each with
  // its index.
  std::vector<std::pair<int, std::string>> BackList() const;
  std::vector<std::pair<int, std::string>> ForwardList() const;
  int Index() const { return m_index; }
  const std::vector<std::string>& Folders() const { return m_folders; }

 private:
  std::vector<std::string> m_folders;
  int m_index = -1;
};

class TFavoriteFolders {
 public:
  static constexpr int MaxFolders = 20;
  // Lines of the file, empty lines skipped; a missing file gives an empty list.
  void Load(const std::string& fileName);
  void Save(const std::string& fileName) const;  // throws EFileError
  // False when the folder is already there. Past MaxFolders the first in sorted order goes.
  bool Add(const std::string& folder);
  void Remove(const std::string& folder);
  const std::vector<std::string>& Folders() const { return m_folders; }

 private:
  void Sort();
  std::vector<std::string> m_folders;
};

struct TFolderListing {
  std::vector<std::string> Folders;  // names of the sub-folders, sorted
  std::vector<std::string> Files;    // names of the regular files matching the masks, sorted
};
// One folder's entries. masks as typed in a filter ("*.c;*.h", blanks or commas also separate;
// empty or "*.*" for all). Only regular files are listed: FIFOs, sockets and devices never are.
// Hidden names (a leading dot) only with showHidden.
TFolderListing ListFolder(const std::string& folder, const std::string& masks, bool showHidden);
