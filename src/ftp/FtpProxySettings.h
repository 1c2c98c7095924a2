// The proxy settings of FTP connections: sections "SOCKS Proxy" and "FTP Proxy" of the settings
// file. Proxy passwords are kept in the credential store, not in the settings file.
#pragma once

#include <string>

class ICredentialStore;
class TVelIniFile;

enum TSocksProxyType { sptNone, sptSocks4, sptSocks4A, sptSocks5 };
// The FTP gateway methods by list index.
enum TFtpProxyType { fptNone, fptUserSite, fptSite, fptOpen, fptUserFireWallUser, fptTransparent };

struct TFtpProxySettings {
  TSocksProxyType SocksType = sptNone;
  std::string SocksHost;
  int SocksPort = 1080;
  bool SocksAuthentication = false;  // user name and password, SOCKS5 only
  std::string SocksUser, SocksPassword;

  TFtpProxyType FtpType = fptNone;
  std::string FtpHost;
  int FtpPort = 0;
  std::string FtpUser, FtpPassword;

  // Reads both sections; the passwords come from the store. A password still found in the
  // settings file (older versions wrote it there) is moved into the store and erased.
  static TFtpProxySettings Read(TVelIniFile& ini, ICredentialStore& store);
  void Write(TVelIniFile& ini, ICredentialStore& store) const;
};

inline constexpr const char* SocksCredentialKey = "proxy:socks";
inline constexpr const char* FtpProxyCredentialKey = "proxy:ftp";

// Whether the gateway method can be had on this platform's FTP client: it logs in with one
// USER and one PASS, so the methods that log in to the gateway first and then name the
// server with SITE or OPEN cannot be done.
bool FtpProxyTypeSupported(TFtpProxyType type);

// Where the control connection goes and how the login reads, for a site and the gateway.
struct TFtpLogin {
  std::string Host;
  int Port = 21;
  std::string User;
  std::string Password;
};
// Throws std::runtime_error for a method that cannot be had (see FtpProxyTypeSupported).
TFtpLogin MapFtpLogin(const TFtpProxySettings& proxy, const std::string& host, int port, const std::string& user,
                      const std::string& password);
// The SOCKS proxy as a libcurl proxy address ("socks5h://host:port"), empty for none.
std::string SocksProxyUrl(const TFtpProxySettings& proxy);
