/*
 * Wraps one libcurl easy handle as an FTP client. Each operation first calls Reset, which clears
 * the handle's options but keeps its connection and sets the login, timeouts, proxy, TLS and
 * callbacks. Perform then runs a single request on a URL built by Url and records the reply code,
 * the entry path and the error text. DebugCallback splits the protocol lines, logs them with
 * passwords masked and pairs each final reply code with the command sent before it in m_replies,
 * which Commands checks afterwards. ProgressCallback reports progress at most every 50 ms and
 * aborts the transfer when m_abort is set; Close ends a connection with QUIT, while Drop discards
 * it.
 */
#include "ftp/FtpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Casts the opaque handle kept by the class back to CURL*.
CURL* C(void* p) { return static_cast<CURL*>(p); }

// curl_global_init is not thread-safe, so it runs once per process, when the first client is
// built.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Keeps unreserved characters and '/' and escapes every other byte as %XX; for example, "my
// file#1" becomes "my%20file%231".
std::string PercentEncode(const std::string& path) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// The default body sink accepts and drops the data, so that libcurl does not write it to stdout.
size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

// The boxes pass a pointer to a std::function through libcurl's void* user data.
struct SinkBox {
  const std::function<bool(const char*, size_t)>* sink;
};

size_t WriteToSink(char* data, size_t size, size_t n, void* box) {
  const size_t bytes = size * n;
  // Returning 0 instead of the byte count makes libcurl end the transfer with a write error, which
  // is how a sink stops a download.
  return (*static_cast<SinkBox*>(box)->sink)(data, bytes) ? bytes : 0;
}

struct SourceBox {
  const std::function<size_t(char*, size_t)>* source;
};

size_t ReadFromSource(char* buffer, size_t size, size_t n, void* box) {
  // Whatever the source returns goes to libcurl unchanged: 0 ends the upload.
  return (*static_cast<SourceBox*>(box)->source)(buffer, size * n);
}

}  // namespace

std::string MaskFtpCommand(const std::string& line) {
  // Any line carrying a password (the login's, a gateway's "pass@firewallpass", an account
  // password) is cut after its command word.
  for (const char* word : {"PASS", "ACCT"})
    if (line.find(word) != std::string::npos) return std::string(word) + " ****";
  return line;
}

TFtpClient::TFtpClient() { GlobalInit(); }

TFtpClient::~TFtpClient() {
  if (m_curl) curl_easy_cleanup(C(m_curl));
}

// Closes the old connection first, so that no request runs on a connection made with another
// configuration.
void TFtpClient::Configure(const TFtpConnectOptions& options) {
  Close();
  m_options = options;
}

// Creates the handle lazily and reuses it, so its connection stays open between requests until
// Close or Drop.
void* TFtpClient::Handle() {
  if (!m_curl) m_curl = curl_easy_init();
  return m_curl;
}

std::string TFtpClient::Url(const std::string& path, bool folder) const {
  // A host containing ':' is an IPv6 literal, which needs brackets in the URL.
  std::string host = m_options.Host.find(':') != std::string::npos ? "[" + m_options.Host + "]" : m_options.Host;
  std::string p = path.empty() ? "/" : path;
  if (p[0] != '/') p = "/" + p;
  // A trailing '/' makes libcurl treat the path as a folder, to list or enter, instead of as a
  // file.
  if (folder && p.back() != '/') p += '/';
  // "%2F" makes the path absolute rather than relative to the login folder.
  return "ftp://" + host + ":" + std::to_string(m_options.Port) + "/%2F" + PercentEncode(p.substr(1));
}

void TFtpClient::Reset() {
  CURL* c = C(Handle());
  curl_easy_reset(c);  // keeps the open connection
  curl_easy_setopt(c, CURLOPT_USERNAME, m_options.User.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, m_options.Password.c_str());
  // SINGLECWD enters the folder with one CWD and then names the file, instead of sending one CWD
  // for each part of the path.
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  // "-" asks for active mode on the default address; passive mode, or a proxy, leaves FTPPORT
  // unset.
  curl_easy_setopt(c, CURLOPT_FTPPORT, m_options.Passive || !m_options.ProxyUrl.empty() ? nullptr : "-");
  curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
  // A time-out of 0 or less becomes 15 seconds; it bounds connecting, each server reply, accepting
  // the active data connection, and stalls.
  const long timeout = m_options.TimeOutSeconds > 0 ? m_options.TimeOutSeconds : 15;
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
  curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, timeout * 1000);
  // A transfer that moves nothing for the time-out is dead.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeout);
  // Lets an idle connection be reused for up to 86400 seconds, which is one day.
  curl_easy_setopt(c, CURLOPT_MAXAGE_CONN, 86400L);
  // NOSIGNAL keeps libcurl from using signals for its time-outs.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 512L * 1024);
  curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, 2L * 1024 * 1024);
  // The settings name the proxy; the environment's proxy variables do not apply.
  curl_easy_setopt(c, CURLOPT_PROXY, m_options.ProxyUrl.c_str());
  if (!m_options.ProxyUrl.empty() && !m_options.ProxyUser.empty()) {
    curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, m_options.ProxyUser.c_str());
    curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, m_options.ProxyPassword.c_str());
  }
  // With TLS, every connection must be encrypted, and both the certificate and the host name are
  // checked.
  if (m_options.UseTLS) {
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  }
  // Verbose output feeds DebugCallback, which builds the log and the list of replies.
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &TFtpClient::DebugCallback);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TFtpClient::ProgressCallback);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
  // Every request starts with the discarding writer; List and Download install their own.
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Discard);
  m_uploading = false;
}

bool TFtpClient::Perform(const std::string& url) {
  CURL* c = C(Handle());
  // The error buffer lives in this stack frame, so it is unset again before the function returns.
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Per-request state is cleared before the transfer, because the callbacks fill it during
  // curl_easy_perform.
  m_lastReplyText.clear();
  m_lastProgress = {};
  m_replies.clear();
  m_pendingCommand.clear();
  CURLcode rc = curl_easy_perform(c);
  long reply = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
  m_lastReply = reply;
  // The entry path, the folder the server placed the login in, is kept only when libcurl reports
  // one.
  if (const char* entry = nullptr; curl_easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
    m_entryPath = entry;
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  if (rc == CURLE_OK) {
    m_lastError.clear();
    return true;
  }
  if (rc == CURLE_ABORTED_BY_CALLBACK) {
    m_lastError = "Aborted by the user.";
  } else {
    // The server's own words say most ("530 Login incorrect.", "426 No space left on device").
    std::string reason = error[0] ? error : curl_easy_strerror(rc);
    // When the server answered 400 or more, its last reply line comes first and libcurl's reason
    // follows in parentheses.
    m_lastError = m_lastReply >= 400 && !m_lastReplyText.empty() ? m_lastReplyText + " (" + reason + ")" : reason;
  }
  // A size asked for a name that is not there yet is an answer, not a failure to show.
  if (!m_quiet) Log(m_lastError, flcError, "");
  return false;
}

bool TFtpClient::Login() {
  Reset();
  m_entryPath.clear();
  // NOBODY makes the request log in and reach the root without listing it.
  curl_easy_setopt(C(m_curl), CURLOPT_NOBODY, 1L);
  // Servers that can send names in UTF-8 are asked to; the others may refuse.
  curl_slist* quote = curl_slist_append(nullptr, "*OPTS UTF8 ON");
  curl_easy_setopt(C(m_curl), CURLOPT_QUOTE, quote);
  bool ok = Perform(Url("/", true));
  // The list is unset from the handle before it is freed, since the handle keeps only a pointer to
  // it.
  curl_easy_setopt(C(m_curl), CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(quote);
  return ok;
}

bool TFtpClient::ChangeDir(const std::string& folder) {
  Reset();
  curl_easy_setopt(C(m_curl), CURLOPT_NOBODY, 1L);
  return Perform(Url(folder, true));
}

bool TFtpClient::List(const std::string& folder, bool mlsd, std::string& listing) {
  Reset();
  listing.clear();
  std::function<bool(const char*, size_t)> sink = [&](const char* data, size_t n) {
    listing.append(data, n);
    return true;
  };
  SinkBox box{&sink};
  curl_easy_setopt(C(m_curl), CURLOPT_WRITEFUNCTION, &WriteToSink);
  curl_easy_setopt(C(m_curl), CURLOPT_WRITEDATA, &box);
  // MLSD asks for the machine-readable listing instead of libcurl's default LIST.
  if (mlsd) curl_easy_setopt(C(m_curl), CURLOPT_CUSTOMREQUEST, "MLSD");
  bool ok = Perform(Url(folder, true));
  curl_easy_setopt(C(m_curl), CURLOPT_WRITEDATA, nullptr);
  // A listing counts only when the data transfer closed with 226 or 250.
  return ok && (m_lastReply == 226 || m_lastReply == 250);
}

int64_t TFtpClient::Size(const std::string& path) {
  Reset();
  curl_easy_setopt(C(m_curl), CURLOPT_NOBODY, 1L);
  // Quiet mode keeps a missing file, an expected answer here, out of the error log.
  m_quiet = true;
  const bool ok = Perform(Url(path, false));
  m_quiet = false;
  // -1 stands for no size, both on failure and when libcurl learned none.
  if (!ok) return -1;
  curl_off_t length = -1;
  curl_easy_getinfo(C(m_curl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length;
}

bool TFtpClient::Download(const std::string& path, const std::function<bool(const char*, size_t)>& sink) {
  Reset();
  SinkBox box{&sink};
  curl_easy_setopt(C(m_curl), CURLOPT_WRITEFUNCTION, &WriteToSink);
  curl_easy_setopt(C(m_curl), CURLOPT_WRITEDATA, &box);
  bool ok = Perform(Url(path, false));
  curl_easy_setopt(C(m_curl), CURLOPT_WRITEDATA, nullptr);
  // 226 and 250 both close a transfer that went well.
  return ok && (m_lastReply == 226 || m_lastReply == 250);
}

// The size is announced before the transfer, and m_uploading makes ProgressCallback report the
// upload counters.
bool TFtpClient::Upload(const std::string& path, int64_t size, const std::function<size_t(char*, size_t)>& source) {
  Reset();
  m_uploading = true;
  SourceBox box{&source};
  curl_easy_setopt(C(m_curl), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(C(m_curl), CURLOPT_READFUNCTION, &ReadFromSource);
  curl_easy_setopt(C(m_curl), CURLOPT_READDATA, &box);
  curl_easy_setopt(C(m_curl), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  bool ok = Perform(Url(path, false));
  curl_easy_setopt(C(m_curl), CURLOPT_READDATA, nullptr);
  m_uploading = false;
  return ok && (m_lastReply == 226 || m_lastReply == 250);
}

// Runs all commands in folder in one request, then looks up the reply to each command not starting
// with '*'; a reply of 400 or more, or no reply at all, fails the call, so {"DELE a", "*DELE b"}
// checks only the first.
bool TFtpClient::Commands(const std::string& folder, const std::vector<std::string>& commands) {
  Reset();
  // Sent with "*" so that a refused command does not make libcurl close the connection; the
  // replies are checked here instead. A command that starts with "*" may fail.
  curl_slist* list = nullptr;
  for (const std::string& command : commands)
    list = curl_slist_append(list, (command.starts_with('*') ? command : "*" + command).c_str());
  curl_easy_setopt(C(m_curl), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(C(m_curl), CURLOPT_QUOTE, list);
  bool ok = Perform(Url(folder, true));
  curl_easy_setopt(C(m_curl), CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(list);
  if (!ok) return false;
  size_t next = 0;
  for (const std::string& command : commands) {
    if (command.starts_with('*')) continue;
    const std::string sent = MaskFtpCommand(command);
    while (next < m_replies.size() && m_replies[next].first != sent) ++next;
    if (next == m_replies.size() || m_replies[next].second >= 400) {
      m_lastError = next == m_replies.size() ? "No reply to " + sent : m_replies[next].first + ": " + std::to_string(m_replies[next].second);
      Log(m_lastError, flcError, "");
      return false;
    }
    ++next;
  }
  return true;
}

void TFtpClient::Close() {
  if (!m_curl) return;
  // Cleaning up the handle sends QUIT on a connection that is still open.
  curl_easy_cleanup(C(m_curl));
  m_curl = nullptr;
  // The entry path belonged to the closed session.
  m_entryPath.clear();
}

void TFtpClient::Drop() {
  if (!m_curl) return;
  // The next request on a handle that forbids reuse closes the old connection without QUIT;
  // a new handle is the same thing without a request.
  curl_easy_setopt(C(m_curl), CURLOPT_DEBUGFUNCTION, nullptr);
  curl_easy_setopt(C(m_curl), CURLOPT_VERBOSE, 0L);
  // The one-second reply time-out keeps the cleanup from waiting long on a server that no longer
  // answers.
  curl_easy_setopt(C(m_curl), CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
  curl_easy_cleanup(C(m_curl));
  m_curl = nullptr;
  m_entryPath.clear();
}

// Alive only means libcurl still holds a socket; the server is not asked.
bool TFtpClient::Alive() const {
  if (!m_curl) return false;
  curl_socket_t socket = CURL_SOCKET_BAD;
  return curl_easy_getinfo(C(m_curl), CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD;
}

void TFtpClient::Log(std::string_view text, TFtpLogColor color, const char* prefix) {
  if (OnLog) OnLog(prefix + std::string(text), color);
}

int TFtpClient::DebugCallback(void*, int type, char* data, size_t size, void* self) {
  auto* client = static_cast<TFtpClient*>(self);
  if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
  // Incoming and outgoing data keep separate buffers, because one line may arrive over several
  // calls.
  std::string& partial = type == CURLINFO_HEADER_IN ? client->m_partialIn : client->m_partialOut;
  partial.append(data, size);
  size_t end;
  while ((end = partial.find('\n')) != std::string::npos) {
    std::string line = partial.substr(0, end);
    partial.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (type == CURLINFO_HEADER_IN) {
      // The last received line is kept for Perform's error text.
      client->m_lastReplyText = line;
      client->Log(line, flcReceived, "< ");
      // "ddd text" ends a reply; "ddd-text" and indented lines continue it.
      if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) && (line.size() == 3 || line[3] == ' ')) {
        // Pairs the code with the last command sent; a reply before any command, such as the
        // greeting, gets an empty command.
        client->m_replies.emplace_back(client->m_pendingCommand, std::atoi(line.substr(0, 3).c_str()));
        client->m_pendingCommand.clear();
      }
    } else {
      // Logged and stored masked, so no password reaches the log or m_replies.
      client->m_pendingCommand = MaskFtpCommand(line);
      client->Log(client->m_pendingCommand, flcSent, "> ");
    }
  }
  return 0;
}

int TFtpClient::ProgressCallback(void* self, int64_t dlTotal, int64_t dlNow, int64_t ulTotal, int64_t ulNow) {
  auto* client = static_cast<TFtpClient*>(self);
  // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Perform reports as
  // aborted by the user.
  if (client->m_abort) return 1;
  if (!client->OnProgress) return 0;
  const int64_t done = client->m_uploading ? ulNow : dlNow;
  const int64_t total = client->m_uploading ? ulTotal : dlTotal;
  auto now = std::chrono::steady_clock::now();
  // Reports at most once every 50 ms, except when the known total is reached, so the final count
  // is always reported.
  if (done > 0 && (now - client->m_lastProgress >= std::chrono::milliseconds(50) || (total > 0 && done == total))) {
    client->m_lastProgress = now;
    client->OnProgress(done, total);
  }
  return 0;
}
