/*
 * Main window that shows each document in an MDI sub-window and gives it a checkable button on a
 * bottom toolbar, kept in step with the document list m_documents through its OnAdded, OnRemoving,
 * OnActivate and OnDiscard callbacks. m_windows maps each document to its sub-window, form and
 * button. m_leaving holds the forms of removed documents until the list hands the document back
 * for discarding. The constructor sets up paths, languages, placement and callbacks. Settings,
 * start-up documents and recovery are loaded on the first show. Closing asks about every document,
 * writes state to the ini file and removes the documents.
 */
#include "app/qt/fQuorEditMain.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/ShellMessages.h"
#include "app/VelIniFile.h"
#include "app/VelEditorDocument.h"
#include "app/qt/DocumentView.h"
#include "app/qt/EditorSettingsQt.h"
#include "app/qt/FirstPaintTrace.h"
#include "app/qt/TranslateForm.h"
#include "app/qt/VelEditorView.h"
#include "controls/qt/QtLanguage.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "app/qt/VelPropSaverQt.h"
#include "app/qt/WindowPlacement.h"
#include "app/qt/fEditor.h"
#include "app/qt/fSupport.h"
#include "app/qt/MainCommandSet.h"
#include "controls/qt/MainStatusBar.h"
#include "app/qt/MainToolBars.h"
#include "app/qt/MainMenus.h"
#include "extensions/VelEditorMacro.h"
#include "extensions/VelEditorShortCut.h"
#include "printing/qt/VelPrintFlow.h"
#include "recovery/qt/RecoveryDriver.h"
#include "view/qt/VelEditorWidget.h"
#include "search/SearchHistory.h"
#include "search/VelEditorFindDocument.h"
#include "search/qt/FindReplaceFlow.h"
#include "search/qt/fResults.h"

namespace {

// Short conversions between std::string and QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
const QString Caption = QStringLiteral("QuorEdit");

}  // namespace

TfrmQuorEditMain::TfrmQuorEditMain(std::vector<std::string> arguments, QWidget* parent)
    : QMainWindow(parent), m_arguments(std::move(arguments)), m_documents(QuorEdit(), *this) {
  setObjectName(QStringLiteral("frmQuorEditMain"));
  setWindowTitle(Caption);
  resize(1000, 700);
  // Creation: the path fields, the untitled counter, the property saver's file.
  QuorEdit().InitPaths();
  m_multiLang.ConfigureEditorLanguages();
  SetMessageCatalogue(&m_multiLang);
  // Every window is translated when first shown and re-labelled when the language changes.
  InstallFormTranslation(m_multiLang);
  InstallWindowPlacement(QuorEdit().IniFileName);
  m_propSaver = new TVelPropSaverQt(this);
  // The saver keeps the window's state in the MainWindow section of the program's ini file.
  m_propSaver->Saver().INIFileName = QuorEdit().IniFileName;
  m_propSaver->Saver().ManageFormState = true;
  m_propSaver->Saver().FormStateSection = "MainWindow";
  setAcceptDrops(true);

  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
  setCentralWidget(m_mdiArea);
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TfrmQuorEditMain::SubWindowActivated);

  m_tbFile = new QToolBar(QStringLiteral("tbFile"), this);
  m_tbFile->setObjectName(QStringLiteral("tbFile"));
  m_tbFile->setToolButtonStyle(Qt::ToolButtonTextOnly);
  addToolBar(Qt::BottomToolBarArea, m_tbFile);
  m_fileButtons = new QActionGroup(this);
  m_fileButtons->setExclusive(true);

  // Set again in FirstShow once the program language has been loaded.
  m_documents.UntitledPrefix = ShellMessage(70);
  m_documents.EditorFactory = [] { return std::make_unique<TVelEditorDocument>(); };
  // A TVelEditorDocument gets a TVelEditorView with the stored editor settings and a syntax chosen
  // from its file name; any other editor gets a plain TDocumentView.
  m_widgetFactory = [](TDocumentEditor& editor, QWidget* parent) -> TEditorWidget* {
    if (auto* vel = dynamic_cast<TVelEditorDocument*>(&editor)) {
      auto* view = new TVelEditorView(vel->Editor(), parent);
      // A new document window takes the editor settings, then its syntax by the file's name.
      LoadEditorSettings(view->EditorWidget(), TVelIniFile(QuorEdit().IniFileName));
      view->AssignSyntax(vel->FileName(), QuorEdit().IniFileName);
      return view;
    }
    return new TDocumentView(editor, parent);
  };
  m_documents.OnAdded = [this](TDocument& doc) { AddDocumentWindow(doc); };
  m_documents.OnRemoving = [this](TDocument& doc) { RemoveDocumentWindow(doc); };
  m_documents.OnActivate = [this](TDocument& doc) { ActivateDocumentWindow(doc); };
  // A document whose form is still in m_leaving is handed to that form, if the QPointer shows the
  // form still exists. Otherwise the unique_ptr frees the document when the lambda returns.
  m_documents.OnDiscard = [this](std::unique_ptr<TDocument> doc) {
    auto it = m_leaving.find(doc.get());
    if (it == m_leaving.end()) return;  // no window: freed here
    QPointer<TfrmEditor> form = it->second;
    m_leaving.erase(it);
    if (form) form->KeepDocument(std::move(doc));
  };

  InstallChangeMonitor();
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    TDocument* doc = m_documents.Active();
    // When the application becomes active, the active document is checked for an outside change if
    // its file changed or a change is already pending. ChangePending is set before the check.
    if (state == Qt::ApplicationActive && doc && (doc->IsFileChanged() || doc->ChangePending)) {
      doc->ChangePending = true;
      m_documents.CheckExternalChange(*doc, true);
    }
  });
  CreateActions();
}

TfrmQuorEditMain::~TfrmQuorEditMain() {
  // First, while the documents are there: those not closed through the close question keep
  // their recovery files.
  m_recovery.reset();
  // Closing the sub-windows below, and later deleting the MDI area itself, activates other
  // sub-windows; by then this object is no TfrmQuorEditMain any more, so nothing may reach it.
  disconnect(m_mdiArea, nullptr, this, nullptr);
  // The find flow and the results window use the search settings held by this window.
  delete m_findFlow;
  // The results window is removed by deleting the widget that contains it.
  if (m_results) delete m_results->parentWidget();
  // The shared key map and macro recorder go before the child widgets that point at them.
  for (TVelEditorWidget* editor : findChildren<TVelEditorWidget*>()) {
    editor->SetShortCut(nullptr);
    editor->SetMacro(nullptr);
  }
  // The catalogue is cleared only while it is still this window's.
  if (MessageCatalogue() == &m_multiLang) SetMessageCatalogue(nullptr);
  // Each window keeps its document and frees it after its editor widget.
  while (!m_documents.Items().empty()) m_documents.RemoveWithoutAsking(*m_documents.Items().back());
}

void TfrmQuorEditMain::CreateActions() {
  InstallCommands();

  // Window cycling follows the file selector's order, not the activation history.
  auto cycle = [this](int step) {
    const auto& docs = m_documents.Items();
    // Nothing happens with fewer than two documents or none active.
    if (docs.size() < 2 || !m_documents.Active()) return;
    auto it = std::find_if(docs.begin(), docs.end(), [this](const auto& d) { return d.get() == m_documents.Active(); });
    auto index = static_cast<long>(it - docs.begin());
    auto count = static_cast<long>(docs.size());
    // The double modulo keeps a negative step in range. For example, index 0, step -1 and count 3
    // give ((-1 % 3) + 3) % 3 = 2, the last document.
    ActivateDocumentWindow(*docs[static_cast<size_t>(((index + step) % count + count) % count)]);
  };
  auto* next = new QAction(this);
  next->setObjectName(QStringLiteral("actNextWindow"));
  // WindowShortcut with addAction below makes the keys work anywhere in the main window.
  next->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_F6)});
  next->setShortcutContext(Qt::WindowShortcut);
  connect(next, &QAction::triggered, this, [cycle] { cycle(1); });
  auto* prev = new QAction(this);
  prev->setObjectName(QStringLiteral("actPrevWindow"));
  // Shift+Tab arrives as Backtab, hence Ctrl+Shift+Backtab.
  prev->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)});
  prev->setShortcutContext(Qt::WindowShortcut);
  connect(prev, &QAction::triggered, this, [cycle] { cycle(-1); });
  addAction(next);
  addAction(prev);
}

QString TfrmQuorEditMain::StatusText(int panel) const {
  // A panel number out of range yields an empty string.
  return panel >= 0 && panel < MainStatusPanelCount ? m_commands->StatusBar().PanelText(panel) : QString();
}

void TfrmQuorEditMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // FirstShow runs on the first show only.
  if (m_firstShown) return;
  m_firstShown = true;
  FirstShow();
}

void TfrmQuorEditMain::FirstShow() {
  TQuorEdit& q = QuorEdit();
  TVelIniFile ini(q.IniFileName);
  LoadProgramLanguage(m_multiLang, q.LanguagesFolder, ini.ReadInteger("General", "PreferredLanguage", -1));
  FollowInterfaceLanguage(m_multiLang);
  TranslateForm(this, m_multiLang);
  // Re-read so the prefix comes from the language just loaded.
  m_documents.UntitledPrefix = ShellMessage(70);
  q.BackgroundImageFile = ini.ReadString("General", "EditorBackgroundImage", "");
  q.ReadDocumentDefaults(ini);
  q.ReadBackupMode(ini);
  // The dialog filter list is the built-in filters followed by the stored Last Filter entries.
  m_filter = BuiltInFilterList(ini) + ini.ReadString("Last Filter", "Filters", "");
  m_openDirectory = ini.ReadString("General", "OpenDirectory", "");
  m_openFilter = ini.ReadInteger("General", "OpenFilter", 0);
  m_saveDirectory = ini.ReadString("General", "SaveDirectory", "");
  m_saveFilter = ini.ReadInteger("General", "SaveFilter", 0);
  ReadRuntimeSettings(ini);
  q.ShowColumnIndicator = ini.ReadBool("Editor Settings", "ShowColumnIndicator", true);
  q.SetColumnIndicators(ini.ReadString("Editor Settings", "ColumnIndicatorPositions", ""));
  LoadCommandSettings();
  LoadUserTools();
  LoadAutoCorrectList();
  LoadFtpSiteList();
  StartSidePane(ini);
  // Documents open after the settings, commands and side pane are loaded; monitoring starts after
  // them and recovery is offered last.
  OpenStartupDocuments();
  SetMonitorFiles(ini.ReadBool("General", "MonitorFile", true));
  OfferRecovery();
}

void TfrmQuorEditMain::OpenStartupDocuments() {
  TVelIniFile ini(QuorEdit().IniFileName);
  int opened = 0;
  if (m_arguments.empty()) {
    // Without arguments the Last Files entries are reopened (LastFileAutoOpen defaults to true);
    // only existing files that open are counted.
    if (ini.ReadBool("General", "LastFileAutoOpen", true))
      for (const auto& [key, path] : ini.ReadSectionValues("Last Files"))
        if (ExistingFile(path) && m_documents.OpenByName(path, {})) ++opened;
  } else {
    // Names are taken as given (made absolute against the folder the program was started in);
    // they are not looked up along the search path, and a missing one becomes a new document.
    for (const auto& arg : m_arguments) {
      // A line suffix split off the argument goes to OpenByName with the name; an argument with an
      // empty name is skipped.
      TLineSuffix split = SplitLineSuffix(arg);
      if (split.fileName.empty()) continue;
      // An existing project group is opened as a group and is not counted, so CreateNewFileOnLoad
      // can still add a new file.
      if (IsProjectGroupName(split.fileName) && ExistingFile(split.fileName)) {
        OpenProjectGroup(ExpandFileName(split.fileName));
        continue;
      }
      // FTP names are passed unexpanded. Each argument counts as opened whatever OpenByName
      // returns.
      m_documents.OpenByName(IsFtpName(split.fileName) ? split.fileName : ExpandFileName(split.fileName), split.suffix);
      ++opened;
    }
  }
  // A new file is made only when nothing was opened and CreateNewFileOnLoad is set (default
  // false).
  if (opened == 0 && ini.ReadBool("General", "CreateNewFileOnLoad", false)) NewFile();
}

void TfrmQuorEditMain::closeEvent(QCloseEvent* event) {
  // Any refusal in the close question keeps the window open.
  if (!m_documents.QueryCloseAll()) {
    event->ignore();
    return;
  }
  m_closing = true;
  TVelIniFile ini(QuorEdit().IniFileName);
  // A std::exception while saving is reported, but closing goes on.
  try {
    m_propSaver->Saver().OwnerClosing();
    if (m_support) m_support->SaveSettings();
    SetMonitorFiles(false);
    m_documents.WriteLastFiles(ini);
    SaveCommandSettings();
    SaveFtpSiteList();
    m_documents.PruneBookmarks();
    ini.BeginUpdate();
    ini.WriteString("General", "LastProject", QuorEdit().ProjectGroupFileName);
    ini.WriteInteger("General", "OpenFilter", m_openFilter);
    ini.WriteInteger("General", "SaveFilter", m_saveFilter);
    ini.WriteInteger("General", "PreferredLanguage", m_multiLang.ActiveLanguage());
    ini.EndUpdate();
  } catch (const std::exception& e) {
    ShowWarningText(e.what());
  }
  while (!m_documents.Items().empty()) m_documents.RemoveWithoutAsking(*m_documents.Items().back());
  event->accept();
}

void TfrmQuorEditMain::AddDocumentWindow(TDocument& doc) {
  auto* form = new TfrmEditor(doc, m_documents, m_widgetFactory);
  QMdiSubWindow* sub = m_mdiArea->addSubWindow(form);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  QString name = Q(doc.FileName());
  QString label = Q(ExtractFileName(doc.FileName()));
  // Doubling '&' shows it instead of making a mnemonic: "a&b.txt" becomes "a&&b.txt".
  label.replace('&', QStringLiteral("&&"));
  auto* button = new QAction(label, m_fileButtons);
  button->setCheckable(true);
  button->setToolTip(name);
  m_tbFile->addAction(button);
  // Each file button gets a context menu whose Close closes its document.
  if (auto* tool = qobject_cast<QToolButton*>(m_tbFile->widgetForAction(button))) {
    tool->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tool, &QWidget::customContextMenuRequested, this, [this, &doc, tool](const QPoint& pos) {
      QMenu menu;
      QAction* close = menu.addAction(QStringLiteral("닫기(&C)"));
      if (menu.exec(tool->mapToGlobal(pos)) == close) m_documents.Close(doc);
    });
  }
  connect(button, &QAction::triggered, this, [this, &doc] { ActivateDocumentWindow(doc); });
  connect(form, &TfrmEditor::statusChanged, this, &TfrmQuorEditMain::UpdateStatusBar);
  connect(form, &TfrmEditor::caretMoved, this, &TfrmQuorEditMain::UpdateCaretPanels);
  connect(form, &TfrmEditor::focused, this, [this](TfrmEditor* w) {
    // The second argument tells the check whether the application is active.
    if (w->Document()) m_documents.CheckExternalChange(*w->Document(), QApplication::applicationState() == Qt::ApplicationActive);
  });
  // Only the TVelEditorView path gets the shared key map, macro recorder, editor events, typing
  // aids and the custom context menu.
  if (auto* view = dynamic_cast<TVelEditorView*>(form->EditorWidget())) {
    view->EditorWidget().SetShortCut(m_keyMap.get());
    view->EditorWidget().SetMacro(m_macro.get());
    ConnectEditorEvents(doc, view->EditorWidget());
    AttachTypingAids(doc, view->EditorWidget());
    TraceFirstPaint(view->EditorWidget().viewport(), view->EditorWidget().Editor());
    QWidget* editor = view->Widget();
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& pos) {
      m_commands->IdleUpdate();
      // In full screen the menu bar is hidden, so the editor's menu offers the main menu.
      if (m_commands->ToolBars().FullScreen()) {
        // The menu deletes itself once closed; popup does not block.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addActions(menuBar()->actions());
        menu->popup(editor->mapToGlobal(pos));
        return;
      }
      m_editorMenu->popup(editor->mapToGlobal(pos));
    });
  }
  // Recorded before showing and activating, because ActivateDocumentWindow looks the document up
  // here.
  m_windows[&doc] = Window{sub, form, button};
  if (TVelIniFile(QuorEdit().IniFileName).ReadBool("General", "MaximizeEditor", false)) {
    sub->showMaximized();
  } else {
    // A new document window takes a good part of the frame, cascaded from the previous one,
    // as a desktop's default window size would give it.
    const QSize area = m_mdiArea->viewport()->size();
    // m_windows already counts the new window, so the third window is placed at 24 * 2 = 48 pixels
    // and the seventh at 0 again. A 1000 by 600 viewport gives a 750 by 450 window, never smaller
    // than 320 by 200.
    const int offset = 24 * (static_cast<int>(m_windows.size() - 1) % 6);
    sub->resize(std::max(320, area.width() * 3 / 4), std::max(200, area.height() * 3 / 4));
    sub->move(offset, offset);
    sub->show();
  }
  WatchDocument(doc);
  ActivateDocumentWindow(doc);
  UpdateStatusBar(form);
  // A document detected as Johab gets a status note naming its file.
  if (doc.JohabDetected) ShowStatusNote(Q(ShellMessage(MsgJohabDetected, ExtractFileName(doc.FileName()))));
}

void TfrmQuorEditMain::ShowStatusNote(const QString& text) {
  // The last panel, free while no macro plays; the note goes after a while unless replaced.
  TMainStatusBar& bar = m_commands->StatusBar();
  bar.SetPanelText(MainStatusPanelCount - 1, text);
  bar.Panel(MainStatusPanelCount - 1)->setToolTip(text);  // the panel may be too narrow for it
  // After 8 seconds the panel is cleared only if it still shows this text, so a newer note is left
  // alone.
  QTimer::singleShot(8000, this, [this, text] {
    TMainStatusBar& bar = m_commands->StatusBar();
    if (bar.PanelText(MainStatusPanelCount - 1) == text) bar.SetPanelText(MainStatusPanelCount - 1, QString());
  });
}

void TfrmQuorEditMain::RemoveDocumentWindow(TDocument& doc) {
  auto it = m_windows.find(&doc);
  if (it == m_windows.end()) return;
  // Copied before the map entry is erased.
  Window w = it->second;
  m_windows.erase(it);
  UnwatchDocument(doc);
  w.form->Detach();
  // The detached form waits in m_leaving until OnDiscard hands it the document.
  m_leaving[&doc] = w.form;
  delete w.button;
  // When the user closed the sub-window it is on its way out already; otherwise close it once
  // the current event is done (this may run inside one of its own handlers).
  QPointer<QMdiSubWindow> sub = w.sub;
  // Delayed to after the current event. The QPointer becomes null if the sub-window was already
  // deleted on close, and a hidden one is not closed again.
  QTimer::singleShot(0, this, [this, sub] {
    if (sub && sub->isVisible()) sub->close();
    UpdateMainTitle();
  });
  // The list still holds the document being removed, so at most one entry means none will remain.
  if (m_documents.Items().size() <= 1) m_commands->IdleUpdate();  // empties the panels
}

void TfrmQuorEditMain::ActivateDocumentWindow(TDocument& doc) {
  auto it = m_windows.find(&doc);
  if (it == m_windows.end()) return;
  // Activating the sub-window also reaches SubWindowActivated, which sets the same document
  // active.
  m_mdiArea->setActiveSubWindow(it->second.sub);
  it->second.button->setChecked(true);
  m_documents.SetActive(&doc);
}

TfrmEditor* TfrmQuorEditMain::WindowOf(const TDocument& doc) const {
  auto it = m_windows.find(&doc);
  return it == m_windows.end() ? nullptr : it->second.form;
}

void TfrmQuorEditMain::SubWindowActivated(QMdiSubWindow* window) {
  if (!window) return;
  auto* form = qobject_cast<TfrmEditor*>(window->widget());
  // Sub-windows that hold no TfrmEditor, or whose form has no document any more, are ignored.
  if (!form || !form->Document()) return;
  TDocument& doc = *form->Document();
  m_documents.SetActive(&doc);
  if (auto it = m_windows.find(&doc); it != m_windows.end()) it->second.button->setChecked(true);
  UpdateStatusBar(form);
  m_documents.CheckExternalChange(doc, QApplication::applicationState() == Qt::ApplicationActive);
}

void TfrmQuorEditMain::UpdateCaretPanels(TfrmEditor* window) {
  if (!window || !window->Document()) return;
  const TDocumentEditor& editor = window->Document()->Editor();
  TMainStatusBar& sb = m_commands->StatusBar();
  // Caret positions are 0-based and shown 1-based: CaretX 0 shows as "1". Panel 0 holds the
  // column, panel 1 the line.
  sb.SetPanelText(0, QString::number(editor.CaretX() + 1));
  sb.SetPanelText(1, QString::number(editor.CaretY() + 1));
}

void TfrmQuorEditMain::UpdateStatusBar(TfrmEditor* window) {
  if (!window || !window->Document()) return;
  TDocument& doc = *window->Document();
  UpdateCaretPanels(window);
  m_commands->IdleUpdate();
  UpdateSelectorButton(doc);
  UpdateMainTitle();
}

void TfrmQuorEditMain::UpdateMainTitle() {
  const TDocument* doc = m_documents.Active();
  // With an active document the title reads "QuorEdit - [caption]", otherwise just QuorEdit.
  setWindowTitle(doc ? QStringLiteral("%1 - [%2]").arg(Caption, Q(doc->Caption())) : Caption);
}

void TfrmQuorEditMain::UpdateSelectorButton(TDocument& doc) {
  auto it = m_windows.find(&doc);
  if (it == m_windows.end()) return;
  QString label = Q(ExtractFileName(doc.FileName()));
  label.replace('&', QStringLiteral("&&"));
  // A modified document's label ends with '*', as in "notes.txt*".
  if (doc.Editor().Modified()) label += '*';
  it->second.button->setText(label);
  it->second.button->setToolTip(Q(doc.FileName()));
  WatchDocument(doc);  // Save As may have moved it to another folder
}

void TfrmQuorEditMain::WakeUp() {
  show();
  ForceForeground(this);
}

void TfrmQuorEditMain::ReceiveArgument(const QString& argument) {
  WakeUp();
  m_documents.ReceiveArgument(S(argument));
}

void TfrmQuorEditMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmQuorEditMain::dropEvent(QDropEvent* event) {
  OpenDroppedNames(event->mimeData()->urls());
  event->acceptProposedAction();
}

void TfrmQuorEditMain::OpenDroppedNames(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    // A non-local URL keeps its full text and falls through to message 79.
    std::string name = url.isLocalFile() ? S(url.toLocalFile()) : S(url.toString());
    // A project group is checked first; other existing local files open as documents.
    if (url.isLocalFile() && ExistingFile(name) && IsProjectGroupName(name))
      OpenProjectGroup(name);
    else if (url.isLocalFile() && ExistingFile(name))
      m_documents.OpenDocument(name);
    else
      ShowMessageNo(79, name);
  }
}

TDocument* TfrmQuorEditMain::ActiveDocument() {
  // With no active document a new file is made first; the result is whatever is active afterwards.
  if (!m_documents.Active()) NewFile();
  return m_documents.Active();
}

QString TfrmQuorEditMain::DialogFilter() const { return FileDialogFilter(m_filter); }

void TfrmQuorEditMain::NewFile() { m_documents.NewFile(); }

void TfrmQuorEditMain::OpenFile() {
  QString selected;
  QStringList filters = DialogFilter().split(QStringLiteral(";;"));
  // m_openFilter is 1-based, with 0 meaning none chosen: 2 selects filters[1].
  if (m_openFilter > 0 && m_openFilter <= filters.size()) selected = filters[m_openFilter - 1];
  QStringList names = QFileDialog::getOpenFileNames(this, QString(), Q(m_openDirectory), DialogFilter(), &selected);
  if (names.isEmpty()) return;
  // indexOf returns -1 for a filter not in the list, which stores 0.
  m_openFilter = static_cast<int>(filters.indexOf(selected)) + 1;
  m_openDirectory = ExtractFileDir(S(names.first()));
  // The folder of the first chosen name is written to the ini file at once.
  TVelIniFile(QuorEdit().IniFileName).WriteString("General", "OpenDirectory", m_openDirectory);
  for (const QString& name : names) {
    if (ExistingFile(S(name)))
      m_documents.OpenDocument(S(name));
    else
      ShowMessageNo(79, S(name));
  }
}

void TfrmQuorEditMain::SaveFile() {
  if (TDocument* doc = m_documents.Active()) m_documents.Save(*doc);
}

void TfrmQuorEditMain::SaveAs() {
  if (TDocument* doc = m_documents.Active()) m_documents.SaveAs(*doc);
}

void TfrmQuorEditMain::CloseFile() {
  if (TDocument* doc = m_documents.Active()) m_documents.Close(*doc);
}

void TfrmQuorEditMain::CloseAll() { m_documents.CloseAll(); }

void TfrmQuorEditMain::ReloadFile() {
  if (TDocument* doc = m_documents.Active()) m_documents.Reload(*doc, ateUnknown);
}

TDocAnswer TfrmQuorEditMain::AskSaveChanges(const std::string& name, bool batch) {
  QString text = Q(ShellMessage(49, name));
  // A batch question adds No to All and Yes to All; any other answer, such as closing the box,
  // means cancel.
  TMsgDlgBtn answer = batch ? ShowMessageDialog(this, text, QMessageBox::Question,
                                                {mbYes, mbNo, mbCancel, mbNoToAll, mbYesToAll})
                            : ShowMessageDialog(this, text, QMessageBox::Question, {mbYes, mbNo, mbCancel});
  switch (answer) {
    case mbYes: return daYes;
    case mbNo: return daNo;
    case mbNoToAll: return daNoToAll;
    case mbYesToAll: return daYesToAll;
    default: return daCancel;
  }
}

bool TfrmQuorEditMain::AskYesNo(TDocQuestion question, const std::string& arg) {
  // Two questions map to their own message numbers; every other question's value is used as the
  // message number itself.
  int no = question == dqSaveReadOnly ? MsgSaveReadOnly : question == dqSaveLossy ? MsgSaveLossy : question;
  // Questions that would overwrite or lose something default to No.
  const bool risky = question == dqSaveReadOnly || question == dqSaveLossy || question == dqConvertNull;
  return ShowMessageDialog(this, Q(ShellMessage(no, arg)), QMessageBox::Question, {mbYes, mbNo}, {},
                           risky ? mbNo : mbYes) == mbYes;
}

void TfrmQuorEditMain::ShowMessageNo(int messageNo, const std::string& arg) {
  ShowWarning(this, Q(ShellMessage(messageNo, arg)));
}

void TfrmQuorEditMain::ShowWarningText(const std::string& text) { ShowWarning(this, Q(text)); }

std::string TfrmQuorEditMain::ChooseSaveName(const std::string& initialName) {
  QStringList filters = DialogFilter().split(QStringLiteral(";;"));
  QString selected;
  if (m_saveFilter > 0 && m_saveFilter <= filters.size()) selected = filters[m_saveFilter - 1];
  // A name containing '/' is used as given; otherwise it is placed in m_saveDirectory when one is
  // set, so "Untitled1" with "/docs" starts at "/docs/Untitled1".
  QString start = initialName.find('/') != std::string::npos ? Q(initialName)
                  : m_saveDirectory.empty()                  ? Q(initialName)
                                                             : Q(m_saveDirectory + "/" + initialName);
  QFileDialog dialog(this, QString(), start, DialogFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!selected.isEmpty()) dialog.selectNameFilter(selected);
  // A cancelled dialog returns an empty name.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  std::string name = S(dialog.selectedFiles().first());
  m_saveFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (ExtractFileExt(name).empty()) {
    // A name without an extension takes the selected filter's extension, so "notes" with "txt"
    // becomes "notes.txt".
    std::string ext = FilterExtension(m_filter, m_saveFilter, "");
    if (!ext.empty()) name += "." + ext;
  }
  // The save folder is kept in memory here; this function does not write it to the ini file.
  m_saveDirectory = ExtractFileDir(name);
  return name;
}
