/*
 * Turns an FTP listing into the browser's entries and handles the name field. MatchesFileMask
 * splits a mask at ';' and tries each part with a case-insensitive wildcard matcher, and only
 * plain files are filtered by it. FtpBrowserEntries adds a missing ".." and orders the entries by
 * image rank and then by the caller's compare. QuotedNames and SplitQuotedNames write and read the
 * quoted list of selected names.
 */
#include "ftp/FtpBrowserModel.h"

#include <algorithm>
#include <cctype>

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// After a mismatch that follows a '*', the star takes one more character of name and matching
// resumes just after it: "a*c" on "abbc" remembers '*' at "bbc", fails 'c' against 'b' twice, then
// matches 'c' with 'c'.
bool Wildcard(const char* name, const char* mask) {
  // Iterative match with one back-tracking point: linear in practice, never exponential.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*mask == '*') {
      star = mask++;
      resume = name;
    } else if (*mask == '?' || (*mask && Lower(*mask) == Lower(*name))) {
      ++mask;
      ++name;
    } else if (star) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  return *mask == 0;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

bool MatchesFileMask(const std::string& name, const std::string& mask) {
  // A blank mask lets every name through.
  if (Trim(mask).empty()) return true;
  size_t start = 0;
  // Uses <= so that a mask ending in ';' still yields its last, empty part, which is skipped,
  // before start passes the end.
  while (start <= mask.size()) {
    size_t end = mask.find(';', start);
    if (end == std::string::npos) end = mask.size();
    const std::string one = Trim(mask.substr(start, end - start));
    // Empty parts such as the one in "*.txt;;*.md" never match, so that mask tries two patterns.
    if (!one.empty() && Wildcard(name.c_str(), one.c_str())) return true;
    start = end + 1;
  }
  return false;
}

std::vector<TFtpEntry> FtpBrowserEntries(const std::vector<TFtpListItem>& listing, const std::string& mask,
                                         const std::string& folder,
                                         const std::function<int(const std::string&, const std::string&)>& compare) {
  std::vector<TFtpEntry> entries;
  bool parent = false;
  for (const TFtpListItem& item : listing) {
    // Only plain files are filtered; folders and links always show.
    if (item.Kind == fikFile && !MatchesFileMask(item.Name, mask)) continue;
    TFtpEntry entry{item, item.Kind == fikDirectory ? feiFolder : item.Kind == fikLink ? feiLink : feiFile};
    if (item.Name == "..") {
      entry.Image = feiParent;
      parent = true;
    }
    entries.push_back(std::move(entry));
  }
  // folder.size() > 1 treats "/" and the empty folder as the root, where no ".." is added.
  if (!parent && folder.size() > 1) {
    TFtpEntry up;
    up.Item.Name = "..";
    up.Item.Kind = fikDirectory;
    up.Image = feiParent;
    entries.push_back(up);
  }
  // Links rank as folders, so they sort among the folders by name instead of after them.
  auto rank = [](TFtpEntryImage image) { return image == feiLink ? static_cast<int>(feiFolder) : static_cast<int>(image); };
  // stable_sort keeps the listing order among names that compare treats as equal.
  std::stable_sort(entries.begin(), entries.end(), [&](const TFtpEntry& a, const TFtpEntry& b) {
    if (rank(a.Image) != rank(b.Image)) return rank(a.Image) < rank(b.Image);
    return compare(a.Item.Name, b.Item.Name) < 0;
  });
  return entries;
}

std::string QuotedNames(const std::vector<std::string>& names) {
  std::string text;
  // Every name is followed by a blank, the last one too, so a and b give "a" "b" with a trailing
  // blank.
  for (const std::string& name : names) text += "\"" + name + "\" ";
  return text;
}

std::vector<std::string> SplitQuotedNames(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return {};
  // A text without quotes is one name, with its inner blanks kept.
  if (trimmed.find('"') == std::string::npos) return {trimmed};
  std::vector<std::string> names;
  size_t at = 0;
  while (true) {
    const size_t open = trimmed.find('"', at);
    if (open == std::string::npos) break;
    const size_t close = trimmed.find('"', open + 1);
    if (close == std::string::npos) break;  // an unclosed quote ends the list
    // Empty quotes add no name.
    if (close > open + 1) names.push_back(trimmed.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return names;
}
