// FTP sites that an older version kept as "SITE : <name>" sections of the settings file.
// They are taken over once into the site list; their sections, passwords included, are erased.
#pragma once

#include <string>
#include <vector>

class TVelIniFile;

struct TOldFtpSite {
  std::string Name;
  std::string Host;
  std::string User = "anonymous";
  std::string Password;
  int Port = 21;
  bool Passive = false;
  int Timeout = 15;
  std::string RemoteDir;
};

// Reads every such section in file order and erases it.
std::vector<TOldFtpSite> TakeOverOldFtpSites(TVelIniFile& ini);
