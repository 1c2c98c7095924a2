#include "text/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Reason(int err) { return std::strerror(err); }

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() { if (m_fd >= 0) ::close(m_fd); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_fd; }
  // Closes now so the caller sees a failing close (delayed write errors surface there).
  int Close() {
    const int r = ::close(m_fd);
    m_fd = -1;
    return r;
  }

 private:
  int m_fd;
};

void WriteAll(int fd, std::string_view data, const std::string& fileName) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      throw EFileError(fileName, Reason(errno));
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
}

std::string FolderOf(const std::string& fileName) {
  const size_t at = fileName.find_last_of('/');
  if (at == std::string::npos) return ".";
  return at == 0 ? "/" : fileName.substr(0, at);
}

void WriteInPlace(const std::string& fileName, std::string_view data) {
  Fd fd(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.Get() < 0) throw EFileError(fileName, Reason(errno));
  WriteAll(fd.Get(), data, fileName);
  if (::fsync(fd.Get()) != 0 && errno != EINVAL) throw EFileError(fileName, Reason(errno));
  if (fd.Close() != 0) throw EFileError(fileName, Reason(errno));
}

}  // namespace

TFileReader::TFileReader(const std::string& fileName, bool* exists) : m_fileName(fileName) {
  if (exists) *exists = true;
  m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_fd < 0) {
    if (errno == ENOENT && exists) {
      *exists = false;
      return;
    }
    throw EFileError(fileName, Reason(errno));
  }
  struct stat st {};
  if (::fstat(m_fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(m_fd);
    m_fd = -1;
    throw EFileError(fileName, Reason(err));
  }
  m_sizeHint = S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
}

TFileReader::~TFileReader() {
  if (m_fd >= 0) ::close(m_fd);
}

size_t TFileReader::Read(char* buffer, size_t n) {
  for (;;) {
    const ssize_t r = ::read(m_fd, buffer, n);
    if (r >= 0) return static_cast<size_t>(r);
    if (errno != EINTR) throw EFileError(m_fileName, Reason(errno));
  }
}

void TFileReader::Rewind() {
  if (::lseek(m_fd, 0, SEEK_SET) < 0) throw EFileError(m_fileName, Reason(errno));
}

TFileBytes ReadFileBytes(const std::string& fileName, bool* exists) {
  TFileReader reader(fileName, exists);
  if (!reader.IsOpen()) return {};
  return ReadAll(reader);
}

TFileBytes ReadAll(TFileReader& reader) {
  // The size is a hint: a file may grow while it is read, and pipes have none.
  size_t capacity = reader.SizeHint() > 0 ? reader.SizeHint() + 1 : 65536;
  TFileBytes bytes;
  bytes.Data = MakeLargeBuffer(capacity);
  for (;;) {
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
      if (getcwd(buf, sizeof buf)) from = buf;
    }
    full = from + "/" + std::string(name);
  }
  std::vector<std::string> parts;
  size_t start = 0;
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
  return result.empty() ? "/" : result;
}

bool ExistingFile(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// Collects small pieces into large writes.
class BufferedWriter {
 public:
  BufferedWriter(int fd, const std::string& fileName) : m_fd(fd), m_fileName(fileName) { m_buffer.reserve(Capacity); }
  void Put(std::string_view piece) {
    if (m_buffer.size() + piece.size() > Capacity) Flush();
    if (piece.size() >= Capacity) WriteAll(m_fd, piece, m_fileName);
    else m_buffer.append(piece);
  }
  void Flush() {
    WriteAll(m_fd, m_buffer, m_fileName);
    m_buffer.clear();
  }

 private:
  static constexpr size_t Capacity = 1 << 20;
  int m_fd;
  const std::string& m_fileName;
  std::string m_buffer;
};
}  // namespace

void WriteFileSafely(const std::string& fileName, std::string_view data) {
  WriteFileSafely(fileName, [&](const TByteSink& sink) { sink(data); });
}

void WriteFileSafely(const std::string& fileName, const std::function<void(const TByteSink&)>& produce) {
  struct stat st {};
  const bool exists = ::lstat(fileName.c_str(), &st) == 0;
  const std::string folder = FolderOf(fileName);
  if ((exists && (S_ISLNK(st.st_mode) || st.st_nlink > 1 || !S_ISREG(st.st_mode))) ||
      ::access(folder.c_str(), W_OK) != 0) {
    // Replacing a link or one of several hard links would detach it from its other names, and
    // a folder we cannot write into allows no temporary file: write in place, from a finished buffer.
    std::string data;
    produce([&](std::string_view piece) { data.append(piece); });
    WriteInPlace(fileName, data);
    return;
  }
  std::string tmpl = folder + "/.quoredit-XXXXXX";
  Fd fd(::mkstemp(tmpl.data()));
  if (fd.Get() < 0) throw EFileError(fileName, Reason(errno));
  const std::string tmp = tmpl;
  try {
    BufferedWriter writer(fd.Get(), fileName);
    produce([&](std::string_view piece) { writer.Put(piece); });
    writer.Flush();
    if (exists) {
      ::fchmod(fd.Get(), st.st_mode & 07777);
      if (::fchown(fd.Get(), st.st_uid, st.st_gid) != 0) { /* keep our own owner when not allowed */ }
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd.Get(), 0666 & ~mask);
    }
    if (::fsync(fd.Get()) != 0) throw EFileError(fileName, Reason(errno));
    if (fd.Close() != 0) throw EFileError(fileName, Reason(errno));
    if (::rename(tmp.c_str(), fileName.c_str()) != 0) throw EFileError(fileName, Reason(errno));
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  // Make the rename itself durable.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}
