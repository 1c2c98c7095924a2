// The script window's debugger: compiling, running, stepping, break points and going to errors.
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>

#include "scripting/ScriptSession.h"
#include "scripting/qt/ScriptQtTargets.h"
#include "scripting/qt/ScripterEditor.h"
#include "scripting/qt/fScripter.h"
#include "text/VelStrUtils.h"
#include "view/qt/QtAnsi.h"
#include "view/qt/VelEditorWidget.h"

bool TfrmScripter::Paused() const { return m_session->Engine().State() == srsPaused; }

int TfrmScripter::MarkedLine() const { return m_editor->MarkedLine; }

void TfrmScripter::WriteOutput(const QString& line) {
  m_memOutput->appendPlainText(line);
}

// Inserts at the very end without adding a line break, so DebugOutput text runs on from the
// previous text unless it brings its own newline. WriteOutput, by contrast, adds each line as a
// new paragraph.
void TfrmScripter::WriteDebug(const std::string& text) {
  QTextCursor cursor(m_memDebug->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(AnsiToQString(text));
  m_memDebug->setTextCursor(cursor);
}

// Does nothing during a run or without a target editor. It clears the output and lists the
// engine's messages; on failure the output tab is brought to the front.
bool TfrmScripter::CompileScript() {
  if (m_running || !m_target) return false;
  m_memOutput->clear();
  TScriptEngine& engine = m_session->Engine();
  const bool ok = engine.Compile(ScriptText());
  for (const std::string& message : engine.Messages()) WriteOutput(AnsiToQString(message));
  if (ok) WriteOutput(QStringLiteral("Compiled Successfully"));
  else m_pcMessages->setCurrentIndex(0);
  return ok;
}

void TfrmScripter::SyncBreakpoints() {
  // The marks travel with their lines while the script is edited; the engine counts rows.
  TScriptEngine& engine = m_session->Engine();
  engine.ClearBreakpoints();
  const TVelEditorStrings& lines = m_editor->Editor().Lines();
  for (int i = 0; i < lines.Count(); ++i)
    if (lines.GetBreakPoint(i)) engine.SetBreakpoint(i + 1, true);
}

// Runs synchronously: Run returns only when the script ends, while ScriptIdle and ScriptPaused
// keep the window responsive. The editor adapter lives on this stack frame, so the session's
// editor is cleared before the function returns. For a step start, StepInto is requested before
// Run.
void TfrmScripter::Execute(TStart start) {
  if (!CompileScript()) return;
  m_memDebug->clear();
  TScriptWidgetEditor target(*m_target);
  m_session->SetEditor(&target);
  SyncBreakpoints();
  if (start == stStep) m_session->Engine().StepInto();
  m_running = true;
  IdleUpdate();
  const bool ok = m_session->Run();
  m_running = false;
  m_session->SetEditor(nullptr);
  SetMarkedLine(-1);
  if (!ok && m_session->Engine().RuntimeError()) {
    WriteOutput(QString::fromStdString(m_session->Engine().RuntimeError()->Text()));
    m_pcMessages->setCurrentIndex(0);
  }
  IdleUpdate();
  // The close is posted rather than done at once, so it happens after this call stack has unwound.
  if (m_closeAfterRun) QTimer::singleShot(0, this, [this] { close(); });
}

// Applies the engine command, then quits the nested loop in ScriptPaused if there is one, so Run
// goes on.
void TfrmScripter::Continue(void (TScriptEngine::*how)()) {
  (m_session->Engine().*how)();
  if (m_pauseLoop) m_pauseLoop->quit();
}

void TfrmScripter::RunScript() {
  if (Paused()) return Continue(&TScriptEngine::Resume);
  if (!m_running) Execute(stRun);
}

void TfrmScripter::StepInto() {
  if (Paused()) return Continue(&TScriptEngine::StepInto);
  if (!m_running) Execute(stStep);
}

void TfrmScripter::StepOver() {
  if (Paused()) return Continue(&TScriptEngine::StepOver);
  // When not paused, StepOver starts a run exactly as StepInto does.
  if (!m_running) Execute(stStep);
}

void TfrmScripter::PauseScript() { m_session->Engine().Pause(); }

// During a pause, stopping also ends the pause loop. During a plain run, Stop alone ends it.
void TfrmScripter::ResetScript() {
  if (!m_running) return;
  Continue(&TScriptEngine::Stop);
}

void TfrmScripter::ToggleBreakpoint() {
  TVelEditor& ed = m_editor->Editor();
  const int line = ed.CaretY();
  // Flips the break mark on the caret line. During a run the engine's break points are rebuilt at
  // once.
  ed.Lines().SetBreakPoint(line, !ed.Lines().GetBreakPoint(line));
  ed.InvalidateLine(line);
  if (m_running) SyncBreakpoints();
}

// Repaints only the old and the new line; -1 means no marked line.
void TfrmScripter::SetMarkedLine(int line) {
  const int old = m_editor->MarkedLine;
  if (old == line) return;
  m_editor->MarkedLine = line;
  if (old >= 0) m_editor->InvalidateLines(old, old);
  if (line >= 0) m_editor->InvalidateLines(line, line);
}

// Each time the engine reports idle, pending events are processed for up to 20 ms. This keeps the
// window and its stop commands live during a run.
void TfrmScripter::ScriptIdle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

void TfrmScripter::ScriptPaused(int row, int) {
  TVelEditor& ed = m_editor->Editor();
  ed.SetCaretXY({0, row - 1});
  SetMarkedLine(row - 1);
  IdleUpdate();
  emit paused(row);
  // The window goes on working until the user picks how the script goes on.
  QEventLoop loop;
  m_pauseLoop = &loop;
  if (Paused()) loop.exec();
  m_pauseLoop = nullptr;
  SetMarkedLine(-1);
  IdleUpdate();
}

void TfrmScripter::GoToError(QPlainTextEdit* pane) {
  // Finds "(12:7):" anywhere in the caret's block; an empty number reads as 0.
  static const QRegularExpression place(QStringLiteral("[(]([0-9]*):([0-9]*)[)]:"));
  const QRegularExpressionMatch m = place.match(pane->textCursor().block().text());
  if (!m.hasMatch()) return;
  TVelEditor& ed = m_editor->Editor();
  const int line = std::clamp(m.captured(1).toInt() - 1, 0, ed.LineCount() - 1);
  // The message counts bytes from 1; the caret stands on a tab-expanded column.
  const int bytes = std::max(m.captured(2).toInt() - 1, 0);
  const std::string_view text = ed.LineView(line);
  // The byte offset is capped at the line's length before tabs are expanded.
  const int col = GetExpandedPosInStr(text, std::min<int>(bytes, static_cast<int>(text.size())), ed.TabSize());
  ed.SelectNone();
  ed.SetCaretXY({col, line});
  m_editor->setFocus();
}

// A double-click calls GoToError only after the click has moved the cursor. Enter jumps at once,
// and the key is swallowed.
bool TfrmScripter::eventFilter(QObject* watched, QEvent* event) {
  for (QPlainTextEdit* pane : {m_memOutput, m_memDebug}) {
    if (!pane) continue;  // events arrive while the window is being built
    const bool onPane = watched == pane || watched == pane->viewport();
    if (!onPane) continue;
    if (event->type() == QEvent::MouseButtonDblClick) {
      QTimer::singleShot(0, this, [this, pane] { GoToError(pane); });  // after the click placed the cursor
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        GoToError(pane);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}
