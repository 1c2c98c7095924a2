// Switching pages in the print preview, offscreen: the next sheet drawn at fit-page and at
// 300 % zoom, one and four pages to a sheet (the target is under 50 ms a switch).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "BenchQtApp.h"
#include "PrintBenchDocument.h"
#include "printing/qt/VelEditorPrintPreview.h"
#include "printing/qt/VelPrintPainter.h"

namespace {

void BM_PreviewNextPage(benchmark::State& state) {
  BenchQtApp();
  PrintBenchDocument doc(100000);
  doc.options.WordWrap = true;
  doc.options.PagesPerSheet = state.range(1) ? apps4 : apps1;
  doc.options.Header.TextCenter = "%p% / %P%";
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setOutputFormat(QPrinter::PdfFormat);
  TVelPrintPainter painter;
  doc.ps.SetMetrics(painter.Measure(printer, doc.options, {}));
  doc.ps.Paginate(false);
  TVelEditorPrintPreview preview;
  preview.resize(1000, 900);
  preview.show();
  preview.SetEditorPrintingSystem(&doc.ps, &painter, {"2024-01-01", "12:00", "/src/a.c", 0, 0});
  if (state.range(0) != 100) {
    preview.SetZoomMode(epzmCustom);
    preview.SetZoomScale(static_cast<int>(state.range(0)));
  }
  QImage image(preview.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    preview.NextPage();
    if (preview.CurrentPage() >= doc.ps.PageCount() - preview.PageStep()) preview.FirstPage();
    QPainter p(&image);
    preview.viewport()->render(&p);
  }
  state.counters["pages"] = doc.ps.PageCount();
}
// zoom: 100 stands for fit page
BENCHMARK(BM_PreviewNextPage)->ArgsProduct({{100, 300}, {0, 1}})->ArgNames({"zoom", "four"})->Unit(benchmark::kMillisecond);

}  // namespace
