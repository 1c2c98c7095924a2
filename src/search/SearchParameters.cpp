/*
 * Splits the list fields of the search parameters and derives the name of the backup copy that
 * replace in files writes.
 */
#include "search/SearchParameters.h"

#include <filesystem>

std::vector<std::string> SplitSearchList(std::string_view text) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of(" ,;", i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i) parts.emplace_back(text.substr(i, end - i));
    // Skips the separator. Runs such as ";; " give zero-length parts that are dropped, so "*.c;;
    // *.h" yields "*.c" and "*.h".
    i = end + 1;
  }
  return parts;
}

std::string BackupFileName(const std::string& fileName, int mode, const std::string& folder) {
  namespace fs = std::filesystem;
  if (mode != 1 && mode != 2) return {};
  fs::path path(fileName);
  std::string ext = path.extension().string();  // with the dot, or empty
  // Mode 2 keeps at most three extension characters: "a.html" becomes "a.~htm" and "a" becomes
  // "a.~". Mode 1 turns "a.txt" into "a.BAK".
  std::string backupExt = mode == 1 ? ".BAK" : ".~" + (ext.empty() ? std::string() : ext.substr(1, 3));
  fs::path backup = path;
  backup.replace_extension(backupExt);
  if (!folder.empty()) backup = fs::path(folder) / backup.filename();
  return backup.string();
}
