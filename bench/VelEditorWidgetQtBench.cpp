// Painting and wrapping costs of the editor widget, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QImage>
#include <cstdio>

#include "BenchQtApp.h"
#include "text/CodePage.h"
#include "view/VelSyntax.h"
#include "view/qt/VelEditorWidget.h"

namespace {
std::vector<std::string> CLines(int count) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  // Numbers are zero-padded so every line has the same length wherever it is in the file.
  char number[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(number, sizeof number, "%07d", i);
    lines.push_back(std::string("    if (value_") + number + " > 0x1F) { count += compute(\"\xC7\xD1\xB1\xDB\", " +
                    number + "); } // \xB0\xA1\xB3\xAA");
  }
  return lines;
}

struct Fixture {
  TVelEditorWidget widget;
  TVelSyntax syntax;
  QImage image{1000, 60 * 20 + 80, QImage::Format_RGB32};
  explicit Fixture(int lines) {
    CodePage::SetAnsi(949);
    syntax.SetKeyword(1, {"if", "return", "int"});
    syntax.SetLineComment1("//");
    syntax.SetBlockCommentStart1("/*");
    syntax.SetBlockCommentEnd1("*/");
    syntax.SetStringChar("\"");
    syntax.Rebuild();
    widget.SetSyntax(&syntax);
    widget.Editor().SetOption(aeoHighlightSyntax, true);
    widget.Editor().SetOption(aeoShowLineNo, true);
    widget.Editor().SetLines(CLines(lines));
    widget.resize(image.size());
    widget.show();
    // Size the view to 60 rows.
    widget.resize(1000, 60 * widget.RowHeight() + (widget.height() - widget.viewport()->height()) + 40);
    QApplication::processEvents();
  }
  void Paint() {
    QPainter p(&image);
    widget.viewport()->render(&p);
  }
};

void BM_PaintFullScreen(benchmark::State& state) {
  BenchQtApp();
  const int lines = static_cast<int>(state.range(0));
  Fixture f(lines == 1 ? 2000 : 1'000'000);
  const int top = lines == 1 ? 0 : 1'000'000 - 70;
  f.widget.Editor().SetTopLine(top);
  f.Paint();  // the first paint scans from the nearest parsed line; the screen is then steady
  for (auto _ : state) f.Paint();
  state.counters["rows"] = f.widget.Editor().VisibleLines();
}
BENCHMARK(BM_PaintFullScreen)->Arg(1)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_WordWrapOn(benchmark::State& state) {
  BenchQtApp();
  for (auto _ : state) {
    state.PauseTiming();
    TVelEditor editor;
    std::vector<std::string> lines = CLines(100'000);
    for (auto& l : lines) l += l;  // long enough to wrap
    editor.SetLines(lines);
    editor.SetColumnCount(80);
    state.ResumeTiming();
    editor.SetWordWrap(true);
    benchmark::DoNotOptimize(editor.LineCount());
  }
}
BENCHMARK(BM_WordWrapOn)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace
