/*
 * Implements the connection wrapper on top of TFtpClient. PrepareSite reads the proxy settings and
 * the site's password and configures the client, and Connect then logs in. Every later server
 * request goes through Run, which clears the client's abort flag and afterwards brings
 * m_connectedSite in line with whether the control connection is still alive. Names are made
 * absolute against m_currentDir, which ChangeDir moves only after the server has accepted the
 * folder. List caches the parsed listing that InListing, FindInListing and StoreSafely consult, so
 * those only answer for the folder that was listed last.
 */
#include "ftp/QuorEditFTP.h"

#include <ctime>
#include <stdexcept>

#include "app/VelIniFile.h"
#include "ftp/FtpName.h"
#include "ftp/FtpProxySettings.h"
#include "ftp/uFTPSite.h"

namespace {

// Calendar numbers for the listing parser: tm_year counts from 1900 and tm_mon from 0, so the
// fields are corrected here.
TFtpToday Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

TQuorEditFTP::TQuorEditFTP(TFTPSites& sites, std::string iniFileName, ICredentialStore& store)
    : m_sites(sites), m_iniFileName(std::move(iniFileName)), m_store(store) {
  // The client's log lines and progress go out through the wrapper's own callbacks. OnWork is
  // checked on every call, so it may be set after construction.
  m_client.OnLog = [this](const std::string& line, TFtpLogColor color) { Message(line, color); };
  m_client.OnProgress = [this](int64_t done, int64_t total) {
    if (OnWork) OnWork(done, total);
  };
}

TQuorEditFTP::~TQuorEditFTP() = default;

void TQuorEditFTP::Message(const std::string& text, TFtpLogColor color) {
  if (OnMessage) OnMessage(text, color);
}

std::string TQuorEditFTP::Absolute(const std::string& name) const {
  // Before any login m_currentDir is empty, so names resolve against the root.
  return JoinRemotePath(m_currentDir.empty() ? "/" : m_currentDir, name);
}

// Resetting the keep-alive step makes the next tick after real activity the PWD check. Clearing
// the abort makes an earlier Abort not stop this new request.
bool TQuorEditFTP::Run(const std::function<bool()>& request) {
  m_keepAliveStep = 0;
  m_client.ClearAbort();
  bool ok = request();
  // A failure that took the control connection with it leaves us unconnected; libcurl logs in
  // again by itself on the next request, which then counts as connected again.
  if (!m_client.Alive()) m_connectedSite.clear();
  else if (m_session) m_connectedSite = m_siteName;
  return ok;
}

// The password is taken from the site's saved password first, then from the one typed earlier in
// this run, and only then asked for. A typed password is kept scrambled on the site, so later
// calls do not ask again until a failed Connect clears it. Exceptions from reading the proxy
// settings or from MapFtpLogin become red log lines and a null result.
TFTPSite* TQuorEditFTP::PrepareSite(const std::string& siteName, IFtpQuestions* questions, std::string* initialDir) {
  m_keepAliveStep = 0;
  TFTPSite* site = m_sites.FindByName(siteName);
  if (!site) return nullptr;
  TVelIniFile ini(m_iniFileName);
  TFtpProxySettings proxy;
  try {
    proxy = TFtpProxySettings::Read(ini, m_store);
  } catch (const std::exception& e) {
    Message(e.what(), flcError);
    return nullptr;
  }
  std::string password = UnscrambleOrEmpty(site->Password);
  if (password.empty()) password = UnscrambleOrEmpty(site->TypedPassword);
  if (password.empty()) {
    if (!questions || !questions->AskPassword(site->Name, password)) return nullptr;
    site->TypedPassword = Scramble(password);
  }
  TFtpConnectOptions options;
  try {
    // The host, port and login may be the gateway's rather than the site's, depending on the FTP
    // proxy method.
    TFtpLogin login = MapFtpLogin(proxy, site->Host, site->Port, site->UserName, password);
    options.Host = login.Host;
    options.Port = login.Port;
    options.User = login.User;
    options.Password = login.Password;
  } catch (const std::exception& e) {
    Message(e.what(), flcError);
    return nullptr;
  }
  options.Passive = site->Passive;
  options.TimeOutSeconds = site->ReadTimeOut;
  options.UseTLS = site->UseTLS;
  options.ProxyUrl = SocksProxyUrl(proxy);
  // SOCKS credentials are passed only for SOCKS5 with authentication on. Other SOCKS kinds get the
  // proxy address alone.
  if (!options.ProxyUrl.empty() && proxy.SocksType == sptSocks5 && proxy.SocksAuthentication) {
    options.ProxyUser = proxy.SocksUser;
    options.ProxyPassword = proxy.SocksPassword;
  }
  if (!options.ProxyUrl.empty() && !site->Passive)
    Message("- Active mode cannot pass a SOCKS proxy; passive mode is used", flcStatus);
  // The state is cleared before Configure, so an earlier site's connection is never reported for
  // the new one. m_mlsd goes back to -1, so MLSD support is probed anew on this server.
  m_connectedSite.clear();
  m_session = false;
  m_client.Configure(options);
  m_siteName = site->Name;
  m_currentDir.clear();
  m_mlsd = -1;
  if (initialDir) *initialDir = site->InitialRemoteDir;
  return site;
}

// Does nothing before a successful PrepareSite. On success the current folder is the server's
// entry path, or the root when it gives none. On failure the typed password is dropped so the next
// PrepareSite asks again. The site is looked up by name because the list may have been replaced
// meanwhile.
void TQuorEditFTP::Connect() {
  if (m_siteName.empty()) return;
  Message("- Connecting " + m_client.Options().Host, flcStatus);
  if (Run([&] { return m_client.Login(); })) {
    m_connectedSite = m_siteName;
    m_session = true;
    m_currentDir = m_client.EntryPath().empty() ? "/" : m_client.EntryPath();
    Message("- Connected", flcStatus);
  } else {
    m_connectedSite.clear();
    m_session = false;
    if (TFTPSite* site = m_sites.FindByName(m_siteName)) site->TypedPassword.clear();
  }
}

// Also notices a connection that died since the last request and forgets the site, which is why
// this is not const.
bool TQuorEditFTP::Connected() {
  if (!m_connectedSite.empty() && !m_client.Alive()) m_connectedSite.clear();
  return !m_connectedSite.empty();
}

void TQuorEditFTP::Disconnect() {
  m_keepAliveStep = 0;
  Message("- Disconnecting " + m_client.Options().Host, flcStatus);
  m_client.Close();
  m_connectedSite.clear();
  m_session = false;
  Message("- Disconnected", flcStatus);
  // An empty line separates sessions in the log.
  Message("", flcStatus);
}

// Like Disconnect but without log lines. KeepAliveTick uses it when the server no longer answers.
void TQuorEditFTP::DropConnection() {
  m_client.Drop();
  m_connectedSite.clear();
  m_session = false;
}

// May be called from any thread, since m_busy and m_aborted are atomic. The flag is set before the
// client is told, so the running operation sees m_aborted once it returns.
void TQuorEditFTP::Abort() {
  m_aborted = true;
  m_busy = false;
  m_client.Abort();
}

bool TQuorEditFTP::ChangeDir(const std::string& path) {
  const std::string target = Absolute(path);
  // m_currentDir takes the joined target only after the server accepted it. A refused folder
  // leaves it unchanged.
  if (!Run([&] { return m_client.ChangeDir(target); })) return false;
  m_currentDir = target;
  return true;
}

bool TQuorEditFTP::ChangeDirUp() { return ChangeDir(".."); }

bool TQuorEditFTP::MakeDir(const std::string& name) {
  // The name is checked before it reaches a command line. The command then runs with m_currentDir
  // as the working folder and the absolute name.
  if (!SafeRemoteName(name)) return false;
  return Run([&] { return m_client.Commands(m_currentDir, {"MKD " + Absolute(name)}); });
}

bool TQuorEditFTP::RemoveDir(const std::string& name) {
  if (!SafeRemoteName(name)) return false;
  return Run([&] { return m_client.Commands(m_currentDir, {"RMD " + Absolute(name)}); });
}

bool TQuorEditFTP::DeleteFile(const std::string& name) {
  if (!SafeRemoteName(name)) return false;
  return Run([&] { return m_client.Commands(m_currentDir, {"DELE " + Absolute(name)}); });
}

bool TQuorEditFTP::Rename(const std::string& oldName, const std::string& newName) {
  if (!SafeRemoteName(oldName) || !SafeRemoteName(newName)) return false;
  // RNFR and RNTO go in one Commands call, so they run back to back.
  return Run([&] { return m_client.Commands(m_currentDir, {"RNFR " + Absolute(oldName), "RNTO " + Absolute(newName)}); });
}

std::string TQuorEditFTP::CurrentDir() const { return m_connectedSite.empty() ? std::string() : m_currentDir; }

// The result is -1 when the server gives no size or the request fails. Run's return value is not
// used; only the size counts.
int64_t TQuorEditFTP::FileSize(const std::string& name) {
  int64_t size = -1;
  Run([&] {
    size = m_client.Size(Absolute(name));
    return size >= 0;
  });
  return size;
}

// m_mlsd is -1 while unknown, 0 when the server lacks MLSD, and 1 once MLSD has worked. Example:
// on a first detailed listing the server answers 500. m_mlsd becomes 0 and the same call falls
// back to LIST, and later calls go straight to LIST. Once m_mlsd is 1, a later MLSD failure gets
// no LIST fallback.
bool TQuorEditFTP::List(bool details) {
  m_busy = true;
  m_aborted = false;
  std::string text;
  bool ok = false;
  if (details && m_mlsd != 0) {
    ok = Run([&] { return m_client.List(m_currentDir, true, text); });
    // A server without MLSD refuses the command itself; anything else is a real failure.
    if (!ok && m_mlsd == -1 && !m_aborted && (m_client.LastReply() == 500 || m_client.LastReply() == 502)) {
      m_mlsd = 0;
    } else if (ok) {
      m_mlsd = 1;
    }
  }
  // Records whether the text is MLSD output, which selects the parser. LIST output is left to
  // format detection.
  const bool mlsd = ok;
  if (!ok && !m_aborted && m_mlsd == 0) ok = Run([&] { return m_client.List(m_currentDir, false, text); });
  m_busy = false;
  if (!ok) return false;
  // The cached listing is replaced only on success; a failed listing keeps the previous one.
  m_listingText = text;
  m_listing = ParseFtpListing(text, mlsd ? flfMlsd : flfDetect, Today());
  m_listingSeen = true;
  return true;
}

const TFtpListItem* TQuorEditFTP::FindInListing(const std::string& name) const {
  // Exact byte comparison, so letter case counts; the first match wins.
  for (const TFtpListItem& item : m_listing)
    if (item.Name == name) return &item;
  return nullptr;
}

bool TQuorEditFTP::InListing(const std::string& name) const { return FindInListing(name) != nullptr; }

bool TQuorEditFTP::Retrieve(const std::string& name, const std::function<bool(const char*, size_t)>& sink) {
  m_busy = true;
  m_aborted = false;
  bool ok = Run([&] { return m_client.Download(Absolute(name), sink); });
  m_busy = false;
  // An abort turns a client success into failure, so a cancelled download is never taken as
  // complete.
  return ok && !m_aborted;
}

bool TQuorEditFTP::Store(const std::function<size_t(char*, size_t)>& source, int64_t size, const std::string& name) {
  if (!SafeRemoteName(name)) return false;
  m_busy = true;
  m_aborted = false;
  bool ok = Run([&] { return m_client.Upload(Absolute(name), size, source); });
  m_busy = false;
  return ok && !m_aborted;
}

bool TQuorEditFTP::StoreSafely(const std::function<size_t(char*, size_t)>& source, int64_t size, const std::string& name) {
  if (!SafeRemoteName(name)) return false;
  const std::string target = Absolute(name);
  // The temporary name sits in the target's folder, starting with a dot and ending in ".qe-part".
  const std::string partial = RemoteFolderPart(target) + "." + RemoteNamePart(target) + ".qe-part";
  // The mode of the file being replaced, to give it to the new one.
  std::string mode;
  // The old mode is taken only when the cached listing has the file with nine permission
  // characters. Any character other than '-' counts as a set bit. Example: "rw-r--r--" gives the
  // bits 110100100, which is octal 644.
  if (const TFtpListItem* old = FindInListing(RemoteNamePart(target)); old && old->Permissions.size() == 9) {
    int bits = 0;
    for (size_t i = 0; i < 9; ++i) bits = bits * 2 + (old->Permissions[i] != '-' ? 1 : 0);
    char text[8];
    std::snprintf(text, sizeof text, "%03o", bits);
    mode = text;
  }
  // On failure the client's abort is cleared so the cleanup command can run. m_aborted is restored
  // afterwards, so the caller still sees that the user cancelled.
  if (!Store(source, size, partial)) {
    const bool aborted = m_aborted;
    // The partial file goes; the target was never touched.
    m_client.ClearAbort();
    m_client.Commands(RemoteFolderPart(target), {"*DELE " + partial});
    m_aborted = aborted;
    return false;
  }
  // A plain rename is tried first. If it is refused, the target is deleted and the rename is
  // retried. If both fail, the partial file stays and its name is logged.
  bool renamed = Run([&] { return m_client.Commands(m_currentDir, {"RNFR " + partial, "RNTO " + target}); });
  if (!renamed) {
    // Servers that will not rename over an existing file: remove it first.
    renamed = Run([&] { return m_client.Commands(m_currentDir, {"DELE " + target, "RNFR " + partial, "RNTO " + target}); });
    if (!renamed) {
      Message("The upload is kept on the server as " + partial, flcError);
      return false;
    }
  }
  // The CHMOD outcome does not change the result, since the file has already arrived.
  if (!mode.empty()) m_client.Commands(m_currentDir, {"*SITE CHMOD " + mode + " " + target});
  return true;
}

// Skipped while a listing or transfer runs, or when not connected. The steps cycle 0 to 3: step 0
// sends PWD and steps 1 to 3 send NOOP. With a 15 s timer, that is a PWD check every 60 s. The
// commands bypass Run, so they do not reset the cycle.
void TQuorEditFTP::KeepAliveTick() {
  if (m_busy || !Connected()) return;
  const int step = m_keepAliveStep;
  m_keepAliveStep = (m_keepAliveStep + 1) % 4;
  // Step 0 asks for the folder and drops a connection that cannot answer; the others only
  // keep it busy enough for routers and servers that end idle sessions.
  m_client.ClearAbort();
  bool ok = m_client.Commands(m_currentDir, {step == 0 ? "PWD" : "NOOP"});
  if (!ok && step == 0) DropConnection();
  m_keepAliveStep = (step + 1) % 4;
}
