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
#include "controls/qt/QuorEditUtilsQt.h"
#include "ftp/qt/fOptionFTP.h"
#include "printing/qt/fOptionPrint.h"
#include "view/qt/fOptionSyntax.h"

namespace {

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
  // opAutoCorrect and opCodeTemplate (auto-correct and code templates) and opRecovery join here
  // when their pages are built.
  f[opBackup] = [](const auto& c) { return MakeOptionPage(new TfrmOptionBackUp(c.IniFileName, c.Parent)); };
  f[opFTP] = [](const auto& c) { return MakeOptionPage(new TfrmOptionFTP(c.Parent)); };
  return f;
}
