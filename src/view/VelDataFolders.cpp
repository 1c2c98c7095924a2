/*
 * Locates data files by checking the user's writable folder before the shipped one, and lists
 * syntax definitions so that a user copy hides a shipped file of the same name. Paths are built by
 * plain string concatenation, so both folders need their trailing slash.
 */
#include "view/VelDataFolders.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "text/DataFolders.h"

namespace fs = std::filesystem;

namespace {

// An empty path, or any filesystem error reported through ec, counts as no file instead of
// throwing.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

TVelDataFolders TVelDataFolders::Default() {
  TVelDataFolders f;
  f.User = ProgramFolder();
  const std::vector<std::string> shared = SharedDataFolders();
  if (!shared.empty()) f.Shared = shared.front();
  return f;
}

std::string TVelDataFolders::Find(const std::string& relative) const {
  if (IsFile(User + relative)) return User + relative;
  if (IsFile(Shared + relative)) return Shared + relative;
  return {};
}

std::string TVelDataFolders::SyntaxFile(const std::string& name) const {
  const std::string user = UserSyntaxFolder() + name;
  if (IsFile(user)) return user;
  return SharedSyntaxFolder() + name;
}

std::string TVelDataFolders::WritableSyntaxFile(const std::string& path) const {
  const std::string shared = SharedSyntaxFolder();
  // A path that starts with SharedSyntaxFolder() has that prefix replaced by UserSyntaxFolder(),
  // keeping the rest, such as "c.stx"; any other path comes back unchanged.
  if (!shared.empty() && path.compare(0, shared.size(), shared) == 0)
    return UserSyntaxFolder() + path.substr(shared.size());
  return path;
}

std::vector<std::string> TVelDataFolders::SyntaxFiles() const {
  std::vector<std::string> result;
  std::set<std::string> names;
  for (const std::string& folder : {UserSyntaxFolder(), SharedSyntaxFolder()}) {
    std::error_code ec;
    std::vector<std::string> here;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".stx") continue;
      // Names are recorded only after a whole folder is done, so this skips shipped files the user
      // folder has already supplied.
      if (names.count(it->path().filename().string())) continue;
      here.push_back(it->path().string());
    }
    std::sort(here.begin(), here.end());
    for (const std::string& p : here) names.insert(fs::path(p).filename().string());
    result.insert(result.end(), here.begin(), here.end());
  }
  return result;
}
