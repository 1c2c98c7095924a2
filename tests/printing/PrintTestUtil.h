// Shared by the printing tests: metrics that give an exact number of rows and columns, options
// without bands, and an editor with the Korean code page pinned.
#pragma once

#include <string>
#include <vector>

#include "printing/VelEditorPrintingSystem.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"

namespace printtest {

// Margins 0 and no bands: the body is the paper less half a row at the top and the bottom.
inline TVelEditorPrintOptions BareOptions() {
  TVelEditorPrintOptions o;
  o.MarginLeft = o.MarginRight = o.MarginTop = o.MarginBottom = 0;
  o.Header.Visible = o.Footer.Visible = false;
  o.PrintSeperator = false;
  return o;
}

// Cells of 10 x 10 pixels: `rows` rows per page of `cols` columns with BareOptions().
inline TVelPrintMetrics GridMetrics(int rows, int cols) {
  TVelPrintMetrics m;
  m.DotsPerInchX = m.DotsPerInchY = 254;  // 10 pixels per millimetre
  m.PaperWidth = cols * 10;
  m.PaperHeight = rows * 10 + 10;
  m.Printable = {0, 0, m.PaperWidth, m.PaperHeight};
  m.Body = m.Header = m.Footer = {10, 10};
  return m;
}

inline std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i + 1));
  return lines;
}

struct PrintFixture {
  TVelEditor editor;
  TVelEditorPrintOptions options = BareOptions();
  TVelEditorPrintingSystem ps;
  PrintFixture() {
    CodePage::SetAnsi(949);
    editor.SetTabSize(4);
    ps.SetPrintOptions(&options);
  }
  void Paginate(const std::vector<std::string>& lines, int rows, int cols, bool selectionOnly = false) {
    if (!lines.empty()) editor.SetLines(lines);
    ps.SetEditor(&editor);
    ps.SetMetrics(GridMetrics(rows, cols));
    ps.Paginate(selectionOnly);
  }
  std::vector<TVelPrintRow> Rows(int page) const {
    std::vector<TVelPrintRow> rows;
    ps.PageRows(page, rows);
    return rows;
  }
  // A row's text with its runs joined.
  static std::string Text(const TVelPrintRow& row) {
    std::string text;
    for (const TVelPrintRun& r : row.Runs) {
      text.resize(static_cast<size_t>(r.Col), ' ');
      text += r.Text;
    }
    return text;
  }
};

}  // namespace printtest
