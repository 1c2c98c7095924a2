#include "app/CodeTemplateFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/QuorEditUtils.h"
#include "extensions/VelPropertyText.h"
#include "text/FileIO.h"
#include "text/VelStrUtils.h"
#include "view/VelSyntaxMap.h"

namespace fs = std::filesystem;

namespace codetemplates {

namespace {

// Only the first two fields count, and a missing one stays empty; WriteRows later drops rows with
// either field empty.
TCodeTemplateRow ParseRow(const std::string& value) {
  std::vector<std::string> fields;
  SplitWord(value, TCharSet{','}, fields);
  TCodeTemplateRow row;
  if (!fields.empty()) row.File = std::string(TrimText(fields[0]));
  if (fields.size() > 1) row.Masks = std::string(TrimText(fields[1]));
  return row;
}

// A file name with a comma or a quote is written in quotes, which the reader takes off.
std::string QuotedIfNeeded(const std::string& file) {
  if (file.find_first_of(",\"") == std::string::npos) return file;
  return "\"" + file + "\"";
}

}  // namespace

TFolders FoldersOf(const TVelDataFolders& folders) {
  return {folders.User + "CodeTemplates/", folders.Shared + "CodeTemplates/"};
}

std::vector<TCodeTemplateRow> ReadRows(const TVelKeyValueList& section, const TVelDataFolders& folders) {
  std::vector<TCodeTemplateRow> rows;
  for (const auto& [key, value] : section) rows.push_back(ParseRow(value));
  return rows.empty() ? DefaultRows(folders) : rows;
}

void WriteRows(TVelKeyValueSettings& settings, const std::vector<TCodeTemplateRow>& rows) {
  settings.EraseSection(Section);
  // Keys are positions among all rows, so a skipped row leaves a gap: with rows 0 and 2 valid and
  // row 1 empty, the keys written are "0" and "2".
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].File.empty() || rows[i].Masks.empty()) continue;
    settings.WriteString(Section, std::to_string(i), QuotedIfNeeded(rows[i].File) + "," + rows[i].Masks);
  }
}

std::vector<TCodeTemplateRow> DefaultRows(const TVelDataFolders& folders) {
  // Reading every shipped syntax definition takes a moment: once per set of folders.
  static std::map<std::string, std::vector<TCodeTemplateRow>> cache;
  // The key joins both folders, so each distinct pair gets its own entry; nothing here ever
  // refreshes an entry once it is stored.
  const std::string key = folders.User + '\n' + folders.Shared;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::vector<TCodeTemplateRow> rows;
  const std::vector<TVelSyntaxMapEntry> syntaxes = TVelSyntaxMap::DefaultEntries(folders);
  for (const std::string& path : FindFiles(FoldersOf(folders).Shared)) {
    const fs::path file(path);
    // A shipped "C.cdt" matches a syntax entry whose SyntaxFile is "C.stx". Each matching entry
    // adds a row that names the file without its folder.
    const std::string stx = file.stem().string() + ".stx";
    for (const TVelSyntaxMapEntry& s : syntaxes)
      if (s.SyntaxFile == stx) rows.push_back({file.filename().string(), s.Extensions});
  }
  cache[key] = rows;
  return rows;
}

std::string Resolve(const std::string& file, const TFolders& folders) {
  // Example with User "/u/CodeTemplates/": "c.cdt" becomes "/u/CodeTemplates/c.cdt" when that file
  // exists. A name holding "/" or an empty name comes back unchanged.
  if (file.empty() || file.find('/') != std::string::npos) return file;
  const std::string user = folders.User + file;
  if (ExistingFile(user)) return user;
  const std::string shared = folders.Shared + file;
  return ExistingFile(shared) ? shared : user;
}

std::string Compact(const std::string& path, const TFolders& folders) {
  // The user folder is tried first. The path must be longer than the folder and have no further
  // "/", so "/u/CodeTemplates/sub/c.cdt" stays whole.
  for (const std::string& folder : {folders.User, folders.Shared})
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
        path.find('/', folder.size()) == std::string::npos)
      return path.substr(folder.size());
  return path;
}

std::string FileFor(const std::string& ext, const TVelKeyValueList& section, const TVelDataFolders& folders,
                    const TFolders& templates) {
  if (ext.empty()) return {};
  // Example: ".c" looks for "*.C", which a trimmed mask "*.c" matches once upper-cased.
  const std::string wanted = "*" + UpperCaseAscii(ext);
  for (const TCodeTemplateRow& row : ReadRows(section, folders))
    for (const std::string& mask : TVelSyntaxMap::SplitPatterns(row.Masks))
      if (UpperCaseAscii(std::string(TrimText(mask))) == wanted) return Resolve(row.File, templates);
  return {};
}

std::vector<std::string> FindFiles(const std::string& folder) {
  std::vector<std::string> found, here;
  std::vector<fs::path> subfolders;
  std::error_code ec;
  // Any error ends the listing of this folder without a message, so a missing folder yields no
  // files.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Symbolic links to folders are not followed: a link loop would never end.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      subfolders.push_back(it->path());
    else if (it->is_regular_file(ec) && it->path().extension() == ".cdt")
      here.push_back(it->path().string());
  }
  // Sorted sub-folders are searched depth first, before this folder's own sorted files, so the
  // result does not depend on the order the directory lists its entries.
  std::sort(subfolders.begin(), subfolders.end());
  for (const fs::path& sub : subfolders)
    for (std::string& path : FindFiles(sub.string())) found.push_back(std::move(path));
  std::sort(here.begin(), here.end());
  found.insert(found.end(), here.begin(), here.end());
  return found;
}

}  // namespace codetemplates
