#include "ftp/FtpTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ftp/FtpName.h"
#include "ftp/QuorEditFTP.h"

namespace {

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

// Connects for the length of one transfer when the wrapper was not connected already.
class TransferConnection {
 public:
  TransferConnection(TQuorEditFTP& ftp, const std::string& site) : m_ftp(ftp) {
    if (m_ftp.Connected() && m_ftp.ConnectedSite() == site) return;
    m_ftp.Connect();
    m_own = true;
  }
  ~TransferConnection() {
    if (m_own && m_ftp.Connected()) m_ftp.Disconnect();
  }
  bool Ok() { return m_ftp.Connected(); }

 private:
  TQuorEditFTP& m_ftp;
  bool m_own = false;
};

// Names the file to the window, sets the binary type and changes to the file's folder; file is
// the name part of the path.
bool EnterFileFolder(TQuorEditFTP& ftp, const TFtpName& name, const TFtpTransferEvents& events, std::string& file) {
  file = RemoteNamePart(name.Path);
  if (events.OnFileName) events.OnFileName(file);
  ftp.SetTransferType(true);
  const std::string folder = RemoteFolderPart(name.Path);
  return folder.empty() || ftp.ChangeDir(folder);
}

}  // namespace

bool DownloadFtpName(TQuorEditFTP& ftp, const std::string& ftpName, const std::string& localFile,
                     const TFtpTransferEvents& events) {
  TFtpName name;
  if (!ParseFtpName(ftpName, name)) return false;
  Fd out(::open(localFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (out.Get() < 0) return false;
  TransferConnection connection(ftp, name.Site);
  std::string file;
  if (!connection.Ok() || !EnterFileFolder(ftp, name, events, file)) return false;
  const int64_t size = ftp.FileSize(file);
  if (events.OnSize) events.OnSize(size);
  // A server that gives no size still lists the file; one that is not listed is not there.
  if (size < 0 && (!ftp.List(true) || !ftp.InListing(file))) return false;
  bool written = true;
  bool ok = ftp.Retrieve(file, [&](const char* data, size_t n) {
    while (n > 0) {
      ssize_t w = ::write(out.Get(), data, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return written = false;
      data += w;
      n -= static_cast<size_t>(w);
    }
    return true;
  });
  return ok && written && !ftp.Aborted();
}

bool UploadFtpName(TQuorEditFTP& ftp, const std::string& localFile, const std::string& ftpName, bool promptOverwrite,
                   IFtpQuestions* questions, const TFtpTransferEvents& events) {
  TFtpName name;
  if (!ParseFtpName(ftpName, name)) return false;
  Fd in(::open(localFile.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (in.Get() < 0 || ::fstat(in.Get(), &st) != 0) return false;
  if (events.OnSize) events.OnSize(st.st_size);
  TransferConnection connection(ftp, name.Site);
  std::string file;
  if (!connection.Ok() || !EnterFileFolder(ftp, name, events, file)) return false;
  // The listing tells whether the name is taken when the server gives no size, and gives the
  // old file's mode, which the new one keeps.
  const bool hasSize = ftp.FileSize(file) >= 0;
  const bool exists = ftp.List(true) ? ftp.InListing(file) || hasSize : hasSize;
  if (exists && promptOverwrite && questions && !questions->AskOverwrite(file)) return false;
  bool readError = false;
  bool ok = ftp.StoreSafely(
      [&](char* buffer, size_t n) -> size_t {
        for (;;) {
          ssize_t r = ::read(in.Get(), buffer, n);
          if (r < 0 && errno == EINTR) continue;
          if (r < 0) {
            readError = true;
            return 0x10000000;  // CURL_READFUNC_ABORT
          }
          return static_cast<size_t>(r);
        }
      },
      st.st_size, file);
  return ok && !readError && !ftp.Aborted();
}
