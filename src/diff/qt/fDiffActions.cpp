// The compare window's commands: actions, menus, the "Compare" toolbar, the status bar and
// the enabling of every command from the state of the two editors.
#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

#include "app/qt/MainIcons.h"
#include "diff/DiffActionState.h"
#include "diff/qt/fDiff.h"
#include "view/qt/VelEditorWidget.h"

namespace {

// The order in which a [General] ToolbarImage strip gives its tiles to the commands.
const char* const ImageOrder[] = {"actCompare",   "actRefresh",    "actSwapFiles",     "actSave",
                                  "actSaveAs",    "actUndo",       "actCut",           "actCopy",
                                  "actPaste",     "actMergeRight", "actMergeLeft",     "actMergeRightAll",
                                  "actMergeLeftAll", "actDelete",  "actPrevDiff",      "actNextDiff",
                                  "actExit"};

}  // namespace

// Creates a named window action and registers it in m_actions for Action() lookups. The caption
// with every '&' removed serves as tooltip and status tip, e.g. "S&wap Files" gives "Swap Files".
// Adding the action to the window lets its shortcut work even where no menu or toolbar shows it.
QAction* TfrmDiff::AddAction(const char* name, const QString& caption, const QKeySequence& key,
                             std::function<void()> run) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  QString hint = caption;
  hint.remove('&');
  action->setStatusTip(hint);
  action->setToolTip(hint);
  // An empty key sequence sets no shortcut, which is how the merge-all, delete, swap and exit
  // commands are created.
  if (!key.isEmpty()) action->setShortcut(key);
  // The command is moved into the lambda, so each action owns its own copy of the callable.
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  addAction(action);
  // A name used twice would replace the earlier entry, leaving that action unreachable through
  // Action().
  m_actions[name] = action;
  return action;
}

void TfrmDiff::CreateActions() {
  // Every name used later by menus, toolbar, ImageOrder, the icon list and UpdateActions must be
  // created here, since Action() uses map::at and throws for an unknown name.
  AddAction("actCompare", QStringLiteral("비교(&C)"), Qt::Key_F2, [this] { CompareFiles(); });
  AddAction("actRefresh", QStringLiteral("새로 고침(&R)"), Qt::Key_F5, [this] { StartComparison(crRefresh); });
  AddAction("actSwapFiles", QStringLiteral("S&wap Files"), {}, [this] { SwapFiles(); });
  // File and edit commands act on FocusedSide(): the focused editor, otherwise the right one.
  AddAction("actSave", QStringLiteral("저장(&S)"), Qt::CTRL | Qt::Key_S, [this] { SaveSide(FocusedSide()); });
  AddAction("actSaveAs", QStringLiteral("다른 이름으로 저장(&A)"), Qt::Key_F12, [this] { SaveSideAs(FocusedSide()); });
  AddAction("actUndo", QStringLiteral("되돌리기(&U)"), Qt::CTRL | Qt::Key_Z, [this] { Editor(FocusedSide()).Undo(); });
  AddAction("actCut", QStringLiteral("오려두기(&T)"), Qt::CTRL | Qt::Key_X,
            [this] { Editor(FocusedSide()).CutToClipboard(); });
  AddAction("actCopy", QStringLiteral("복사하기(&C)"), Qt::CTRL | Qt::Key_C,
            [this] { Editor(FocusedSide()).CopyToClipboard(); });
  AddAction("actPaste", QStringLiteral("붙여 넣기(&P)"), Qt::CTRL | Qt::Key_V,
            [this] { Editor(FocusedSide()).PasteFromClipboard(); });
  // MergeFrom names the source side: actMergeRight copies from the left into the right, and
  // actMergeLeft the other way.
  AddAction("actMergeRight", QStringLiteral("오른쪽으로 병합(&I)"), Qt::CTRL | Qt::Key_W, [this] { MergeFrom(dsLeft); });
  AddAction("actMergeLeft", QStringLiteral("왼쪽으로 병합(&E)"), Qt::CTRL | Qt::Key_Q, [this] { MergeFrom(dsRight); });
  AddAction("actMergeRightAll", QStringLiteral("오른쪽으로 모두 병합(&G)"), {}, [this] { MergeAllFrom(dsLeft); });
  AddAction("actMergeLeftAll", QStringLiteral("왼쪽으로 모두 병합(&F)"), {}, [this] { MergeAllFrom(dsRight); });
  AddAction("actDelete", QStringLiteral("삭제(&D)"), {}, [this] { DeleteBlock(); });
  AddAction("actPrevDiff", QStringLiteral("이전 차이점(&P)"), Qt::Key_F7, [this] { GoToDifference(false); });
  AddAction("actNextDiff", QStringLiteral("다음 차이점(&N)"), Qt::Key_F8, [this] { GoToDifference(true); });
  AddAction("actExit", QStringLiteral("종료(&X)"), {}, [this] { close(); });
  // Each pair gives an action name and a theme icon name for ActionIcon; actSwapFiles and both
  // merge-all commands get no icon here, though a toolbar image can still give them one.
  const std::pair<const char*, const char*> icons[] = {
      {"actCompare", "view-refresh"}, {"actRefresh", "view-refresh"},  {"actSave", "document-save"},
      {"actSaveAs", "document-save-as"}, {"actUndo", "edit-undo"},     {"actCut", "edit-cut"},
      {"actCopy", "edit-copy"},       {"actPaste", "edit-paste"},      {"actMergeRight", "go-next"},
      {"actMergeLeft", "go-previous"}, {"actDelete", "edit-delete"},  {"actPrevDiff", "go-up"},
      {"actNextDiff", "go-down"},     {"actExit", "application-exit"}};
  for (const auto& [name, theme] : icons) Action(name)->setIcon(ActionIcon(QString::fromLatin1(name), theme));
}

void TfrmDiff::CreateMenus() {
  QMenuBar* bar = menuBar();
  // Adds a titled menu to the bar and gives it an object name, so each menu can be found by name.
  auto menu = [this, bar](const char* name, const QString& title) {
    QMenu* m = bar->addMenu(title);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  QMenu* file = menu("mnuFile", QStringLiteral("파일(&F)"));
  file->addActions({Action("actCompare"), Action("actSwapFiles"), Action("actRefresh")});
  file->addSeparator();
  file->addActions({Action("actSave"), Action("actSaveAs")});
  file->addSeparator();
  file->addAction(Action("actExit"));
  QMenu* edit = menu("mnuEdit", QStringLiteral("편집(&E)"));
  edit->addAction(Action("actUndo"));
  edit->addSeparator();
  edit->addActions({Action("actCut"), Action("actCopy"), Action("actPaste")});
  QMenu* merge = menu("mnuMerge", QStringLiteral("병합(&M)"));
  merge->addAction(Action("actDelete"));
  merge->addSeparator();
  merge->addActions({Action("actMergeLeft"), Action("actMergeRight"), Action("actMergeLeftAll"),
                     Action("actMergeRightAll")});
  merge->addSeparator();
  merge->addActions({Action("actPrevDiff"), Action("actNextDiff")});

  QMenu* settings = menu("mnuSettings", QStringLiteral("설정(&S)"));
  // Each option item is tied to a bool member of TDiffOptions through a pointer to member, so one
  // loop builds, checks and updates all five.
  const std::tuple<const char*, QString, bool TDiffOptions::*> options[] = {
      {"mnuIgnoreCase", QStringLiteral("대/소문자 무시(&C)"), &TDiffOptions::IgnoreCase},
      {"mnuIgnoreBeginningSpaces", QStringLiteral("시작하는 공백 무시(&B)"), &TDiffOptions::IgnoreBeginningSpaces},
      {"mnuIgnoreTrailingSpaces", QStringLiteral("마지막 공백 무시(&T)"), &TDiffOptions::IgnoreTrailingSpaces},
      {"mnuIgnoreAllSpaces", QStringLiteral("모든 공백 무시(&A)"), &TDiffOptions::IgnoreAllSpaces},
      {"mnuExpandTab", QStringLiteral("탭 문자 확장(&E)"), &TDiffOptions::ExpandTab},
  };
  for (const auto& [name, caption, field] : options) {
    QAction* item = settings->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    // The item is checked from the settings before toggled is connected, so this first setChecked
    // calls no OptionsChanged.
    item->setChecked(m_settings.Options.*field);
    connect(item, &QAction::toggled, this, [this, field](bool on) {
      // The new state is stored in the settings before OptionsChanged reacts to it.
      m_settings.Options.*field = on;
      OptionsChanged();
    });
    m_optionItems[name] = item;
  }

  // The context menu shared by both editors; it has no Compare and no difference navigation.
  m_editorMenu = new QMenu(this);
  m_editorMenu->setObjectName(QStringLiteral("mnuEditor"));
  m_editorMenu->addActions({Action("actRefresh"), Action("actSwapFiles")});
  m_editorMenu->addSeparator();
  m_editorMenu->addActions({Action("actUndo"), Action("actCut"), Action("actCopy"), Action("actPaste"),
                            Action("actDelete")});
  m_editorMenu->addSeparator();
  m_editorMenu->addActions({Action("actMergeLeft"), Action("actMergeRight"), Action("actMergeLeftAll"),
                            Action("actMergeRightAll")});
  m_editorMenu->addSeparator();
  m_editorMenu->addActions({Action("actSave"), Action("actSaveAs")});
}

void TfrmDiff::CreateToolBar() {
  auto* bar = new QToolBar(QStringLiteral("Compare"), this);
  bar->setObjectName(QStringLiteral("tbCompare"));
  // The toolbar stays fixed at the top because it holds the file fields and Compare.
  bar->setMovable(false);
  addToolBar(Qt::TopToolBarArea, bar);
  for (TDiffSide side : {dsLeft, dsRight}) {
    auto* field = new QLineEdit(bar);
    field->setObjectName(side == dsLeft ? QStringLiteral("txtSrc1") : QStringLiteral("txtSrc2"));
    // Both fields take half of what the buttons leave.
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each field keeps at least 80 pixels however narrow the window gets.
    field->setMinimumWidth(80);
    field->setToolTip(side == dsLeft ? QStringLiteral("왼쪽 파일") : QStringLiteral("오른쪽 파일"));
    field->setStatusTip(field->toolTip());
    // Return in either field compares only while actCompare is enabled, the same rule the toolbar
    // button follows.
    connect(field, &QLineEdit::returnPressed, this, [this] {
      if (Action("actCompare")->isEnabled()) CompareFiles();
    });
    m_fields[side] = field;
    auto* open = new QToolButton(bar);
    open->setObjectName(side == dsLeft ? QStringLiteral("btnOpenSrc1") : QStringLiteral("btnOpenSrc2"));
    open->setIcon(ActionIcon(open->objectName(), "document-open"));
    open->setToolTip(side == dsLeft ? QStringLiteral("왼쪽 파일 열기") : QStringLiteral("오른쪽 파일 열기"));
    open->setStatusTip(open->toolTip());
    // A click on the button opens the file chooser for its side; the arrow shows the menu, which
    // is created empty here.
    open->setPopupMode(QToolButton::MenuButtonPopup);
    open->setMenu(new QMenu(open));
    connect(open, &QToolButton::clicked, this, [this, side] { ChooseFile(side); });
    m_openButtons[side] = open;
  }
  // Left to right: left field, its open button, Compare, the right open button, the right field.
  bar->addWidget(m_fields[dsLeft]);
  bar->addWidget(m_openButtons[dsLeft]);
  bar->addAction(Action("actCompare"));
  bar->addWidget(m_openButtons[dsRight]);
  bar->addWidget(m_fields[dsRight]);
}

void TfrmDiff::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  // The first panel stretches on the left for messages; the other three become 100-pixel sunken
  // boxes, added as permanent widgets after the progress bar and cancel button.
  for (size_t i = 0; i < m_panels.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("pnlStatus%1").arg(i + 1));
    m_panels[i] = panel;
    if (i == 0) {
      bar->addWidget(panel, 1);
      continue;
    }
    panel->setFixedWidth(100);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }
  m_progress = new QProgressBar(bar);
  m_progress->setObjectName(QStringLiteral("pbCompare"));
  // The range uses the same 0…1000 scale as the monitor's Permille.
  m_progress->setRange(0, 1000);
  m_progress->setTextVisible(false);
  m_progress->setFixedWidth(160);
  // The progress bar and the cancel button start hidden.
  m_progress->hide();
  m_cancelButton = new QToolButton(bar);
  m_cancelButton->setObjectName(QStringLiteral("btnCancelCompare"));
  m_cancelButton->hide();
  connect(m_cancelButton, &QToolButton::clicked, this, &TfrmDiff::CancelComparison);
  bar->addPermanentWidget(m_progress);
  bar->addPermanentWidget(m_cancelButton);
  for (size_t i = 1; i < m_panels.size(); ++i) bar->addPermanentWidget(m_panels[i]);
}

void TfrmDiff::ApplyTheme(const std::string& name) {
  // The themes of the settings name styles of the platform here; "Default" and names of no
  // installed style leave the desktop's own.
  for (const QString& key : QStyleFactory::keys())
    if (key.compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) QApplication::setStyle(key);
}

void TfrmDiff::ApplyToolbarImage(const std::string& fileName) {
  if (fileName.empty()) return;
  const QImage strip(QString::fromStdString(fileName));
  // Tiles are square and as tall as the strip: a 96×16 strip gives six 16×16 tiles for the first
  // six ImageOrder names, and the other commands keep their icons.
  const int tile = strip.height();
  // An image that failed to load, or has no height, leaves every icon unchanged.
  if (strip.isNull() || tile <= 0) return;
  for (int i = 0; i < static_cast<int>(std::size(ImageOrder)) && (i + 1) * tile <= strip.width(); ++i) {
    QPixmap pixmap = QPixmap::fromImage(strip.copy(i * tile, 0, tile, tile));
    pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255)));  // fuchsia is transparent
    Action(ImageOrder[i])->setIcon(QIcon(pixmap));
  }
}

// Gathers each editor's selection, modification, undo, read-only and caret-difference facts, plus
// focus, clipboard, hunk and field state, into one TDiffIdleState. ComputeDiffActions decides
// every command's state from it, and the result is applied to the actions.
void TfrmDiff::UpdateActions() {
  TDiffIdleState state;
  state.Focused = FocusedIndex();
  for (TDiffSide side : {dsLeft, dsRight}) {
    const TVelEditor& e = Editor(side);
    TDiffEditorState& s = state.Editors[side];
    s.HasSelection = e.SelectAvail();
    s.Modified = e.Modified();
    s.CanUndo = e.CanUndo();
    s.ReadOnly = e.HasOption(aeoReadOnly);
    // CaretMarked means the caret line carries a diff mark; CaretHunk means MergeHunkAt finds a
    // hunk on that side at the caret line.
    s.CaretMarked = e.Lines().GetDiffMark(e.CaretY()) != 0;
    s.CaretHunk = MergeHunkAt(m_hunks, side, e.CaretY(), e.LineCount()).has_value();
  }
  state.ClipboardHasText = m_clipboardHasText;
  state.AnyDifference = m_hunks.Count() > 0;
  // The fields are compared after trimming, so fields holding only blanks count as empty for
  // Compare and Swap.
  state.BothFieldsFilled = !FileField(dsLeft).isEmpty() && !FileField(dsRight).isEmpty();
  state.AnyFieldFilled = !FileField(dsLeft).isEmpty() || !FileField(dsRight).isEmpty();
  const TDiffActionStates a = ComputeDiffActions(state);
  const std::pair<const char*, bool> enabled[] = {
      {"actCompare", a.Compare},       {"actRefresh", a.Refresh},         {"actSwapFiles", a.SwapFiles},
      {"actSave", a.Save},             {"actSaveAs", a.SaveAs},           {"actUndo", a.Undo},
      {"actCut", a.Cut},               {"actCopy", a.Copy},               {"actPaste", a.Paste},
      {"actMergeRight", a.MergeRight}, {"actMergeLeft", a.MergeLeft},     {"actMergeRightAll", a.MergeRightAll},
      {"actMergeLeftAll", a.MergeLeftAll}, {"actDelete", a.Delete},       {"actPrevDiff", a.PrevDiff},
      {"actNextDiff", a.NextDiff}};
  for (const auto& [name, on] : enabled) {
    QAction* action = Action(name);
    // setEnabled is called only when the state differs, which avoids change signals on every pass;
    // actExit is not in the list and stays enabled.
    if (action->isEnabled() != on) action->setEnabled(on);
  }
}
