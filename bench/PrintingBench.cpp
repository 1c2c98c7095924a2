// Pagination of a large document for printing and preview: a million lines of C with Korean
// comments, with and without syntax colours and word wrap (the target is under a second).
#include <benchmark/benchmark.h>

#include <memory>

#include "PrintBenchDocument.h"

namespace {

void BM_Paginate(benchmark::State& state) {
  static auto doc = std::make_unique<PrintBenchDocument>(1000000);
  doc->options.SyntaxHighlight = state.range(0) != 0;
  doc->options.WordWrap = state.range(1) != 0;
  doc->ps.SetMetrics(PrintBenchDocument::A4At600Dpi());
  for (auto _ : state) {
    doc->ps.Paginate(false);
    benchmark::DoNotOptimize(doc->ps.PageCount());
  }
  state.counters["pages"] = doc->ps.PageCount();
}
BENCHMARK(BM_Paginate)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"colours", "wrap"})->Unit(benchmark::kMillisecond);

// What the preview does on every page switch besides drawing: the rows of one page.
void BM_PageRows(benchmark::State& state) {
  PrintBenchDocument doc(100000);
  doc.options.WordWrap = true;
  doc.ps.SetMetrics(PrintBenchDocument::A4At600Dpi());
  doc.ps.Paginate(false);
  std::vector<TVelPrintRow> rows;
  int page = 0;
  for (auto _ : state) {
    doc.ps.PageRows(page, rows);
    page = (page + 97) % doc.ps.PageCount();
    benchmark::DoNotOptimize(rows.size());
  }
}
BENCHMARK(BM_PageRows)->Unit(benchmark::kMicrosecond);

}  // namespace
