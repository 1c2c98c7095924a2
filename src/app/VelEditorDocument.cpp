/*
 * Holds the document operations that need more than one editor call; the other members forward
 * inline.
 */
#include "app/VelEditorDocument.h"

#include "text/FileIO.h"

void TVelEditorDocument::SetReadOnly(bool value) {
  // The whole option set is copied back, so all other options stay as they were.
  TVelEditorOptions options = m_editor->Options();
  options.Set(aeoReadOnly, value);
  m_editor->SetOptions(options);
}

void TVelEditorDocument::SaveToFile(const std::string& fileName) {
  const bool readOnly = ReadOnly();
  if (readOnly) SetReadOnly(false);
  bool written = false;
  try {
    written = m_editor->SaveToFile(fileName);
  } catch (...) {
    // Restoring before rethrowing keeps a failed write from leaving the document editable.
    if (readOnly) SetReadOnly(true);
    throw;
  }
  if (readOnly) SetReadOnly(true);
  if (!written) throw EFileError(fileName, "the editor refused to write the document");
}

void TVelEditorDocument::TrimTrailingSpace() {
  TVelEditorStrings& lines = m_editor->Lines();
  bool changed = false;
  m_editor->BeginUpdate();
  for (int i = 0; i < lines.Count(); ++i) {
    std::string_view line = lines[i];
    // For example, "ab" followed by a space and a tab gives end 1 and keeps 2; an all-blank line
    // keeps 0.
    size_t end = line.find_last_not_of(" \t");
    size_t keep = end == std::string_view::npos ? 0 : end + 1;
    if (keep == line.size()) continue;
    m_editor->SetLine(i, std::string(line.substr(0, keep)));
    changed = true;
  }
  m_editor->EndUpdate();
  // Trimming a file with no trailing blanks leaves it unmodified.
  if (changed) m_editor->SetModified(true);
}
