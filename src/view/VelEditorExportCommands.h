// The editor's export operations (CopyAsHTML, CopyAsRTF, SaveAsHTML, SaveAsRTF) over the
// editor model, its syntax definition and its look. The widget and the script host call these.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "view/VelEditorPresentation.h"

class IVelClipboard;
class TVelEditor;
class TVelEditorExport;
class TVelSyntax;

class TVelEditorExportCommands {
 public:
  // syntax may be nullptr; it colours only while the editor has aeoHighlightSyntax.
  TVelEditorExportCommands(TVelEditor& editor, TVelSyntax* syntax, const TVelEditorPresentation& look)
      : m_editor(editor), m_syntax(syntax), m_look(look) {}

  // The selected lines, whole, from the line of the selection start to the line of its end.
  // Nothing happens (false) without a selection.
  bool CopyAsHTML(IVelClipboard& clipboard, std::string_view header, std::string_view footer);
  // Hands the RTF of the selected lines to putRtf (the clipboard's "text/rtf").
  bool CopyAsRTF(const std::function<void(std::string_view rtf)>& putRtf);
  // The whole document as CR LF lines; raise EFileError.
  void SaveAsHTML(const std::string& fileName, std::string_view header, std::string_view footer);
  void SaveAsRTF(const std::string& fileName);

 private:
  void Configure(TVelEditorExport& exporter) const;
  bool SelectedLines(int& first, int& last) const;

  TVelEditor& m_editor;
  TVelSyntax* m_syntax;
  const TVelEditorPresentation& m_look;
};
