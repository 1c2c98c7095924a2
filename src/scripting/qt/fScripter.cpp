// The script window: building it, files, and the idle refresh.
#include "scripting/qt/fScripter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/Documents.h"
#include "app/MainStatusPanels.h"
#include "app/ShellMessages.h"
#include "app/VelMultiLanguage.h"
#include "controls/qt/MainStatusBar.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "scripting/ScriptFile.h"
#include "scripting/ScriptSession.h"
#include "scripting/qt/ScriptQtTargets.h"
#include "scripting/qt/ScripterEditor.h"
#include "search/VelEditorFindDocument.h"
#include "search/qt/FindReplaceFlow.h"
#include "text/FileIO.h"
#include "view/VelDataFolders.h"
#include "view/VelSyntax.h"
#include "view/qt/QtAnsi.h"
#include "view/qt/VelEditorWidget.h"

namespace {

// The base window title. IdleUpdate adds the file name and a modified marker to it.
const QString Title = QStringLiteral("Scripter");

// One row of the action table: object name, UTF-8 caption with its mnemonic, and shortcut (empty
// for none).
struct TActionSpec {
  const char* Name;
  const char* Caption;
  QKeySequence Keys;
};

}  // namespace

// Builds the layout first: menu bar, toolbar, a splitter with the editor above the output and
// debug tabs, and the status bar. Then come the actions and menus, and then the session wiring.
// CreateMenus looks actions up by name, so CreateActions must run before it. AskYesNo is set
// before the final NewScript, which fills the editor with the starting script text.
TfrmScripter::TfrmScripter(TVelEditorWidget* target, ISearchSettings* searchSettings, QWidget* parent)
    : QDialog(parent), m_target(target), m_session(std::make_unique<TScriptSession>()) {
  setObjectName(QStringLiteral("frmScripter"));
  setWindowTitle(Title);
  setModal(true);
  resize(820, 640);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("mnuMain"));
  auto* tools = new QToolBar(this);
  tools->setObjectName(QStringLiteral("tbScripter"));
  layout->setMenuBar(bar);
  layout->addWidget(tools);

  auto* split = new QSplitter(Qt::Vertical, this);
  m_editor = new TScripterEditor(split);
  m_editor->setObjectName(QStringLiteral("edtScript"));
  m_pcMessages = new QTabWidget(split);
  m_pcMessages->setObjectName(QStringLiteral("pcMessages"));
  // Both panes use the system fixed-width font and do not wrap, so each message shows as one line.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto pane = [&](const char* tab, const char* memo, const QString& caption) {
    auto* page = new QWidget(m_pcMessages);
    page->setObjectName(QLatin1String(tab));
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QPlainTextEdit(page);
    edit->setObjectName(QLatin1String(memo));
    edit->setReadOnly(true);
    edit->setFont(fixed);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The filter goes on both the pane and its viewport. Key presses reach the pane, and mouse
    // double-clicks reach the viewport; eventFilter handles both.
    edit->installEventFilter(this);
    edit->viewport()->installEventFilter(this);
    box->addWidget(edit);
    m_pcMessages->addTab(page, caption);
    return edit;
  };
  m_memOutput = pane("tabOutput", "memOutput", QStringLiteral("출력"));
  m_memDebug = pane("tabDebug", "memDebug", QStringLiteral("디버그"));
  split->addWidget(m_editor);
  split->addWidget(m_pcMessages);
  // Extra height is shared 3:1, so the editor gets three quarters and the panes one quarter.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);
  m_statusBar = new TMainStatusBar(this);
  layout->addWidget(m_statusBar);

  CreateActions();
  CreateMenus(bar, tools);
  LoadEditorLook();

  // The session only gets raw pointers to the form and application targets, which this window
  // owns.
  m_form = std::make_unique<TScriptQtForm>(this);
  m_app = std::make_unique<TScriptQtApplication>();
  m_session->SetForm(m_form.get());
  m_session->SetApplication(m_app.get());
  // With this window as debug host, the engine calls ScriptIdle and ScriptPaused on it during a
  // run. DebugOutput text goes to the debug pane, and ShowMessage text to an information box.
  m_session->Engine().SetDebugHost(this);
  m_session->Engine().OnDebugOutput = [this](const std::string& text) { WriteDebug(text); };
  m_session->Engine().OnShowMessage = [this](const std::string& text) {
    ShowInformation(this, AnsiToQString(text), QStringLiteral("QuorEdit"));
  };

  // Each call builds a new find adapter over the script editor and its current file name,
  // replacing the previous one.
  m_findFlow = new TFindReplaceFlow(this, nullptr, searchSettings, this);
  m_findFlow->ActiveDocument = [this]() -> IFindDocument* {
    m_findDocument = std::make_unique<TVelEditorFindDocument>(m_editor->Editor(), m_fileName.toStdString());
    return m_findDocument.get();
  };
  AskYesNo = [](const QString& text) { return ::AskYesNo(text, QStringLiteral("QuorEdit")); };
  // Both choosers return an empty string on cancel, and callers treat that as doing nothing.
  ChooseOpenName = [this] {
    return QFileDialog::getOpenFileName(this, QString(), QString(), QtDialogFilters(ScriptFileFilter).join(";;"));
  };
  ChooseSaveName = [this] {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(QtDialogFilters(ScriptFileFilter));
    dialog.setDefaultSuffix(QString::fromLatin1(ScriptFileExtension));
    // The save dialog is built by hand so it can set a default suffix: a name typed without an
    // extension gets the script extension.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
  };

  // Every 100 ms IdleUpdate refreshes the title, the action states and the status bar.
  connect(&m_idle, &QTimer::timeout, this, &TfrmScripter::IdleUpdate);
  m_idle.start(100);
  NewScript();
}

// Stops any run and detaches the debug host, so the engine makes no further calls into this window
// while it is destroyed.
TfrmScripter::~TfrmScripter() {
  m_session->Engine().Stop();
  m_session->Engine().SetDebugHost(nullptr);
}

TVelEditorWidget* TfrmScripter::ScriptEditor() const { return m_editor; }

// Returns nullptr for an unknown name.
QAction* TfrmScripter::Action(const QString& name) const {
  auto found = m_actions.find(name);
  return found == m_actions.end() ? nullptr : found->second;
}

// The actions are created from the first table, then connected by name from the second, so the
// names in both tables must match.
void TfrmScripter::CreateActions() {
  const TActionSpec specs[] = {
      {"actNew", "새 스크립트(&N)", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"actOpen", "열기(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"actSave", "저장(&S)", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"actSaveAs", "다른 이름으로 저장(&A)...", QKeySequence(Qt::Key_F12)},
      {"actClose", "닫기(&X)", QKeySequence()},
      {"actUndo", "실행 취소(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"actSelectAll", "모두 선택(&L)", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {"actCut", "잘라내기(&T)", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"actCopy", "복사(&C)", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"actPaste", "붙여넣기(&P)", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"actFind", "찾기(&F)...", QKeySequence(Qt::CTRL | Qt::Key_F)},
      {"actFindNext", "다음 찾기(&N)", QKeySequence(Qt::Key_F3)},
      {"actReplace", "바꾸기(&R)...", QKeySequence(Qt::CTRL | Qt::Key_R)},
      {"actCompile", "컴파일(&C)", QKeySequence(Qt::CTRL | Qt::Key_F9)},
      {"actRun", "실행(&R)", QKeySequence(Qt::Key_F9)},
      {"actStepInto", "들어가기(&I)", QKeySequence(Qt::Key_F7)},
      {"actStepOver", "나가기(&O)", QKeySequence(Qt::Key_F8)},
      {"actPause", "일시 정지(&P)", QKeySequence()},
      {"actReset", "리셋(&E)", QKeySequence(Qt::CTRL | Qt::Key_F2)},
      {"actBreakpoint", "중단점 설정/해제(&B)", QKeySequence(Qt::Key_F5)},
      {"actHelp", "도움말(&H)", QKeySequence(Qt::Key_F1)},
  };
  for (const auto& entry : specs) {
    auto* action = new QAction(QString::fromUtf8(entry.Caption), this);
    action->setObjectName(QLatin1String(entry.Name));
    action->setShortcut(entry.Keys);
    // With window context, the shortcut fires while focus is anywhere in this dialog, the panes
    // included. Adding the action to the dialog makes the shortcut work even for actions that are
    // on no menu.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    m_actions[action->objectName()] = action;
  }
  const std::pair<const char*, std::function<void()>> handlers[] = {
      {"actNew", [this] { NewScript(); }},
      {"actOpen", [this] { OpenScript(); }},
      {"actSave", [this] { SaveScript(); }},
      {"actSaveAs", [this] { SaveScriptAs(); }},
      {"actClose", [this] { close(); }},
      {"actUndo", [this] { m_editor->Editor().Undo(); }},
      {"actSelectAll", [this] { m_editor->Editor().SelectAll(); }},
      {"actCut", [this] { m_editor->Editor().CutToClipboard(); }},
      {"actCopy", [this] { m_editor->Editor().CopyToClipboard(); }},
      {"actPaste", [this] { m_editor->Editor().PasteFromClipboard(); }},
      {"actFind", [this] { m_findFlow->ActFind(); }},
      {"actFindNext", [this] { m_findFlow->ActFindNext(); }},
      {"actReplace", [this] { m_findFlow->ActReplace(); }},
      {"actCompile", [this] { CompileScript(); }},
      {"actRun", [this] { RunScript(); }},
      {"actStepInto", [this] { StepInto(); }},
      {"actStepOver", [this] { StepOver(); }},
      {"actPause", [this] { PauseScript(); }},
      {"actReset", [this] { ResetScript(); }},
      {"actBreakpoint", [this] { ToggleBreakpoint(); }},
      {"actHelp", [this] {
         // Asks for help context 15; nothing happens when no handler is set.
         if (OnHelp) OnHelp(15);
       }},
  };
  for (const auto& [name, handler] : handlers) connect(Action(QLatin1String(name)), &QAction::triggered, this, handler);
}

void TfrmScripter::CreateMenus(QMenuBar* bar, QToolBar* tools) {
  const std::pair<const char*, const char*> menus[] = {
      {"mnuFile", "파일(&F)"}, {"mnuEdit", "편집(&E)"}, {"mnuRun", "실행(&R)"}, {"mnuHelp", "도움말(&H)"}};
  // One list per menu, in the same order as menus; nullptr marks a separator.
  const std::vector<std::vector<const char*>> items = {
      {"actNew", "actOpen", "actSave", "actSaveAs", nullptr, "actClose"},
      {"actUndo", nullptr, "actCut", "actCopy", "actPaste", "actSelectAll", nullptr, "actFind", "actFindNext", "actReplace"},
      {"actCompile", "actRun", nullptr, "actStepInto", "actStepOver", "actPause", "actReset", nullptr, "actBreakpoint"},
      {"actHelp"}};
  for (size_t i = 0; i < items.size(); ++i) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(menus[i].second));
    menu->setObjectName(QLatin1String(menus[i].first));
    for (const char* name : items[i]) {
      if (name) menu->addAction(Action(QLatin1String(name)));
      else menu->addSeparator();
    }
  }
  // On the toolbar an empty string marks a separator.
  for (const char* name : {"actNew", "actOpen", "actSave", "", "actCompile", "actRun", "actStepInto", "actStepOver",
                           "actPause", "actReset", "", "actBreakpoint"}) {
    if (*name) tools->addAction(Action(QLatin1String(name)));
    else tools->addSeparator();
  }
}

void TfrmScripter::LoadEditorLook() {
  // Object Pascal colouring from the shipped definition, highlighting on.
  const std::string file = TVelDataFolders::Default().SyntaxFile("pascal.stx");
  // If the file is missing or fails to load, m_syntax stays null. Highlighting is then switched
  // off and the editor shows plain text.
  if (!file.empty() && ExistingFile(file)) {
    try {
      auto syntax = std::make_unique<TVelSyntax>();
      syntax->LoadFromFile(file);
      m_syntax = std::move(syntax);
    } catch (const std::exception&) {
      m_syntax.reset();
    }
  }
  m_editor->SetSyntax(m_syntax.get());
  m_editor->Editor().SetOption(aeoHighlightSyntax, m_syntax != nullptr);
}

// Puts a newline after every editor line, so a script with lines "a" and "b" becomes "a\nb\n".
// This is the text the engine compiles.
std::string TfrmScripter::ScriptText() const {
  const TVelEditor& ed = m_editor->Editor();
  std::string text;
  for (int i = 0; i < ed.LineCount(); ++i) {
    text += ed.LineView(i);
    text += '\n';
  }
  return text;
}

// Returns false only when the user chose to save and the save failed or was cancelled. An
// unmodified editor, or a no answer, lets the caller go on. The question names the file, or
// "untitled" when there is no name yet.
bool TfrmScripter::AskSaveChanges() {
  if (!m_editor->Editor().Modified()) return true;
  const QString name = m_fileName.isEmpty() ? QStringLiteral("untitled") : m_fileName;
  if (AskYesNo && AskYesNo(QString::fromStdString(ShellMessage(49, name.toStdString())))) return SaveScript();
  return true;
}

void TfrmScripter::NewScript() {
  // Refused during a run. Clearing undo and the modified flag makes the starting text count as
  // unchanged.
  if (m_running || !AskSaveChanges()) return;
  TVelEditor& ed = m_editor->Editor();
  ed.SetText(NewScriptText);
  ed.ClearUndoItem();
  ed.SetModified(false);
  m_fileName.clear();
  m_session->Engine().SetMainFileName("untitled");
  setWindowTitle(Title);
}

void TfrmScripter::OpenScript() {
  if (m_running || !AskSaveChanges()) return;
  const QString name = ChooseOpenName ? ChooseOpenName() : QString();
  if (!name.isEmpty()) OpenScriptFile(name);
}

// On a load error a warning is shown and the name and title stay as they were. On success the
// editor recomputes its metrics and repaints, then the name is stored and passed to the engine.
bool TfrmScripter::OpenScriptFile(const QString& fileName) {
  try {
    m_editor->Editor().LoadFromFile(QStringToPath(fileName));
  } catch (const EFileError& e) {
    ShowWarning(this, QString::fromStdString(e.what()), QStringLiteral("QuorEdit"));
    return false;
  }
  m_editor->UpdateMetrics();
  m_editor->InvalidateAll();
  m_fileName = fileName;
  m_session->Engine().SetMainFileName(QStringToPath(fileName));
  setWindowTitle(Title + " - " + fileName);
  return true;
}

// With no name yet this becomes Save As. A named file with no changes counts as saved without
// being written.
bool TfrmScripter::SaveScript() {
  if (m_fileName.isEmpty()) return SaveScriptAs();
  if (!m_editor->Editor().Modified()) return true;
  return SaveScriptTo(m_fileName);
}

bool TfrmScripter::SaveScriptAs() {
  const QString name = ChooseSaveName ? ChooseSaveName() : QString();
  // A cancelled dialog gives false, which makes AskSaveChanges stop its caller.
  return !name.isEmpty() && SaveScriptTo(name);
}

// Both a false return from SaveToFile and an EFileError count as failure, but only the exception
// shows a warning. On success the file becomes the current name and the editor is marked
// unchanged.
bool TfrmScripter::SaveScriptTo(const QString& fileName) {
  try {
    if (!m_editor->Editor().SaveToFile(QStringToPath(fileName))) return false;
  } catch (const EFileError& e) {
    ShowWarning(this, QString::fromStdString(e.what()), QStringLiteral("QuorEdit"));
    return false;
  }
  m_editor->Editor().SetModified(false);
  m_fileName = fileName;
  m_session->Engine().SetMainFileName(QStringToPath(fileName));
  setWindowTitle(Title + " - " + fileName);
  return true;
}

// Builds the title, for example "Scripter - a.pas * " when the text has changed, and sets it only
// when it differs.
void TfrmScripter::IdleUpdate() {
  TVelEditor& ed = m_editor->Editor();
  QString title = m_fileName.isEmpty() ? Title : Title + " - " + m_fileName;
  if (ed.Modified()) title += QStringLiteral(" * ");
  if (windowTitle() != title) setWindowTitle(title);
  const bool idle = !m_running;
  const bool paused = Paused();
  // While no script runs everything is allowed. A paused run also enables Run and the step
  // commands, which then continue the script instead of starting a new run.
  const std::pair<const char*, bool> states[] = {
      {"actSave", ed.Modified()},
      {"actUndo", ed.CanUndo()},
      {"actCut", ed.SelectAvail()},
      {"actCopy", ed.SelectAvail()},
      {"actPaste", QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText()},
      {"actReset", m_running},
      // A running script is driven by these only while it is paused.
      {"actCompile", idle},
      {"actRun", idle || paused},
      {"actStepInto", idle || paused},
      {"actStepOver", idle || paused},
      {"actPause", m_running && !paused},
      {"actNew", idle},
      {"actOpen", idle},
  };
  for (const auto& [name, enabled] : states)
    if (QAction* a = Action(QLatin1String(name)); a->isEnabled() != enabled) a->setEnabled(enabled);
  UpdateStatusBar();
}

// Fills the same status state the main window uses, but from the script editor. The language index
// is 0 when there is no catalogue or its value is negative.
void TfrmScripter::UpdateStatusBar() {
  const TVelEditor& ed = m_editor->Editor();
  TStatusState s;
  s.HasDocument = true;
  s.CaretX = ed.Position().Column;
  s.CaretY = ed.Position().LineNo;
  s.HexCode = ed.GetHexCode();
  s.LineCount = ed.LineCount();
  s.Overwrite = ed.EditMode() == aemOverwrite;
  s.ColumnBlockMode = ed.BlockMode() == abmColumn;
  s.EncodingText = EncodingStatusText(ed.Lines().Encoding(), ed.Lines().LineBreakStyle());
  s.Johab = ed.HanguelCodeType() == aectJohab;
  s.LanguageIndex = MessageCatalogue() ? std::max(0, MessageCatalogue()->ActiveLanguage()) : 0;
  s.ReadOnly = ed.HasOption(aeoReadOnly);
  m_statusBar->Apply(MainStatusPanelTexts(s, CatalogueStatusMessage));
}

// During a run the close is ignored and the run is stopped. With m_closeAfterRun set, Execute
// closes the window again once Run has returned.
void TfrmScripter::closeEvent(QCloseEvent* event) {
  if (m_running) {
    // The run ends first; the window closes when it has.
    m_closeAfterRun = true;
    ResetScript();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);  // asks about changes through reject()
}

// Esc comes here as well, and during a run it acts like closing. Otherwise the dialog closes only
// if AskSaveChanges allows it.
void TfrmScripter::reject() {
  if (m_running) {
    m_closeAfterRun = true;
    ResetScript();
    return;
  }
  if (AskSaveChanges()) QDialog::reject();
}
