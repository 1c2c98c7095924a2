/*
 * Opens, reads and inspects files for the rest of the program. OpenRegularFile is the one gate: it
 * refuses anything but a regular file both before and after opening, and hands back a blocking
 * descriptor. TFileReader owns that descriptor and counts bytes read against the size seen at
 * open. ReadAll, ReadFileBytes and ReadWholeFile build on it, growing a buffer until Read returns
 * 0. ExpandFileName normalises names by text alone, without asking the file system.
 */
#include "text/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "text/FileDescriptor.h"

TSpecialFileKind SpecialFileKind(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return sfkNone;
  return KindOfMode(st.st_mode);
}

int OpenRegularFile(const std::string& fileName, bool* exists) {
  // Set first, so a successful open reports true even if the caller's variable held false.
  if (exists) *exists = true;
  // Opening a device can act on it (a tape rewinds, a modem line rises): look first.
  struct stat st {};
  // A missing name is no error here; the open below reports it.
  if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) ThrowNotRegular(fileName, st.st_mode);
  // Non-blocking, as the name may have been replaced meanwhile: opening a FIFO nobody writes
  // to would otherwise wait for a writer for good.
  TFd fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) {
    const int err = errno;
    if (err == ENOENT && exists) {
      *exists = false;
      return -1;
    }
    // Open fails with ENXIO for some special files; stat again so the refusal names the kind.
    if (err == ENXIO && ::stat(fileName.c_str(), &st) == 0) ThrowNotRegular(fileName, st.st_mode);  // a socket
    throw EFileError(fileName, ErrnoText(err));
  }
  // Checks what was really opened, since the name may have been replaced after the first stat.
  if (::fstat(fd.Get(), &st) != 0) throw EFileError(fileName, ErrnoText(errno));
  if (!S_ISREG(st.st_mode)) ThrowNotRegular(fileName, st.st_mode);
  ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  // Ownership passes to the caller; any throw above lets TFd close the descriptor.
  return fd.Release();
}

TFileReader::TFileReader(const std::string& fileName, bool* exists) : m_fileName(fileName) {
  m_fd = OpenRegularFile(fileName, exists);
  if (m_fd < 0) return;
  struct stat st {};
  ::fstat(m_fd, &st);
  // st starts zeroed, so if fstat fails the hint is 0, which ReadAll treats as no size.
  m_sizeHint = static_cast<size_t>(st.st_size);
}

TFileReader::~TFileReader() {
  if (m_fd >= 0) ::close(m_fd);
}

size_t TFileReader::Read(char* buffer, size_t n) {
  for (;;) {
    const ssize_t r = ::read(m_fd, buffer, n);
    if (r >= 0) {
      m_read += static_cast<size_t>(r);
      // A file of 1000 bytes at open throws once more than 1000 bytes plus 64 MiB have been read
      // since open or the last Rewind.
      if (m_read > m_sizeHint + MaxReadGrowth) throw EFileError(m_fileName, "the file keeps growing while it is read");
      return static_cast<size_t>(r);
    }
    if (errno != EINTR) throw EFileError(m_fileName, ErrnoText(errno));
  }
}

size_t TFileReader::ReadAt(char* buffer, size_t n, size_t offset) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(m_fd, buffer + got, n - got, static_cast<off_t>(offset + got));
    if (r == 0) break;
    if (r > 0) got += static_cast<size_t>(r);
    else if (errno != EINTR) throw EFileError(m_fileName, ErrnoText(errno));
  }
  return got;
}

void TFileReader::Rewind() {
  if (::lseek(m_fd, 0, SEEK_SET) < 0) throw EFileError(m_fileName, ErrnoText(errno));
  m_read = 0;
}

TFileBytes ReadFileBytes(const std::string& fileName, bool* exists) {
  TFileReader reader(fileName, exists);
  if (!reader.IsOpen()) return {};
  return ReadAll(reader);
}

TFileBytes ReadAll(TFileReader& reader) {
  // The size is a hint: a file may grow while it is read, and some report no size at all.
  size_t capacity = reader.SizeHint() > 0 ? reader.SizeHint() + 1 : 65536;
  TFileBytes bytes;
  bytes.Data = MakeLargeBuffer(capacity);
  for (;;) {
    // Doubling, e.g. 65536 to 131072, keeps copies few for files that report no size.
    if (bytes.Size == capacity) {
      auto bigger = MakeLargeBuffer(capacity * 2);
      std::memcpy(bigger.get(), bytes.Data.get(), bytes.Size);
      bytes.Data = std::move(bigger);
      capacity *= 2;
    }
    const size_t r = reader.Read(bytes.Data.get() + bytes.Size, capacity - bytes.Size);
    if (r == 0) break;
    bytes.Size += r;
  }
  return bytes;
}

std::string ReadWholeFile(const std::string& fileName, bool* exists) {
  const TFileBytes bytes = ReadFileBytes(fileName, exists);
  return std::string(bytes.View());
}

std::string ReadOptionalFile(const std::string& fileName) {
  try {
    bool exists = true;
    // Passing exists makes a missing file return "" instead of throwing.
    return ReadWholeFile(fileName, &exists);
  } catch (const EFileError&) {
    return {};
  }
}

bool FileExists(const std::string& fileName) {
  struct stat st {};
  return ::stat(fileName.c_str(), &st) == 0;
}

std::string ExpandFileName(std::string_view name, std::string_view base) {
  std::string full;
  if (!name.empty() && name.front() == '/') {
    full = name;
  } else {
    std::string from(base);
    if (from.empty()) {
      char buf[4096];
      // If getcwd fails, from stays empty and the name is taken against "/".
      if (getcwd(buf, sizeof buf)) from = buf;
    }
    full = from + "/" + std::string(name);
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // Uses <= so the part after the last slash is handled too; "a/./b/../c" against "/x" gives
  // "/x/a/c", and ".." at the root is dropped.
  while (start <= full.size()) {
    size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    std::string part = full.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string result;
  for (const auto& p : parts) result += "/" + p;
  // A name that folds away entirely, such as "/..", gives the root.
  return result.empty() ? "/" : result;
}

bool ExistingFile(const std::string& name) {
  struct stat st {};
  // stat follows links; a name that cannot be stat'ed counts as absent.
  return stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
