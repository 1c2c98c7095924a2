/*
 * CheckCompareFile stats the name, opens it without blocking, checks the open descriptor is still
 * a regular file, then reads at most 8192 bytes once and scans them for NUL.
 * DiffFileProblemMessage maps each problem to its catalogue number.
 */
#include "diff/DiffFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

bool LooksBinary(std::string_view head) {
  // UTF-16 text holds NUL bytes in its ASCII characters, so a byte-order mark of either order
  // exempts it.
  const bool utf16 = head.size() >= 2 && ((head[0] == '\xFF' && head[1] == '\xFE') || (head[0] == '\xFE' && head[1] == '\xFF'));
  return !utf16 && head.find('\0') != std::string_view::npos;
}

}  // namespace

TDiffFileCheck CheckCompareFile(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) {
    // A missing file or a non-directory in the path counts as missing; any other stat error is
    // unreadable with its system reason.
    if (errno == ENOENT || errno == ENOTDIR) return {dfpMissing, {}};
    return {dfpUnreadable, std::strerror(errno)};
  }
  if (!S_ISREG(st.st_mode)) return {dfpNotRegular, {}};
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {dfpUnreadable, std::strerror(errno)};
  // Checked again on the open file: the name may have been replaced in between.
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return {dfpNotRegular, {}};
  }
  char head[8192];
  ssize_t got;
  do {
    got = ::read(fd, head, sizeof head);
  } while (got < 0 && errno == EINTR);
  // errno is saved before close, which may overwrite it.
  const int readError = got < 0 ? errno : 0;
  ::close(fd);
  if (got < 0) return {dfpUnreadable, std::strerror(readError)};
  // Only what one read returned is scanned; an empty file reads 0 bytes and passes as text.
  if (LooksBinary(std::string_view(head, static_cast<size_t>(got)))) return {dfpBinary, {}};
  return {};
}

int DiffFileProblemMessage(TDiffFileProblem problem) {
  switch (problem) {
    case dfpMissing: return MsgDiffFileMissing;
    case dfpNotRegular: return MsgDiffNotRegular;
    case dfpUnreadable: return MsgDiffUnreadable;
    case dfpBinary: return MsgDiffBinary;
    case dfpNone: break;
  }
  return 0;
}
