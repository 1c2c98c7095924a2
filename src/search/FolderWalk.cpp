/*
 * Walks a folder tree and reports each regular file that matches one of the masks. Walk checks
 * that the folder exists, adds a trailing "/", and recurses through WalkFolder. Each folder is
 * read once and its entries are sorted by name. Sub-folders are walked first, then the folder's
 * files are tried mask by mask. The sets of (device, inode) pairs are shared across the whole
 * walk, so a folder is entered once and a file is handed over once.
 */
#include "search/FolderWalk.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

#include "search/SearchParameters.h"

// Only ASCII letters change; bytes of 0x80 and above stay as they are. For example "node_modules"
// becomes "NODE_MODULES", so excluded folders compare case-insensitively without a code page.
static std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

TFolderWalk::TFolderWalk(const std::string& masks, const std::string& excludeDirs, bool includeSubDirs)
    : m_masks(SplitSearchList(masks)), m_includeSubDirs(includeSubDirs) {
  for (auto& name : SplitSearchList(excludeDirs)) m_excludes.push_back(AsciiUpper(name));
}

bool TFolderWalk::MatchesMask(const std::string& name, const std::string& mask) {
  // The two catch-all masks bypass fnmatch, because under fnmatch "*.*" would need a dot and would
  // miss a name such as "README".
  if (mask == "*.*" || mask == "*") return true;
  return fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

void TFolderWalk::Walk(const std::string& folder) {
  struct stat st;
  // A missing path, a path that is not a folder, or an empty mask list produces no callbacks at
  // all.
  if (folder.empty() || m_masks.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  WalkFolder(folder.back() == '/' ? folder : folder + "/");
}

void TFolderWalk::WalkFolder(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return;
  if (!m_folders.emplace(st.st_dev, st.st_ino).second) return;  // entered already: a link loop

  // Read the folder once; the file systems here list in no useful order, so sort by name.
  std::vector<std::string> folders, files;
  // fileIds runs parallel to files, index for index, so the mask loop knows each file's identity
  // without calling stat again.
  std::vector<std::pair<unsigned long, unsigned long>> fileIds;
  if (DIR* dir = opendir(folder.c_str())) {
    std::vector<std::pair<std::string, struct stat>> entries;
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      struct stat es;
      if (stat((folder + name).c_str(), &es) != 0) continue;  // broken link or gone
      if (S_ISDIR(es.st_mode)) folders.push_back(name);
      // FIFOs, devices and sockets hold no text to search, and reading one may never end.
      else if (S_ISREG(es.st_mode)) entries.emplace_back(std::move(name), es);
    }
    closedir(dir);
    std::sort(folders.begin(), folders.end());
    // Each name is sorted together with its stat result, so the (device, inode) pair stays with
    // its name after sorting.
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [name, es] : entries) {
      files.push_back(name);
      fileIds.emplace_back(es.st_dev, es.st_ino);
    }
  }

  // Sub-folders are searched before this folder's own files, so files in deeper folders are
  // reported first.
  if (m_includeSubDirs) {
    for (const std::string& name : folders) {
      if (Cancelled()) return;
      // Only the sub-folder's own name is compared, not its path; "obj" excludes every folder
      // named obj at any depth.
      if (std::find(m_excludes.begin(), m_excludes.end(), AsciiUpper(name)) != m_excludes.end()) continue;
      WalkFolder(folder + name + "/");
    }
  }
  // Each mask is one pass over the sorted files. With masks "*.h *.cpp", all of a folder's headers
  // come before its sources.
  for (const std::string& mask : m_masks) {
    if (Cancelled()) return;
    if (OnPass) OnPass();
    for (size_t i = 0; i < files.size(); ++i) {
      if (Cancelled()) return;
      if (!MatchesMask(files[i], mask)) continue;
      if (!m_files.insert(fileIds[i]).second) continue;  // matched by an earlier mask or link
      if (OnFile) OnFile(folder + files[i]);
    }
  }
}
