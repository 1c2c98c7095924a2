// HTML and RTF forms of a range of lines with the colours of the syntax scanner.
// The editor's CopyAsHTML/CopyAsRTF/SaveAsHTML/SaveAsRTF build on this class.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/VelTypes.h"
#include "view/VelDataFolders.h"
#include "view/VelKeyValueSettings.h"
#include "view/VelSyntax.h"

class TVelEditorStrings;

class TVelEditorExport {
 public:
  explicit TVelEditorExport(TVelEditorStrings& lines) : m_lines(lines) {}

  // The definition to colour with; nullptr (or highlighting off in the editor) exports every
  // line as one run in the default colour.
  void SetSyntax(TVelSyntax* syntax) { m_syntax = syntax; }
  void SetTabSize(int tabSize) { m_tabSize = tabSize; }
  void SetFont(const TVelSyntaxFont& font) { m_font = font; }
  void SetFontColor(TColor color) { m_fontColor = color; }
  void SetBackColor(TColor color) { m_backColor = color; }
  // The lines hold Johab codes: each is exported converted to Wansung.
  void SetJohab(bool value) { m_johab = value; }
  // Turns system colours ($80000000 + index) into RGB; by default the classic desktop palette.
  std::function<TColor(TColor)> ResolveColor = DefaultColor;

  // Lines first..last (0-based, inclusive), each list line followed by CR LF; the footer follows
  // the "</PRE>" line as it stands.
  std::string HTML(int firstLine, int lastLine, std::string_view header, std::string_view footer);
  std::string RTF(int firstLine, int lastLine);
  // Whole document, written as lines ending with CR LF. Raise EFileError.
  void SaveAsHTML(const std::string& fileName, std::string_view header, std::string_view footer);
  void SaveAsRTF(const std::string& fileName);

  static std::string EscapeHTML(std::string_view text);
  static TColor DefaultColor(TColor color);
  // Header and footer texts when [General] UseHeaderFooterOnHTML reads true, else both empty;
  // a missing or unreadable file, or one that is no regular file, gives an empty text.
  static void ReadHeaderFooter(const TVelKeyValueSettings& settings, const TVelDataFolders& folders,
                               std::string& header, std::string& footer);
  static constexpr const char* HeaderFile = "htmlheader.dat";
  static constexpr const char* FooterFile = "htmlfooter.dat";

 private:
  // Calls visit with the runs of every line of the range, scanned in order.
  void ForEachLine(int firstLine, int lastLine, const std::function<void(const std::vector<TVelTokenRun>&)>& visit);
  size_t EstimatedSize(int firstLine, int lastLine) const;
  TColor Resolved(TColor c) const { return ResolveColor ? ResolveColor(c) : c; }

  TVelEditorStrings& m_lines;
  TVelSyntax* m_syntax = nullptr;
  int m_tabSize = 8;
  TVelSyntaxFont m_font;
  TColor m_fontColor = clWindowText;
  TColor m_backColor = clWindow;
  bool m_johab = false;
};
