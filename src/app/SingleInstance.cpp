/*
 * Lets one process per user serve as the running instance, while later starts hand their arguments
 * to it over a Unix-domain stream socket in a private per-user folder. StartSingleInstance first
 * tries TInstanceServer::Claim, which takes an exclusive non-blocking flock on the folder's lock
 * file and only then listens. While another process holds the lock, it calls ForwardToInstance
 * instead. ForwardToInstance connects without blocking, sends one framed record at a time and
 * waits for a one-byte acknowledgement after each. On the instance side, Accept admits only peers
 * of the same user id, and TInstanceConnection buffers the bytes, hands each complete record to a
 * handler and then acknowledges it.
 */
#include "app/SingleInstance.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "app/QuorEditUtils.h"

namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// A folder only this user can enter; an existing one must be ours and not a link.
bool MakePrivateFolder(const std::string& folder, std::string* error) {
  // EEXIST is accepted so that an existing entry gets checked below instead; umask can only narrow
  // the 0700.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = Reason("Cannot create " + folder);
    return false;
  }
  struct stat st {};
  // lstat does not follow links, so a symbolic link fails S_ISDIR even when it points to a
  // directory; the owner must be the effective user id.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    if (error) *error = folder + " is not a folder of this user";
    return false;
  }
  // Any group or other bit, as in mode 0755, is cleared back to 0700.
  if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
    if (error) *error = Reason("Cannot make " + folder + " private");
    return false;
  }
  return true;
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The terminating NUL needs a byte too, so a path exactly as long as sun_path is refused.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

using TClock = std::chrono::steady_clock;

// Milliseconds left until deadline, at least 0.
int Remaining(TClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  // A passed deadline clamps to 0, so poll returns at once rather than taking a negative timeout
  // as infinite.
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for events; false when the deadline passed first.
bool WaitFor(int fd, short events, TClock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, Remaining(deadline));
    // Error and hang-up conditions also count as ready; the following send or recv then reports
    // the failure.
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

// Sends all of data on a non-blocking socket; false when the peer took none of it in time.
bool WriteFully(int fd, const char* data, size_t size, TClock::time_point deadline) {
  while (size > 0) {
    // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (!WaitFor(fd, POLLOUT, deadline)) return false;
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Record layout: the kind byte, then the length with its least significant byte first, then the
// payload. For example, a 300-byte argument starts 'A', 0x2C, 0x01, 0x00, 0x00.
std::string Frame(TInstanceRecordKind kind, const std::string& payload) {
  std::string f(1, static_cast<char>(kind));
  auto len = static_cast<uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) f += static_cast<char>((len >> (8 * i)) & 0xFF);
  return f + payload;
}

}  // namespace

std::string InstanceFolder(std::string* error) {
  std::string runtime = GetEnvironmentText("XDG_RUNTIME_DIR");
  std::string folder;
  // A relative or empty XDG_RUNTIME_DIR is passed over for a /tmp folder whose name ends in the
  // effective user id.
  if (!runtime.empty() && runtime.front() == '/') {
    folder = runtime;
    if (folder.back() != '/') folder += '/';
    folder += "quoredit";
  } else {
    folder = "/tmp/quoredit-" + std::to_string(geteuid());
  }
  if (!MakePrivateFolder(folder, error)) return {};
  return folder + "/";
}

std::string LocalPathOfFileUri(const std::string& arg) {
  std::string_view rest(arg);
  if (rest.starts_with("file://localhost/")) rest.remove_prefix(16);
  else if (rest.starts_with("file:///")) rest.remove_prefix(7);
  else return {};
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // A '%' not followed by two hex digits, as in "%zz", is copied as it is.
    if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) && hex(rest[i + 2])) {
      path += static_cast<char>(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

std::string AbsoluteArgument(const std::string& arg, const std::string& currentFolder) {
  // File managers and desktop entries may hand over file URIs rather than paths.
  const std::string uriPath = LocalPathOfFileUri(arg);
  if (!uriPath.empty()) return uriPath;
  TLineSuffix split = SplitLineSuffix(arg);
  // "FTP:site:path" names a file on a server, not one in the current folder.
  if (split.fileName.empty() || IsFtpName(split.fileName)) return arg;
  return ExpandFileName(split.fileName, currentFolder) + split.suffix;
}

TInstanceConnection::TInstanceConnection(int fd) : m_fd(fd) {
  // Accepted sockets arrive blocking; non-blocking mode lets OnReadable drain whatever is there
  // without stalling.
  fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
}

TInstanceConnection::~TInstanceConnection() { Close(); }

void TInstanceConnection::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_closed = true;
}

void TInstanceConnection::OnReadable(const THandler& handler) {
  if (m_closed) return;
  char buf[4096];
  // Reads until the socket would block; a 0 return or a hard error marks the peer finished, yet
  // the records already buffered are still served.
  while (true) {
    ssize_t n = recv(m_fd, buf, sizeof buf, 0);
    if (n > 0) {
      m_buffer.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    m_closed = true;  // peer finished; still serve what arrived
    break;
  }
  while (m_buffer.size() >= 5) {
    char kind = m_buffer[0];
    uint32_t len = 0;
    for (int i = 0; i < 4; ++i) len |= static_cast<uint32_t>(static_cast<unsigned char>(m_buffer[1 + i])) << (8 * i);
    // An unknown kind or an oversize length leaves no way to find the next record, so the whole
    // connection is dropped.
    if ((kind != irWake && kind != irArgument) || len > MaxInstanceRecord) {
      Close();
      return;
    }
    if (m_buffer.size() < 5 + len) break;
    std::string payload = m_buffer.substr(5, len);
    m_buffer.erase(0, 5 + len);
    // The handler runs before the acknowledgement is sent, so the forwarder counts an argument
    // only after it was handled.
    handler(static_cast<TInstanceRecordKind>(kind), payload);
    const auto deadline = TClock::now() + std::chrono::milliseconds(InstanceAnswerMs);
    if (m_fd < 0 || !WriteFully(m_fd, &InstanceAck, 1, deadline)) {
      Close();
      return;
    }
  }
  // A finished peer is closed after its complete records are served; an incomplete tail is
  // dropped.
  if (m_closed) Close();
}

TInstanceServer::~TInstanceServer() {
  if (m_listenFd >= 0) {
    close(m_listenFd);
    unlink(m_socketPath.c_str());
  }
  if (m_lockFd >= 0) close(m_lockFd);
}

std::unique_ptr<TInstanceServer> TInstanceServer::Claim(const std::string& folder, std::string* error) {
  std::unique_ptr<TInstanceServer> server(new TInstanceServer);
  std::string lockName = folder + InstanceLockName;
  server->m_lockFd = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (server->m_lockFd < 0) {
    if (error) *error = Reason("Cannot open " + lockName);
    return nullptr;
  }
  // A null result with *error untouched tells StartSingleInstance that another process holds the
  // lock. On every null return the destructor closes m_lockFd, which releases any lock taken.
  if (flock(server->m_lockFd, LOCK_EX | LOCK_NB) != 0) return nullptr;  // another instance runs
  // The lock is ours, so a socket file here is left over from an instance that crashed.
  server->m_socketPath = folder + InstanceSocketName;
  unlink(server->m_socketPath.c_str());
  sockaddr_un addr{};
  if (!FillAddress(server->m_socketPath, addr)) {
    if (error) *error = "Socket path too long: " + server->m_socketPath;
    return nullptr;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    if (error) *error = Reason("Cannot create socket");
    return nullptr;
  }
  // umask 077 during bind keeps the socket file owner-only; the old mask is restored right after.
  mode_t old = umask(077);
  int rc = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  umask(old);
  if (rc != 0 || listen(fd, 8) != 0) {
    if (error) *error = Reason("Cannot listen on " + server->m_socketPath);
    close(fd);
    return nullptr;
  }
  server->m_listenFd = fd;
  return server;
}

std::unique_ptr<TInstanceConnection> TInstanceServer::Accept() {
  int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return nullptr;
  ucred cred{};
  socklen_t len = sizeof cred;
  // SO_PEERCRED gives the connecting process's user id; a peer running as another user is closed
  // at once.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != geteuid()) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<TInstanceConnection>(fd);
}

TForwardResult ForwardToInstance(const std::string& folder, const std::vector<std::string>& args,
                                 std::string* error, int answerMs, size_t* handled) {
  if (handled) *handled = 0;
  sockaddr_un addr{};
  if (!FillAddress(folder + InstanceSocketName, addr)) return frNoInstance;
  // Never blocking: a stopped instance still has a listening socket, and a full backlog or a
  // silent peer would otherwise hold this start for good.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return frNoInstance;
  auto noAnswer = [&] {
    if (error) *error = "The running instance did not answer within " + std::to_string(answerMs) + " ms";
    close(fd);
    return frNoAnswer;
  };
  auto deadline = TClock::now() + std::chrono::milliseconds(answerMs);
  // EAGAIN from a non-blocking connect means the listener's backlog is full, so the connect is
  // retried every 20 ms until the deadline; any other error means nobody listens.
  while (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN) {  // refused or gone: nobody listens
      if (error) *error = Reason("No instance");
      close(fd);
      return frNoInstance;
    }
    if (Remaining(deadline) == 0) return noAnswer();  // its backlog stays full
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::vector<std::string> frames{Frame(irWake, {})};
  // Arguments are cut to MaxInstanceRecord bytes so that the length check in OnReadable does not
  // reject them.
  for (const auto& a : args) frames.push_back(Frame(irArgument, a.substr(0, MaxInstanceRecord)));
  for (size_t i = 0; i < frames.size(); ++i) {
    // Each record gets a fresh answerMs, so n arguments may take about (n + 1) times answerMs in
    // all.
    deadline = TClock::now() + std::chrono::milliseconds(answerMs);
    // A write that fails before its deadline, as on a closed peer, falls through to frFailed
    // rather than frNoAnswer.
    if (!WriteFully(fd, frames[i].data(), frames[i].size(), deadline)) {
      if (Remaining(deadline) == 0) return noAnswer();
    } else {
      char ack = 0;
      ssize_t n = -1;
      for (;;) {
        if (!WaitFor(fd, POLLIN, deadline)) return noAnswer();
        n = recv(fd, &ack, 1, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        break;
      }
      if (n == 1 && ack == InstanceAck) {
        // frames[0] is the wake record, so the acknowledgement of frame i means i arguments are
        // handled; with args a and b, the last acknowledgement sets 2.
        if (handled && i > 0) *handled = i;
        continue;
      }
    }
    if (error) *error = "The running instance broke off the hand-over";
    close(fd);
    return frFailed;
  }
  close(fd);
  return frForwarded;
}

TInstanceStart StartSingleInstance(const std::vector<std::string>& args, bool multipleInstance,
                                   const std::string& folder, int waitMs, int answerMs) {
  TInstanceStart start;
  start.openHere = args;
  if (multipleInstance || folder.empty()) return start;
  const int stepMs = 50;
  // Only the sleeps are counted: a waitMs of 5000 allows 101 attempts, plus the time the calls
  // themselves take.
  for (int waited = 0;; waited += stepMs) {
    std::string claimError;
    start.server = TInstanceServer::Claim(folder, &claimError);
    if (start.server) return start;
    if (!claimError.empty()) {  // cannot take part; run on our own
      start.error = claimError;
      return start;
    }
    // Someone holds the lock; it may still be starting and not listen yet.
    size_t handled = 0;
    // frNoInstance while the lock is held means the holder does not listen yet, so the loop tries
    // again.
    TForwardResult r = ForwardToInstance(folder, args, &start.error, answerMs, &handled);
    if (r == frForwarded) {
      start.forwarded = true;
      start.openHere.clear();
      return start;
    }
    if (r == frNoAnswer || r == frFailed) {
      // What the instance acknowledged is open there; the rest would be lost if we ended now.
      start.openHere.erase(start.openHere.begin(), start.openHere.begin() + static_cast<long>(handled));
      return start;
    }
    if (waited >= waitMs) return start;
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
}
