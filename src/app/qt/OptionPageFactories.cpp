// The option pages of the program, one per tree position. A page built elsewhere joins with one
// line here (see app/OptionPages.h); a position without a factory has no tree entry.
#include "app/qt/OptionPage.h"

#include "app/ShellRegistration.h"
#include "app/qt/GetMsgQt.h"
#include "app/qt/fOptionBackUp.h"
#include "app/qt/fOptionEditorColor.h"
#include "app/qt/fOptionEditorDisplay.h"
#include "app/qt/fOptionEditorGeneral.h"
#include "app/qt/fOptionExport.h"
#include "app/qt/fOptionFilter.h"
#include "app/qt/fOptionGeneral.h"
#include "app/qt/fOptionRecovery.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "extensions/qt/fOptionAutoCorrect.h"
#include "extensions/qt/fOptionCodeTemplate.h"
#include "ftp/qt/fOptionFTP.h"
#include "printing/qt/fOptionPrint.h"
#include "view/qt/fOptionSyntax.h"

namespace {

// The syntax page is the one page given callbacks: message texts by number, a yes/no question
// titled with the program name, and file-type association. The association callback registers or
// unregisters ext depending on doRegister and returns that call's result.
TOptionPage SyntaxPage(const TOptionPageContext& c) {
  auto* page = new TfrmOptionSyntax(c.Settings, c.Folders, c.Parent);
  page->MessageText = [](int number) { return GetMsgQ(number); };
  page->Confirm = [](const QString& text) { return AskYesNo(text, QStringLiteral("QuorEdit")); };
  page->OnAssociate = [](const std::string& ext, bool doRegister) {
    return doRegister ? RegisterFileType(ext) : UnregisterFileType(ext);
  };
  return MakeOptionPage(page);
}

}  // namespace

// Assigns a factory to every position from opGeneral to opRecovery. A position left unassigned
// would keep an empty std::function and so no tree entry. Each page is created with new and
// parented to c.Parent. MakeOptionPage binds the page's LoadSettings and SaveSettings. Pages
// differ in their settings source: some take the file name, others the shared
// TVelKeyValueSettings, and some also take the data folders.
TOptionPageFactories DefaultOptionPages() {
  TOptionPageFactories f;
  f[opGeneral] = [](const auto& c) { return MakeOptionPage(new TfrmOptionGeneral(c.IniFileName, c.Parent)); };
  f[opEditorGeneral] = [](const auto& c) { return MakeOptionPage(new TfrmOptionEditorGeneral(c.IniFileName, c.Parent)); };
  f[opEditorDisplay] = [](const auto& c) { return MakeOptionPage(new TfrmOptionEditorDisplay(c.IniFileName, c.Parent)); };
  f[opEditorColor] = [](const auto& c) { return MakeOptionPage(new TfrmOptionEditorColor(c.IniFileName, c.Parent)); };
  f[opSyntax] = SyntaxPage;
  f[opFilter] = [](const auto& c) { return MakeOptionPage(new TfrmOptionFilter(c.IniFileName, c.Parent)); };
  f[opExport] = [](const auto& c) { return MakeOptionPage(new TfrmOptionExport(c.IniFileName, c.Folders, c.Parent)); };
  f[opPrint] = [](const auto& c) { return MakeOptionPage(new TfrmOptionPrint(c.Settings, c.Parent)); };
  f[opAutoCorrect] = [](const auto& c) { return MakeOptionPage(new TfrmOptionAutoCorrect(c.Settings, c.Folders, c.Parent)); };
  f[opCodeTemplate] = [](const auto& c) { return MakeOptionPage(new TfrmOptionCodeTemplate(c.Settings, c.Folders, c.Parent)); };
  f[opBackup] = [](const auto& c) { return MakeOptionPage(new TfrmOptionBackUp(c.IniFileName, c.Parent)); };
  // The FTP page gets nothing from the context but its parent.
  f[opFTP] = [](const auto& c) { return MakeOptionPage(new TfrmOptionFTP(c.Parent)); };
  f[opRecovery] = [](const auto& c) { return MakeOptionPage(new TfrmOptionRecovery(c.IniFileName, c.Parent)); };
  return f;
}
