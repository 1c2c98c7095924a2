// Costs of the editor widget, offscreen: caret keys and the repaint they cause on a
// 1,000,000-line highlighted document near line 1 and near the last line, the first jump to
// the end of a document never painted, full-screen paints and switching word wrap on.
// Keys go through the widget's own key handling (key map, commander, model) and every key is
// followed by the paint it asked for, as the event loop would do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <cstdio>
#include <memory>

#include "BenchQtApp.h"
#include "text/CodePage.h"
#include "view/VelSyntax.h"
#include "view/qt/VelEditorWidget.h"

namespace {

constexpr int BigDocument = 1'000'000;

const std::vector<std::string>& CLines(int count) {
  static std::vector<std::string> lines;
  if (static_cast<int>(lines.size()) == count) return lines;
  lines.clear();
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

void MakeSyntax(TVelSyntax& syntax) {
  syntax.SetKeyword(1, {"if", "return", "int"});
  syntax.SetLineComment1("//");
  syntax.SetBlockCommentStart1("/*");
  syntax.SetBlockCommentEnd1("*/");
  syntax.SetStringChar("\"");
  syntax.Rebuild();
}

// One widget and its definition, alive until the end of the process: the widgets of one
// benchmark program share them, and nothing of Qt is torn down after main has returned.
struct Fixture {
  TVelSyntax syntax;
  TVelEditorWidget widget;
  QImage image{1000, 60 * 20 + 80, QImage::Format_RGB32};
  long long paints = 0;  // paints of the text area, to show that every key was painted

  explicit Fixture(int lines) {
    CodePage::SetAnsi(949);
    widget.OnAfterBackgroundPaint = [this](TVelEditorWidget&, QPainter&, int, const QRect&, bool&) { ++paints; };
    MakeSyntax(syntax);
    widget.SetSyntax(&syntax);
    widget.Editor().SetOption(aeoHighlightSyntax, true);
    widget.Editor().SetOption(aeoShowLineNo, true);
    Load(lines);
    widget.resize(image.size());
    widget.show();
    widget.activateWindow();
    widget.setFocus();
    // Size the view to 60 rows.
    widget.resize(1000, 60 * widget.RowHeight() + (widget.height() - widget.viewport()->height()) + 40);
    QApplication::processEvents();  // the window system shows (exposes) the window
    Settle();
  }
  void Load(int lines) {
    widget.Editor().SetLines(CLines(lines));
    widget.SetSyntax(&syntax);  // a new text is not parsed anywhere yet
  }
  // Runs what the last input queued (the paint it asked for included), as the event loop does.
  void Settle() { QApplication::sendPostedEvents(); }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(&widget, &release);
    Settle();
  }
  void Paint() {
    QPainter p(&image);
    widget.viewport()->render(&p);
  }
};

Fixture& Big() {
  BenchQtApp();
  static Fixture* f = new Fixture(BigDocument);
  return *f;
}

// Puts the caret near line 1 (where = 0) or near the last line (where = 1), every line
// between the top and there parsed once, so the measured keys see a steady document.
void PlaceCaret(Fixture& f, int where) {
  TVelEditor& e = f.widget.Editor();
  const int line = where == 0 ? 200 : e.LineCount() - 200;
  e.SetCaretXY({0, line});
  e.SetTopLine(line - 30);
  f.Settle();
}

struct KeyPair {
  const char* name;
  int key, back;
  Qt::KeyboardModifiers mods;
};
const KeyPair Pairs[] = {
    {"PgDn+PgUp", Qt::Key_PageDown, Qt::Key_PageUp, Qt::NoModifier},
    {"Down+Up", Qt::Key_Down, Qt::Key_Up, Qt::NoModifier},
    {"Right+Left", Qt::Key_Right, Qt::Key_Left, Qt::NoModifier},
};

// One iteration = one key and its opposite, each with its repaint (so a key costs half).
void BM_CaretKeyPair(benchmark::State& state) {
  Fixture& f = Big();
  const KeyPair& pair = Pairs[state.range(0)];
  PlaceCaret(f, static_cast<int>(state.range(1)));
  const TVelPoint before = f.widget.Editor().CaretXY();
  f.Key(pair.key, pair.mods);
  if (f.widget.Editor().CaretXY() == before) state.SkipWithError("the key did not move the caret");
  f.Key(pair.back, pair.mods);
  const long long paints = f.paints;
  for (auto _ : state) {
    f.Key(pair.key, pair.mods);
    f.Key(pair.back, pair.mods);
  }
  state.counters["paints/key"] = static_cast<double>(f.paints - paints) / (2.0 * static_cast<double>(state.iterations()));
  state.SetLabel(std::string(pair.name) + (state.range(1) == 0 ? " near line 1" : " near the last line"));
  state.counters["line"] = f.widget.Editor().CaretY() + 1;
}
BENCHMARK(BM_CaretKeyPair)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// Ctrl+End then Ctrl+Home on a document whose lines have all been painted or scanned once.
void BM_CtrlEndCtrlHome(benchmark::State& state) {
  Fixture& f = Big();
  f.Key(Qt::Key_End, Qt::ControlModifier);
  f.Key(Qt::Key_Home, Qt::ControlModifier);
  for (auto _ : state) {
    f.Key(Qt::Key_End, Qt::ControlModifier);
    f.Key(Qt::Key_Home, Qt::ControlModifier);
  }
  state.counters["lines"] = f.widget.Editor().LineCount();
}
BENCHMARK(BM_CtrlEndCtrlHome)->Unit(benchmark::kMillisecond);

// The first Ctrl+End after loading: nothing below the first screen has been scanned yet.
void BM_CtrlEndFirstJump(benchmark::State& state) {
  Fixture& f = Big();
  for (auto _ : state) {
    state.PauseTiming();
    f.Load(BigDocument);
    f.Settle();
    state.ResumeTiming();
    f.Key(Qt::Key_End, Qt::ControlModifier);
  }
  state.counters["line"] = f.widget.Editor().CaretY() + 1;
}
BENCHMARK(BM_CtrlEndFirstJump)->Unit(benchmark::kMillisecond)->Iterations(3);

// A full repaint of a steady screen near line 1 (arg 0) or near the last line (arg 1).
void BM_PaintFullScreen(benchmark::State& state) {
  Fixture& f = Big();
  PlaceCaret(f, static_cast<int>(state.range(0)));
  f.Paint();
  for (auto _ : state) f.Paint();
  state.counters["rows"] = f.widget.Editor().VisibleLines();
  state.counters["top"] = f.widget.Editor().TopLine() + 1;
}
BENCHMARK(BM_PaintFullScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
