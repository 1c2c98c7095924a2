// Switching pages in the print preview, offscreen: the next sheet drawn at fit-page and at
// 300 % zoom, one and four pages to a sheet, over a long C file with Korean comments (the target
// is under 50 ms a switch).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <string>
#include <vector>

#include "printing/qt/VelEditorPrintPreview.h"
#include "printing/qt/VelPrintPainter.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "view/VelSyntax.h"

namespace {

QApplication* App() {
  static int argc = 1;
  static char arg0[] = "bench";
  static char* argv[] = {arg0, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return &app;
}

std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    lines.push_back(i % 3 == 0 ? "/* \xC7\xD1\xB1\xDB \xC1\xD6\xBC\xAE " + std::to_string(i) + " */"
                               : "\tfor (int i = 0; i < count; ++i) total += values[i]; // \xB0\xA1\xB3\xAA");
  return lines;
}

void BM_PreviewNextPage(benchmark::State& state) {
  App();
  CodePage::SetAnsi(949);
  TVelEditor editor;
  editor.SetLines(Lines(100000));
  editor.SetOption(aeoHighlightSyntax, true);
  TVelSyntax syntax;
  syntax.LoadFromFile(std::string(QE_SOURCE_DATA_DIR) + "/Syntax/c.stx");
  TVelEditorPrintOptions options;
  options.PrintLineNo = true;
  options.WordWrap = true;
  options.PagesPerSheet = state.range(1) ? apps4 : apps1;
  options.Header.TextCenter = "%p% / %P%";
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setOutputFormat(QPrinter::PdfFormat);
  TVelPrintPainter painter;
  TVelEditorPrintingSystem ps;
  ps.SetPrintOptions(&options);
  ps.SetEditor(&editor, &syntax);
  ps.SetMetrics(painter.Measure(printer, options, {}));
  ps.Paginate(false);
  TVelEditorPrintPreview preview;
  preview.resize(1000, 900);
  preview.show();
  preview.SetEditorPrintingSystem(&ps, &painter, {"2024-01-01", "12:00", "/src/a.c", 0, 0});
  if (state.range(0) != 100) {
    preview.SetZoomMode(epzmCustom);
    preview.SetZoomScale(static_cast<int>(state.range(0)));
  }
  QImage image(preview.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    preview.NextPage();
    if (preview.CurrentPage() >= ps.PageCount() - preview.PageStep()) preview.FirstPage();
    QPainter p(&image);
    preview.viewport()->render(&p);
  }
  state.counters["pages"] = ps.PageCount();
}
// zoom: 100 stands for fit page
BENCHMARK(BM_PreviewNextPage)->ArgsProduct({{100, 300}, {0, 1}})->ArgNames({"zoom", "four"})->Unit(benchmark::kMillisecond);

}  // namespace
