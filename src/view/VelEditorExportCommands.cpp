/*
 * Each command builds a fresh TVelEditorExport over the editor's lines and runs Configure on it,
 * so the current editor options and look are read on every call. Copy commands export only the
 * selected lines and return false without a selection; save commands always export the whole
 * document.
 */
#include "view/VelEditorExportCommands.h"

#include <algorithm>

#include "text/VelEditor.h"
#include "view/VelEditorExport.h"

void TVelEditorExportCommands::Configure(TVelEditorExport& exporter) const {
  // The definition colours only while the editor has aeoHighlightSyntax; otherwise lines export as
  // plain runs.
  const bool highlight = m_syntax && m_editor.Options().Contains(aeoHighlightSyntax);
  exporter.SetSyntax(highlight ? m_syntax : nullptr);
  exporter.SetTabSize(m_editor.TabSize());
  exporter.SetJohab(m_editor.HanguelCodeType() == aectJohab);
  TVelSyntaxFont font;
  font.Name = m_look.FontName;
  font.Size = m_look.FontSize;
  exporter.SetFont(font);
  exporter.SetFontColor(m_look.FontColor);
  exporter.SetBackColor(m_look.Color);
}

bool TVelEditorExportCommands::SelectedLines(int& first, int& last) const {
  if (!m_editor.SelectAvail()) return false;
  // min and max cover a selection made backwards; columns are ignored, so a partly selected line
  // exports whole.
  first = std::min(m_editor.SelStart().Line, m_editor.SelEnd().Line);
  last = std::max(m_editor.SelStart().Line, m_editor.SelEnd().Line);
  return true;
}

bool TVelEditorExportCommands::CopyAsHTML(IVelClipboard& clipboard, std::string_view header, std::string_view footer) {
  int first, last;
  if (!SelectedLines(first, last)) return false;
  TVelEditorExport exporter(m_editor.Lines());
  Configure(exporter);
  clipboard.SetText(exporter.HTML(first, last, header, footer), false);
  return true;
}

bool TVelEditorExportCommands::CopyAsRTF(const std::function<void(std::string_view rtf)>& putRtf) {
  int first, last;
  if (!SelectedLines(first, last)) return false;
  TVelEditorExport exporter(m_editor.Lines());
  Configure(exporter);
  putRtf(exporter.RTF(first, last));
  return true;
}

void TVelEditorExportCommands::SaveAsHTML(const std::string& fileName, std::string_view header,
                                          std::string_view footer) {
  TVelEditorExport exporter(m_editor.Lines());
  Configure(exporter);
  exporter.SaveAsHTML(fileName, header, footer);
}

void TVelEditorExportCommands::SaveAsRTF(const std::string& fileName) {
  TVelEditorExport exporter(m_editor.Lines());
  Configure(exporter);
  exporter.SaveAsRTF(fileName);
}
