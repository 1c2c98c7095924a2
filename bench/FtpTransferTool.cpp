// Downloads or uploads one file through the editor's FTP client, for the side-by-side script
// against curl. Usage: FtpTransferTool down|up <port> <user> <remote path> <local file>
// The password is read from the first line of standard input.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "ftp/FTPCredentials.h"
#include "ftp/FtpTransfer.h"
#include "ftp/QuorEditFTP.h"
#include "ftp/uFTPSite.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: FtpTransferTool down|up <port> <user> <remote path> <local file>\n";
    return 2;
  }
  std::string password;
  std::getline(std::cin, password);
  TFTPSites sites;
  TFTPSite& site = sites.Add();
  site.Name = "bench";
  site.Host = "127.0.0.1";
  site.Port = std::stoi(argv[2]);
  site.UserName = argv[3];
  site.Password = Scramble(password);
  site.Passive = true;
  TFileCredentialStore store("/dev/null");
  TQuorEditFTP ftp(sites, "/dev/null", store);
  // QE_FTP_TRACE=1 prints the whole log with milliseconds, to see where time goes.
  const bool trace = std::getenv("QE_FTP_TRACE") != nullptr;
  const auto start = std::chrono::steady_clock::now();
  ftp.OnMessage = [&](const std::string& text, TFtpLogColor color) {
    if (trace)
      std::cerr << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
                << " " << text << "\n";
    else if (color == flcError)
      std::cerr << text << "\n";
  };
  if (!ftp.PrepareSite("bench", nullptr)) return 1;
  const std::string name = std::string("FTP:bench:") + argv[4];
  const bool ok = std::string(argv[1]) == "down" ? DownloadFtpName(ftp, name, argv[5])
                                                : UploadFtpName(ftp, argv[5], name, false, nullptr);
  return ok ? 0 : 1;
}
