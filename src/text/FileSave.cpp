// WriteFileSafely: the one way every file is written. Either through a temporary file renamed
// over the target, or, where a new file cannot stand in for the old one, in place with the room
// reserved first and the old bytes put back on failure.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "text/FileDescriptor.h"
#include "text/FileIO.h"

namespace {

std::mutex g_hookLock;
TFileFaultHook g_hook;

// 0, or the errno a test wants this step to fail with.
int Fault(TFileFaultStep step, const std::string& fileName, size_t offset) {
  TFileFaultHook hook;
  {
    std::lock_guard lock(g_hookLock);
    hook = g_hook;
  }
  return hook ? hook(step, fileName, offset) : 0;
}

[[noreturn]] void Fail(const std::string& fileName, int err) { throw EFileError(fileName, ErrnoText(err), sfkNone, err); }

std::string FolderOf(const std::string& path) {
  const size_t at = path.find_last_of('/');
  if (at == std::string::npos) return ".";
  return at == 0 ? "/" : path.substr(0, at);
}

std::string NameOf(const std::string& path) {
  const size_t at = path.find_last_of('/');
  return at == std::string::npos ? path : path.substr(at + 1);
}

// The file a save writes: symbolic links followed to their end (which need not exist yet).
std::string ResolveLinks(const std::string& fileName) {
  std::string path = fileName;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buffer(PATH_MAX);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) Fail(fileName, errno);
    if (static_cast<size_t>(n) == buffer.size()) Fail(fileName, ENAMETOOLONG);
    const std::string link(buffer.data(), static_cast<size_t>(n));
    path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
  Fail(fileName, ELOOP);
}

// Read without changing it: asking umask() sets it, which races with other threads making files.
mode_t CurrentUmask() {
  try {
    const std::string status = ReadWholeFile("/proc/self/status");
    const size_t at = status.find("\nUmask:");
    if (at != std::string::npos) return static_cast<mode_t>(std::stoul(status.substr(at + 7), nullptr, 8));
  } catch (const std::exception&) {
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Writes data at offset in pieces, asking the fault hook before each one as a disk would fail.
void WriteAt(int fd, std::string_view data, size_t offset, const std::string& fileName, TFileFaultStep step) {
  constexpr size_t Piece = 64 * 1024;
  size_t done = 0;
  while (done < data.size()) {
    if (const int err = Fault(step, fileName, offset + done)) Fail(fileName, err);
    const size_t n = std::min(Piece, data.size() - done);
    const ssize_t w = ::pwrite(fd, data.data() + done, n, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail(fileName, errno);
    }
    done += static_cast<size_t>(w);
  }
}

void Sync(int fd, const std::string& fileName) {
  if (const int err = Fault(ffsSync, fileName, 0)) Fail(fileName, err);
  if (::fsync(fd) != 0 && errno != EINVAL) Fail(fileName, errno);
}

std::string ReadBack(int fd, const std::string& fileName) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail(fileName, errno);
  std::string data(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < data.size()) {
    const ssize_t r = ::pread(fd, data.data() + got, data.size() - got, static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) Fail(fileName, errno);
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  data.resize(got);
  return data;
}

// Gives fd every extended attribute of from (ACLs are attributes too). False when one could
// not be given; an attribute the new file already carries with the same value counts as given
// (a security label the system sets by itself, for instance).
bool CopyAttributes(const std::string& from, int fd) {
  ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP;
  std::vector<char> names(static_cast<size_t>(size));
  size = ::listxattr(from.c_str(), names.data(), names.size());
  if (size < 0) return false;
  for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
    ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) {
      if (errno == ENODATA) continue;
      return false;
    }
    std::vector<char> value(static_cast<size_t>(length));
    length = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (length < 0) return false;
    value.resize(static_cast<size_t>(length));
    if (::fsetxattr(fd, name, value.data(), value.size(), 0) == 0) continue;
    std::vector<char> present(value.size() + 1);
    const ssize_t had = ::fgetxattr(fd, name, present.data(), present.size());
    if (had != length || !std::equal(value.begin(), value.end(), present.begin())) return false;
  }
  return true;
}

// What a save writes and to whom it must look like.
struct TSaveTarget {
  std::string fileName;  // as the caller named it, for messages
  std::string path;      // links resolved
  bool exists = false;
  struct stat st {};     // of path, when it exists
  bool backup = false;   // made like another file (TWriteOptions::LikeFile)
  std::string likePath;  // whose mode, owner, group and attributes the file takes
  struct stat like {};
  bool MayWriteInPlace() const { return exists && !backup; }
};

// The old bytes back in place after a failed write; "" when that worked, else the reason.
std::string Restore(int fd, const std::string& original, const TSaveTarget& target) {
  try {
    WriteAt(fd, original, 0, target.fileName, ffsRestore);
    if (::ftruncate(fd, static_cast<off_t>(original.size())) != 0) Fail(target.fileName, errno);
    if (::fsync(fd) != 0 && errno != EINVAL) Fail(target.fileName, errno);
    return {};
  } catch (const EFileError& e) {
    return e.Reason();
  }
}

void WriteInPlace(const TSaveTarget& target, std::string_view data) {
  const std::string& name = target.fileName;
  bool canRestore = true;
  TFd fd(::open(target.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0 && errno == EACCES) {  // may write but not read: nothing to restore from
    canRestore = false;
    fd.Reset(::open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  }
  if (fd.Get() < 0) Fail(name, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) Fail(name, errno);
  if (!S_ISREG(st.st_mode)) ThrowNotRegular(name, st.st_mode);
  const std::string original = canRestore ? ReadBack(fd.Get(), name) : std::string();

  // Room first: a full disk fails here, before a byte of the old content is overwritten.
  if (!data.empty()) {
    int err = Fault(ffsReserve, name, data.size());
    if (err == 0) err = ::posix_fallocate(fd.Get(), 0, static_cast<off_t>(data.size()));
    if (err != 0) {
      if (::ftruncate(fd.Get(), st.st_size) != 0) { /* only the size can have changed, and only upward */ }
      throw EFileError(name, ErrnoText(err) + "; the file was left as it was", sfkNone, err);
    }
  }
  try {
    WriteAt(fd.Get(), data, 0, name, ffsWrite);
    if (::ftruncate(fd.Get(), static_cast<off_t>(data.size())) != 0) Fail(name, errno);
    Sync(fd.Get(), name);
  } catch (const EFileError& e) {
    if (!canRestore)
      throw EFileError(name, e.Reason() + "; the old content could not be read to put back", sfkNone, e.Code());
    const std::string problem = Restore(fd.Get(), original, target);
    throw EFileError(name,
                     e.Reason() + (problem.empty() ? "; the old content was put back"
                                                   : "; putting the old content back failed too: " + problem),
                     sfkNone, e.Code());
  }
  if (fd.Close() != 0) Fail(name, errno);
}

// Collects small pieces into large writes.
class TBufferedWriter {
 public:
  TBufferedWriter(int fd, const std::string& fileName) : m_fd(fd), m_fileName(fileName) { m_buffer.reserve(Capacity); }
  void Put(std::string_view piece) {
    if (m_buffer.size() + piece.size() > Capacity) Flush();
    if (piece.size() >= Capacity) Write(piece);
    else m_buffer.append(piece);
  }
  void Flush() {
    Write(m_buffer);
    m_buffer.clear();
  }

 private:
  void Write(std::string_view data) {
    WriteAt(m_fd, data, m_offset, m_fileName, ffsWrite);
    m_offset += data.size();
  }
  static constexpr size_t Capacity = 1 << 20;
  int m_fd;
  const std::string& m_fileName;
  std::string m_buffer;
  size_t m_offset = 0;
};

// A temporary file in the target's folder, removed unless it was renamed into place.
class TTempFile {
 public:
  explicit TTempFile(const std::string& target) {
    // Named after the target so a user who sees one knows whose it is; hidden all the same.
    std::string base = NameOf(target);
    if (base.size() > NAME_MAX - 24) base.resize(NAME_MAX - 24);
    m_path = FolderOf(target) + "/." + base + ".quoredit-XXXXXX";
    m_fd.Reset(::mkstemp(m_path.data()));
    m_error = m_fd.Get() < 0 ? errno : 0;
    m_kept = m_error != 0;  // nothing was made
  }
  ~TTempFile() {
    if (!m_kept) ::unlink(m_path.c_str());
  }
  int Error() const { return m_error; }
  int Fd() const { return m_fd.Get(); }
  TFd& Handle() { return m_fd; }
  const std::string& Path() const { return m_path; }
  void Keep() { m_kept = true; }

 private:
  std::string m_path;
  TFd m_fd;
  int m_error = 0;
  bool m_kept = false;
};

bool CannotReplace(int err) { return err == EACCES || err == EPERM || err == EROFS || err == EBUSY || err == EXDEV; }

bool NoRoom(int err) { return err == ENOSPC || err == EDQUOT; }

// Writes through a temporary file. Returns false, having changed nothing, when the target
// must be written in place instead; *content then holds the whole content.
bool WriteThroughTemp(const TSaveTarget& target, const std::function<void(const TByteSink&)>& produce,
                      std::string* content) {
  const std::string& name = target.fileName;
  auto inPlace = [&](std::string written) {
    if (written.empty()) produce([&](std::string_view piece) { content->append(piece); });
    else *content = std::move(written);
    return false;
  };
  TTempFile temp(target.path);
  if (temp.Error() != 0) {
    if (target.MayWriteInPlace() && (CannotReplace(temp.Error()) || NoRoom(temp.Error()))) return inPlace({});
    Fail(name, temp.Error());
  }
  const int fd = temp.Fd();
  const bool known = target.exists || target.backup;
  const struct stat& meta = target.backup ? target.like : target.st;
  const std::string& metaPath = target.backup ? target.likePath : target.path;
  // Owner and group first (a change of owner clears set-ID bits, so the mode comes later).
  const bool ownerKept = !known || ::fchown(fd, meta.st_uid, meta.st_gid) == 0 ||
                         (target.backup && ::fchown(fd, static_cast<uid_t>(-1), meta.st_gid) == 0);
  // Someone else's file we may write to: replacing it would make it ours.
  if (!ownerKept && target.MayWriteInPlace()) return inPlace({});
  try {
    TBufferedWriter writer(fd, name);
    produce([&](std::string_view piece) { writer.Put(piece); });
    writer.Flush();
  } catch (const EFileError& e) {
    // Too little room for a second copy may still be room enough to change the file itself.
    if (!target.MayWriteInPlace() || !NoRoom(e.Code())) throw;
    return inPlace({});
  }
  // Attributes after the content: writing clears some (file capabilities).
  if (known && !CopyAttributes(metaPath, fd) && target.MayWriteInPlace()) return inPlace(ReadBack(fd, name));
  // A backup is a copy to keep, not a program to run: no set-ID bits on it.
  const mode_t mode = !known ? 0666 & ~CurrentUmask() : target.backup ? meta.st_mode & 0777 : meta.st_mode & 07777;
  struct stat made {};
  // The system drops a set-group-ID bit it does not allow instead of failing: compare.
  if (::fchmod(fd, mode) != 0 || ::fstat(fd, &made) != 0 || (made.st_mode & 07777) != mode) {
    if (!target.MayWriteInPlace()) Fail(name, errno ? errno : EPERM);
    return inPlace(ReadBack(fd, name));
  }
  Sync(fd, name);
  int err = Fault(ffsRename, name, 0);
  if (err == 0 && ::rename(temp.Path().c_str(), target.path.c_str()) != 0) err = errno;
  if (err != 0) {
    // A sticky folder or a mount point refuses the rename though the file itself is writable.
    if (!target.MayWriteInPlace() || !CannotReplace(err)) Fail(name, err);
    return inPlace(ReadBack(fd, name));
  }
  temp.Keep();
  if (temp.Handle().Close() != 0) Fail(name, errno);
  // Make the rename itself durable.
  TFd folder(::open(FolderOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
  return true;
}

TSaveTarget Examine(const std::string& fileName, const TWriteOptions& options) {
  TSaveTarget target;
  target.fileName = fileName;
  target.backup = !options.LikeFile.empty();
  // A backup name is replaced as it stands: a link found there is not followed but replaced.
  target.path = target.backup ? fileName : ResolveLinks(fileName);
  if (::lstat(target.path.c_str(), &target.st) == 0) {
    target.exists = true;
    if (!S_ISREG(target.st.st_mode) && !(target.backup && S_ISLNK(target.st.st_mode)))
      ThrowNotRegular(fileName, target.st.st_mode);
  } else if (errno != ENOENT) {
    Fail(fileName, errno);
  }
  if (target.backup) {
    target.likePath = ResolveLinks(options.LikeFile);
    if (::stat(target.likePath.c_str(), &target.like) != 0) Fail(options.LikeFile, errno);
  }
  return target;
}

}  // namespace

void SetFileFaultHook(TFileFaultHook hook) {
  std::lock_guard lock(g_hookLock);
  g_hook = std::move(hook);
}

void WriteFileSafely(const std::string& fileName, std::string_view data, const TWriteOptions& options) {
  WriteFileSafely(fileName, [&](const TByteSink& sink) { sink(data); }, options);
}

void WriteFileSafely(const std::string& fileName, const std::function<void(const TByteSink&)>& produce,
                     const TWriteOptions& options) {
  const TSaveTarget target = Examine(fileName, options);
  // Replacing one of several hard links would detach it from the others.
  if (target.MayWriteInPlace() && target.st.st_nlink > 1) {
    std::string content;
    produce([&](std::string_view piece) { content.append(piece); });
    WriteInPlace(target, content);
    return;
  }
  std::string content;
  if (!WriteThroughTemp(target, produce, &content)) WriteInPlace(target, content);
}

void CopyFileSafely(const std::string& from, const std::string& to) {
  const TFileBytes bytes = ReadFileBytes(from);
  WriteFileSafely(to, bytes.View(), TWriteOptions{from});
}
