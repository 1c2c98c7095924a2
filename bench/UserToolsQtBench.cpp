// A tool that prints a great deal into an output tab, and the function list of a large C file,
// offscreen with real child processes (seq, universal-ctags). Besides the time, the longest
// stretch in which the event loop could not run a 10 ms timer is reported as max_stall_ms:
// the window must stay responsive while output pours in.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchQtApp.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "app/QuorEdit.h"
#include "app/VelMultiLanguage.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "tools/qt/ClassBrowserPage.h"
#include "tools/qt/fToolOutput.h"

namespace {


// Runs the event loop until done is signalled; the longest gap between ticks of a 10 ms timer.
template <class Sender, class Signal>
double RunUntil(Sender* sender, Signal signal) {
  QEventLoop loop;
  QObject::connect(sender, signal, &loop, &QEventLoop::quit);
  QElapsedTimer sinceTick;
  double maxStall = 0;
  QTimer tick;
  tick.setInterval(10);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    maxStall = std::max(maxStall, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
    sinceTick.restart();
  });
  sinceTick.start();
  tick.start();
  loop.exec();
  return maxStall;
}

void BM_ToolOutputMillionLines(benchmark::State& state) {
  BenchQtApp();
  CodePage::SetAnsi(949);
  const int lines = static_cast<int>(state.range(0));
  double stall = 0;
  for (auto _ : state) {
    TfrmToolOutput tab;
    tab.resize(900, 400);
    tab.show();
    QApplication::processEvents();
    tab.Run("/usr/bin/seq", {"1", QString::number(lines)}, QString(), "seq");
    stall = std::max(stall, RunUntil(&tab, &TfrmToolOutput::RunFinished));
    if (tab.Model().LineCount() < lines) state.SkipWithError("output lost");
  }
  state.counters["max_stall_ms"] = stall;
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ToolOutputMillionLines)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FunctionList(benchmark::State& state) {
  BenchQtApp();
  CodePage::SetAnsi(949);
  QTemporaryDir dir;
  // The page writes its settings when it goes: into this folder, never the user's.
  qputenv("QUOREDIT_HOME", dir.path().toUtf8());
  QuorEdit().InitPaths();
  const std::string file = dir.path().toStdString() + "/big.c";
  {
    std::ofstream out(file);
    const int functions = static_cast<int>(state.range(0)) / 5;
    for (int i = 0; i < functions; ++i)
      out << "static int function_" << i << "(int x)\n{\n  return x + " << i << ";\n}\n\n";
  }
  size_t entries = 0;
  double stall = 0;
  for (auto _ : state) {
    TClassBrowserPage page;
    page.Settings().Executable = "/usr/bin/ctags";
    page.DocumentCount = [] { return 1; };
    page.ActiveFileName = [&file] { return file; };
    page.resize(300, 600);
    page.show();
    QTimer::singleShot(0, &page, [&page] { page.Refresh(); });
    stall = std::max(stall, RunUntil(&page, &TClassBrowserPage::ListBuilt));
    entries = page.Entries().size();
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["max_stall_ms"] = stall;
}
BENCHMARK(BM_FunctionList)->Arg(50'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
