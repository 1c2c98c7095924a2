// The compare window on two large files, offscreen: opening and comparing them up to the
// painted window, then single steps at the end of the files (scrolling one side, which the
// other follows, and moving to the next or previous difference), each with its repaint.
// QE_DIFF_LEFT and QE_DIFF_RIGHT name the pair (bench/quordiff_vs_gnu.sh sets them beside GNU
// diff); without them a pair of 1,000,000 code-like lines with 1% changed is generated.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/QuorEdit.h"
#include "diff/qt/fDiff.h"
#include "view/qt/VelEditorWidget.h"

#include "BenchQtApp.h"
#include "DiffBenchData.h"

namespace {

// The settings folder and, unless named by the environment, the generated pair.
struct Files {
  QTemporaryDir dir;
  QString left, right;
  Files() {
    qputenv("QUOREDIT_HOME", dir.path().toUtf8());
    QuorEdit() = TQuorEdit();
    QuorEdit().InitPaths();
    const char* l = std::getenv("QE_DIFF_LEFT");
    const char* r = std::getenv("QE_DIFF_RIGHT");
    if (l && r) {
      left = QString::fromLocal8Bit(l);
      right = QString::fromLocal8Bit(r);
      return;
    }
    std::mt19937 rng(1);
    const Lines a = MakeFile(1000000, rng);
    const Lines b = Scatter(a, 1.0, rng);
    left = dir.path() + "/left.txt";
    right = dir.path() + "/right.txt";
    for (const auto& [name, lines] : {std::pair{left, &a}, std::pair{right, &b}}) {
      std::ofstream out(name.toStdString(), std::ios::binary);
      for (const std::string& s : *lines) out << s << '\n';
    }
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Opens the pair in a shown window and waits for the comparison.
std::unique_ptr<TfrmDiff> OpenWindow() {
  auto w = std::make_unique<TfrmDiff>(QStringList{TheFiles().left, TheFiles().right});
  w->resize(1400, 900);
  w->show();
  while (w->ComparisonsShown() == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return w;
}

// What a user sees after a step: the editors, the divider and the bars painted again.
void Paint(TfrmDiff& w) { w.centralWidget()->repaint(); }

void BM_QuordiffOpenCompareAndPaint(benchmark::State& state) {
  BenchQtApp();
  TheFiles();
  int hunks = 0;
  for (auto _ : state) {
    std::unique_ptr<TfrmDiff> w = OpenWindow();
    Paint(*w);
    hunks = w->EditScripts().Count();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["hunks"] = hunks;
}
BENCHMARK(BM_QuordiffOpenCompareAndPaint)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Scrolls the left editor one line up and down near the end of the file; the right editor
// follows and both repaint.
void BM_QuordiffScrollStepAtEnd(benchmark::State& state) {
  BenchQtApp();
  std::unique_ptr<TfrmDiff> w = OpenWindow();
  TVelEditor& left = w->Editor(dsLeft);
  const int top = left.LineCount() - left.VisibleLines() - 50;
  left.SetTopLine(top);
  Paint(*w);
  int step = 0;
  for (auto _ : state) {
    left.SetTopLine(top + (++step & 1));
    Paint(*w);
  }
}
BENCHMARK(BM_QuordiffScrollStepAtEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

// Next and previous difference in turn near the end of the right file, with the repaint.
void BM_QuordiffNextDifferenceAtEnd(benchmark::State& state) {
  BenchQtApp();
  std::unique_ptr<TfrmDiff> w = OpenWindow();
  TVelEditor& right = w->Editor(dsRight);
  w->activateWindow();
  w->EditorWidget(dsRight).setFocus();
  right.SetCaretXY({0, right.LineCount() - 400});
  QAction* next = w->findChild<QAction*>(QStringLiteral("actNextDiff"));
  QAction* prev = w->findChild<QAction*>(QStringLiteral("actPrevDiff"));
  while (!next->isEnabled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Paint(*w);
  int step = 0;
  for (auto _ : state) {
    ((++step & 1) ? next : prev)->trigger();
    Paint(*w);
  }
}
BENCHMARK(BM_QuordiffNextDifferenceAtEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
