// Editor model: recording changes and replaying them (undo and redo).
#include <algorithm>

#include "text/VelEditor.h"
#include "text/FileIO.h"
#include "text/VelEditorHelpers.h"

using namespace veledit;

namespace {
// order[k] = j (line k came from j) becomes inverse[j] = k (line j goes back to k).
std::vector<int> InverseOrder(const std::vector<int>& order) {
  // Builds the inverse by placing each k at index order[k], so order must hold each of 0..n-1
  // once; for example {2,0,1} gives {1,2,0}.
  std::vector<int> inverse(order.size());
  for (size_t k = 0; k < order.size(); ++k) inverse[static_cast<size_t>(order[k])] = static_cast<int>(k);
  return inverse;
}

// Sets the flag for the length of one Undo or Redo and clears it on scope exit, including when an
// exception leaves. While it is set, AddUndo records nothing, so the edits the replay makes do not
// stack new records.
struct ReplayGuard {
  bool& flag;
  explicit ReplayGuard(bool& f) : flag(f) { flag = true; }
  ~ReplayGuard() { flag = false; }
};
}  // namespace

// Appends one record. Undo replays records from the end, and a record with Linked set is undone
// together with the record before it.
void TVelEditor::AddUndo(TVelUndoKind kind, TVelPoint caretBefore, TVelPoint caretAfter, TVelPoint rangeStart,
                         TVelPoint rangeEnd, std::string text, bool linked, bool reselect, TVelBlockMode blockMode) {
  // Redo records describe a text that a new edit has just changed: replaying them would
  // put text at stale positions.
  if (m_replaying) return;
  // Below the save point, the records that led back to it go with the redo list.
  if (m_undoList.Count() < m_savedDepth) m_savedDepth = -1;
  m_redoList.Clear();
  m_undoList.Add(kind, blockMode, caretBefore, caretAfter, rangeStart, rangeEnd, std::move(text), linked, reselect);
}

// Line k of the block first..last takes the line that was at first+order[k]. The record is linked
// to the one before it, so an Undo that reaches it goes on to that earlier record.
void TVelEditor::ReorderLinesRecorded(int first, std::vector<int> order, TVelPoint caret) {
  const int last = first + static_cast<int>(order.size()) - 1;
  m_lines->ReorderLines(first, order);
  AddUndo(aukReorder, caret, caret, {0, first}, {0, last}, "", true);
  // AddUndo adds nothing during a replay, so Last() would then be some other record; the order is
  // only attached outside a replay because AddUndo has no parameter for it.
  if (!m_replaying) m_undoList.Last()->Order = std::move(order);
}

// Records from index count+1 on get Linked; the record at index count is left as it was and heads
// the group. With six records and count 3, one Undo replays 5, 4 and 3, and stops after 3 unless 3
// was already linked.
void TVelEditor::LinkRecordsSince(int count) {
  for (int i = count + 1; i < m_undoList.Count(); ++i) m_undoList.Items(i)->Linked = true;
}

void TVelEditor::RecordLinesReplaced(int first, const std::vector<std::string>& oldLines,
                                     const std::vector<std::string>& newLines, TVelPoint caretBefore,
                                     TVelPoint caretAfter, bool linked) {
  // A range needs a last line to take its end column from, so an empty list records nothing.
  if (oldLines.empty() || newLines.empty()) return;
  std::string_view brk = m_lines->LineBreakText();
  auto join = [&](const std::vector<std::string>& lines) {
    size_t total = 0;
    for (const std::string& l : lines) total += l.size() + brk.size();
    std::string out;
    out.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) out += brk;
      out += lines[i];
    }
    return out;
  };
  // The end column of each range is the tab-expanded width of its last line. With old lines
  // {"ab","cd"} at first 5, the range runs {0,5}..{2,6} and the text is "ab", break, "cd", with no
  // trailing break.
  auto width = [&](const std::string& line) { return GetExpandedPosInStr(line, static_cast<int>(line.size())); };
  int oldLast = first + static_cast<int>(oldLines.size()) - 1;
  int newLast = first + static_cast<int>(newLines.size()) - 1;
  AddUndo(aukDelete, caretBefore, caretBefore, {0, first}, {width(oldLines.back()), oldLast}, join(oldLines), linked);
  // The insert is always linked to the delete before it, so one Undo restores both.
  AddUndo(aukInsert, caretBefore, caretAfter, {0, first}, {width(newLines.back()), newLast}, join(newLines), true);
}

void TVelEditor::ReplaceLinesRecorded(int first, int last, const std::vector<std::string>& newLines,
                                      TVelPoint caretBefore, TVelPoint caretAfter, bool linked) {
  // Bad bounds or an empty replacement leave the document untouched and record nothing.
  if (first < 0 || last < first || last >= LineCount() || newLines.empty()) return;
  UpdateGuard guard(*this);
  // The old text is copied before any change because the delete record needs it.
  std::vector<std::string> oldLines = CopyLines(first, last);
  int oldCount = last - first + 1;
  int newCount = static_cast<int>(newLines.size());
  int common = std::min(oldCount, newCount);
  for (int i = 0; i < common; ++i) SetLineRaw(first + i, newLines[static_cast<size_t>(i)]);
  if (newCount > oldCount) {
    m_lines->InsertLines(first + oldCount, std::vector<std::string>(newLines.begin() + oldCount, newLines.end()));
    for (int i = first + oldCount; i < first + newCount; ++i) m_lines->SetModified(i, true);
  } else if (newCount < oldCount) {
    m_lines->DeleteLines(first + newCount, oldCount - newCount);
  }
  RecordLinesReplaced(first, oldLines, newLines, caretBefore, caretAfter, linked);
  PutCaret(caretAfter);
}

// --- replay ---

void TVelEditor::ReplaySelect(TVelPoint a, TVelPoint b) {
  SetSelStart(a);
  SetSelEnd(b);
}

void TVelEditor::ReplayCaret(TVelPoint p) {
  PutCaretY(p.Line);
  PutCaretX(p.Col);
}

// Pops records from the end, replays each in reverse and moves it onto the redo list. It keeps
// going while the popped record was Linked. Each record is replayed in its own block mode, so
// column edits come back as columns; the current mode is restored afterwards.
void TVelEditor::Undo() {
  if (m_undoList.Empty()) return;
  {
    UpdateGuard guard(*this);
    ReplayGuard replay(m_replaying);
    bool linked = false;
    do {
      // The reference stays valid until the record is moved away below, and Linked is read before
      // that move.
      const TVelUndoItem& item = *m_undoList.Last();
      TVelBlockMode saved = m_blockMode;
      SetBlockMode(item.BlockMode);
      switch (item.Kind) {
        case aukInsert:
          ReplaySelect(item.RangeStart, item.RangeEnd);
          DeleteSelection();
          ReplayCaret(item.CaretBefore);
          break;
        case aukDelete:
          SetSelStart(m_caret);
          ReplayCaret(item.RangeStart);
          InsertText(item.Text, false);
          if (item.Reselect) ReplaySelect(item.RangeStart, item.RangeEnd);
          ReplayCaret(item.CaretBefore);
          break;
        case aukSelect:
          ReplaySelect(item.RangeStart, item.RangeEnd);
          ReplayCaret(item.CaretBefore);
          break;
        case aukReorder:
          m_lines->ReorderLines(item.RangeStart.Line, InverseOrder(item.Order));
          ReplayCaret(item.CaretBefore);
          break;
      }
      SetBlockMode(saved);
      linked = item.Linked;
      // Moved, not copied: a record may hold the text of a whole document.
      m_redoList.Push(std::move(*m_undoList.Last()));
      m_undoList.DeleteLast();
    } while (linked && !m_undoList.Empty());
    ClearFixup();
  }
  CheckSavePoint();
  FireChanged();
}

// Replays in forward order and keeps going while the next redo record is Linked, so a group comes
// back as a whole.
void TVelEditor::Redo() {
  if (m_redoList.Empty()) return;
  {
    UpdateGuard guard(*this);
    ReplayGuard replay(m_replaying);
    do {
      const TVelUndoItem& item = *m_redoList.Last();
      TVelBlockMode saved = m_blockMode;
      SetBlockMode(item.BlockMode);
      switch (item.Kind) {
        case aukInsert:
          SetSelStart(m_caret);
          ReplayCaret(item.RangeStart);
          InsertText(item.Text, false);
          if (item.Reselect) ReplaySelect(item.RangeStart, item.RangeEnd);
          ReplayCaret(item.CaretAfter);
          break;
        case aukDelete:
          ReplaySelect(item.RangeStart, item.RangeEnd);
          DeleteSelection();
          ReplayCaret(item.CaretAfter);
          break;
        case aukSelect:
          ReplaySelect(item.RangeStart, item.RangeEnd);
          ReplayCaret(item.CaretAfter);
          break;
        case aukReorder:
          m_lines->ReorderLines(item.RangeStart.Line, item.Order);
          ReplayCaret(item.CaretAfter);
          SetSelStart(m_caret);
          break;
      }
      SetBlockMode(saved);
      m_undoList.Push(std::move(*m_redoList.Last()));
      m_redoList.DeleteLast();
    } while (!m_redoList.Empty() && m_redoList.Last()->Linked);
    ClearFixup();
  }
  CheckSavePoint();
  FireChanged();
}

// --- save point ---

void TVelEditor::MarkSavePoint(const std::string& file) {
  // CheckSavePoint clears the modified flag only when the undo count equals this depth. AddUndo
  // sets the depth to -1 once an edit is made below it, so the document then stays modified until
  // the next save.
  m_savedDepth = m_undoList.Count();
  m_savedFile = file;
}

void TVelEditor::CheckSavePoint() {
  if (m_modified && m_undoList.Count() == m_savedDepth && MatchesSavedText()) m_modified = false;
}

bool TVelEditor::MatchesSavedText() {
  // With no saved file, only a single empty line counts as unchanged.
  if (m_savedFile.empty()) return LineCount() == 1 && m_lines->Strings(0).empty();
  // The file itself is the reference: a change the undo lists do not know of (or a change on
  // disk) keeps the document modified.
  try {
    bool exists = true;
    const TFileBytes file = ReadFileBytes(m_savedFile, &exists);
    if (!exists) return false;
    const std::string_view saved = file.View();
    size_t at = 0;
    bool same = true;
    m_lines->EncodeTo([&](std::string_view piece) {
      if (!same) return;
      // The size test keeps compare inside the file. Once a piece differs, later pieces are
      // skipped, and the final at == size check catches a file that is longer than the document.
      same = piece.size() <= saved.size() - at && saved.compare(at, piece.size(), piece) == 0;
      at += piece.size();
    });
    return same && at == saved.size();
  } catch (const EFileError&) {
    return false;
  }
}
