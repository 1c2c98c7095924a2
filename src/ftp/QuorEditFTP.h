// The connection wrapper the FTP windows and the document commands work through: one site at a
// time, the folder it is in, the last listing, and a log that leaves through OnMessage. Client
// failures become red log lines and the failure value of the operation; nothing throws.
//
// A wrapper runs on one thread at a time (the windows give it a worker thread); Abort, Busy and
// Aborted may be used from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ftp/FtpClient.h"
#include "ftp/FtpListing.h"

class TFTPSite;
class TFTPSites;
class ICredentialStore;

// Questions the wrapper and the transfers ask the user; a window answers them.
class IFtpQuestions {
 public:
  virtual ~IFtpQuestions() = default;
  // Message 303 with the site's name; false when cancelled.
  virtual bool AskPassword(const std::string& siteName, std::string& password) = 0;
  // Message 106; true to overwrite.
  virtual bool AskOverwrite(const std::string& name) = 0;
};

class TQuorEditFTP {
 public:
  // sites: the site list; iniFileName: where the proxy settings are; store: proxy passwords.
  TQuorEditFTP(TFTPSites& sites, std::string iniFileName, ICredentialStore& store);
  ~TQuorEditFTP();

  std::function<void(const std::string& text, TFtpLogColor color)> OnMessage;
  std::function<void(int64_t done, int64_t total)> OnWork;

  // Sets the client up for the site; the site's initial folder goes to initialDir. Null when
  // the site is unknown, the proxy method cannot be had, or the password prompt was cancelled.
  TFTPSite* PrepareSite(const std::string& siteName, IFtpQuestions* questions, std::string* initialDir = nullptr);
  void Connect();
  bool Connected();
  void Disconnect();
  void DropConnection();
  void Abort();

  bool ChangeDir(const std::string& path);
  bool ChangeDirUp();
  bool MakeDir(const std::string& name);
  bool RemoveDir(const std::string& name);
  bool DeleteFile(const std::string& name);
  bool Rename(const std::string& oldName, const std::string& newName);
  std::string CurrentDir() const;  // empty when not connected
  int64_t FileSize(const std::string& name);
  void SetTransferType(bool binary) { m_binary = binary; }
  bool List(bool details);
  bool InListing(const std::string& name) const;
  const TFtpListItem* FindInListing(const std::string& name) const;
  const std::vector<TFtpListItem>& Listing() const { return m_listing; }
  const std::string& ListingText() const { return m_listingText; }
  bool Retrieve(const std::string& name, const std::function<bool(const char*, size_t)>& sink);
  bool Store(const std::function<size_t(char*, size_t)>& source, int64_t size, const std::string& name);
  // Uploads to a temporary name beside the target and renames it over the target only when
  // every byte arrived, so a full disk or a cancel leaves the old file as it was.
  bool StoreSafely(const std::function<size_t(char*, size_t)>& source, int64_t size, const std::string& name);

  // One keep-alive step when connected and idle (the window's timer calls it every 15 s).
  void KeepAliveTick();
  void ResetKeepAlive() { m_keepAliveStep = 0; }

  bool Busy() const { return m_busy; }
  bool Aborted() const { return m_aborted; }
  std::string ConnectedSite() const { return m_connectedSite; }
  const std::string& LastError() const { return m_client.LastError(); }
  TFtpClient& Client() { return m_client; }

 private:
  void Message(const std::string& text, TFtpLogColor color);
  std::string Absolute(const std::string& name) const;
  bool Run(const std::function<bool()>& request);

  TFTPSites& m_sites;
  std::string m_iniFileName;
  ICredentialStore& m_store;
  TFtpClient m_client;
  std::string m_siteName;  // by name: the site dialog may replace the list meanwhile
  std::string m_connectedSite;
  bool m_session = false;  // logged in since the last PrepareSite or Disconnect
  std::string m_currentDir;
  std::atomic<bool> m_busy = false;
  std::atomic<bool> m_aborted = false;
  bool m_binary = true;
  int m_mlsd = -1;  // whether the server lists with MLSD: -1 not yet known
  std::vector<TFtpListItem> m_listing;
  std::string m_listingText;
  bool m_listingSeen = false;
  int m_keepAliveStep = 0;
};
