/*
 * Keeps the explorer page's folder navigation state and lists a folder's contents. The history is
 * a capped list with a cursor: visiting either moves the cursor or appends, while back, forward
 * and jumps only move the cursor. Favourites are a capped list, sorted without regard to case,
 * read from and written to a text file of one folder per line. Folder equality for both goes
 * through SameFolder, and the listing sorts its results the same case-insensitive way.
 */
#include "app/ExplorerState.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "text/FileIO.h"

// Strips one trailing slash but keeps a lone "/", so "/home/" equals "/home" and the root stays
// "/"; nothing else is normalised, so "/home//" still differs.
bool SameFolder(std::string a, std::string b) {
  if (a.size() > 1 && a.back() == '/') a.pop_back();
  if (b.size() > 1 && b.back() == '/') b.pop_back();
  return a == b;
}

void TFolderHistory::Visit(const std::string& folder) {
  // Revisiting a known folder only moves the cursor and keeps the entries after it, so Forward
  // still works from there.
  for (size_t i = 0; i < m_folders.size(); ++i)
    if (SameFolder(m_folders[i], folder)) {
      m_index = static_cast<int>(i);
      return;
    }
  m_folders.push_back(folder);
  // Dropping the oldest shifts every index down by one; the cursor is set to the new last entry
  // afterwards.
  if (static_cast<int>(m_folders.size()) > MaxFolders) m_folders.erase(m_folders.begin());
  m_index = static_cast<int>(m_folders.size()) - 1;
}

std::string TFolderHistory::Back() { return CanBack() ? m_folders[static_cast<size_t>(--m_index)] : std::string(); }

std::string TFolderHistory::Forward() {
  return CanForward() ? m_folders[static_cast<size_t>(++m_index)] : std::string();
}

std::string TFolderHistory::GoTo(int index) {
  // An index out of range leaves the cursor where it is.
  if (index < 0 || index >= static_cast<int>(m_folders.size())) return {};
  m_index = index;
  return m_folders[static_cast<size_t>(index)];
}

std::vector<std::pair<int, std::string>> TFolderHistory::BackList() const {
  std::vector<std::pair<int, std::string>> list;
  for (int i = m_index - 1; i >= 0; --i) list.emplace_back(i, m_folders[static_cast<size_t>(i)]);
  return list;
}

std::vector<std::pair<int, std::string>> TFolderHistory::ForwardList() const {
  std::vector<std::pair<int, std::string>> list;
  for (int i = m_index + 1; i < static_cast<int>(m_folders.size()); ++i)
    list.emplace_back(i, m_folders[static_cast<size_t>(i)]);
  return list;
}

void TFavoriteFolders::Load(const std::string& fileName) {
  m_folders.clear();
  bool exists = false;
  std::string text;
  try {
    text = ReadWholeFile(fileName, &exists);
  } catch (const EFileError&) {
    return;  // an unreadable list is an empty one; the next save writes it anew
  }
  size_t pos = 0;
  while (pos < text.size()) {
    // Splitting on either \r or \n makes a \r\n pair yield an empty piece, which the empty-line
    // test drops.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Duplicates are caught by exact text here, unlike Add, which compares with SameFolder.
    if (!line.empty() && std::find(m_folders.begin(), m_folders.end(), line) == m_folders.end())
      m_folders.push_back(line);
  }
  Sort();
  while (static_cast<int>(m_folders.size()) > MaxFolders) m_folders.erase(m_folders.begin());
}

void TFavoriteFolders::Save(const std::string& fileName) const {
  std::string text;
  for (const auto& folder : m_folders) text += folder + "\n";
  WriteFileSafely(fileName, text);
}

bool TFavoriteFolders::Add(const std::string& folder) {
  for (const auto& f : m_folders)
    if (SameFolder(f, folder)) return false;
  m_folders.push_back(folder);
  Sort();
  // When the folder just added sorts first, it is itself the one dropped, and Add still returns
  // true.
  if (static_cast<int>(m_folders.size()) > MaxFolders) m_folders.erase(m_folders.begin());
  return true;
}

void TFavoriteFolders::Remove(const std::string& folder) {
  std::erase_if(m_folders, [&](const std::string& f) { return SameFolder(f, folder); });
}

void TFavoriteFolders::Sort() {
  std::sort(m_folders.begin(), m_folders.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
}

TFolderListing ListFolder(const std::string& folder, const std::string& masks, bool showHidden) {
  TFolderListing listing;
  std::vector<std::string> patterns;
  std::string current;
  for (char c : masks + ";") {
    if (c == ';' || c == ',' || c == ' ' || c == '\t') {
      // fnmatch needs a literal dot for "*.*", so it becomes "*" to match names without an
      // extension as well.
      if (!current.empty()) patterns.push_back(current == "*.*" ? "*" : current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (patterns.empty()) patterns.push_back("*");
  DIR* dir = opendir(folder.c_str());
  if (!dir) return listing;
  const int dirFd = dirfd(dir);
  while (dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) continue;
    if (name[0] == '.' && !showHidden) continue;
    unsigned char type = e->d_type;
    // Links and file systems that report no type are resolved with fstatat, which follows links,
    // so a link to a folder lists as a folder.
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st {};
      if (fstatat(dirFd, name, &st, 0) != 0) continue;  // a dangling link lists nothing
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
      listing.Folders.emplace_back(name);
    } else if (type == DT_REG) {
      // Masks only filter files; sub-folders are listed whatever their names. FNM_CASEFOLD makes
      // "*.C" match "main.c".
      for (const auto& p : patterns)
        if (fnmatch(p.c_str(), name, FNM_CASEFOLD) == 0) {
          listing.Files.emplace_back(name);
          break;
        }
    }
  }
  closedir(dir);
  auto byName = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; };
  std::sort(listing.Folders.begin(), listing.Folders.end(), byName);
  std::sort(listing.Files.begin(), listing.Files.end(), byName);
  return listing;
}
