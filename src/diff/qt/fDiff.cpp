/*
 * Builds and runs the compare window. The constructor reads the settings file and program language
 * and creates the editors, actions, menus, toolbar and status bar. It then applies per-side editor
 * settings and hooks each editor's change, scroll and paint callbacks. A single-shot 400 ms timer
 * compares again after edits unless a load or merge is busy. The first show fills the fields from
 * the recent lists and, on the next event-loop turn, applies the command-line files. Closing asks
 * to save both sides before writing settings, and the destructor puts back every callback it
 * replaced.
 */
#include "diff/qt/fDiff.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

#include "app/AutoCorrectSettings.h"
#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "controls/qt/MainIdleDriver.h"
#include "controls/qt/QtLanguage.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "app/qt/TranslateForm.h"
#include "diff/DiffKeyMap.h"
#include "diff/qt/DiffEditorSettings.h"
#include "diff/qt/VelDiffDivider.h"
#include "diff/qt/VelDiffOverview.h"
#include "extensions/VelEditorAutoCorrector.h"
#include "extensions/qt/VelQtKeys.h"
#include "view/VelDataFolders.h"
#include "view/VelSyntax.h"
#include "view/qt/VelEditorWidget.h"

TfrmDiff::TfrmDiff(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), m_arguments(arguments) {
  setObjectName(QStringLiteral("frmDiff"));
  setWindowTitle(QStringLiteral("QuorDiff"));
  setAcceptDrops(true);
  TQuorEdit& q = QuorEdit();
  // The settings paths are set up on demand, so the window also works when nothing has initialised
  // them before it.
  if (q.IniFileName.empty()) q.InitPaths();
  TVelIniFile ini(q.IniFileName);
  m_multiLang.ConfigureEditorLanguages();
  SetMessageCatalogue(&m_multiLang);
  LoadProgramLanguage(m_multiLang, q.LanguagesFolder, ini.ReadInteger("General", "PreferredLanguage", -1));
  FollowInterfaceLanguage(m_multiLang);
  m_settings.Read(ini);
  q.ShowColumnIndicator = ini.ReadBool("Editor Settings", "ShowColumnIndicator", true);
  q.SetColumnIndicators(ini.ReadString("Editor Settings", "ColumnIndicatorPositions", ""));
  LoadDiffShortCuts(m_keyMap);

  CreateEditors();
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  ApplyTheme(ini.ReadString("General", "ActiveTheme", "Default"));
  ApplyToolbarImage(ini.ReadString("General", "ToolbarImage", ""));
  for (TDiffSide side : {dsLeft, dsRight}) {
    // The shared editor settings come first and HookEditor after them, so the change handler it
    // saves and chains to is the one those settings left in place.
    LoadDiffEditorSettings(*m_editors[side], ini);
    HookEditor(side);
  }

  m_refreshTimer = new QTimer(this);
  m_refreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
  m_refreshTimer->setInterval(400);
  // Single-shot: each start gives one timeout, and the lambda skips the comparison while m_busy
  // marks a load or merge in progress.
  m_refreshTimer->setSingleShot(true);
  connect(m_refreshTimer, &QTimer::timeout, this, [this] {
    if (!m_busy) StartComparison(crAfterEdit);
  });
  m_progressTimer = new QTimer(this);
  m_progressTimer->setInterval(100);
  connect(m_progressTimer, &QTimer::timeout, this, &TfrmDiff::ShowProgress);

  QClipboard* clipboard = QGuiApplication::clipboard();
  // Whether the clipboard holds text is cached and refreshed on dataChanged, so UpdateActions can
  // enable Paste without reading the clipboard each time.
  m_clipboardHasText = !clipboard->text().isEmpty();
  connect(clipboard, &QClipboard::dataChanged, this, [this, clipboard] { m_clipboardHasText = !clipboard->text().isEmpty(); });
  m_idle = new TMainIdleDriver([this] { UpdateActions(); }, this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });

  setGeometry(m_settings.Left, m_settings.Top, m_settings.Width, m_settings.Height);
  // The saved normal rectangle is set before maximising, so leaving the maximised state returns to
  // it.
  if (m_settings.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  TranslateForm(this, m_multiLang);
  UpdateStatusPanels();
}

TfrmDiff::~TfrmDiff() {
  m_job.reset();  // its thread ends before the editors it copied from go
  for (TDiffSide side : {dsLeft, dsRight}) {
    TVelEditor& e = Editor(side);
    // The window's handlers capture this; they are removed because the child editors are destroyed
    // later, in the QWidget base destructor, after this window's members are gone.
    e.Lines().OnChange = m_previousOnChange[side];
    e.OnVertScrolled = nullptr;
    e.OnHorzScrolled = nullptr;
    // The key map and syntaxes are members of this window, so the editors' pointers to them are
    // cleared before those members are destroyed.
    m_editors[side]->SetShortCut(nullptr);
    m_editors[side]->SetSyntax(nullptr);
  }
  // The global catalogue is cleared only while it still points to this window's m_multiLang.
  if (MessageCatalogue() == &m_multiLang) SetMessageCatalogue(nullptr);
}

TVelEditor& TfrmDiff::Editor(TDiffSide side) const { return m_editors[side]->Editor(); }

// Surrounding blanks are trimmed, so a field holding only spaces counts as empty in UpdateActions.
QString TfrmDiff::FileField(TDiffSide side) const { return m_fields[side]->text().trimmed(); }

void TfrmDiff::SetFileField(TDiffSide side, const QString& name) { m_fields[side]->setText(name); }

bool TfrmDiff::RefreshPending() const { return m_refreshTimer->isActive(); }

QString TfrmDiff::StatusText(int panel) const {
  // A temporary status-bar message takes the place of the first panel's label.
  if (panel == 0 && !statusBar()->currentMessage().isEmpty()) return statusBar()->currentMessage();
  // A panel number outside the four panels gives an empty string.
  return panel >= 0 && panel < static_cast<int>(m_panels.size()) ? m_panels[static_cast<size_t>(panel)]->text() : QString();
}

void TfrmDiff::CreateEditors() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlEditors"));
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (TDiffSide side : {dsLeft, dsRight}) {
    auto* editor = new TVelEditorWidget(central);
    editor->setObjectName(side == dsLeft ? QStringLiteral("Editor1") : QStringLiteral("Editor2"));
    m_editors[side] = editor;
    auto* overview = new TVelDiffOverview(central);
    overview->setObjectName(side == dsLeft ? QStringLiteral("Overview1") : QStringLiteral("Overview2"));
    overview->SetBorderStyle(TVelDiffOverview::bsNone);
    overview->setFixedWidth(8);
    overview->SetEditor(editor);
    m_overviews[side] = overview;
  }
  m_divider = new TVelDiffDivider(m_editors[dsLeft], m_editors[dsRight], central);
  m_divider->setObjectName(QStringLiteral("Divider"));
  // The divider keeps a pointer to m_hunks, so each repaint draws whatever the last comparison
  // stored there.
  m_divider->SetEditScripts(&m_hunks);
  // Left to right: overview, left editor, divider, right editor, overview; only the editors
  // stretch, and the overviews and divider keep fixed widths.
  layout->addWidget(m_overviews[dsLeft]);
  layout->addWidget(m_editors[dsLeft], 1);
  layout->addWidget(m_divider);
  layout->addWidget(m_editors[dsRight], 1);
  layout->addWidget(m_overviews[dsRight]);
  setCentralWidget(central);
}

void TfrmDiff::HookEditor(TDiffSide side) {
  TVelEditorWidget& widget = *m_editors[side];
  TVelEditor& e = widget.Editor();
  widget.SetShortCut(&m_keyMap);
  widget.installEventFilter(this);
  e.SetAutoCorrector(&ProgramAutoCorrector());
  // Every change of the text counts, whoever makes it (typing, undo, merges).
  m_previousOnChange[side] = e.Lines().OnChange;
  // The earlier handler runs first. The side's version count then goes up, and m_comparedVersion
  // is set against this count when hunks are computed.
  e.Lines().OnChange = [this, side] {
    if (m_previousOnChange[side]) m_previousOnChange[side]();
    ++m_textVersion[side];
    TextChanged(side);
  };
  e.OnVertScrolled = [this, side](TVelEditor&, int amount) { Scrolled(side, amount); };
  e.OnHorzScrolled = [this, side](TVelEditor&, int amount) { ScrolledHorizontally(side, amount); };
  // The column indicators of the settings, drawn under the text of every row.
  widget.OnAfterLineBackgroundPaint = [](TVelEditorWidget& w, QPainter& p, int, const QRect& row, bool&) {
    const TQuorEdit& q = QuorEdit();
    if (!q.ShowColumnIndicator) return;
    const TVelEditorPresentation& look = w.Presentation();
    p.setPen(QColor(ColorRed(look.GutterColor), ColorGreen(look.GutterColor), ColorBlue(look.GutterColor)));
    for (int column : q.ColumnIndicators) {
      // x counts columns from the editor's left scroll column: with LeftCol 10, column 80 and
      // CharWidth 8, x lies 560 pixels into the row; indicators outside the row are not drawn.
      const int x = row.left() + (column - w.Editor().LeftCol()) * w.CharWidth();
      if (x >= row.left() && x <= row.right()) p.drawLine(x, row.top(), x, row.bottom());
    }
  };
  widget.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&widget, &QWidget::customContextMenuRequested, this, [this, &widget](const QPoint& pos) {
    // Command states are refreshed before the menu pops up, so its items match the editor under
    // the click.
    UpdateActions();
    m_editorMenu->popup(widget.mapToGlobal(pos));
  });
}

void TfrmDiff::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // FirstShow runs only on the first show; later shows, such as restoring from minimised, do
  // nothing more.
  if (m_firstShown) return;
  m_firstShown = true;
  FirstShow();
}

void TfrmDiff::FirstShow() {
  const TMruList* lists[2] = {&m_settings.Source1, &m_settings.Source2};
  for (TDiffSide side : {dsLeft, dsRight}) {
    // The front entry of each recent list, when there is one, fills that side's field.
    if (lists[side]->Count() > 0) SetFileField(side, QString::fromStdString(lists[side]->Items().front()));
    FillRecentMenu(side);
  }
  // The editor's auto-correct list and settings serve both sides here too.
  ProgramAutoCorrector().OnBeep = [] { QApplication::beep(); };
  const TAutoCorrectLoadNote note =
      LoadAutoCorrectSettings(ProgramAutoCorrector(), TVelIniFile(QuorEdit().IniFileName), TVelDataFolders::Default());
  // A non-empty note from loading the auto-correct settings is shown as a warning with its own
  // caption.
  if (!note.Text.empty()) ShowWarning(this, QString::fromStdString(note.Text), QString::fromStdString(note.Caption));
  m_editors[dsLeft]->setFocus();  // the keys of the differences work at once
  // Once the window is on screen, so that a message about a file has a window to stand over.
  QTimer::singleShot(0, this, &TfrmDiff::ApplyArguments);
}

void TfrmDiff::ApplyArguments() {
  // One argument only fills the left field; with two, both fields are filled and compared at once.
  if (m_arguments.size() >= 1) SetFileField(dsLeft, m_arguments[0]);
  if (m_arguments.size() >= 2) {
    SetFileField(dsRight, m_arguments[1]);
    CompareFiles();
  }
}

void TfrmDiff::closeEvent(QCloseEvent* event) {
  // The left side is asked first; cancelling it refuses the close without asking about the right
  // side.
  if (!AskSaveChanges(dsLeft) || !AskSaveChanges(dsRight)) {
    event->ignore();
    return;
  }
  // A command waiting for current hunks is dropped and the running comparison ended before the
  // settings are written.
  m_pending = nullptr;
  m_job.reset();
  WriteSettings();
  event->accept();
}

void TfrmDiff::WriteSettings() {
  // While maximised or minimised, the normal geometry is stored so the restored size survives; an
  // invalid rectangle keeps the old values.
  const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  if (normal.isValid()) {
    m_settings.Left = normal.x();
    m_settings.Top = normal.y();
    m_settings.Width = normal.width();
    m_settings.Height = normal.height();
  }
  m_settings.Maximized = isMaximized();
  try {
    TVelIniFile ini(QuorEdit().IniFileName);
    m_settings.Write(ini);
  } catch (const std::exception& e) {
    // The window closes all the same; the settings of this session are what is lost.
    statusBar()->showMessage(QString::fromStdString(e.what()));
  }
}

void TfrmDiff::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted; anything else gets no drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmDiff::dropEvent(QDropEvent* event) {
  // The drop position, in window coordinates, lets OpenDroppedFiles tell which editor a single
  // file was dropped on.
  OpenDroppedFiles(event->mimeData()->urls(), event->position().toPoint());
  event->acceptProposedAction();
}

bool TfrmDiff::eventFilter(QObject* watched, QEvent* event) {
  // The key map's "go to line" has no editor operation of its own: the window asks for the line.
  if (event->type() == QEvent::KeyPress)
    for (TDiffSide side : {dsLeft, dsRight}) {
      // Only key presses on the two editor widgets are inspected; returning true keeps the editor
      // from handling a go-to-line key itself.
      if (watched != m_editors[side]) continue;
      const TVelKeyStroke stroke = KeyEventToKeyStroke(*static_cast<QKeyEvent*>(event));
      // A stroke with Key 0 could not be translated and is passed on unchanged.
      if (stroke.Key != 0 && m_keyMap.FindCommand(stroke.Key, stroke.Shift) == aecGotoLine) {
        GoToLine(side);
        return true;
      }
    }
  return QMainWindow::eventFilter(watched, event);
}
