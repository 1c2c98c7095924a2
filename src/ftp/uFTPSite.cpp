/*
 * Holds the site record's property list, the program-wide site list with its XML file and
 * credential-store passwords, and the reversible hex scrambling of passwords. In memory a site's
 * Password is scrambled. SaveToFile strips it, SavePasswords stores the unscrambled text under
 * "site:" plus the name, and LoadPasswords scrambles it back into sites that have none.
 * LoadFromFile parses into a separate list before it replaces anything, and Loaded records that
 * the list may be written back.
 */
#include "ftp/uFTPSite.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/OldFtpSites.h"
#include "app/VelIniFile.h"
#include "extensions/VelCollectionStreaming.h"
#include "ftp/FTPCredentials.h"
#include "text/DataFolders.h"
#include "text/FileIO.h"

namespace {

// Scramble and Unscramble must use the same three values. Changing any of them makes every stored
// scrambled password decode to other bytes.
constexpr uint16_t ScrambleKey = 0x5A3C;
constexpr uint16_t ScrambleMultiplier = 0x6D2B;
constexpr uint16_t ScrambleAddend = 0x3E71;

// Accepts both cases although Scramble writes upper case. Any other character gives -1, which
// makes Unscramble throw.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Built once as a function-local static; the numbers are the defaults and match the member
// initialisers. TypedPassword is not listed, which is why Assign leaves it alone.
const TVelClassInfo& TFTPSite::StaticClassInfo() {
  using T = TFTPSite;
  static const TVelClassInfo info = TVelClassBuilder<T>("TFTPSite")
                                        .String("Name", &T::Name)
                                        .String("Host", &T::Host)
                                        .String("UserName", &T::UserName)
                                        .String("Password", &T::Password)
                                        .Integer("Port", &T::Port, 21)
                                        .Boolean("Passive", &T::Passive, false)
                                        .Integer("ReadTimeOut", &T::ReadTimeOut, 15)
                                        .String("InitialRemoteDir", &T::InitialRemoteDir)
                                        .Boolean("UseTLS", &T::UseTLS, false)
                                        .Build();
  return info;
}

void TFTPSite::Assign(const TFTPSite& source) { CopyProperties(source, *this); }

// Linear search for the first exact match; with duplicate names only the first site is ever found.
int TFTPSites::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i).Name == name) return i;
  return -1;
}

TFTPSite* TFTPSites::FindByName(const std::string& name) const {
  int i = IndexOfName(name);
  // Although the method is const, it returns a mutable site, and callers edit the list through it.
  return i < 0 ? nullptr : &Items(i);
}

// std::sort on std::string orders by byte value, so case matters: "B" comes before "a".
std::vector<std::string> TFTPSites::SortedNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < Count(); ++i) names.push_back(Items(i).Name);
  std::sort(names.begin(), names.end());
  return names;
}

// A missing file counts as loaded: the list is kept and Loaded is set. An unreadable file puts the
// exception text into problem. A recognised file that has issues still loads and returns true.
bool TFTPSites::LoadFromFile(const std::string& fileName, std::string* problem) {
  bool exists = true;
  std::string text;
  try {
    text = ReadWholeFile(fileName, &exists);
  } catch (const EFileError& e) {
    if (problem) *problem = e.what();
    return false;
  }
  if (!exists) {
    Loaded = true;
    return true;
  }
  // Read into a list of its own first: only a recognised file replaces the sites.
  TFTPSites read;
  std::istringstream in(text);
  TVelLoadReport report = LoadCollectionFromXml(in, "TFTPSite", read);
  if (!report.Recognised) {
    if (problem) *problem = fileName + ": " + report.Text();
    return false;
  }
  Clear();
  for (int i = 0; i < read.Count(); ++i) {
    TFTPSite& site = Add();
    site.Assign(read[i]);
    // A file from elsewhere may carry a scrambled password; one we cannot read is dropped.
    site.Password = UnscrambleOrEmpty(site.Password).empty() ? std::string() : site.Password;
  }
  // problem is filled on success only when there are issues, so a non-empty problem does not mean
  // failure. LoadFtpSites reads it only on false.
  if (problem && !report.Issues.empty()) *problem = fileName + ": " + report.Text();
  Loaded = true;
  return true;
}

// Works on a copy so the scrambled passwords in memory are kept. The copy's passwords are cleared,
// so the file never holds them. File errors pass up to the caller.
void TFTPSites::SaveToFile(const std::string& fileName) const {
  TFTPSites copy;
  for (int i = 0; i < Count(); ++i) {
    TFTPSite& site = copy.Add();
    site.Assign(Items(i));
    site.Password.clear();
  }
  std::ostringstream out;
  SaveCollectionToXml(copy, out);
  WritePrivateFile(fileName, out.str());
}

// A site that already has a password, from the file or from editing, keeps it. A store entry that
// is missing or empty leaves the site without one.
void TFTPSites::LoadPasswords(ICredentialStore& store) {
  for (int i = 0; i < Count(); ++i) {
    TFTPSite& site = Items(i);
    if (!site.Password.empty()) continue;
    if (auto secret = store.Lookup(SiteCredentialKey(site.Name)); secret && !secret->empty())
      site.Password = Scramble(*secret);
  }
}

// Sites without a readable password are skipped and not kept, so the sweep removes their store
// entry. A stored value is rewritten only when it differs. The sweep removes every "site:" key not
// kept, such as the key of a deleted or renamed site.
void TFTPSites::SavePasswords(ICredentialStore& store) const {
  std::vector<std::string> kept;
  for (int i = 0; i < Count(); ++i) {
    const TFTPSite& site = Items(i);
    const std::string key = SiteCredentialKey(site.Name);
    const std::string plain = UnscrambleOrEmpty(site.Password);
    if (plain.empty()) continue;
    if (store.Lookup(key) != plain) store.Store(key, plain);
    kept.push_back(key);
  }
  for (const std::string& key : store.Keys())
    if (key.starts_with("site:") && std::find(kept.begin(), kept.end(), key) == kept.end()) store.Remove(key);
}

// Does nothing for a non-empty list. UseTLS keeps its default of false, and Loaded is set only
// when at least one site was taken over.
int TFTPSites::TakeOverOldSites(TVelIniFile& ini) {
  if (Count() > 0) return 0;
  int taken = 0;
  for (const TOldFtpSite& old : TakeOverOldFtpSites(ini)) {
    TFTPSite& site = Add();
    site.Name = old.Name;
    site.Host = old.Host;
    site.UserName = old.User;
    // Scrambled already; one written under another key cannot be read and is asked for again.
    site.Password = UnscrambleOrEmpty(old.Password).empty() ? std::string() : old.Password;
    site.Port = old.Port;
    site.Passive = old.Passive;
    site.ReadTimeOut = old.Timeout;
    site.InitialRemoteDir = old.RemoteDir;
    ++taken;
  }
  if (taken) Loaded = true;
  return taken;
}

// Created on first call; every caller gets this same list.
TFTPSites& FTPSites() {
  static TFTPSites sites;
  return sites;
}

std::string FTPSitesFileName() { return ProgramFolder() + "ftpsites.xml"; }

// Each byte is XORed with the high byte of a 16-bit state, and the state then advances from the
// resulting byte. Output is two upper-case hex digits per byte: a 5-byte password gives 10
// characters, and an empty one gives "".
std::string Scramble(const std::string& plain) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(plain.size() * 2);
  uint16_t state = ScrambleKey;
  for (unsigned char in : plain) {
    const unsigned char c = static_cast<unsigned char>(in ^ (state >> 8));
    state = static_cast<uint16_t>((state + c) * ScrambleMultiplier + ScrambleAddend);
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Mirrors Scramble: the state advances from the scrambled byte c, not from the decoded one, so the
// update must follow the decode. The loop bound skips an odd last character, e.g. 5 characters
// decode 2 bytes.
std::string Unscramble(const std::string& scrambled) {
  std::string out;
  out.reserve(scrambled.size() / 2);
  uint16_t state = ScrambleKey;
  for (size_t i = 0; i + 1 < scrambled.size(); i += 2) {
    const int hi = HexValue(scrambled[i]), lo = HexValue(scrambled[i + 1]);
    if (hi < 0 || lo < 0) throw std::invalid_argument("'" + scrambled.substr(i, 2) + "' is not a valid hexadecimal value");
    const unsigned char c = static_cast<unsigned char>(hi * 16 + lo);
    out += static_cast<char>(c ^ (state >> 8));
    state = static_cast<uint16_t>((state + c) * ScrambleMultiplier + ScrambleAddend);
  }
  return out;
}

// Only a non-hex pair gives ""; any well-formed hex decodes without error. Empty input also gives
// "", so callers treat empty and unreadable alike as no password.
std::string UnscrambleOrEmpty(const std::string& scrambled) {
  try {
    return Unscramble(scrambled);
  } catch (const std::invalid_argument&) {
    return {};
  }
}

// SavePasswords' sweep matches this "site:" prefix, so the two must change together.
std::string SiteCredentialKey(const std::string& siteName) { return "site:" + siteName; }
