/*
 * Shows one tool run in a read-only line editor. A toolbar and a context menu share the same
 * actions. Keys on the editor become jump or hide requests. Run starts a TToolProcess, whose bytes
 * go into m_decoder. A single-shot timer later calls Flush, which writes at most BatchBytes and
 * reschedules itself while data remains. Once the process has ended and the decoder is drained,
 * Finish writes the trailer and emits RunFinished. m_running stays true until then, so Stop stays
 * enabled through the draining.
 */
#include "tools/qt/fToolOutput.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QFontMetrics>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/qt/fFontChooser.h"
#include "app/QuorEdit.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/NamedWidget.h"
#include "printing/qt/VelPrintFlow.h"
#include "text/VelEditor.h"
#include "tools/qt/ToolProcess.h"
#include "view/qt/QtAnsi.h"
#include "view/qt/VelEditorWidget.h"

namespace {

// Output shows in batches: often enough to look live, rarely enough that a flood of lines
// costs one repaint per batch rather than one per read. A batch is at most BatchBytes, and the
// next one follows once the event loop has run, so the window answers meanwhile.
constexpr int FlushIntervalMs = 40;
// A cap per Flush call. Larger backlogs are written over several event-loop turns.
constexpr size_t BatchBytes = 256 * 1024;

}  // namespace

TfrmToolOutput::TfrmToolOutput(QWidget* parent) : QWidget(parent) {
  setObjectName("frmToolOutput");
  actClear = Named<QAction>("actClear", QStringLiteral("비우기(&L)"), this);
  actCopy = Named<QAction>("actCopy", QStringLiteral("복사하기(&C)"), this);
  actPrint = Named<QAction>("actPrint", QStringLiteral("인쇄(&P)"), this);
  actChangeFont = Named<QAction>("actChangeFont", QStringLiteral("글꼴 변경(&F)"), this);
  actShowHideToolbar = Named<QAction>("actShowHideToolbar", GetMsgQ(99), this);
  actStop = Named<QAction>("actStop", QStringLiteral("중지(&S)"), this);
  actStop->setIcon(QIcon::fromTheme(QStringLiteral("process-stop")));

  tbOutput = Named<QToolBar>("tbOutput", this);
  tbOutput->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbOutput->addActions({actStop, actClear, actCopy, actPrint, actChangeFont});

  edtOutput = Named<TVelEditorWidget>("edtOutput", this);
  TVelEditor& ed = edtOutput->Editor();
  // The tab is read-only, highlights the caret's line and uses line block mode, so the caret's
  // line is the one a jump reads.
  ed.SetOptions({aeoReadOnly, aeoHighlightCurrentLine, aeoSmartHome});
  ed.SetBlockMode(abmLine);
  edtOutput->SetWantTabs(false);
  edtOutput->installEventFilter(this);
  edtOutput->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tbOutput);
  layout->addWidget(edtOutput);

  connect(actClear, &QAction::triggered, this, [this] {
    ClearOutput();
    m_fresh = true;
  });
  connect(actCopy, &QAction::triggered, this, &TfrmToolOutput::CopyAll);
  connect(actPrint, &QAction::triggered, this, &TfrmToolOutput::Print);
  connect(actChangeFont, &QAction::triggered, this, &TfrmToolOutput::ChooseFont);
  connect(actShowHideToolbar, &QAction::triggered, this, [this] {
    SetToolbarVisible(!ToolbarVisible());
    emit ToolbarToggled(ToolbarVisible());
  });
  connect(actStop, &QAction::triggered, this, &TfrmToolOutput::Stop);
  connect(edtOutput, &TVelEditorWidget::editorDoubleClicked, this, &TfrmToolOutput::JumpRequested);
  // Any caret move the widget reports clears m_stepFromTop. Finish sets it from where the caret
  // was.
  connect(edtOutput, &TVelEditorWidget::caretMoved, this, [this] { m_stepFromTop = false; });
  connect(edtOutput, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // Refreshes Stop's enabled state before the menu shows, because the menu reuses the toolbar's
    // actions.
    UpdateActions();
    QMenu menu(this);
    menu.addActions({actStop, actClear, actCopy, actPrint, actChangeFont});
    menu.addSeparator();
    menu.addAction(actShowHideToolbar);
    menu.exec(edtOutput->mapToGlobal(pos));
  });
  // Single-shot, so a burst of reads within 40 ms results in one flush.
  m_flushTimer.setSingleShot(true);
  m_flushTimer.setInterval(FlushIntervalMs);
  connect(&m_flushTimer, &QTimer::timeout, this, &TfrmToolOutput::Flush);
  SetToolbarVisible(true);
  UpdateActions();
}

TfrmToolOutput::~TfrmToolOutput() {
  // Closing the tab ends its tool; nothing writes into a freed editor.
  if (m_process) m_process->disconnect(this);
}

TVelEditor& TfrmToolOutput::Model() const { return edtOutput->Editor(); }

void TfrmToolOutput::ClearOutput() {
  Model().SetLines({});
  Model().SetModified(false);
}

void TfrmToolOutput::Write(const std::string& ansiText) { AppendOutputText(Model(), ansiText); }

void TfrmToolOutput::Run(const QString& program, const QStringList& arguments, const QString& workDir,
                         const std::string& commandLine) {
  Write(ToolOutputHeader(commandLine));
  m_ended = false;
  m_running = true;
  // Deleting the previous process object also drops its signal connections, so an earlier run
  // cannot write into this one.
  delete m_process;
  m_process = new TToolProcess(this);
  connect(m_process, &TToolProcess::Output, this, [this](const QByteArray& bytes) {
    m_decoder.Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // The timer is started only if none is pending, so the first read of a burst fixes the 40 ms
    // delay instead of each read pushing it back.
    if (!m_flushTimer.isActive()) m_flushTimer.start(FlushIntervalMs);
  });
  connect(m_process, &TToolProcess::Finished, this, [this](int exitCode, bool stopped) {
    m_ended = true;
    m_exitCode = exitCode;
    m_stopped = stopped;
    // Flushes at once instead of waiting for the timer. m_ended is now true, so Take and the
    // reschedule test treat everything left as final.
    Flush();
  });
  connect(m_process, &TToolProcess::FailedToStart, this, [this](const QString& reason) {
    // A start failure skips Finish, so no trailer is written. m_running is cleared here, and
    // RunFinished carries -1.
    Write(ToolOutputFailure(reason.toStdString()));
    m_running = false;
    UpdateActions();
    emit RunFinished(-1);
  });
  m_process->Start(program, arguments, workDir);
  UpdateActions();
}

bool TfrmToolOutput::Running() const { return m_running; }

void TfrmToolOutput::Stop() {
  if (m_process && m_process->Running()) m_process->Stop();
}

void TfrmToolOutput::Flush() {
  m_flushTimer.stop();
  const std::string text = m_decoder.Take(m_ended, BatchBytes);
  if (!text.empty()) Write(text);
  // Reschedules with zero delay while a full batch or more is pending, or after the end while
  // anything is left. Example: 600 KB buffered gives flushes of 256, 256 and 88 KB; the first two
  // restart the timer.
  if (m_decoder.PendingSize() >= BatchBytes || (m_ended && !m_decoder.Empty())) {
    m_flushTimer.start(0);
    return;
  }
  // The m_running guard makes Finish run once per run, because Finish clears it.
  if (m_ended && m_running) Finish();
}

void TfrmToolOutput::Finish() {
  // Checked before the trailer is added: true when the caret is on the last line or beyond. That
  // result becomes m_stepFromTop.
  const bool following = Model().CaretY() >= Model().LineCount() - 1;
  Write(ToolOutputTrailer(m_exitCode, m_stopped));
  m_stepFromTop = following;
  m_running = false;
  UpdateActions();
  emit RunFinished(m_exitCode);
}

void TfrmToolOutput::UpdateActions() {
  actStop->setEnabled(Running());
}

void TfrmToolOutput::SetToolbarVisible(bool visible) {
  tbOutput->setVisible(visible);
  // The action's text switches between two messages depending on the toolbar's new state.
  actShowHideToolbar->setText(GetMsgQ(visible ? 99 : 98));
}

// isHidden is used instead of isVisible, so the answer holds even while the tab itself is not
// shown.
bool TfrmToolOutput::ToolbarVisible() const { return !tbOutput->isHidden(); }

void TfrmToolOutput::SetOutputFont(const QFont& font) {
  // A font without a point size, such as a pixel-sized one reporting -1, falls back to 10 points.
  edtOutput->SetEditorFont(font.family(), font.pointSize() > 0 ? font.pointSize() : 10);
}

void TfrmToolOutput::ChooseFont() {
  QFont font = edtOutput->EditorFont();
  if (!TfrmFontChooser::Choose(this, font)) return;
  // The chosen size is capped at 20 points before it is applied and reported through FontChosen.
  if (font.pointSize() > 20) font.setPointSize(20);
  SetOutputFont(font);
  emit FontChosen(font);
}

void TfrmToolOutput::CopyAll() {
  TVelEditor& ed = Model();
  ed.SelectAll();
  ed.CopyToClipboard();
  // The selection is removed again after copying, so copying never leaves the whole buffer
  // selected.
  ed.SelectNone();
}

void TfrmToolOutput::Print() {
  // The printing system every document prints through; a PDF file is always offered as target.
  TVelPrintFlow flow(this, QuorEdit().IniFileName);
  TVelPrintDocument document;
  document.Editor = &Model();
  document.FileName = GetMsg(110);
  document.Spacing = {edtOutput->Presentation().LineSpace, QFontMetrics(edtOutput->EditorFont()).height()};
  // The optional hook lets the owner adjust the flow before the document is printed.
  if (OnPrintFlow) OnPrintFlow(flow);
  flow.Print(document);
}

bool TfrmToolOutput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtOutput && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations pass through untouched, so shortcuts still reach the editor and
    // the window.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QWidget::eventFilter(watched, event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      emit JumpRequested();
      // Returning true consumes the key, so the editor itself never sees Return, Enter or Escape.
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      emit HideRequested();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
