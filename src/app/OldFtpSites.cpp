/*
 * Moves FTP sites out of the settings file. Each section whose name contains "SITE : " is read
 * into a TOldFtpSite, with defaults for missing keys. All such sections are then erased in one
 * grouped update. The sites come back in the order ReadSections gave their sections.
 */
#include "app/OldFtpSites.h"

#include "app/VelIniFile.h"

std::vector<TOldFtpSite> TakeOverOldFtpSites(TVelIniFile& ini) {
  std::vector<TOldFtpSite> sites;
  std::vector<std::string> taken;
  for (const auto& section : ini.ReadSections()) {
    if (section.find("SITE : ") == std::string::npos) continue;
    TOldFtpSite site;
    // The name is whatever follows the first seven characters of the section name, or empty when
    // the section name is that short.
    site.Name = section.size() > 7 ? section.substr(7) : std::string();
    site.Host = ini.ReadString(section, "ADDR", "");
    site.User = ini.ReadString(section, "USER", "anonymous");
    site.Password = ini.ReadString(section, "PASSWORD", "");
    site.Port = ini.ReadInteger(section, "PORT", 21);
    site.Passive = ini.ReadBool(section, "PASSIVE", false);
    site.Timeout = ini.ReadInteger(section, "TIMEOUT", 15);
    site.RemoteDir = ini.ReadString(section, "REMDIR", "");
    sites.push_back(site);
    taken.push_back(section);
  }
  // When nothing was found, the file is left untouched and no update is begun.
  if (taken.empty()) return sites;
  ini.BeginUpdate();
  // Erasing runs after the read loop, so the section list being walked never changes under it.
  for (const auto& section : taken) ini.EraseSection(section);
  ini.EndUpdate();
  return sites;
}
