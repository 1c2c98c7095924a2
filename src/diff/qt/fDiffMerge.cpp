// Merging, deleting and moving between differences, and the two editors following each
// other's scrolling.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "diff/DiffGeometry.h"
#include "diff/qt/VelDiffDivider.h"
#include "diff/qt/fDiff.h"
#include "view/qt/VelEditorWidget.h"

int TfrmDiff::FocusedIndex() const {
  for (TDiffSide side : {dsLeft, dsRight})
    if (m_editors[side]->hasFocus()) return side;
  return m_lastFocused;
}

void TfrmDiff::FocusMoved(QWidget* now) {
  if (!now) return;  // another program's window: the editor keeps its place
  for (TDiffSide side : {dsLeft, dsRight})
    if (now == m_editors[side]) {
      m_lastFocused = side;
      return;
    }
  // The menu bar takes the focus while it is worked from the keyboard; the commands still
  // mean the editor the user was in.
  if (qobject_cast<QMenuBar*>(now) || qobject_cast<QMenu*>(now)) return;
  m_lastFocused = -1;
}

TDiffSide TfrmDiff::FocusedSide() const { return FocusedIndex() == dsLeft ? dsLeft : dsRight; }

void TfrmDiff::MergeFrom(TDiffSide from) {
  // Merging needs hunks of the texts as they stand; after an edit they are compared first.
  WhenCurrent([this, from] {
    TVelEditor& source = Editor(from);
    TVelEditor& target = Editor(OtherSide(from));
    const auto hunk = MergeHunkAt(m_hunks, from, source.CaretY(), source.LineCount());
    if (!hunk) return;
    const auto copied = MergeHunks({*hunk}, from, source, target);
    if (!copied) return;
    // Both sides of the merged difference are shown as equal until the next comparison,
    // which the target's change starts through the refresh timer.
    const TDiffSpan own = HunkSpan(*hunk, from);
    for (int i = own.First; i < own.First + own.Count; ++i) source.Lines().SetDiffMark(i, descUnchanged);
    for (int i = copied->First; i < copied->First + copied->Count; ++i) target.Lines().SetDiffMark(i, descUnchanged);
    MarksChanged();
  });
}

void TfrmDiff::MergeAllFrom(TDiffSide from) {
  WhenCurrent([this, from] {
    if (m_hunks.Count() == 0) return;
    const std::vector<TVelDiffEditScript> all(m_hunks.begin(), m_hunks.end());
    m_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool merged = MergeHunks(all, from, Editor(from), Editor(OtherSide(from))).has_value();
    QApplication::restoreOverrideCursor();
    m_busy = false;
    if (merged) StartComparison(crRefresh);
  });
}

void TfrmDiff::DeleteBlock() {
  const int focused = FocusedIndex();
  if (focused < 0) return;
  TVelEditor& e = Editor(static_cast<TDiffSide>(focused));
  const auto block = MarkedBlockAt(e.Lines(), e.CaretY());
  if (!block || e.HasOption(aeoReadOnly)) return;
  // The lines go with their line breaks, also at the end of the text.
  ReplaceLineSpan(e, {block->First, block->Last - block->First + 1}, {});
}

void TfrmDiff::GoToDifference(bool next) {
  TVelEditor& e = Editor(FocusedSide());
  const auto line = next ? NextMarkedLine(e.Lines(), e.CaretY()) : PrevMarkedLine(e.Lines(), e.CaretY());
  if (!line) return;
  e.SetTopLine(std::clamp(*line - e.VisibleLines() / 2, 0, std::max(0, e.LineCount() - 1)));
  e.SetCaretXY({0, *line});
}

void TfrmDiff::GoToLine(TDiffSide side) {
  QString value;
  if (!InputQueryBox(QApplication::applicationName(), GetMsgQ(24), nullptr, false, value)) return;
  bool number = false;
  const int lineNo = value.trimmed().toInt(&number);
  if (number && lineNo > 0) Editor(side).GoToLine(lineNo);
}

void TfrmDiff::Scrolled(TDiffSide side, int amount) {
  if (m_busy || m_syncing) return;
  m_syncing = true;
  const TVelEditor& me = Editor(side);
  TVelEditor& other = Editor(OtherSide(side));
  const int top = SyncedTopLine(m_hunks, side, me.TopLine(), me.VisibleLines(), other.TopLine(), amount);
  other.SetTopLine(std::clamp(top, 0, std::max(0, other.LineCount() - 1)));
  m_syncing = false;
  m_divider->update();
}

void TfrmDiff::ScrolledHorizontally(TDiffSide side, int amount) {
  if (m_busy || m_syncing) return;
  m_syncing = true;
  TVelEditor& other = Editor(OtherSide(side));
  other.SetLeftCol(other.LeftCol() + amount);
  m_syncing = false;
}
