// The Help menu: the HTML help shipped in <data>/help/<language>/, opened in the user's browser.
#include "app/qt/fQuorEditMain.h"

#include <algorithm>
#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "app/HelpPages.h"
#include "app/qt/GetMsgQt.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "text/DataFolders.h"

namespace {
const QString Caption = QStringLiteral("QuorEdit");
}  // namespace

void TfrmQuorEditMain::OpenHelpPage(const std::string& page) {
  const std::vector<std::string> folders = SharedDataFolders();
  const std::string path = FindHelpPage(folders, std::max(0, m_multiLang.ActiveLanguage()), page);
  if (path.empty()) {
    std::string where;
    for (const std::string& folder : folders) where += "\n" + folder + "help/";
    ShowWarning(this, GetMsgQ(MsgHelpNotFound, page, where), Caption);
    return;
  }
  // The browser is whatever the desktop opens HTML files with (xdg-open underneath).
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
    ShowWarning(this, GetMsgQ(MsgHelpNotOpened, path), Caption);
}

void TfrmQuorEditMain::InstallHelpCommands() {
  TMainMenus& m = m_commands->Menus();
  m.SetItemHandler("mnuHelpContents", [this] { OpenHelpPage(HelpIndexPage); });
  m.SetItemHandler("mnuDonate", [this] { OpenHelpPage(HelpSupportPage); });
}
