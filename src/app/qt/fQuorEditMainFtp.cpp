// The FTP commands of the main window: open from and save to FTP servers through the one FTP
// browser the window keeps, which is also how documents named "FTP:site:path" travel.
#include "app/qt/fQuorEditMain.h"

#include <QAction>

#include "app/QuorEditUtils.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "ftp/FtpName.h"
#include "ftp/qt/fFTP.h"
#include "ftp/qt/fFTPSite.h"
#include "ftp/uFTPSite.h"

namespace {

QString Hint(TMainActions& actions, const char* name) {
  QAction* action = actions.Action(name);
  return action ? action->statusTip() : QString();
}

}  // namespace

void TfrmQuorEditMain::InstallFtpCommands() {
  m_ftp = new TfrmFTP(this);
  m_documents.Ftp = m_ftp;
  m_ftp->OnOpen = [this](const std::string& ftpName) { m_documents.OpenDocument(ftpName); };
  TMainActions& a = m_commands->Actions();
  a.SetHandler("actOpenFromFTP", [this] { m_ftp->ExecuteOpen(Hint(m_commands->Actions(), "actOpenFromFTP")); });
  a.SetHandler("actSaveToFTP", [this] {
    TDocument* doc = m_documents.Active();
    if (!doc) return;
    const std::string name = doc->FileName();
    const size_t cut = name.find_last_of("\\:/");
    const std::string ftpName =
        m_ftp->ExecuteSave(Hint(m_commands->Actions(), "actSaveToFTP"), cut == std::string::npos ? name : name.substr(cut + 1));
    if (!ftpName.empty()) m_documents.SaveToFtp(*doc, ftpName);
  });
}

void TfrmQuorEditMain::LoadFtpSiteList() { LoadFtpSites(this); }

void TfrmQuorEditMain::SaveFtpSiteList() {
  // A list that could not be read is not written over its file.
  if (FTPSites().Loaded) StoreFtpSites(this);
}
