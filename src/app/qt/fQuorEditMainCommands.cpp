// The main window's command set: installing the actions, menus, toolbars and status bar, and
// the commands whose work is done here rather than in the document list or the editor.
#include "app/qt/fQuorEditMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QMimeData>
#include <QProcess>
#include <QToolBar>
#include <QUrl>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

#include "app/IniMruStore.h"
#include "app/MainCommandHelpers.h"
#include "app/MainIdleUpdate.h"
#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/ShellMessages.h"
#include "app/VelEditorDocument.h"
#include "app/VelIniFile.h"
#include "app/VelIniSettings.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "controls/qt/MainStatusBar.h"
#include "app/qt/MainToolBars.h"
#include "app/qt/TranslateForm.h"
#include "app/qt/VelPropSaverQt.h"
#include "app/qt/VelEditorView.h"
#include "app/qt/fEditor.h"
#include "controls/qt/DateTimeFormatQt.h"
#include "controls/qt/QtLanguage.h"
#include "controls/qt/fFontChooser.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "extensions/VelEditorCommander.h"
#include "search/SearchHistory.h"
#include "search/VelEditorFindDocument.h"
#include "search/qt/FindReplaceFlow.h"
#include "search/qt/fResults.h"
#include "extensions/VelEditorMacro.h"
#include "extensions/VelEditorShortCut.h"
#include "extensions/VelKeyMappingFile.h"
#include "extensions/qt/VelQtKeys.h"
#include "plugins/hanja/qeditcv.h"
#include "app/qt/SupportProject.h"
#include "app/qt/fSupport.h"
#include "text/CodePage.h"
#include "view/VelDataFolders.h"
#include "view/VelEditorExport.h"
#include "view/VelEditorExportCommands.h"
#include "view/VelSyntax.h"
#include "view/qt/QtAnsi.h"
#include "view/qt/VelEditorWidget.h"
#include "view/qt/VelQtClipboard.h"

namespace {

const QString Caption = QStringLiteral("QuorEdit");
// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Header and footer of HTML exports and copies, when the settings ask for them (the user's files,
// else the shipped ones).
std::pair<std::string, std::string> HtmlHeaderFooter() {
  // The settings file is read again on every export or copy, so header and footer options changed
  // in the options window apply without a restart.
  TVelIniFile ini(QuorEdit().IniFileName);
  const TVelIniSettings settings(ini);
  std::pair<std::string, std::string> texts;
  TVelEditorExport::ReadHeaderFooter(settings, TVelDataFolders::Default(), texts.first, texts.second);
  return texts;
}

}  // namespace

// Returns null when there is no active document or when its editor is not a TVelEditorDocument;
// most commands use that null as their "do nothing" guard.
TVelEditor* TfrmQuorEditMain::ActiveVelEditor() const {
  TDocument* doc = m_documents.Active();
  auto* vel = doc ? dynamic_cast<TVelEditorDocument*>(&doc->Editor()) : nullptr;
  return vel ? &vel->Editor() : nullptr;
}

// Goes from the active document through its registered window to the view. It is null when the
// document has no window yet or the view is not a TVelEditorView.
TVelEditorWidget* TfrmQuorEditMain::ActiveEditorWidget() const {
  TDocument* doc = m_documents.Active();
  TfrmEditor* form = doc ? WindowOf(*doc) : nullptr;
  auto* view = form ? dynamic_cast<TVelEditorView*>(form->EditorWidget()) : nullptr;
  return view ? &view->EditorWidget() : nullptr;
}

void TfrmQuorEditMain::WithEditor(const std::function<void(TVelEditor&)>& fn) {
  if (TVelEditor* ed = ActiveVelEditor()) fn(*ed);
}

// The command set calls this on each idle pass, through the provider set in InstallCommands, to
// enable and check its actions. Without a document the document fields keep their defaults, and
// without a Vel editor the editor fields do.
TMainIdleState TfrmQuorEditMain::IdleState() const {
  TMainIdleState s;
  s.DocumentCount = static_cast<int>(m_documents.Items().size());
  if (TDocument* doc = m_documents.Active()) {
    s.ReadOnly = doc->Editor().ReadOnly();
    s.Modified = doc->Editor().Modified();
    s.FileExtension = ExtractFileExt(doc->FileName());
  }
  if (const TVelEditor* ed = ActiveVelEditor()) {
    s.HasSelection = ed->SelectAvail();
    s.CanUndo = ed->CanUndo();
    s.CanRedo = ed->CanRedo();
    s.WordWrap = ed->WordWrap();
    s.ColumnBlockMode = ed->BlockMode() == abmColumn;
    s.CopyLineOption = ed->HasOption(aeoCopyLine);
  }
  // This flag is a cached value, kept current by the clipboard's dataChanged signal, rather than a
  // query made here.
  s.ClipboardHasText = m_clipboardHasText;
  s.ProjectOpen = !QuorEdit().ProjectGroupFileName.empty();
  s.ProjectNodeBelowTop = m_support && m_support->Project().FocusedBelowTop();
  // A negative ActiveLanguage, meaning no language loaded, is clamped to index 0.
  s.LanguageIndex = std::max(0, m_multiLang.ActiveLanguage());
  s.MacroSteps = m_macro ? m_macro->Count() : 0;
  s.MacroRecording = m_macro && m_macro->Recording();
  return s;
}

// An empty state, with HasDocument false, is returned when no document is active.
TStatusState TfrmQuorEditMain::StatusState() const {
  TStatusState s;
  TDocument* doc = m_documents.Active();
  if (!doc) return s;
  s.HasDocument = true;
  TDocumentEditor& editor = doc->Editor();
  // The document editor's caret is zero-based, so column 0 shows as 1. A Vel editor's Position
  // then replaces both values unchanged.
  s.CaretX = editor.CaretX() + 1;
  s.CaretY = editor.CaretY() + 1;
  s.LineCount = editor.Lines().Count();
  s.EncodingText = EncodingStatusText(editor.Lines().Encoding(), editor.Lines().LineBreakStyle());
  s.Johab = editor.HanguelCodeType() == aectJohab;
  s.LanguageIndex = std::max(0, m_multiLang.ActiveLanguage());
  s.ReadOnly = editor.ReadOnly();
  if (const TVelEditor* ed = ActiveVelEditor()) {
    s.CaretX = ed->Position().Column;
    s.CaretY = ed->Position().LineNo;
    s.HexCode = ed->GetHexCode();
    s.Overwrite = ed->EditMode() == aemOverwrite;
    s.ColumnBlockMode = ed->BlockMode() == abmColumn;
  }
  s.MacroRecording = m_macro && m_macro->Recording();
  return s;
}

void TfrmQuorEditMain::InstallCommands() {
  // The key map and the macro recorder exist before any handler is installed, because the Install
  // functions and the editors share these single instances.
  m_keyMap = std::make_unique<TVelEditorShortCut>();
  m_keyMap->LoadDefault();
  m_macro = std::make_unique<TVelEditorMacro>();
  m_commands = new TMainCommandSet(this);
  m_commands->ToolBars().SetFileToolBar(m_tbFile);
  m_commands->SetStateProvider([this] { return IdleState(); });
  m_commands->SetStatusProvider([this] { return StatusState(); });
  m_commands->SetMessageSource(CatalogueStatusMessage);
  // Asking the clipboard on every idle pass would be a round trip to the display server.
  auto clipboardChanged = [this] {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    m_clipboardHasText = data && data->hasText();
  };
  // The lambda is connected and then called once, so the flag is right before the first clipboard
  // change arrives.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, clipboardChanged);
  clipboardChanged();
  m_documents.OnAddMru = [this](const std::string& name) { m_commands->FileMru().Add(name); };
  m_commands->SetFileOpener([this](const std::string& name) {
    // FTP names skip the existence test because they are not local files; any other missing name
    // is reported with message 79 instead of opening an empty document.
    if (ExistingFile(name) || IsFtpName(name)) m_documents.OpenDocument(name);
    else ShowMessageNo(79, name);
  });
  m_commands->SetFontChooser([this](const std::string& entry) { ApplyMruFont(entry); });
  m_commands->SetLanguageHandler([this](int index) { ChooseLanguage(index); });
  // The Windows menu list is rebuilt on each request. The first nine documents get the
  // accelerators &1 to &9. Each "&" in a name is doubled so Qt shows it literally, so "a&b.txt" as
  // the third entry reads "&3 a&&b.txt". The last flag marks the active document.
  m_commands->Menus().SetListProvider(MenuListWindows, [this] {
    std::vector<TMenuListEntry> entries;
    int i = 0;
    for (const auto& doc : m_documents.Items()) {
      TDocument* d = doc.get();
      QString name = Q(d->FileName());
      name.replace('&', QStringLiteral("&&"));
      entries.push_back({i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(name) : name,
                         [this, d] { ActivateDocumentWindow(*d); }, true, d == m_documents.Active()});
      ++i;
    }
    return entries;
  });
  // InstallFindCommands creates m_findFlow and the results window, which LoadCommandSettings and
  // the find-in-files commands rely on later.
  InstallFileCommands();
  InstallEditCommands();
  InstallSearchCommands();
  InstallToolCommands();
  InstallViewCommands();
  InstallFindCommands();
  InstallScriptCommands();
  InstallSettingsCommands();
  InstallDocumentEvents();
  InstallSortCommands();
  InstallUserToolCommands();
  InstallFunctionListCommands();
  InstallSidePaneCommands();
  InstallAuxWindowCommands();
  InstallToolbarEditCommands();
  InstallPrintCommands();
  InstallRecoveryCommands();
  InstallFtpCommands();
  InstallHelpCommands();
  // Every editor shares the one context menu.
  QMenu* editorMenu = m_commands->Menus().EditorMenu();
  // The shared editor context menu's close item closes the active document, the same as the File
  // command.
  m_commands->Menus().SetItemHandler("mnuEditorClose", [this] { CloseFile(); });
  m_editorMenu = editorMenu;
}

void TfrmQuorEditMain::InstallFileCommands() {
  TMainActions& a = m_commands->Actions();
  TMainMenus& m = m_commands->Menus();
  a.SetHandler("actNewFile", [this] { NewFile(); });
  a.SetHandler("actOpenFile", [this] { OpenFile(); });
  a.SetHandler("actCloseFile", [this] { CloseFile(); });
  a.SetHandler("actCloseAll", [this] { CloseAll(); });
  a.SetHandler("actSaveFile", [this] { SaveFile(); });
  a.SetHandler("actSaveAs", [this] { SaveAs(); });
  a.SetHandler("actSaveAll", [this] { SaveAllDocuments(); });
  // actReload passes ateUnknown, while each other entry forces one encoding for the reload.
  static const std::pair<const char*, TVelTextEncoding> reloads[] = {
      {"actReload", ateUnknown},           {"actReloadByANSI", ateAnsi},       {"actReloadByUnicodeLE", ateUnicodeLE},
      {"actReloadByUnicodeBE", ateUnicodeBE}, {"actReloadByUTF8", ateUTF8}};
  for (auto [name, encoding] : reloads) {
    // The binding is copied into a plain variable because structured bindings cannot be captured
    // by a lambda before C++20.
    TVelTextEncoding enc = encoding;
    a.SetHandler(name, [this, enc] {
      if (TDocument* doc = m_documents.Active()) m_documents.Reload(*doc, enc);
    });
  }
  // The Hangul code type is set first and the document is then reloaded in its current encoding,
  // so only the Hangul interpretation of the file changes. FTP documents are skipped.
  for (auto [name, code] : {std::pair{"actReloadByWanSung", aectWansung}, std::pair{"actReloadByJoHab", aectJohab}}) {
    TVelEditorCodeType type = code;
    a.SetHandler(name, [this, type] {
      TDocument* doc = m_documents.Active();
      if (!doc || IsFtpName(doc->FileName())) return;
      doc->Editor().SetHanguelCodeType(type);
      m_documents.Reload(*doc, doc->Editor().Lines().Encoding());
    });
  }
  // ConvertEncoding casts these integers to TVelTextEncoding. Names that share a number run
  // exactly the same conversion.
  static const std::pair<const char*, int> converts[] = {
      {"actConvertToANSI", 1}, {"actUniCodeToANSI", 1}, {"actConvertToUnicodeLE", 2}, {"actANSIToUniCode", 2},
      {"actConvertToUnicodeBE", 3}, {"actConvertToUTF8", 4}};
  for (auto [name, encoding] : converts) {
    int enc = encoding;
    a.SetHandler(name, [this, enc] { ConvertEncoding(enc); });
  }
  // Unlike the reloads above, these entries only set the code type and reset the window's display;
  // nothing is read from disk again.
  for (auto [name, code] : {std::pair{"actConvertToWanSung", aectWansung}, std::pair{"actConvertToJoHab", aectJohab}}) {
    TVelEditorCodeType type = code;
    a.SetHandler(name, [this, type] {
      if (TDocument* doc = m_documents.Active()) {
        doc->Editor().SetHanguelCodeType(type);
        if (TfrmEditor* w = WindowOf(*doc)) w->DocumentReset();
      }
    });
  }
  m.SetItemHandler("mnuConvertDos", [this] { SetLineBreaks(albDos); });
  m.SetItemHandler("mnuConvertUnix", [this] { SetLineBreaks(albUnix); });
  m.SetItemHandler("mnuConvertMac", [this] { SetLineBreaks(albMac); });
  a.SetHandler("actExportToHTML", [this] { ExportDocument(true); });
  a.SetHandler("actExportToRTF", [this] { ExportDocument(false); });
  a.SetHandler("actCompMerge", [this] { CompareDocuments(); });
}

void TfrmQuorEditMain::InstallEditCommands() {
  TMainActions& a = m_commands->Actions();
  // Editing goes through the editor's commander, so a recording macro sees it.
  auto command = [this](TVelEditorCommand c) {
    // The returned closure looks up the active widget when it runs, not when it is installed, so
    // one handler serves whichever document is active.
    return [this, c] {
      if (TVelEditorWidget* w = ActiveEditorWidget()) w->Commander().ExecuteCommand(c);
    };
  };
  a.SetHandler("actUndo", command(aecUndo));
  a.SetHandler("actRedo", command(aecRedo));
  a.SetHandler("actCutToClipboard", command(aecCut));
  a.SetHandler("actCopyToClipboard", command(aecCopy));
  a.SetHandler("actPasteFromClipboard", command(aecPaste));
  a.SetHandler("actSelectAll", command(aecSelectAll));
  a.SetHandler("actIndent", command(aecBlockIndent));
  a.SetHandler("actUnindent", command(aecBlockUnindent));
  // Line comments take the document syntax's comment text (none without highlighting).
  for (bool add : {true, false})
    a.SetHandler(add ? "actAddLineComment" : "actRemoveLineComment", [this, add] {
      // Without a syntax, or with highlighting off, an empty comment text is passed on to the
      // editor.
      TVelEditorWidget* w = ActiveEditorWidget();
      if (!w) return;
      TVelEditor& ed = w->Editor();
      const std::string comment =
          w->Syntax() && ed.HasOption(aeoHighlightSyntax) ? w->Syntax()->LineComment1() : std::string();
      if (add) ed.AddLineComment(comment);
      else ed.RemoveLineComment(comment);
    });
  a.SetHandler("actToggleBlockMode", command(aecToggleBlockMode));
  a.SetHandler("actNextBrace", command(aecForwardMatchingBracket));
  a.SetHandler("actPrevBrace", command(aecBackwardMatchingBracket));
  a.SetHandler("actAppendToClipboard", [this] { WithEditor([](TVelEditor& ed) { ed.AppendToClipboard(); }); });
  a.SetHandler("actCopyAsHTML", [this] {
    TVelEditorWidget* w = ActiveEditorWidget();
    if (!w) return;
    auto [header, footer] = HtmlHeaderFooter();
    TVelQtClipboard clipboard;
    // The header and footer are read fresh through HtmlHeaderFooter for each copy.
    TVelEditorExportCommands(w->Editor(), w->Syntax(), w->Presentation()).CopyAsHTML(clipboard, header, footer);
  });
  a.SetHandler("actCopyAsRTF", [this] {
    TVelEditorWidget* w = ActiveEditorWidget();
    if (!w) return;
    TVelEditorExportCommands(w->Editor(), w->Syntax(), w->Presentation()).CopyAsRTF([](std::string_view rtf) {
      // The RTF goes onto the clipboard as the only "text/rtf" format. The clipboard takes
      // ownership of the QMimeData given to setMimeData.
      auto* data = new QMimeData;
      data->setData(QStringLiteral("text/rtf"), QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
      QApplication::clipboard()->setMimeData(data);
    });
  });
  static const std::pair<const char*, TVelTextConvertType> cases[] = {
      {"actUpperCase", atctUpper}, {"actLowerCase", atctLower}, {"actInvertCase", atctInvert},
      {"actCapitalize", atctCapitalize}};
  for (auto [name, type] : cases) {
    TVelTextConvertType t = type;
    // The conversion type is captured by value, so each action keeps its own case conversion.
    a.SetHandler(name, [this, t] { WithEditor([t](TVelEditor& ed) { ed.ConvertSelText(t); }); });
  }
  static const std::pair<const char*, TAlignment> aligns[] = {
      {"actAlignLeft", taLeftJustify}, {"actAlignRight", taRightJustify}, {"actAlignCenter", taCenter}};
  for (auto [name, alignment] : aligns) {
    TAlignment al = alignment;
    a.SetHandler(name, [this, al] { WithEditor([al](TVelEditor& ed) { ed.AlignLine(al); }); });
  }
  // Both column commands work at the caret's X position in the active Vel editor.
  a.SetHandler("actInsertColumn", [this] { WithEditor([](TVelEditor& ed) { ed.InsertColumn(ed.CaretX()); }); });
  a.SetHandler("actDeleteColumn", [this] { WithEditor([](TVelEditor& ed) { ed.DeleteColumn(ed.CaretX()); }); });
  a.SetHandler("actInsertPageBreak", [this] { WithEditor([](TVelEditor& ed) { ed.InsertPageBreak(); }); });
  a.SetHandler("actInsertDate", [this] { InsertDateTime(true, false); });
  a.SetHandler("actInsertTime", [this] { InsertDateTime(false, true); });
  a.SetHandler("actInsertDateTime", [this] { InsertDateTime(true, true); });
  // The ESC byte replaces the current selection like typed text.
  a.SetHandler("actInsertEsc", [this] { WithEditor([](TVelEditor& ed) { ed.SetSelText(std::string(1, '\x1b')); }); });
  a.SetHandler("actInsertFile", [this] {
    TVelEditor* ed = ActiveVelEditor();
    if (!ed) return;
    QString name = QFileDialog::getOpenFileName(this);
    if (name.isEmpty()) return;
    try {
      // The file's text is inserted at the current position; a read error shows as a warning.
      ed->InsertFile(name.toStdString(), afpCurrent);
    } catch (const std::exception& e) {
      ShowWarningText(e.what());
    }
  });
  a.SetHandler("actWordWrap", [this] { WithEditor([](TVelEditor& ed) { ed.SetWordWrap(!ed.WordWrap()); }); });
  a.SetHandler("actReadOnly", [this] {
    if (TDocument* doc = m_documents.Active()) {
      // OnStateChanged runs after the toggle so that anything bound to the document state sees the
      // new read-only flag.
      doc->Editor().SetReadOnly(!doc->Editor().ReadOnly());
      if (doc->OnStateChanged) doc->OnStateChanged();
    }
  });
  a.SetHandler("actHanJaToHangul", [this] { HanJaToHangulCommand(); });
}

void TfrmQuorEditMain::InstallSearchCommands() {
  TMainActions& a = m_commands->Actions();
  a.SetHandler("actGoToLineNumber", [this] { GoToLineNumber(); });
  a.SetHandler("actSetBookmark", [this] { WithEditor([](TVelEditor& ed) { ed.SetBookmark(ed.CaretY(), -1); }); });
  a.SetHandler("actClearBookmark", [this] { WithEditor([](TVelEditor& ed) { ed.ClearBookmark(); }); });
  for (bool next : {true, false})
    a.SetHandler(next ? "actNextBookmark" : "actPrevBookmark", [this, next] {
      TVelEditor* ed = ActiveVelEditor();
      // A warning appears only when the editor reports no further bookmark in that direction;
      // without an editor nothing happens.
      if (ed && !(next ? ed->NextBookmark() : ed->PrevBookmark()))
        ShowWarning(this, Q(ShellMessage(74)));
    });
}

void TfrmQuorEditMain::InstallToolCommands() {
  TMainActions& a = m_commands->Actions();
  a.SetHandler("actTrimSpace", [this] {
    // Only for the editor with the focus: the menu must not trim a document in the background.
    TVelEditorWidget* w = ActiveEditorWidget();
    if (w && w->hasFocus() && m_documents.Active()) m_documents.Active()->Editor().TrimTrailingSpace();
  });
  static const std::pair<const char*, void (TVelEditor::*)()> lineCommands[] = {
      {"actTabToSpace", &TVelEditor::TabToSpace},
      {"actSpacesToTab", &TVelEditor::SpacesToTab},
      {"actBeginningSpacesToTab", &TVelEditor::BeginningSpacesToTab},
      {"actRemoveEmptyLines", &TVelEditor::RemoveEmptyLines},
      {"actRemoveDuplicatedLines", &TVelEditor::RemoveDuplicatedLines},
      {"actJoinLines", &TVelEditor::JoinLines},
      {"actWrapToNewLine", &TVelEditor::WrappedLineToNewLine}};
  for (auto [name, method] : lineCommands) {
    auto op = method;
    // Each table entry is a TVelEditor member called on the active editor, so adding a line
    // command needs only one more row.
    a.SetHandler(name, [this, op] { WithEditor([op](TVelEditor& ed) { (ed.*op)(); }); });
  }
  a.SetHandler("actViewWithWeb", [this] { ViewWithWebBrowser(); });
  a.SetHandler("actSumSelectedBlock", [this] { ShowBlockFigure(true); });
  a.SetHandler("actAverageSelectedBlock", [this] { ShowBlockFigure(false); });
  a.SetHandler("actEvaluateSelectedBlock", [this] { EvaluateSelection(); });
}

void TfrmQuorEditMain::InstallViewCommands() {
  TMainActions& a = m_commands->Actions();
  a.SetHandler("actChangeEditorFont", [this] { ChangeEditorFont(); });
  a.SetHandler("actRecordMacro", [this] { RecordMacro(); });
  a.SetHandler("actRunMacro", [this] { RunMacro(1); });
  a.SetHandler("actRunMacroMulti", [this] {
    QString text = QStringLiteral("1");
    // The input box starts at "1". Cancel, text that is not a number ("abc" gives 0), or a count
    // of zero or less runs nothing.
    const bool ok = InputQueryBox(Q(ShellMessage(35)), Q(ShellMessage(36)), nullptr, false, text);
    int count = ok ? text.trimmed().toInt() : 0;
    if (count > 0) RunMacro(count);
  });
  m_commands->Menus().SetItemHandler("mnuLoadMacro", [this] { LoadMacro(); });
  m_commands->Menus().SetItemHandler("mnuSaveMacro", [this] { SaveMacro(); });
  a.SetHandler("actCascadeChild", [this] { CascadeWindows(); });
  a.SetHandler("actTileHorz", [this] { ArrangeWindows(true); });
  a.SetHandler("actTileVert", [this] { ArrangeWindows(false); });
  TMainMenus& m = m_commands->Menus();
  m.SetItemHandler("mnuAbout", [this] {
    ShowMessageDialog(this, Q(ShellMessage(MsgAbout, QApplication::applicationVersion().toStdString())),
                      QMessageBox::Information, {mbOK});
  });
  a.SetHandler("actJustPrevWindow", [this] {
    // In activation history order the active window is last, so the second to last is the one
    // active before it; with fewer than two windows nothing changes.
    const QList<QMdiSubWindow*> order = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (order.size() >= 2) m_mdiArea->setActiveSubWindow(order[order.size() - 2]);
  });
}

namespace {

// The search dialogs' histories and options in the settings file.
class TIniSearchSettings : public ISearchSettings {
 public:
  // Each read and each write builds its own TVelIniFile on the settings file; this class keeps no
  // state between calls.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) override {
    return TVelIniFile(QuorEdit().IniFileName).ReadString(section, key, def);
  }
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
    TVelIniFile(QuorEdit().IniFileName).WriteString(section, key, value);
  }
};

}  // namespace

void TfrmQuorEditMain::InstallFindCommands() {
  m_searchSettings = std::make_unique<TIniSearchSettings>();
  auto* dock = new QDockWidget(this);
  // The object name identifies the dock to Qt, for example in QMainWindow's saved state.
  dock->setObjectName(QStringLiteral("dockResults"));
  dock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
  m_results = new TfrmResults(dock);
  m_results->SetSettings(m_searchSettings.get());
  dock->setWidget(m_results);
  addDockWidget(Qt::BottomDockWidgetArea, dock);
  // The dock stays hidden until the results window asks to be shown.
  dock->hide();
  connect(m_results, &TfrmResults::ShowRequested, dock, &QWidget::show);
  connect(m_results, &TfrmResults::HideRequested, dock, &QWidget::hide);
  connect(m_results, &TfrmResults::GotoResult, this, [this](const QString& fileName, int lineNo, int column) {
    // GoToPos takes the column first and the line second. It is called only when OpenDocument
    // returns a document.
    if (TDocument* doc = m_documents.OpenDocument(fileName.toStdString())) doc->Editor().GoToPos(column, lineNo);
  });
  m_commands->SetFullScreenDocks({dock});
  // Escape inside the results window hides it and gives the focus back to the document.
  auto* escape = new QAction(dock);
  // With WidgetWithChildrenShortcut, Escape fires only while the focus is inside the dock, so it
  // leaves the editors' own Escape handling alone.
  escape->setShortcut(QKeySequence(Qt::Key_Escape));
  escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  dock->addAction(escape);
  connect(escape, &QAction::triggered, this, [this, dock] {
    dock->hide();
    if (TVelEditorWidget* w = ActiveEditorWidget()) w->setFocus();
  });

  m_findFlow = new TFindReplaceFlow(this, m_results, m_searchSettings.get(), this);
  // Each call replaces the previous wrapper held in m_findDocument, so a returned pointer is valid
  // only until the next call. Active() cannot be null here because ActiveVelEditor found an
  // editor.
  m_findFlow->ActiveDocument = [this]() -> IFindDocument* {
    TVelEditor* ed = ActiveVelEditor();
    if (!ed) return nullptr;
    m_findDocument = std::make_unique<TVelEditorFindDocument>(*ed, m_documents.Active()->FileName());
    return m_findDocument.get();
  };
  TMainActions& a = m_commands->Actions();
  a.SetHandler("actFind", [this] { m_findFlow->ActFind(); });
  a.SetHandler("actFindNext", [this] { m_findFlow->ActFindNext(); });
  a.SetHandler("actFindPrev", [this] { m_findFlow->ActFindPrev(); });
  a.SetHandler("actReplace", [this] { m_findFlow->ActReplace(); });
  a.SetHandler("actFindAll", [this] { m_findFlow->ActFindAll(); });
  a.SetHandler("actViewSearchResult", [this] { m_results->ShowSearchPage(); });
  InstallFindInFilesCommands();
}

void TfrmQuorEditMain::LoadKeyMap() {
  // The mapping name comes from [General] KeyMappings and is resolved against the search folders.
  // The loaded shortcuts go into the shared key map and onto the actions; a failure leaves the
  // earlier map and shows a warning.
  TVelIniFile ini(QuorEdit().IniFileName);
  const std::string file =
      KeyMappingFileName(ini.ReadString("General", "KeyMappings", ""), QuorEdit().KeyMappingSearchFolders());
  try {
    ApplyActionShortCuts(this, LoadKeyMappings(*m_keyMap, file));
  } catch (const std::exception& e) {
    ShowWarningText(e.what());
  }
}

void TfrmQuorEditMain::RecordMacro() {
  // Recording goes through the widget's commander when there is an editor widget, and through the
  // recorder directly otherwise. Starting asks about an unsaved recording first and then clears
  // it.
  TVelEditorWidget* w = ActiveEditorWidget();
  if (m_macro->Recording()) {
    if (w) w->Commander().StopMacroRecording();
    else m_macro->StopRecording();
  } else {
    if (!AskSaveRecording()) return;
    m_macro->Clear();
    if (w) w->Commander().StartMacroRecording();
    else m_macro->StartRecording();
  }
  // The idle update runs at once, so the record action's check mark and the status bar follow the
  // new state without waiting for an idle pass.
  m_commands->IdleUpdate();
}

void TfrmQuorEditMain::RunMacro(int count) {
  if (TVelEditorWidget* w = ActiveEditorWidget()) w->Commander().PlayMacro(count);
}

bool TfrmQuorEditMain::AskSaveRecording() {
  // There is no question when the recording is unchanged or empty. Yes runs SaveMacro and then
  // returns true whatever its dialog does, No discards, and Cancel returns false.
  if (!m_macro->Modified() || m_macro->Count() == 0) return true;
  const TMsgDlgBtn answer = ShowMessageDialog(this, Q(ShellMessage(40)), QMessageBox::Question, {mbYes, mbNo, mbCancel});
  if (answer == mbCancel) return false;
  if (answer == mbYes) SaveMacro();
  return true;
}

void TfrmQuorEditMain::LoadMacro() {
  // Cancel in the question stops the loading too: otherwise the unsaved recording is lost.
  if (!AskSaveRecording()) return;
  // Every "|" in message 37 becomes " (" and a ")" is appended, so "Macros|*.mac" becomes the Qt
  // filter "Macros (*.mac)".
  QString name = QFileDialog::getOpenFileName(this, Q(ShellMessage(39)), QString(),
                                              Q(ShellMessage(37)).replace('|', QStringLiteral(" (")) + ')');
  if (name.isEmpty()) return;
  try {
    m_macro->LoadFromFile(name.toStdString());
  } catch (const std::exception& e) {
    ShowWarningText(e.what());
  }
}

void TfrmQuorEditMain::SaveMacro() {
  QString name = QFileDialog::getSaveFileName(this, Q(ShellMessage(38)), QString(),
                                              Q(ShellMessage(37)).replace('|', QStringLiteral(" (")) + ')');
  if (name.isEmpty()) return;
  // A name without a suffix gets ".mac", so "run" is saved as "run.mac" while "run.txt" stays as
  // typed.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".mac");
  try {
    m_macro->SaveToFile(name.toStdString());
  } catch (const std::exception& e) {
    ShowWarningText(e.what());
  }
}

void TfrmQuorEditMain::LoadCommandSettings() {
  // This needs InstallCommands to have run, because m_findFlow and the command lists must exist
  // before their state is read.
  LoadKeyMap();
  m_findFlow->LoadState();
  TVelIniFile ini(QuorEdit().IniFileName);
  TIniMruStore store(ini);
  m_commands->LoadLists(store);
  // The new-file types are built from m_filter, so they are refreshed here after the lists are
  // loaded.
  RefreshNewFileTypes();
  // A toolbar emptied in the customisation window stays empty; only a missing key gives the default.
  m_commands->ApplyMainToolBarLayout(ini.ReadString("MainWindow", "Toolbar", DefaultMainToolbarLayout));
  const bool locked = ini.ReadBool("MainWindow", "LockToolbar", false);
  // The check mark and the toolbars' lock are set from the same value so that they start out
  // agreeing.
  m_commands->Actions().Action("actLockToolbar")->setChecked(locked);
  m_commands->ToolBars().SetLocked(locked);
  m_commands->SetLanguageIndex(std::max(0, m_multiLang.ActiveLanguage()));
  m_commands->IdleUpdate();
}

// Descriptions are read at increasing indexes until an empty one is returned. With three filter
// entries, tags 0 to 2 each open a new file with that entry's extension.
void TfrmQuorEditMain::RefreshNewFileTypes() {
  std::vector<std::string> types;
  for (int i = 0;; ++i) {
    std::string description = FilterDescription(m_filter, i);
    if (description.empty()) break;
    types.push_back(description);
  }
  m_commands->SetNewFileTypes(types, [this](int tag) { m_documents.NewFile(FilterExtension(m_filter, tag, "")); });
}

void TfrmQuorEditMain::SaveCommandSettings() {
  // Full screen is left before anything is saved, so the toolbars are back in their normal layout
  // when their state is written.
  m_commands->ToolBars().LeaveFullScreen();
  TVelIniFile ini(QuorEdit().IniFileName);
  TIniMruStore store(ini);
  m_commands->SaveLists(store);
  ini.WriteBool("MainWindow", "LockToolbar", m_commands->ToolBars().Locked());
}

void TfrmQuorEditMain::ChooseLanguage(int index) {
  // The built-in texts come back before the new language loads, so a string missing from that
  // language shows the built-in text instead of the previous language's.
  m_commands->RestoreBuiltInTexts();
  m_multiLang.LoadLanguage(index);
  FollowInterfaceLanguage(m_multiLang);
  TranslateForm(this, m_multiLang);
  // The untitled prefix is read again in the new language; documents created later get the new
  // prefix.
  m_documents.UntitledPrefix = ShellMessage(70);
  m_commands->SetLanguageIndex(index);
  if (m_support) m_support->SetColumnTitles();
  m_commands->IdleUpdate();
}

// Nothing happens when the encoding is already the requested one. Otherwise only the lines'
// encoding and the modified flag change; nothing is written to disk here.
void TfrmQuorEditMain::ConvertEncoding(int encoding) {
  TDocument* doc = m_documents.Active();
  if (!doc) return;
  TVelTextEncoding enc = static_cast<TVelTextEncoding>(encoding);
  if (doc->Editor().Lines().Encoding() == enc) return;
  doc->Editor().Lines().SetEncoding(enc);
  doc->Editor().SetModified(true);
  if (doc->OnStateChanged) doc->OnStateChanged();
}

// This works like ConvertEncoding: a style that is already set changes nothing, and any other
// style marks the document modified.
void TfrmQuorEditMain::SetLineBreaks(int style) {
  TDocument* doc = m_documents.Active();
  if (!doc) return;
  auto s = static_cast<TVelLineBreakStyle>(style);
  if (doc->Editor().Lines().LineBreakStyle() == s) return;
  doc->Editor().Lines().SetLineBreakStyle(s);
  doc->Editor().SetModified(true);
  if (doc->OnStateChanged) doc->OnStateChanged();
}

void TfrmQuorEditMain::ExportDocument(bool html) {
  TDocument* doc = m_documents.Active();
  TVelEditorWidget* w = ActiveEditorWidget();
  if (!doc || !w) return;
  const std::string ext = html ? "HTM" : "RTF";
  std::string base = doc->FileName();
  if (IsFtpName(base)) base = base.substr(base.find_last_of("\\:/") + 1);
  // The filter offers the chosen format (*.HTM or *.RTF) and, as its second entry, all files.
  const QString filter = Q(ext + " " + ShellMessage(75) + "(*." + ext + ")") + QStringLiteral(";;") +
                         Q(ShellMessage(75)) + QStringLiteral(" (*)");
  QString name = QFileDialog::getSaveFileName(this, Q(ext + ShellMessage(76)), Q(ChangeFileExt(base, html ? ".htm" : ".rtf")),
                                              filter);
  if (name.isEmpty()) return;
  try {
    TVelEditorExportCommands exporter(w->Editor(), w->Syntax(), w->Presentation());
    if (html) {
      auto [header, footer] = HtmlHeaderFooter();
      exporter.SaveAsHTML(name.toStdString(), header, footer);
    } else {
      exporter.SaveAsRTF(name.toStdString());
    }
  } catch (const std::exception& e) {
    ShowWarningText(e.what());
  }
}

void TfrmQuorEditMain::InsertDateTime(bool date, bool time) {
  TVelEditor* ed = ActiveVelEditor();
  if (!ed) return;
  // Dates and times are formatted with the locale of the interface language. With both requested,
  // the date comes first, then a single space, then the time.
  const QLocale locale = InterfaceLocale(m_multiLang.ActiveLanguage());
  const QDateTime now = QDateTime::currentDateTime();
  QStringList parts;
  if (date) parts << FormatDateTimeText(Q(QuorEdit().DateFormat), now, locale);
  if (time) parts << FormatDateTimeText(Q(QuorEdit().TimeFormat), now, locale);
  ed->SetSelText(QStringToAnsi(parts.join(' ')));
}

void TfrmQuorEditMain::GoToLineNumber() {
  TVelEditor* ed = ActiveVelEditor();
  if (!ed) return;
  QString text;
  if (!InputQueryBox(Caption, Q(ShellMessage(24)), nullptr, false, text)) return;
  bool number = false;
  int line = text.trimmed().toInt(&number);
  // Input that is not a number, or a line below 1, is ignored without a message.
  if (number && line > 0) ed->GoToLine(line);
}

void TfrmQuorEditMain::EvaluateSelection() {
  TVelEditor* ed = ActiveVelEditor();
  if (!ed || !ed->SelectAvail()) return;
  const std::string expression = ExpressionFromSelection(ed->SelText());
  if (expression.empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Both selection ends are saved before the selection is collapsed and the caret moves to the
  // block end, so a result is inserted after the selected text, as in "2+3 = 5".
  const TVelPoint anchor = ed->SelAnchor(), moving = ed->SelMovingEnd(), end = ed->BlockEnd();
  ed->SelectNone();
  ed->SetCaretXY(end);
  const TEvaluation result = EvaluateExpression(expression);
  QApplication::restoreOverrideCursor();
  if (result.Ok) {
    // On success the inserted result replaces the collapsed selection. On failure the old
    // selection is restored after the warning.
    ed->SetSelText(" = " + FormatNumber(result.Value));
    return;
  }
  ShowWarning(this, Q(result.Error));
  ed->SetSelStart(anchor);
  ed->SetSelEnd(moving);
}

void TfrmQuorEditMain::ShowBlockFigure(bool sum) {
  TVelEditor* ed = ActiveVelEditor();
  if (!ed) return;
  // The value is calculated from the selected column block.
  const double value = sum ? ed->CalcSelectedColumnBlockSum() : ed->CalcSelectedColumnBlockAverage();
  // In full: "%g" would show a sum of 1234567 as 1.23457e+06.
  ShowInformation(this, Q(FormatNumberInFull(value)));
}

void TfrmQuorEditMain::HanJaToHangulCommand() {
  TVelEditor* ed = ActiveVelEditor();
  if (!ed || ed->HasOption(aeoReadOnly)) return;
  // Without a selection every line is converted; with one, each line from the block's first line
  // to its last.
  int first = 0, last = ed->LineCount() - 1;
  if (ed->SelectAvail()) {
    first = ed->BlockBegin().Line;
    last = ed->BlockEnd().Line;
  }
  // Convert copies first; the document changes only when a line does.
  std::vector<std::string> converted;
  // When no line changes, the document is left alone and no undo step is added.
  bool changed = false;
  for (int i = first; i <= last; ++i) {
    const std::string line(ed->Lines()[i]);
    std::string copy = line;
    // Only the text before a line's first NUL byte is converted; the rest of the line is kept
    // unchanged. The output buffer is the same size as the input.
    const size_t nul = line.find('\0');
    std::string head = line.substr(0, nul);
    std::string out(head.size(), '\0');
    HanJaToHangul(head.c_str(), out.data());
    copy.replace(0, head.size(), out);
    changed = changed || copy != line;
    converted.push_back(std::move(copy));
  }
  if (!changed) return;
  // Replacing the whole lines through the selection makes the conversion one undo step; the
  // caret and selection are put back as they were (the byte lengths do not change).
  const TVelPoint anchor = ed->SelAnchor(), moving = ed->SelMovingEnd(), caret = ed->CaretXY();
  const TVelBlockMode mode = ed->BlockMode();
  // BeginUpdate and EndUpdate stay paired even when an exception escapes, which is rethrown after
  // EndUpdate.
  ed->BeginUpdate();
  try {
    // Line block mode makes the selection run from column 0 of the first line to the expanded
    // length of the last. The converted lines are joined with CRLF so that they replace that range
    // exactly.
    ed->SetBlockMode(abmLine);
    ed->SetSelStart({0, first});
    ed->SetSelEnd({ed->ExpandedLineLength(last), last});
    std::string text;
    for (size_t i = 0; i < converted.size(); ++i) {
      if (i) text += "\r\n";
      text += converted[i];
    }
    ed->SetSelText(text);
    ed->SetBlockMode(mode);
    ed->SetCaretXY(caret);
    ed->SetSelStart(anchor);
    ed->SetSelEnd(moving);
  } catch (...) {
    ed->EndUpdate();
    throw;
  }
  ed->EndUpdate();
}

void TfrmQuorEditMain::ChangeEditorFont() {
  TVelEditorWidget* w = ActiveEditorWidget();
  TDocument* doc = m_documents.Active();
  if (!w || !doc) return;
  QFont font = w->EditorFont();
  if (!TfrmFontChooser::Choose(this, font)) return;
  // The size is capped at 20 points, and a font without a point size (Qt gives -1 for a
  // pixel-sized font) gets 10, so a 24-point choice is applied as 20.
  const int size = std::min(20, font.pointSize() > 0 ? font.pointSize() : 10);
  w->SetEditorFont(font.family(), size);
  // FontChanged marks the document as having its own font, apart from the editor settings.
  doc->FontChanged = true;
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(font.family());
  // The recorded script is "Korean" when the font supports Korean, else the name of its first
  // writing system, else empty.
  std::string script =
      systems.contains(QFontDatabase::Korean) ? "Korean" : systems.isEmpty() ? "" : QFontDatabase::writingSystemName(systems.first()).toStdString();
  m_commands->FontMru().Add(ComposeMruFont({font.family().toStdString(), size, script}));
}

void TfrmQuorEditMain::ApplyMruFont(const std::string& entry) {
  TVelEditorWidget* w = ActiveEditorWidget();
  TDocument* doc = m_documents.Active();
  if (!w || !doc) return;
  // The script part is informational: Qt fonts cover every script they have glyphs for.
  TMruFontEntry font = ParseMruFont(entry);
  // Only the font's name and size are applied.
  w->SetEditorFont(Q(font.Name), font.Size);
  doc->FontChanged = true;
}

void TfrmQuorEditMain::ViewWithWebBrowser() {
  TDocument* doc = m_documents.Active();
  // Only local files with an HTML extension are opened, in the system's default handler; FTP names
  // and other files are ignored.
  if (!doc || IsFtpName(doc->FileName()) || !IsHtmlExtension(ExtractFileExt(doc->FileName()))) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(Q(doc->FileName())));
}

void TfrmQuorEditMain::CompareDocuments() {
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quordiff");
  // The comparison program must sit next to the executable; when it is missing the command does
  // nothing.
  if (!QFileInfo::exists(program)) return;
  std::vector<std::string> names;
  int active = -1;
  for (const auto& d : m_documents.Items()) {
    // active stays -1 when no document is active. Otherwise it is the active document's index in
    // the name list.
    if (d.get() == m_documents.Active()) active = static_cast<int>(names.size());
    names.push_back(d->FileName());
  }
  QStringList args;
  for (const std::string& name : CompareArguments(names, active)) args << Q(name);
  // The window properties are saved before the launch, so the settings file holds them when the
  // other program starts.
  m_propSaver->Saver().SaveProperties();
  QProcess::startDetached(program, args);
}

void TfrmQuorEditMain::ArrangeWindows(bool horizontal) {
  // "Horizontal" stacks the windows one above the other; "vertical" puts them side by side.
  QList<QMdiSubWindow*> windows;
  // Hidden and minimized windows are left where they are.
  for (QMdiSubWindow* w : m_mdiArea->subWindowList())
    if (w->isVisible() && !w->isMinimized()) windows << w;
  if (windows.isEmpty()) return;
  const QRect area = m_mdiArea->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    // showNormal comes first, so a maximized window can take the new geometry.
    windows[i]->showNormal();
    if (horizontal) {
      // Integer bands keep the windows touching. With three windows in a 500-pixel-high area the
      // tops are 0, 166 and 333, and the heights 166, 167 and 167.
      int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
      windows[i]->setGeometry(0, top, area.width(), bottom - top);
    } else {
      int left = area.width() * i / n, right = area.width() * (i + 1) / n;
      windows[i]->setGeometry(left, 0, right - left, area.height());
    }
  }
}

void TfrmQuorEditMain::CascadeWindows() {
  // Qt's own cascade shrinks each window to its size hint; here each keeps most of the area and
  // the title bars step down one under the other, the active window last, on top.
  QList<QMdiSubWindow*> windows;
  // In stacking order the topmost window comes last, so raising each window in turn leaves the top
  // one, normally the active one, on top again.
  for (QMdiSubWindow* w : m_mdiArea->subWindowList(QMdiArea::StackingOrder))
    if (w->isVisible() && !w->isMinimized()) windows << w;
  if (windows.isEmpty()) return;
  const QRect area = m_mdiArea->viewport()->rect();
  // The step is the title bar height plus 4 pixels, and never less than 16.
  const int step = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) + 4);
  const int n = static_cast<int>(windows.size());
  const int width = std::max(area.width() * 2 / 3, area.width() - step * (n - 1));
  const int height = std::max(area.height() * 2 / 3, area.height() - step * (n - 1));
  // Steps that would push a window out of the area start again at the top left.
  const int room = std::max(1, std::min(area.width() - width, area.height() - height) / step + 1);
  // Take an area of 900 by 600 with a step of 24. Four windows are each 828 by 528 at offsets 0,
  // 24, 48 and 72. Ten windows are each 684 by 400 and have room for 9 offsets, so the tenth
  // starts again at 0.
  for (int i = 0; i < n; ++i) {
    windows[i]->showNormal();
    const int offset = (i % room) * step;
    windows[i]->setGeometry(offset, offset, width, height);
    windows[i]->raise();
  }
}

QMenu* TfrmQuorEditMain::createPopupMenu() {
  auto* menu = new QMenu(this);
  // The menu shares its actions with the View menu's toolbars submenu, so toggling a bar here
  // toggles the same action.
  menu->addActions(m_commands->Menus().ToolbarsPopup()->actions());
  // Check marks follow the bars as the View menu's do.
  connect(menu, &QMenu::aboutToShow, m_commands->Menus().ToolbarsPopup(), &QMenu::aboutToShow);
  return menu;
}
