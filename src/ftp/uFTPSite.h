// The FTP sites the user works with: a named record per server, the program-wide list and its
// file "ftpsites.xml". Passwords live in the credential store, never in the file.
#pragma once

#include <string>
#include <vector>

#include "extensions/VelCollection.h"

class ICredentialStore;
class TVelIniFile;

class TFTPSite : public TVelCollectionItem {
 public:
  static const TVelClassInfo& StaticClassInfo();
  const TVelClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  std::string DisplayName() const override { return Name.empty() ? TVelCollectionItem::DisplayName() : Name; }

  // Copies the published properties (not the typed password).
  void Assign(const TFTPSite& source);

  std::string Name;
  std::string Host;
  std::string UserName;
  std::string Password;  // scrambled; empty: asked for when connecting
  int Port = 21;
  bool Passive = false;
  int ReadTimeOut = 15;  // seconds
  std::string InitialRemoteDir;
  bool UseTLS = false;   // explicit FTPS (AUTH TLS) with the server's certificate checked

  // A password typed at connect time, scrambled, in memory only.
  std::string TypedPassword;
};

class TFTPSites : public TVelCollectionOf<TFTPSite> {
 public:
  TFTPSites() : TVelCollectionOf<TFTPSite>("TFTPSites") {}

  int IndexOfName(const std::string& name) const;  // case-sensitive; -1 when missing
  TFTPSite* FindByName(const std::string& name) const;
  std::vector<std::string> SortedNames() const;

  // Replaces the list with the file's sites. A missing file changes nothing and returns true;
  // a file that is not a site list, or cannot be read, leaves the list as it was, returns false
  // and puts the reason in problem (a damaged file never empties the list).
  bool LoadFromFile(const std::string& fileName, std::string* problem = nullptr);
  // Writes the list without passwords; throws EFileError. The file is readable by the user only.
  void SaveToFile(const std::string& fileName) const;

  // Sites without a password in memory take theirs from the store.
  void LoadPasswords(ICredentialStore& store);
  // The store then holds exactly the passwords of the listed sites.
  void SavePasswords(ICredentialStore& store) const;

  // Takes over "SITE : <name>" sections of an older settings file (erasing them) when the list
  // is empty. Returns the number of sites taken over.
  int TakeOverOldSites(TVelIniFile& ini);

  // Set when the list was read from its file or deliberately changed; the program writes the
  // file back at the end only then, so a list that failed to load is never saved over the file.
  bool Loaded = false;
};

// The one list of the program.
TFTPSites& FTPSites();
std::string FTPSitesFileName();  // ProgramFolder() + "ftpsites.xml"

// The reversible password scrambling of the site records: a stream cipher over the bytes,
// hex-encoded in upper case. Obfuscation only: the credential store is what protects passwords.
std::string Scramble(const std::string& plain);
// Throws std::invalid_argument for a pair that is not hexadecimal; an odd last character is
// ignored.
std::string Unscramble(const std::string& scrambled);
// Unscramble that gives "" for text that is not a scrambled password.
std::string UnscrambleOrEmpty(const std::string& scrambled);
// The credential store's key of a site.
std::string SiteCredentialKey(const std::string& siteName);
