/*
 * Loads and saves the proxy settings: ordinary fields go in the ini file and passwords in the
 * credential store. Read moves any clear-text password it finds in the ini into the store and
 * deletes the key. Write stores or removes both passwords first, then rewrites the two sections
 * between BeginUpdate and EndUpdate. MapFtpLogin rewrites the connection target and credentials
 * for gateway-style FTP proxies, and SocksProxyUrl builds a proxy URL from the SOCKS fields.
 */
#include "ftp/FtpProxySettings.h"

#include <algorithm>
#include <stdexcept>

#include "app/VelIniFile.h"
#include "ftp/FTPCredentials.h"

namespace {

// std::stoi throws std::invalid_argument or std::out_of_range, and both are caught. Leading digits
// are enough, so "8080x" reads as 8080. A value outside 0..65535 or a non-number gives the
// fallback. The FTP proxy's fallback of 0 later means port 21.
int ReadPort(const TVelIniFile& ini, const char* section, const char* fallback) {
  std::string text = ini.ReadString(section, "Port", fallback);
  try {
    size_t used = 0;
    int port = std::stoi(text, &used);
    return port >= 0 && port <= 65535 ? port : std::stoi(fallback);
  } catch (const std::exception&) {
    return std::stoi(fallback);
  }
}

// A password still stored in clear in the ini wins: it is copied into the store and its key is
// deleted. Otherwise the store is asked, giving "" when nothing is kept.
std::string ReadPassword(TVelIniFile& ini, ICredentialStore& store, const char* section, const char* key) {
  std::string inFile = ini.ReadString(section, "Password", "");
  if (!inFile.empty()) {
    store.Store(key, inFile);
    ini.DeleteKey(section, "Password");
    return inFile;
  }
  return store.Lookup(key).value_or("");
}

void WritePassword(ICredentialStore& store, const char* key, const std::string& password) {
  // An empty password removes the stored entry instead of storing an empty one.
  if (password.empty()) store.Remove(key);
  else store.Store(key, password);
}

}  // namespace

TFtpProxySettings TFtpProxySettings::Read(TVelIniFile& ini, ICredentialStore& store) {
  TFtpProxySettings s;
  // Clamping maps an out-of-range integer to the nearest type: 7 becomes 3 and -1 becomes 0.
  s.SocksType = static_cast<TSocksProxyType>(std::clamp(ini.ReadInteger("SOCKS Proxy", "ProxyType", 0), 0, 3));
  s.SocksHost = ini.ReadString("SOCKS Proxy", "Host", "");
  s.SocksPort = ReadPort(ini, "SOCKS Proxy", "1080");
  s.SocksAuthentication = ini.ReadBool("SOCKS Proxy", "UseUsernamePassword", false);
  s.SocksUser = ini.ReadString("SOCKS Proxy", "User", "");
  s.SocksPassword = ReadPassword(ini, store, "SOCKS Proxy", SocksCredentialKey);
  s.FtpType = static_cast<TFtpProxyType>(std::clamp(ini.ReadInteger("FTP Proxy", "ProxyType", 0), 0, 5));
  s.FtpHost = ini.ReadString("FTP Proxy", "Host", "");
  s.FtpPort = ReadPort(ini, "FTP Proxy", "0");
  s.FtpUser = ini.ReadString("FTP Proxy", "User", "");
  s.FtpPassword = ReadPassword(ini, store, "FTP Proxy", FtpProxyCredentialKey);
  return s;
}

void TFtpProxySettings::Write(TVelIniFile& ini, ICredentialStore& store) const {
  WritePassword(store, SocksCredentialKey, SocksPassword);
  WritePassword(store, FtpProxyCredentialKey, FtpPassword);
  ini.BeginUpdate();
  ini.WriteInteger("SOCKS Proxy", "ProxyType", SocksType);
  ini.WriteString("SOCKS Proxy", "Host", SocksHost);
  ini.WriteString("SOCKS Proxy", "Port", std::to_string(SocksPort));
  ini.WriteBool("SOCKS Proxy", "UseUsernamePassword", SocksAuthentication);
  ini.WriteString("SOCKS Proxy", "User", SocksUser);
  // Deleting the key ensures no clear-text password is left in the file, even one written earlier.
  ini.DeleteKey("SOCKS Proxy", "Password");
  ini.WriteInteger("FTP Proxy", "ProxyType", FtpType);
  ini.WriteString("FTP Proxy", "Host", FtpHost);
  ini.WriteString("FTP Proxy", "Port", std::to_string(FtpPort));
  ini.WriteString("FTP Proxy", "User", FtpUser);
  ini.DeleteKey("FTP Proxy", "Password");
  ini.EndUpdate();
}

bool FtpProxyTypeSupported(TFtpProxyType type) { return type != fptSite && type != fptOpen; }

TFtpLogin MapFtpLogin(const TFtpProxySettings& proxy, const std::string& host, int port, const std::string& user,
                      const std::string& password) {
  TFtpLogin login{host, port, user, password};
  // The SITE and OPEN gateway methods are refused with an exception before anything is mapped.
  if (!FtpProxyTypeSupported(proxy.FtpType))
    throw std::runtime_error("This FTP proxy method (SITE or OPEN after a gateway login) is not supported; "
                             "choose \"USER user@hostname\" or \"USER user@firewalluser@hostname\".");
  if (proxy.FtpType == fptNone || proxy.FtpType == fptTransparent) return login;
  // The gateway is told the server in the user name: "user@host" ("user@host:port" off port 21).
  const std::string target = port == 21 ? host : host + ":" + std::to_string(port);
  login.Host = proxy.FtpHost;
  login.Port = proxy.FtpPort > 0 ? proxy.FtpPort : 21;
  if (proxy.FtpType == fptUserSite) {
    login.User = user + "@" + target;
  } else {  // fptUserFireWallUser
    login.User = user + "@" + proxy.FtpUser + "@" + target;
    login.Password = password + "@" + proxy.FtpPassword;
  }
  return login;
}

std::string SocksProxyUrl(const TFtpProxySettings& proxy) {
  // An empty result means no SOCKS proxy: the type is none or no host is set.
  if (proxy.SocksType == sptNone || proxy.SocksHost.empty()) return {};
  // SOCKS4A and SOCKS5 let the proxy resolve the server's name.
  const char* scheme = proxy.SocksType == sptSocks4 ? "socks4://" : proxy.SocksType == sptSocks4A ? "socks4a://" : "socks5h://";
  return scheme + proxy.SocksHost + ":" + std::to_string(proxy.SocksPort);
}
