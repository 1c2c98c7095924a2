/*
 * Builds and splits the "FTP:" + site + ":" + path document names and does string arithmetic on
 * remote paths without contacting any server.
 */
#include "ftp/FtpName.h"

bool ParseFtpName(const std::string& name, TFtpName& out) {
  // The "FTP:" prefix match is case-sensitive. "FTP:web:/a" gives Site "web" and Path "/a";
  // "FTP::/a" and "FTP:web:" are rejected.
  if (name.rfind("FTP:", 0) != 0) return false;
  const size_t siteEnd = name.find(':', 4);
  if (siteEnd == std::string::npos || siteEnd == 4) return false;
  std::string path = name.substr(siteEnd + 1);
  if (path.empty()) return false;
  // A third ":" would belong to neither field; the name is not one of ours.
  if (path.find(':') != std::string::npos) return false;
  out.Site = name.substr(4, siteEnd - 4);
  out.Path = std::move(path);
  return true;
}

// Nothing is checked here; a site or path holding ":" builds a name that ParseFtpName rejects.
std::string MakeFtpName(const std::string& site, const std::string& path) { return "FTP:" + site + ":" + path; }

std::string MakeFtpName(const std::string& site, const std::string& folder, const std::string& name) {
  if (folder.empty()) return MakeFtpName(site, name);
  return MakeFtpName(site, folder.back() == '/' ? folder + name : folder + "/" + name);
}

// "/www/index.html" gives "/www/" and "index.html" gives "". A backslash or colon also splits, so
// "C:x" gives "C:".
std::string RemoteFolderPart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string RemoteNamePart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string RemoteParent(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  const size_t cut = f.find_last_of('/');
  if (cut == std::string::npos) return "/";
  return cut == 0 ? "/" : f.substr(0, cut);
}

// Example: folder "/www" with "../img/./a.png" goes "/www", then "/", then "/img", skips ".", and
// ends at "/img/a.png". A name starting with "/" ignores the folder.
std::string JoinRemotePath(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder.empty() ? "/" : folder;
  std::string result = name[0] == '/' ? "/" : (folder.empty() ? "/" : folder);
  size_t start = 0;
  // Using <= makes the text after the last "/" count as a segment; an empty final segment from a
  // trailing "/" is skipped.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      result = RemoteParent(result);
      continue;
    }
    if (result.back() != '/') result += '/';
    result += part;
  }
  return result;
}

// The explicit length 3 puts the NUL into the search set; a plain literal would end at it.
bool SafeRemoteName(const std::string& name) { return name.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }
