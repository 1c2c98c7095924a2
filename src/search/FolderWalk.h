// The walk over a folder for find and replace in files: sub-folders first (unless excluded),
// then the folder's files mask by mask. Symbolic links to folders are followed, but every folder
// is entered once, so a link loop ends; every file is handed over once even when several masks
// match it.
#pragma once

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TFolderWalk {
 public:
  // masks and excludeDirs as typed by the user (blanks, commas or semicolons between).
  TFolderWalk(const std::string& masks, const std::string& excludeDirs, bool includeSubDirs);

  // Called once per mask tried in a folder (the pass counter of the run).
  std::function<void()> OnPass;
  // Called for each file; the name is the folder with a trailing "/" plus the entry's name.
  std::function<void(const std::string& fileName)> OnFile;
  // Checked before each folder, mask and file; a set flag ends the walk at once.
  const std::atomic<bool>* Cancel = nullptr;

  // Nothing when the folder is empty, does not exist or there are no masks.
  void Walk(const std::string& folder);

  // Case-insensitive match of a file name against one mask ("*.*" matches names without a dot).
  static bool MatchesMask(const std::string& name, const std::string& mask);

 private:
  void WalkFolder(const std::string& folder);
  bool Cancelled() const { return Cancel && Cancel->load(std::memory_order_relaxed); }

  std::vector<std::string> m_masks;
  std::vector<std::string> m_excludes;  // upper case
  bool m_includeSubDirs;
  std::set<std::pair<unsigned long, unsigned long>> m_folders;  // (device, inode) entered
  std::set<std::pair<unsigned long, unsigned long>> m_files;    // (device, inode) handed over
};
