// The FTP site list ("ftpsites.xml") and the password file of the settings folder: a site list
// that loads saves and loads back the same; damaged password lines lose only themselves.
#include <string>

#include "ftp/FTPCredentials.h"
#include "ftp/FtpName.h"
#include "ftp/uFTPSite.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = fuzz::WriteScratch("ftpsites.xml", data, size);
  TFTPSites sites;
  std::string problem;
  if (sites.LoadFromFile(name, &problem)) {
    for (int i = 0; i < sites.Count(); ++i) {
      UnscrambleOrEmpty(sites[i].Password);
      // A document name made from a site and a folder names them again.
      const std::string& site = sites[i].Name;
      const std::string& folder = sites[i].InitialRemoteDir;
      TFtpName ftpName;
      if (!site.empty() && !folder.empty() && (site + folder).find(':') == std::string::npos)
        QE_FUZZ_CHECK(ParseFtpName(MakeFtpName(site, folder), ftpName) && ftpName.Site == site &&
                      ftpName.Path == folder);
    }
    const std::string copy = fuzz::ScratchFolder() + "ftpsites-again.xml";
    sites.SaveToFile(copy);
    TFTPSites again;
    QE_FUZZ_CHECK(again.LoadFromFile(copy));
    QE_FUZZ_CHECK(again.Count() == sites.Count());
    for (int i = 0; i < sites.Count(); ++i) {
      QE_FUZZ_CHECK(again[i].Name == sites[i].Name && again[i].Host == sites[i].Host);
      QE_FUZZ_CHECK(again[i].UserName == sites[i].UserName && again[i].Port == sites[i].Port);
      QE_FUZZ_CHECK(again[i].InitialRemoteDir == sites[i].InitialRemoteDir && again[i].Password.empty());
    }
  }

  // The same bytes as the password file.
  TFileCredentialStore store(name);
  for (const std::string& key : store.Keys()) QE_FUZZ_CHECK(store.Lookup(key).has_value());
  TFtpName ftpName;
  ParseFtpName(std::string(reinterpret_cast<const char*>(data), size), ftpName);
  return 0;
}
