/*
 * Carries out the plain editor's file, trim, caret and bookmark operations directly on its
 * TVelEditorStrings, with caret and top line kept as plain numbers. Bookmarks are per-line numbers
 * in the store: -1 marks an unnumbered bookmark and -2 is what clearing writes.
 */
#include "app/DocumentEditor.h"

#include <algorithm>

void TPlainDocumentEditor::LoadFromFile(const std::string& fileName) {
  m_lines.LoadFromFile(fileName);
  // These are reset only after a successful load; if LoadFromFile throws, the previous state
  // stays.
  m_modified = false;
  m_topLine = 1;
  m_caretX = m_caretY = 0;
}

void TPlainDocumentEditor::SaveToFile(const std::string& fileName) { m_lines.SaveToFile(fileName); }

void TPlainDocumentEditor::TrimTrailingSpace() {
  for (int i = 0; i < m_lines.Count(); ++i) {
    std::string_view line = m_lines[i];
    size_t end = line.find_last_not_of(" \t");
    size_t keep = end == std::string_view::npos ? 0 : end + 1;
    if (keep != line.size()) {
      m_lines.SetStrings(i, std::string(line.substr(0, keep)));
      m_modified = true;
    }
  }
}

void TPlainDocumentEditor::GoToPos(int column, int lineNo) {
  int last = std::max(0, m_lines.Count() - 1);
  // Example: lineNo 1 gives index 0, and lineNo 500 in a 10-line document gives index 9. The
  // column is only kept non-negative.
  m_caretY = std::clamp(lineNo - 1, 0, last);
  m_caretX = std::max(0, column);
}

void TPlainDocumentEditor::SetBookmark(int lineIndex, int key) {
  if (lineIndex < 0 || lineIndex >= m_lines.Count()) return;
  if (key >= 0)  // a numbered bookmark lives on one line only
    for (int i = 0; i < m_lines.Count(); ++i)
      if (m_lines.GetBookmarkNo(i) == key) m_lines.SetBookmarkNo(i, -2);
  m_lines.SetBookmarkNo(lineIndex, key < 0 ? -1 : key);
}

std::string TPlainDocumentEditor::GetBookmarkStr() const { return m_lines.BookmarkStr(); }

void TPlainDocumentEditor::ClearBookmarks() {
  for (int i = 0; i < m_lines.Count(); ++i) m_lines.SetBookmarkNo(i, -2);
}
