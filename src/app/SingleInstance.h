// One editor per user: the first start listens on a local socket, a later start hands its
// arguments over and ends.
//
// Wire format, both directions over a stream socket: a record is one kind byte, a 4-byte
// little-endian payload length and the payload. The forwarder sends a wake-up record, then one
// argument record per command-line argument (an absolute path with its "/L:" "/C:" suffix kept).
// The instance answers each record with one acknowledgement byte after it handled it, so the
// forwarder's arguments arrive in order and are all handled when it ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TInstanceRecordKind : char { irWake = 'W', irArgument = 'A' };
inline constexpr char InstanceAck = 'K';
inline constexpr std::size_t MaxInstanceRecord = 64 * 1024;

// $XDG_RUNTIME_DIR/quoredit/ (or a per-user folder in /tmp when that is unset), created with
// mode 0700. Empty when the folder belongs to someone else or cannot be made private.
std::string InstanceFolder(std::string* error = nullptr);

// Turns a command-line argument into what the running instance needs: the name made absolute
// against the forwarder's own folder, the line suffix kept. An empty name stays empty.
std::string AbsoluteArgument(const std::string& arg, const std::string& currentFolder);
// The local path of a "file:///…" or "file://localhost/…" URI, percent escapes decoded; empty
// for anything else.
std::string LocalPathOfFileUri(const std::string& arg);

// One accepted connection; feed it readable data, it calls the handler per complete record
// and acknowledges it. Closed() tells when the peer went or sent garbage.
class TInstanceConnection {
 public:
  using THandler = std::function<void(TInstanceRecordKind kind, const std::string& payload)>;
  explicit TInstanceConnection(int fd);
  ~TInstanceConnection();
  TInstanceConnection(const TInstanceConnection&) = delete;
  TInstanceConnection& operator=(const TInstanceConnection&) = delete;

  int Fd() const { return m_fd; }
  // Reads what is there without blocking and serves every complete record.
  void OnReadable(const THandler& handler);
  bool Closed() const { return m_closed; }

 private:
  void Close();
  int m_fd;
  bool m_closed = false;
  std::string m_buffer;
};

class TInstanceServer {
 public:
  ~TInstanceServer();
  TInstanceServer(const TInstanceServer&) = delete;
  TInstanceServer& operator=(const TInstanceServer&) = delete;

  // Becomes the first instance when nobody holds the folder's lock: removes a socket left by
  // a crashed instance and listens. Null when another instance holds the lock.
  static std::unique_ptr<TInstanceServer> Claim(const std::string& folder, std::string* error = nullptr);

  int ListenFd() const { return m_listenFd; }
  // Accepts one waiting peer (non-blocking); null when none is waiting or the peer runs under
  // another user id (that connection is closed at once).
  std::unique_ptr<TInstanceConnection> Accept();
  const std::string& SocketPath() const { return m_socketPath; }

 private:
  TInstanceServer() = default;
  int m_lockFd = -1;
  int m_listenFd = -1;
  std::string m_socketPath;
};

enum TForwardResult {
  frForwarded,   // the running instance handled every argument
  frNoInstance,  // nobody listens: start as the instance
  frNoAnswer,    // an instance listens but did not answer in time (stopped, or busy for good)
  frFailed       // an instance took the connection but broke the hand-over off
};

// How long a running instance may take to answer one record before it counts as absent.
inline constexpr int InstanceAnswerMs = 5000;

// Sends wake-up and arguments to the instance of folder and waits for each acknowledgement,
// at most answerMs for each. *handled, when given, gets how many arguments the instance
// acknowledged; the others are the caller's to open. Arguments are sent as given (make them
// absolute first with AbsoluteArgument).
TForwardResult ForwardToInstance(const std::string& folder, const std::vector<std::string>& args,
                                 std::string* error = nullptr, int answerMs = InstanceAnswerMs,
                                 size_t* handled = nullptr);

// Start-up decision. With multipleInstance every start is an instance. Otherwise claims the
// instance or forwards to the running one. An instance that holds the lock but does not listen
// within waitMs, does not answer within answerMs, or breaks the hand-over off counts as absent:
// this start then opens what it could not hand over itself rather than lose it.
struct TInstanceStart {
  bool forwarded = false;                   // everything was handed over: end with code 0
  std::unique_ptr<TInstanceServer> server;  // kept for the process's life when this is the instance
  std::vector<std::string> openHere;        // the arguments this process opens itself
  std::string error;                        // why a running instance did not take them
};
TInstanceStart StartSingleInstance(const std::vector<std::string>& args, bool multipleInstance,
                                   const std::string& folder, int waitMs = 5000, int answerMs = InstanceAnswerMs);

inline const char* InstanceSocketName = "instance.sock";
inline const char* InstanceLockName = "instance.lock";
