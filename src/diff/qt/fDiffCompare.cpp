// Comparing: loading both files, running the engine on a thread of its own over a copy of the
// texts, showing its progress, and marking the lines when the result is still current.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "diff/DiffFileCheck.h"
#include "diff/qt/VelDiffDivider.h"
#include "diff/qt/VelDiffOverview.h"
#include "diff/qt/fDiff.h"
#include "view/qt/VelEditorWidget.h"

namespace {

// A comparison shorter than this shows no progress bar (it would only flicker).
constexpr int ProgressDelayMs = 300;

}  // namespace

void TfrmDiff::CompareFiles() {
  const QString names[2] = {FileField(dsLeft), FileField(dsRight)};
  if (names[dsLeft].isEmpty() || names[dsRight].isEmpty()) return;
  for (TDiffSide side : {dsLeft, dsRight})
    if (ReportFileProblem(names[side])) return;
  for (TDiffSide side : {dsLeft, dsRight})
    if (!AskSaveChanges(side)) return;
  m_settings.Source1.Add(names[dsLeft].toStdString());
  m_settings.Source2.Add(names[dsRight].toStdString());
  FillRecentMenu(dsLeft);
  FillRecentMenu(dsRight);
  m_job.reset();
  m_busy = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool loaded = LoadSide(dsLeft, names[dsLeft]) && LoadSide(dsRight, names[dsRight]);
  QApplication::restoreOverrideCursor();
  m_busy = false;
  if (loaded) StartComparison(crExplicit);
  else ClearComparison(QString());
}

void TfrmDiff::StartComparison(TCompareReason reason) {
  m_refreshTimer->stop();
  m_job.reset();  // a comparison of older texts is cancelled; its result would be stale
  TDiffOptions options = m_settings.Options;
  options.TabSize = Editor(dsLeft).TabSize();
  m_jobVersion = m_textVersion;
  m_jobReason = reason;
  const quint64 generation = ++m_generation;
  // The texts are copied here, on the window thread, so that editing may go on meanwhile.
  m_job = std::make_unique<TDiffCompareJob>(
      options, TDiffTexts(Editor(dsLeft).Lines(), Editor(dsRight).Lines()), [this, generation] {
        QMetaObject::invokeMethod(this, [this, generation] { ComparisonEnded(generation); }, Qt::QueuedConnection);
      });
  m_job->Start();
  m_jobClock.start();
  m_progressTimer->start();
}

void TfrmDiff::ComparisonEnded(quint64 generation) {
  if (!m_job || generation != m_generation) return;  // a cancelled or replaced comparison
  std::unique_ptr<TDiffCompareJob> job = std::move(m_job);
  job->Wait();
  m_progressTimer->stop();
  m_progress->hide();
  m_cancelButton->hide();
  switch (job->State()) {
    case djsFinished:
      if (m_jobVersion != m_textVersion) {
        // Edited meanwhile: these hunks describe older texts; the next comparison follows.
        if (!m_refreshTimer->isActive()) m_refreshTimer->start();
        return;
      }
      m_comparedVersion = m_jobVersion;
      ShowComparison(job->EditScripts());
      if (m_jobReason == crExplicit && m_counts.Identical())
        ShowInformation(this, GetMsgQ(MsgDiffIdentical), QApplication::applicationName());
      if (auto command = std::exchange(m_pending, nullptr)) command();
      return;
    case djsCancelled:
      m_pending = nullptr;
      ClearComparison(GetMsgQ(MsgDiffCancelled));
      return;
    case djsFailed:
    case djsRunning:
      m_pending = nullptr;
      ClearComparison(GetMsgQ(MsgDiffFailed, QString::fromStdString(job->Error())));
      ShowWarning(this, GetMsgQ(MsgDiffFailed, QString::fromStdString(job->Error())), QApplication::applicationName());
      return;
  }
}

void TfrmDiff::ShowComparison(const TVelDiffEditScripts& hunks) {
  m_hunks = hunks;
  m_hunksValid = true;
  m_counts = ApplyDiffMarks(m_hunks, Editor(dsLeft).Lines(), Editor(dsRight).Lines());
  ++m_comparisonsShown;
  m_panels[0]->clear();
  MarksChanged();
  UpdateStatusPanels();
}

void TfrmDiff::ClearComparison(const QString& status) {
  m_hunks.Clear();
  m_hunksValid = false;
  ClearDiffMarks(Editor(dsLeft).Lines());
  ClearDiffMarks(Editor(dsRight).Lines());
  m_counts = {};
  m_panels[0]->setText(status);
  MarksChanged();
  UpdateStatusPanels();
}

void TfrmDiff::CancelComparison() {
  if (m_job) m_job->Cancel();  // the end of the job reports it
}

void TfrmDiff::ShowProgress() {
  if (!m_job) {
    m_progressTimer->stop();
    return;
  }
  if (m_jobClock.elapsed() < ProgressDelayMs) return;
  const int permille = m_job->Permille();
  if (m_cancelButton->text().isEmpty()) m_cancelButton->setText(GetMsgQ(14));
  m_progress->show();
  m_cancelButton->show();
  m_progress->setValue(permille);
  m_panels[0]->setText(GetMsgQ(MsgDiffComparing, permille / 10));
}

bool TfrmDiff::HunksCurrent() const { return m_hunksValid && m_comparedVersion == m_textVersion; }

void TfrmDiff::WhenCurrent(std::function<void()> command) {
  if (HunksCurrent()) {
    command();
    return;
  }
  m_pending = std::move(command);
  if (!m_job || m_jobVersion != m_textVersion) StartComparison(crRefresh);
}

void TfrmDiff::TextChanged(TDiffSide side) {
  m_overviews[side]->MarksChanged();  // lines moved under the marks
  if (!m_busy) m_refreshTimer->start();
}

void TfrmDiff::OptionsChanged() { StartComparison(crRefresh); }

void TfrmDiff::UpdateStatusPanels() {
  m_panels[1]->setText(QString::number(m_counts.Additions) + ' ' + GetMsgQ(MsgDiffAdditions));
  m_panels[2]->setText(QString::number(m_counts.Deletions) + ' ' + GetMsgQ(MsgDiffDeletions));
  m_panels[3]->setText(QString::number(m_counts.Changes) + ' ' + GetMsgQ(MsgDiffChanges));
}

void TfrmDiff::MarksChanged() {
  for (TDiffSide side : {dsLeft, dsRight}) {
    m_overviews[side]->MarksChanged();
    m_editors[side]->InvalidateAll();
  }
  m_divider->update();
}
