// The main window: an MDI frame holding the document windows, the file selector and the
// status bar; it runs the start-up and closing steps of the program.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Documents.h"
#include "app/VelMultiLanguage.h"
#include "app/qt/EditorWidget.h"
#include "search/SearchDocuments.h"
#include "tools/qt/UserToolsHost.h"

class QActionGroup;
class QLabel;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class TfrmEditor;
class TCodeTemplatesForm;
class TfrmFTP;
class IFindDocument;
class ISearchSettings;
class TFindReplaceFlow;
class TfrmResults;
class TClassBrowserPage;
class TUserTools;
class TMainCommandSet;
class TVelEditor;
class TVelEditorMacro;
class TVelEditorShortCut;
class TVelEditorWidget;
class TVelPropSaverQt;
class TVelShellNotifyQt;
class TVelPrintFlow;
class TRecoveryDriver;
struct TVelPrintDocument;
struct TMainIdleState;
struct TStatusState;

class TfrmQuorEditMain : public QMainWindow, private TDocumentUi, private IUserToolsHost {
  Q_OBJECT
 public:
  // arguments: the command line's file arguments, already absolute.
  explicit TfrmQuorEditMain(std::vector<std::string> arguments, QWidget* parent = nullptr);
  ~TfrmQuorEditMain() override;

  TDocumentList& Documents() { return m_documents; }
  TVelMultiLanguage& MultiLang() { return m_multiLang; }
  class TfrmSupport* SidePane() const { return m_support; }
  void SetEditorWidgetFactory(TEditorWidgetFactory factory) { m_widgetFactory = std::move(factory); }
  TfrmEditor* WindowOf(const TDocument& doc) const;
  QToolBar* FileSelector() const { return m_tbFile; }
  QString StatusText(int panel) const;
  TMainCommandSet& Commands() const { return *m_commands; }
  TRecoveryDriver* Recovery() const { return m_recovery.get(); }
  TUserTools& UserTools() const { return *m_userTools; }
  TClassBrowserPage& ClassBrowser() const { return *m_classBrowser; }
  std::string OpenFilter() const { return m_filter; }
  // The options window (modal), showing the page of the given tree position first.
  void ShowOptions(int page = -1);
  // What applying the options changes in the running program: key map, bookmarks, filters,
  // file monitor, language, and every open editor's settings and syntax.
  void ApplySettings();

 public slots:
  void WakeUp();                                 // a second start asked for the window
  void ReceiveArgument(const QString& argument);  // one argument handed over by it
  // Dropped names: existing local files open, anything else is reported (message 79).
  void OpenDroppedNames(const QList<QUrl>& urls);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The pop-up of the toolbar dock: the toolbars submenu.
  QMenu* createPopupMenu() override;

 private:
  // TDocumentUi
  TDocAnswer AskSaveChanges(const std::string& name, bool batch) override;
  bool AskYesNo(TDocQuestion question, const std::string& arg) override;
  void ShowMessageNo(int messageNo, const std::string& arg) override;
  void ShowWarningText(const std::string& text) override;
  std::string ChooseSaveName(const std::string& initialName) override;
  // IUserToolsHost (fQuorEditMainUserTools.cpp)
  TToolContext ToolContext() override;
  bool SaveActiveDocument() override;
  bool SaveAllDocuments() override;
  void OpenMessageFile(const std::string& fileName, int line, int column) override;

  void CreateActions();
  // The command set: actions, menus, toolbars, status bar (fQuorEditMainCommands.cpp).
  void InstallCommands();
  void InstallFileCommands();
  void InstallEditCommands();
  void InstallSearchCommands();
  void InstallToolCommands();
  void InstallViewCommands();
  void InstallSettingsCommands();  // fQuorEditMainSettings.cpp
  // The side pane and the project group commands (fQuorEditMainSidePane.cpp).
  void InstallSidePaneCommands();
  void InstallAuxWindowCommands();  // fQuorEditMainAuxWindows.cpp
  void InstallToolbarEditCommands();  // fQuorEditMainToolbarEdit.cpp
  // Replaces the active document's selection as typed text (a Johab document gets Johab); false
  // when no document is open.
  bool InsertTypedText(std::string bytes);
  void StartSidePane(const class TVelIniFile& ini);
  void ApplySidePaneSettings(const class TVelIniFile& ini);
  // Loads a group, adds it to the recent list and shows the project page; nothing when missing.
  void OpenProjectGroup(const std::string& fileName);
  static bool IsProjectGroupName(const std::string& name);
  void ReadRuntimeSettings(const class TVelIniFile& ini);
  // A document window's editor takes [Editor Settings] and re-chooses its syntax.
  void ConfigureEditor(TDocument& doc);
  void RefreshNewFileTypes();
  void InstallPrintCommands();  // fQuorEditMainPrint.cpp
  void InstallRecoveryCommands();  // fQuorEditMainRecovery.cpp
  void OfferRecovery();
  TVelPrintDocument PrintDocumentOf(TDocument& doc) const;
  void InstallFtpCommands();
  // Auto-correct and code templates (fQuorEditMainTemplates.cpp).
  void LoadAutoCorrectList();
  void AttachTypingAids(TDocument& doc, TVelEditorWidget& widget);
  void ShowCodeTemplates(TDocument& doc, TVelEditorWidget& widget);
  void InstallHelpCommands();  // fQuorEditMainHelp.cpp
  void OpenHelpPage(const std::string& page);
  void LoadFtpSiteList();
  void SaveFtpSiteList();
  void LoadCommandSettings();
  void SaveCommandSettings();
  TMainIdleState IdleState() const;
  TStatusState StatusState() const;
  TVelEditor* ActiveVelEditor() const;
  TVelEditorWidget* ActiveEditorWidget() const;
  // Runs fn on the active editor; nothing without a document.
  void WithEditor(const std::function<void(TVelEditor&)>& fn);
  void ConvertEncoding(int encoding);
  void SetLineBreaks(int style);
  void ExportDocument(bool html);
  void InsertDateTime(bool date, bool time);
  void GoToLineNumber();
  void EvaluateSelection();
  void ShowBlockFigure(bool sum);
  void HanJaToHangulCommand();
  void ChangeEditorFont();
  void ApplyMruFont(const std::string& entry);
  void ViewWithWebBrowser();
  void CompareDocuments();
  void ArrangeWindows(bool horizontal);
  void ChooseLanguage(int index);
  void LoadKeyMap();
  void InstallFindCommands();
  // The script menu (fQuorEditMainScripts.cpp).
  void InstallScriptCommands();
  void RebuildScriptMenu();
  void EditScript(const QString& fileName);
  void RunRegisteredScript(const std::string& fileName);
  TVelEditorWidget* ScriptOutputEditor();
  // Find and replace in files over folders and the open documents (fQuorEditMainFindInFiles.cpp).
  void InstallFindInFilesCommands();
  TDocument* NewSearchResultDocument();  // actNewSearchResult
  // A double click in a result document: opens the file and goes to the match of the caret line.
  void OpenResultLine(TDocument& doc);
  // Links, result-document double clicks and macro progress (fQuorEditMainDocumentEvents.cpp).
  void InstallDocumentEvents();
  void ConnectEditorEvents(TDocument& doc, TVelEditorWidget& editor);
  void OpenLink(const QString& link);
  // actSort through the sort options window (fQuorEditMainSort.cpp).
  void InstallSortCommands();
  void SortLines();
  void InstallUserToolCommands();     // fQuorEditMainUserTools.cpp
  void LoadUserTools();               // start-up: the tool list, menu entries and toolbar
  void InstallFunctionListCommands();  // fQuorEditMainFunctionList.cpp
  void RecordMacro();
  void RunMacro(int count);
  bool AskSaveRecording();  // false: cancelled
  void LoadMacro();
  void SaveMacro();
  void FirstShow();
  void OpenStartupDocuments();
  void AddDocumentWindow(TDocument& doc);
  void RemoveDocumentWindow(TDocument& doc);
  void ActivateDocumentWindow(TDocument& doc);
  void SubWindowActivated(QMdiSubWindow* window);
  void UpdateStatusBar(TfrmEditor* window);
  // "QuorEdit - [document]" as a multi-document frame shows its active document.
  void UpdateMainTitle();
  void CascadeWindows();
  void UpdateCaretPanels(TfrmEditor* window);
  void UpdateSelectorButton(TDocument& doc);
  // The change notifier over the open documents' folders (fQuorEditMainChangeMonitor.cpp).
  void InstallChangeMonitor();
  // A passing note in the status bar (a file opened as Johab because its text read so).
  void ShowStatusNote(const QString& text);
  void SetMonitorFiles(bool on);
  void WatchDocument(const TDocument& doc);  // (again) after the document's name changed
  void UnwatchDocument(const TDocument& doc);
  void DocumentChangedOnDisk(TDocument& doc);
  TDocument* ActiveDocument();  // runs New File when no document is open
  QString DialogFilter() const;

  void NewFile();
  void OpenFile();
  void SaveFile();
  void SaveAs();
  void CloseFile();
  void CloseAll();
  void ReloadFile();

  std::vector<std::string> m_arguments;
  TVelMultiLanguage m_multiLang;
  TDocumentList m_documents;
  TEditorWidgetFactory m_widgetFactory;
  QMdiArea* m_mdiArea;
  QToolBar* m_tbFile;
  QActionGroup* m_fileButtons;
  TMainCommandSet* m_commands = nullptr;
  // Shared by every editor: one key map, one macro recorder.
  std::unique_ptr<TVelEditorShortCut> m_keyMap;
  std::unique_ptr<TVelEditorMacro> m_macro;
  // One set of print options and one printing system for every document.
  std::unique_ptr<TVelPrintFlow> m_printFlow;
  // Find and replace in the active document, with the results window docked below.
  std::unique_ptr<ISearchSettings> m_searchSettings;
  std::unique_ptr<IFindDocument> m_findDocument;
  std::unique_ptr<ISearchDocuments> m_searchSource;  // the open documents, for find in files
  TFindReplaceFlow* m_findFlow = nullptr;
  TfrmResults* m_results = nullptr;
  std::shared_ptr<struct TScriptMenuState> m_scripts;
  TUserTools* m_userTools = nullptr;
  TClassBrowserPage* m_classBrowser = nullptr;
  class TfrmSupport* m_support = nullptr;
  TfrmFTP* m_ftp = nullptr;
  TCodeTemplatesForm* m_templatesForm = nullptr;  // the template chooser, made on first use
  QMenu* m_editorMenu = nullptr;
  bool m_clipboardHasText = false;
  TVelPropSaverQt* m_propSaver;
  TVelShellNotifyQt* m_shellNotify = nullptr;  // "SHNotify"
  std::map<const TDocument*, std::string> m_watchedFolders;
  bool m_monitorFiles = false;
  bool m_firstShown = false;
  bool m_closing = false;
  std::string m_filter;  // "Description|masks|..." of the open and save dialogs
  std::string m_openDirectory, m_saveDirectory;
  int m_openFilter = 0, m_saveFilter = 0;
  struct Window {
    QMdiSubWindow* sub;
    TfrmEditor* form;
    QAction* button;
  };
  std::map<const TDocument*, Window> m_windows;
  std::map<const TDocument*, QPointer<TfrmEditor>> m_leaving;  // between removal and discard
  // Recovery files of unsaved documents; after the document list, so it goes first.
  std::unique_ptr<TRecoveryDriver> m_recovery;
};
