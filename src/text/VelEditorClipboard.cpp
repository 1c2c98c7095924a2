// Editor model: clipboard operations and inserting a file.
#include <algorithm>

#include "text/FileIO.h"
#include "text/VelEditor.h"
#include "text/VelEditorHelpers.h"

using namespace veledit;

// With a selection, its text goes to the clipboard, flagged as a column block only in column mode.
// Without one, the aeoCopyLine option copies the caret line plus the line break as stream text.
// With neither, the clipboard is left unchanged.
void TVelEditor::CopyToClipboard() {
  if (!m_clipboard) return;
  if (SelectAvail()) {
    m_clipboard->SetText(SelText(), m_blockMode == abmColumn);
  } else if (m_options.Contains(aeoCopyLine)) {
    std::string text = CurLine();
    text += m_lines->LineBreakText();
    m_clipboard->SetText(text, false);
  }
}

void TVelEditor::AppendToClipboard() {
  if (!m_clipboard) return;
  // An empty clipboard makes appending the same as copying, so that path can still set the column
  // flag.
  if (!m_clipboard->HasText()) {
    CopyToClipboard();
    return;
  }
  std::string text = m_clipboard->GetText();
  if (SelectAvail()) {
    text += SelText();
  } else if (m_options.Contains(aeoCopyLine)) {
    text += CurLine();
    text += m_lines->LineBreakText();
  } else {
    // Nothing to append: the clipboard keeps what it holds.
    return;
  }
  // Appended text is always stored as stream text, even when the selection was a column block.
  m_clipboard->SetText(text, false);
}

void TVelEditor::CutToClipboard() {
  if (!CanEdit() || !SelectAvail()) return;
  WrapStep wrap(*this);
  // The copy must come before the removal, because SetSelTextImpl with empty text clears the
  // selection that SelText reads.
  CopyToClipboard();
  SetSelTextImpl("", false);
  FireChanged();
}

void TVelEditor::PasteFromClipboard() {
  if (!CanEdit() || !m_clipboard || !m_clipboard->HasText()) return;
  WrapStep wrap(*this);
  std::string text = m_clipboard->GetText();
  // A paste goes in as a column block only without word wrap, and then when either the editor is
  // in column mode or the clipboard content was flagged as a column block.
  bool asBlock = !m_wordWrap && (m_blockMode == abmColumn || m_clipboard->IsColumnBlock());
  PasteText(text, asBlock);
}

void TVelEditor::PasteText(const std::string& text, bool asColumnBlock) {
  UpdateGuard guard(*this);
  TVelPoint before = m_caret;
  // Every undo record added from here on is linked by LinkRecordsSince into one step.
  int firstRecord = m_undoList.Count();
  TVelBlockMode saved = m_blockMode;
  if (asColumnBlock && m_blockMode != abmColumn) {
    // A block copied in column mode goes back in as a block; a stream selection is removed first.
    ReplaceSelectionByNothing();
    // Removing the stream selection moves the caret, so the starting point is read again.
    before = m_caret;
    m_blockMode = abmColumn;
    // Collapsing the selection at the caret makes SetSelTextImpl insert rather than replace.
    SetSelStart(m_caret);
  }
  SetSelTextImpl(text, false);
  m_blockMode = saved;
  LinkRecordsSince(firstRecord);
  if (asColumnBlock && m_options.Contains(aeoKeepCaretAfterColumnPaste)) {
    // With aeoKeepCaretAfterColumnPaste, the caret returns to the block's top-left corner instead
    // of staying after the last pasted piece.
    PutCaret(before);
    SetSelStart(m_caret);
  }
  ClearFixup();
  FireChanged();
}

void TVelEditor::InsertFile(const std::string& fileName, TVelInsertPos insertPos) {
  if (!CanEdit()) return;
  WrapStep wrap(*this, -1, insertPos != afpCurrent);
  UpdateGuard guard(*this);
  int firstRecord = m_undoList.Count();
  // The selection is removed before the file is checked, so a missing or empty file still leaves
  // the selection deleted.
  ReplaceSelectionByNothing();
  if (!FileExists(fileName)) return;
  TVelEditorStrings file;
  file.LoadFromFile(fileName);
  if (file.Count() == 0) return;
  std::string text = file.GetTextStr();
  // The text must end with a break so that it goes in as whole lines. For example, "a\nb" becomes
  // "a\nb" plus the editor's break text.
  if (text.empty() || (text.back() != '\n' && text.back() != '\r')) text += m_lines->LineBreakText();
  TVelBlockMode saved = m_blockMode;
  // Line mode is forced so that SetSelTextImpl inserts a stream rather than column pieces.
  m_blockMode = abmLine;
  switch (insertPos) {
    case afpTop:
      SetCaretXY({0, 0});
      SetSelStart(m_caret);
      SetSelTextImpl(text, false);
      break;
    case afpEnd:
      MoveToBottom();
      // If the last line has text before the caret, a new line is started first, so the file
      // begins on a line of its own.
      if (m_caret.Col != 0) InsertNewLine();
      SetSelTextImpl(text, false);
      break;
    case afpCurrent:
      if (m_caret.Col != 0) InsertNewLine();
      SetSelTextImpl(text, false);
      // A second break is added only if the insertion did not leave the caret at a line start.
      if (m_caret.Col != 0) InsertNewLine();
      break;
  }
  m_blockMode = saved;
  // The whole insertion is one step.
  LinkRecordsSince(firstRecord);
  ClearFixup();
}

bool TVelEditor::DropSelection(TVelPoint target, bool copy) {
  if (m_options.Contains(aeoReadOnly) || !SelectAvail()) return false;
  // The target is clamped into the text. A locked line refuses the drop. Without scroll-past-end,
  // a stream drop is pulled back to the line end.
  target = ClampPoint(target);
  if (m_lines->GetLock(target.Line)) return false;
  if (!m_options.Contains(aeoScrollPastEOL) && m_blockMode == abmLine)
    target.Col = std::min(target.Col, ExpandedLineLength(target.Line));
  TVelPoint from = BlockBegin(), to = BlockEnd();
  // Column mode tests the rectangle, with its right column exclusive. Stream mode tests the
  // half-open range [from, to). A drop inside the selection cancels it and returns false.
  bool inside = m_blockMode == abmColumn
                    ? target.Line >= from.Line && target.Line <= to.Line && target.Col >= from.Col && target.Col < to.Col
                    : !(target < from) && target < to;
  if (inside) {
    SelectNone();
    return false;
  }
  WrapStep wrap(*this, target.Line);
  UpdateGuard guard(*this);
  int firstRecord = m_undoList.Count();
  // Undo gives back the selection and the caret as they were before the drag.
  AddUndo(aukSelect, m_caret, m_caret, m_selAnchor, m_selEnd, "", false, false, m_blockMode);
  std::string text = SelText();
  int64_t targetOffset = 0, removed = 0;
  if (!copy && m_blockMode == abmLine) {
    TVelPoint start = DeletionStart();
    // Byte offsets are taken before the deletion. removed spans from DeletionStart to the block
    // end, so it includes a start lying beyond a line end.
    targetOffset = TextOffset(target);
    removed = TextOffset(to) - TextOffset(start);
    from = start;
  }
  if (!copy) {
    SetSelTextImpl("", false);
    // The removed text shifts what lies after it.
    if (m_blockMode == abmLine) {
      // Counted in bytes of the whole text, so soft breaks that move with the deletion do not
      // matter; a drop is rare enough for a walk over the lines.
      if (!(target < to)) target = PointAtTextOffset(targetOffset - removed);
    } else if (target.Line >= from.Line && target.Line <= to.Line && target.Col >= to.Col) {
      // On the block's lines, a target right of the block moves left by the block width. For
      // example, block columns 4 to 8 and target column 12 give 8.
      target.Col -= to.Col - from.Col;
    }
  }
  SetSelStart(target);
  PutCaret(target);
  TVelPoint start = m_caret;
  SetSelTextImpl(text, false);
  LinkRecordsSince(firstRecord);
  TVelPoint end = m_caret;
  // The dropped text ends up selected, from where it went in to where the caret stopped.
  SetSelStart(start);
  SetSelEnd(end);
  // The last record takes the caret as the drop leaves it.
  if (m_undoList.Count() > firstRecord) m_undoList.Last()->CaretAfter = m_caret;
  ClearFixup();
  return true;
}

int64_t TVelEditor::TextOffset(TVelPoint pos) const {
  int64_t offset = 0;
  int line = std::clamp(pos.Line, 0, LineCount() - 1);
  for (int l = 0; l < line; ++l) {
    offset += static_cast<int64_t>(m_lines->Strings(l).size());
    if (!m_lines->GetBreaked(l + 1)) offset += 1;  // a real line break counts as one
  }
  std::string_view raw = m_lines->Strings(line);
  // The column is turned into bytes and clamped to the line, so virtual space adds nothing.
  return offset + std::min<int64_t>(GetActualPosInStr(raw, pos.Col), static_cast<int64_t>(raw.size()));
}

// Inverse of TextOffset. An offset equal to a line's size resolves to that line's end, not the
// next line's start. For example, with "ab" and "cd", offset 2 gives (2, 0) and offset 3 gives (0,
// 1). The last line takes any larger offset, clamped to its end.
TVelPoint TVelEditor::PointAtTextOffset(int64_t offset) const {
  for (int l = 0; l < LineCount(); ++l) {
    std::string_view raw = m_lines->Strings(l);
    int64_t size = static_cast<int64_t>(raw.size());
    bool last = l == LineCount() - 1;
    if (offset <= size || last) {
      int count = static_cast<int>(std::clamp<int64_t>(offset, 0, size));
      return {GetExpandedPosInStr(raw, count), l};
    }
    offset -= size;
    if (!m_lines->GetBreaked(l + 1)) offset -= 1;
  }
  // Reached only when there are no lines.
  return {0, LineCount() - 1};
}
