// Editor model: clipboard operations and inserting a file.
#include <algorithm>

#include "text/FileIO.h"
#include "text/VelEditor.h"
#include "text/VelEditorHelpers.h"

using namespace veledit;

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
  m_clipboard->SetText(text, false);
}

void TVelEditor::CutToClipboard() {
  if (!CanEdit() || !SelectAvail()) return;
  CopyToClipboard();
  SetSelTextImpl("", false);
  FireChanged();
}

void TVelEditor::PasteFromClipboard() {
  if (!CanEdit() || !m_clipboard || !m_clipboard->HasText()) return;
  std::string text = m_clipboard->GetText();
  bool asBlock = !m_wordWrap && (m_blockMode == abmColumn || m_clipboard->IsColumnBlock());
  PasteText(text, asBlock);
}

void TVelEditor::PasteText(const std::string& text, bool asColumnBlock) {
  UpdateGuard guard(*this);
  TVelPoint before = m_caret;
  int firstRecord = m_undoList.Count();
  TVelBlockMode saved = m_blockMode;
  if (asColumnBlock && m_blockMode != abmColumn) {
    // A block copied in column mode goes back in as a block; a stream selection is removed first.
    ReplaceSelectionByNothing();
    before = m_caret;
    m_blockMode = abmColumn;
    SetSelStart(m_caret);
  }
  SetSelTextImpl(text, false);
  m_blockMode = saved;
  LinkRecordsSince(firstRecord);
  if (asColumnBlock && m_options.Contains(aeoKeepCaretAfterColumnPaste)) {
    PutCaret(before);
    SetSelStart(m_caret);
  }
  ClearFixup();
  FireChanged();
}

void TVelEditor::InsertFile(const std::string& fileName, TVelInsertPos insertPos) {
  if (!CanEdit()) return;
  UpdateGuard guard(*this);
  int firstRecord = m_undoList.Count();
  ReplaceSelectionByNothing();
  if (!FileExists(fileName)) return;
  TVelEditorStrings file;
  file.LoadFromFile(fileName);
  if (file.Count() == 0) return;
  std::string text = file.GetTextStr();
  if (text.empty() || (text.back() != '\n' && text.back() != '\r')) text += m_lines->LineBreakText();
  TVelBlockMode saved = m_blockMode;
  m_blockMode = abmLine;
  switch (insertPos) {
    case afpTop:
      SetCaretXY({0, 0});
      SetSelStart(m_caret);
      SetSelTextImpl(text, false);
      break;
    case afpEnd:
      MoveToBottom();
      if (m_caret.Col != 0) InsertNewLine();
      SetSelTextImpl(text, false);
      break;
    case afpCurrent:
      if (m_caret.Col != 0) InsertNewLine();
      SetSelTextImpl(text, false);
      if (m_caret.Col != 0) InsertNewLine();
      break;
  }
  m_blockMode = saved;
  // The whole insertion is one step.
  LinkRecordsSince(firstRecord);
  ClearFixup();
}
