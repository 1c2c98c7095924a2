/*
 * Answers each document query and performs each edit by forwarding it to the wrapped editor.
 */
#include "search/VelEditorFindDocument.h"

#include "text/HangulCode.h"
#include "text/VelEditor.h"

const TVelEditorStrings& TVelEditorFindDocument::DocumentLines() const { return m_editor.Lines(); }
bool TVelEditorFindDocument::HasSelection() const { return m_editor.SelectAvail(); }
// True when the block begins and ends on the same line, whatever its columns.
bool TVelEditorFindDocument::SelectionOnOneLine() const {
  return m_editor.BlockBegin().Line == m_editor.BlockEnd().Line;
}
std::string TVelEditorFindDocument::SelectedText() const { return m_editor.SelText(); }

bool TVelEditorFindDocument::Find(const std::string& text, TVelFindOptions& options) {
  return m_editor.Find(text, options);
}

int TVelEditorFindDocument::ReplaceAll(const std::string& findText, const std::string& replaceText,
                                       TVelFindOptions options, TVelEditorReplaceScope scope) {
  return m_editor.ReplaceAll(findText, replaceText, options, scope);
}

void TVelEditorFindDocument::ReplaceSelection(const std::string& text) {
  // In a Johab-coded editor the replacement is converted before it is inserted; in any other
  // editor it goes in unchanged.
  m_editor.SetSelText(m_editor.HanguelCodeType() == aectJohab ? ConvertHangulCode(text, ToJohab) : text);
}

void TVelEditorFindDocument::CollapseSelectionToStart() {
  // The block's begin is read once and passed to both calls, so the caret and the selection start
  // end up at the same point.
  TVelPoint start = m_editor.BlockBegin();
  m_editor.SetCaretXY(start);
  m_editor.SetSelStart(start);
}
