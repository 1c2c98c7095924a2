// The main window's part of the settings: the options window, and what applying it changes in
// the running program (every open editor at once).
#include <QMdiArea>
#include <cstdio>

#include "app/Documents.h"
#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/EditorSettingsQt.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/VelEditorView.h"
#include "app/qt/fEditor.h"
#include "app/qt/fOptions.h"
#include "app/qt/fQuorEditMain.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "printing/qt/VelPrintFlow.h"
#include "recovery/qt/RecoveryDriver.h"
#include "text/VelEditorStrings.h"
#include "view/qt/VelEditorWidget.h"

// Only the settings command is installed here; the options window it opens is built in
// ShowOptions.
void TfrmQuorEditMain::InstallSettingsCommands() {
  m_commands->Actions().SetHandler("actSetting", [this] { ShowOptions(); });
}

// A page outside 0 to OptionPageCount-1, such as a negative value, leaves the window on the page
// it opens with. The program's state changes only through ApplySettings, which runs from the
// window's OnApplied callback.
void TfrmQuorEditMain::ShowOptions(int page) {
  TfrmOptions options(DefaultOptionPages(), QuorEdit().IniFileName, this);
  options.OnApplied = [this] { ApplySettings(); };
  if (page >= 0 && page < OptionPageCount) options.SelectPage(static_cast<TOptionPageId>(page));
  CenterForm(&options, this);
  options.exec();
}

void TfrmQuorEditMain::ReadRuntimeSettings(const TVelIniFile& ini) {
  TVelEditorStrings::SetDetectUtf8WithoutMark(ini.ReadBool("General", "DetectUTF8WithoutBOM", true));
}

// Reads the settings file again on each call, so it takes whatever the options window has just
// written and pushes it into every part of the running program.
void TfrmQuorEditMain::ApplySettings() {
  TVelIniFile ini(QuorEdit().IniFileName);
  LoadKeyMap();
  m_printFlow->LoadOptions();
  // With bookmark saving off, the stored bookmark file is deleted. The result of std::remove is
  // ignored, so a file that does not exist is not an error.
  if (!ini.ReadBool("General", "SaveBookmark", false)) std::remove(m_documents.BookmarkFileName().c_str());
  // The file filter list is the built-in filters followed by the user's last filters from [Last
  // Filter].
  m_filter = BuiltInFilterList(ini) + ini.ReadString("Last Filter", "Filters", "");
  RefreshNewFileTypes();
  ApplySidePaneSettings(ini);
  ReadRuntimeSettings(ini);
  SetMonitorFiles(ini.ReadBool("General", "MonitorFile", true));
  // The default of -1 keeps the current language. ChooseLanguage runs only for an index inside the
  // language list that differs from the active one, so applying unchanged settings does not switch
  // the language.
  const int language = ini.ReadInteger("General", "PreferredLanguage", -1);
  if (language >= 0 && language < m_multiLang.Languages().Count() && language != m_multiLang.ActiveLanguage())
    ChooseLanguage(language);
  // Each open document is reconfigured, not only the active one.
  for (const auto& doc : m_documents.Items()) ConfigureEditor(*doc);
  // The recovery driver can be absent if InstallRecoveryCommands has not run.
  if (m_recovery) m_recovery->ReloadSettings();
  m_commands->IdleUpdate();
}

// Only documents whose window holds a TVelEditorView are configured; any other editor is skipped.
// It opens its own TVelIniFile, so it needs no settings passed in.
void TfrmQuorEditMain::ConfigureEditor(TDocument& doc) {
  TfrmEditor* form = WindowOf(doc);
  auto* view = form ? dynamic_cast<TVelEditorView*>(form->EditorWidget()) : nullptr;
  if (!view) return;
  const TVelIniFile ini(QuorEdit().IniFileName);
  LoadEditorSettings(view->EditorWidget(), ini, doc.FontChanged);
  view->AssignSyntax(doc.FileName(), QuorEdit().IniFileName);
}
