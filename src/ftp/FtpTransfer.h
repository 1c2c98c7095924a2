// Moving a document between an FTP name and a local file through a wrapper. The caller has
// prepared the wrapper for the name's site (PrepareSite) unless it is connected to it already.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TQuorEditFTP;
class IFtpQuestions;

struct TFtpTransferEvents {
  std::function<void(const std::string& name)> OnFileName;
  std::function<void(int64_t size)> OnSize;  // the size found before the transfer, -1 if none
};

// Downloads into localFile (created or truncated first). Connects when the wrapper is not
// connected, and then disconnects at the end. False when the name is not in the folder, the
// transfer failed or the user aborted; the local file's content is then not to be used.
bool DownloadFtpName(TQuorEditFTP& ftp, const std::string& ftpName, const std::string& localFile,
                     const TFtpTransferEvents& events = {});
// Uploads localFile; the old remote file is replaced only once the new one arrived whole.
// promptOverwrite: ask (message 106) when the server knows the name already.
bool UploadFtpName(TQuorEditFTP& ftp, const std::string& localFile, const std::string& ftpName, bool promptOverwrite,
                   IFtpQuestions* questions, const TFtpTransferEvents& events = {});
