// The FTP protocol through libcurl: one easy handle per client, so the control connection is
// kept and reused between requests. Every call blocks; run a client on one thread at a time.
// Abort() may be called from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum TFtpLogColor { flcStatus, flcSent, flcReceived, flcError };

struct TFtpConnectOptions {
  std::string Host;
  int Port = 21;
  std::string User;
  std::string Password;
  bool Passive = true;
  int TimeOutSeconds = 15;
  bool UseTLS = false;       // explicit FTPS; the server's certificate is checked
  std::string ProxyUrl;      // "socks5h://host:port"; empty: none
  std::string ProxyUser, ProxyPassword;
};

// A command line as it goes into the log: a password never leaves in clear.
std::string MaskFtpCommand(const std::string& line);

class TFtpClient {
 public:
  TFtpClient();
  ~TFtpClient();
  TFtpClient(const TFtpClient&) = delete;
  TFtpClient& operator=(const TFtpClient&) = delete;

  // Log lines ("> " commands, "< " replies), on the thread that runs the request.
  std::function<void(const std::string& line, TFtpLogColor color)> OnLog;
  // Bytes moved so far and the total the transfer announced (0 when unknown); at most every
  // 50 ms and once at the end.
  std::function<void(int64_t done, int64_t total)> OnProgress;

  // Drops the current connection (with QUIT) and takes the new settings.
  void Configure(const TFtpConnectOptions& options);
  const TFtpConnectOptions& Options() const { return m_options; }

  // Connects and logs in when needed; true when the server took the login.
  bool Login();
  std::string EntryPath() const { return m_entryPath; }
  // Changes to an absolute folder; false when the server refuses.
  bool ChangeDir(const std::string& folder);
  // The listing of an absolute folder: MLSD when mlsd, else LIST.
  bool List(const std::string& folder, bool mlsd, std::string& listing);
  // The size the server gives for an absolute path, -1 when it gives none.
  int64_t Size(const std::string& path);
  // Downloads an absolute path; sink returns false when it cannot take the bytes.
  bool Download(const std::string& path, const std::function<bool(const char*, size_t)>& sink);
  // Uploads size bytes from source (which returns the number it filled, 0 at the end).
  bool Upload(const std::string& path, int64_t size, const std::function<size_t(char*, size_t)>& source);
  // Raw commands, in order, after changing to the absolute folder; each must succeed.
  bool Commands(const std::string& folder, const std::vector<std::string>& commands);
  // QUIT and close.
  void Close();
  // Closes without the farewell.
  void Drop();
  // Stops the running request (from any thread).
  void Abort() { m_abort = true; }
  void ClearAbort() { m_abort = false; }
  bool AbortRequested() const { return m_abort; }

  // The last reply code of the server (226 after a transfer) and, after a failure, the reason.
  long LastReply() const { return m_lastReply; }
  const std::string& LastError() const { return m_lastError; }
  const std::string& LastReplyText() const { return m_lastReplyText; }
  // Whether the control connection is open (as far as the client knows without asking).
  bool Alive() const;

 private:
  void* Handle();
  void Reset();
  bool Perform(const std::string& url);
  std::string Url(const std::string& path, bool folder) const;
  static int DebugCallback(void* handle, int type, char* data, size_t size, void* self);
  static int ProgressCallback(void* self, int64_t dlTotal, int64_t dlNow, int64_t ulTotal, int64_t ulNow);
  void Log(std::string_view text, TFtpLogColor color, const char* prefix);

  void* m_curl = nullptr;
  TFtpConnectOptions m_options;
  std::string m_entryPath;
  std::atomic<bool> m_abort = false;
  long m_lastReply = 0;
  std::string m_lastError;
  std::string m_lastReplyText;
  std::string m_partialIn, m_partialOut;
  // The final reply code to each command line sent during the request, in order.
  std::vector<std::pair<std::string, int>> m_replies;
  std::string m_pendingCommand;
  std::chrono::steady_clock::time_point m_lastProgress;
  bool m_uploading = false;
  bool m_quiet = false;
};
