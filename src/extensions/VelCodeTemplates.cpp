/*
 * Keeps one editor's templates in step with its template file and turns a template name typed
 * before the caret into that template's code. LoadIfChanged reads only when FileName names an
 * existing file other than the one read last, and it records the file's write time.
 * ReloadIfModified compares that time again, so a file rewritten since is read anew. FindCode
 * calls LoadIfChanged first, so a new file name takes effect on the next lookup.
 */
#include "extensions/VelCodeTemplates.h"

#include "text/FileIO.h"
#include "text/VelEditor.h"

void TVelCodeTemplates::Assign(const TVelCodeTemplates& source) {
  m_width = source.m_width;
  m_height = source.m_height;
  m_font = source.m_font;
  m_color = source.m_color;
}

bool TVelCodeTemplates::LoadIfChanged() {
  if (m_fileName.empty() || m_fileName == m_loadedFrom || !ExistingFile(m_fileName)) return false;
  m_loadedFrom = m_fileName;
  std::error_code ec;
  m_loadedTime = std::filesystem::last_write_time(m_fileName, ec);
  m_templates.LoadFromFile(m_fileName);
  return true;
}

bool TVelCodeTemplates::ReloadIfModified() {
  if (m_loadedFrom.empty()) return false;
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(m_loadedFrom, ec);
  if (ec || time == m_loadedTime) return false;
  m_loadedTime = time;
  m_templates.LoadFromFile(m_loadedFrom);
  return true;
}

std::string TVelCodeTemplates::FindCode(std::string_view name) {
  LoadIfChanged();
  // IndexOfName gives -1 for an unknown name, and Items turns -1 into nullptr.
  const TCodeTemplateItem* item = m_templates.Items(m_templates.IndexOfName(name));
  return item ? item->Code : std::string();
}

bool ExpandCodeTemplate(TVelEditor& editor, TVelCodeTemplates& templates) {
  int start = 0;
  const std::string name = editor.CodeTemplateNameBeforeCaret(start);
  if (name.empty()) return false;
  const std::string code = templates.FindCode(name);
  if (code.empty()) return false;
  // Selecting from the name's first column to the caret on the caret's row lets InsertCodeTemplate
  // replace the typed name with the code.
  editor.SetSelStart({start, editor.CaretY()});
  editor.SetSelEnd(editor.CaretXY());
  editor.InsertCodeTemplate(code);
  return true;
}

// Example: caret top (500, 550), row 16, chooser 400 by 100, desktop right 800, bottom 600: p
// starts at (500, 566); 900 > 800 moves X to 100; 666 > 600 moves Y to 450, so the chooser ends at
// the caret row's top.
TVelPixel ChooserPosition(TVelPixel caretTop, int rowHeight, int width, int height, TVelRect desktop) {
  TVelPixel p{caretTop.X, caretTop.Y + rowHeight};
  if (p.X + width > desktop.Right) p.X -= width;
  if (p.Y + height > desktop.Bottom) p.Y -= height + rowHeight;
  return p;
}
