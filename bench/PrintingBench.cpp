// Pagination of a large document for printing and preview: a million lines of C with Korean
// comments, with and without syntax colours and word wrap (the target is under a second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "printing/VelEditorPrintingSystem.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "view/VelSyntax.h"

namespace {

// About 60 bytes a line; every fourth line is long enough to wrap at 80 columns.
std::vector<std::string> Lines(int count) {
  static const char* const block[] = {
      "/* \xC7\xD1\xB1\xDB \xC1\xD6\xBC\xAE: block comment */",
      "static int total_\xB0\xA1(const char *text, size_t length)",
      "{",
      "\tfor (size_t i = 0; i < length; ++i) { if (text[i] == ' ') ++words; } // \xB4\xDC\xBE\xEE "
      "\xBC\xBC\xB1\xE2 and a comment that runs beyond the right edge of the page",
  };
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) lines.emplace_back(block[i % 4]);
  return lines;
}

TVelPrintMetrics A4At600Dpi() {
  TVelPrintMetrics m;
  m.Body = {50, 100};  // 10 points at 600 dpi
  m.Header = m.Footer = m.Body;
  return m;
}

void BM_Paginate(benchmark::State& state) {
  CodePage::SetAnsi(949);
  static TVelEditor editor;
  if (editor.LineCount() != 1000000) editor.SetLines(Lines(1000000));
  editor.SetTabSize(4);
  editor.SetOption(aeoHighlightSyntax, true);
  TVelSyntax syntax;
  syntax.LoadFromFile(std::string(QE_SOURCE_DATA_DIR) + "/Syntax/c.stx");
  TVelEditorPrintOptions options;
  options.SyntaxHighlight = state.range(0) != 0;
  options.WordWrap = state.range(1) != 0;
  options.PrintLineNo = true;
  TVelEditorPrintingSystem ps;
  ps.SetPrintOptions(&options);
  ps.SetEditor(&editor, &syntax);
  ps.SetMetrics(A4At600Dpi());
  for (auto _ : state) {
    ps.Paginate(false);
    benchmark::DoNotOptimize(ps.PageCount());
  }
  state.counters["pages"] = ps.PageCount();
}
BENCHMARK(BM_Paginate)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"colours", "wrap"})->Unit(benchmark::kMillisecond);

// What the preview does on every page switch besides drawing: the rows of one page.
void BM_PageRows(benchmark::State& state) {
  CodePage::SetAnsi(949);
  TVelEditor editor;
  editor.SetLines(Lines(100000));
  editor.SetOption(aeoHighlightSyntax, true);
  TVelSyntax syntax;
  syntax.LoadFromFile(std::string(QE_SOURCE_DATA_DIR) + "/Syntax/c.stx");
  TVelEditorPrintOptions options;
  options.WordWrap = true;
  TVelEditorPrintingSystem ps;
  ps.SetPrintOptions(&options);
  ps.SetEditor(&editor, &syntax);
  ps.SetMetrics(A4At600Dpi());
  ps.Paginate(false);
  std::vector<TVelPrintRow> rows;
  int page = 0;
  for (auto _ : state) {
    ps.PageRows(page, rows);
    page = (page + 97) % ps.PageCount();
    benchmark::DoNotOptimize(rows.size());
  }
}
BENCHMARK(BM_PageRows)->Unit(benchmark::kMicrosecond);

}  // namespace
