// Helpers for code that works on file descriptors: one closed with its scope, and how a name
// that is no regular file is refused.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "text/FileIO.h"

class TFd {
 public:
  explicit TFd(int fd = -1) : m_fd(fd) {}
  ~TFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return m_fd; }
  void Reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  // Closes now so the caller sees a failing close (delayed write errors surface there).
  int Close() {
    const int r = ::close(m_fd);
    m_fd = -1;
    return r;
  }

 private:
  int m_fd;
};

inline std::string ErrnoText(int err) { return std::strerror(err); }

inline TSpecialFileKind KindOfMode(mode_t mode) {
  if (S_ISFIFO(mode)) return sfkFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return sfkDevice;
  if (S_ISSOCK(mode)) return sfkSocket;
  return sfkNone;
}

// Refuses a name that is no regular file, saying what it is.
[[noreturn]] inline void ThrowNotRegular(const std::string& fileName, mode_t mode) {
  const TSpecialFileKind kind = KindOfMode(mode);
  if (S_ISDIR(mode)) throw EFileError(fileName, ErrnoText(EISDIR));
  const char* what = kind == sfkFifo     ? "a named pipe (FIFO)"
                     : kind == sfkDevice ? "a device"
                     : kind == sfkSocket ? "a socket"
                                         : "of an unknown kind";
  throw EFileError(fileName, std::string("not a regular file but ") + what, kind);
}
