// Documents from FTP servers are named "FTP:" + site + ":" + remote path. Neither the site nor
// the path may hold ":"; the path is the server's bytes as listed.
#pragma once

#include <string>

struct TFtpName {
  std::string Site;
  std::string Path;  // "/www/index.html"
};

// False for a name that is not an FTP name or lacks the site or the path.
bool ParseFtpName(const std::string& name, TFtpName& out);
std::string MakeFtpName(const std::string& site, const std::string& path);
// "FTP:" + site + ":" + folder + "/" + name, with no second "/" when folder ends with one;
// "FTP:" + site + ":" + name without a folder.
std::string MakeFtpName(const std::string& site, const std::string& folder, const std::string& name);
// The folder part of a remote path: up to and including the last "/", "\" or ":".
std::string RemoteFolderPart(const std::string& path);
// The name part: everything after it.
std::string RemoteNamePart(const std::string& path);
// Joins a folder and a relative or absolute name; ".." climbs one folder.
std::string JoinRemotePath(const std::string& folder, const std::string& name);
// The folder above; "/" stays "/".
std::string RemoteParent(const std::string& folder);
// A name that can go on the control connection: no CR, LF or NUL (they would end the command
// and start another).
bool SafeRemoteName(const std::string& name);
