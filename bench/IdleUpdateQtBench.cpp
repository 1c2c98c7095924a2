// The main window's idle update on the Qt side, with 50 open documents: every action's
// enabled and checked state, the menu items and the status bar texts, per pass. A pass runs
// each time the event loop empties, so the common pass (nothing changed) must cost next to
// nothing and a pass after a switch of documents well under a frame.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>

#include "BenchQtApp.h"
#include "IdleBenchDocuments.h"
#include "app/qt/MainCommandSet.h"

namespace {

struct Fixture {
  std::vector<std::unique_ptr<TVelEditor>> docs = MakeIdleDocuments(50);
  QMainWindow window;
  TMainCommandSet* set = new TMainCommandSet(&window);
  size_t active = 0;

  Fixture() {
    set->SetStateProvider([this] { return IdleSnapshot(static_cast<int>(docs.size()), *docs[active]); });
    set->SetStatusProvider([this] { return StatusSnapshot(*docs[active]); });
    set->SetMessageSource(CatalogueStatusMessage);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    set->IdleUpdate();
  }
  // What a pass changed is painted later by the event loop: that belongs to the pass too.
  void Pass() {
    set->IdleUpdate();
    QApplication::sendPostedEvents();
  }
};

Fixture& Shared() {
  BenchQtApp();
  static Fixture* f = new Fixture;  // kept to the end of the process, like the application
  return *f;
}

// Nothing changed since the last pass: the common case.
void BM_IdleQtPassSteady(benchmark::State& state) {
  Fixture& f = Shared();
  f.Pass();
  for (auto _ : state) f.Pass();
  state.counters["actions"] = static_cast<double>(f.window.findChildren<QAction*>().size());
}
BENCHMARK(BM_IdleQtPassSteady)->Unit(benchmark::kMicrosecond);

// The caret moved: the position panels change, the actions do not.
void BM_IdleQtPassCaretMoved(benchmark::State& state) {
  Fixture& f = Shared();
  TVelEditor& e = *f.docs[f.active];
  int line = 0;
  for (auto _ : state) {
    e.SetCaretXY({line % 5, line});
    line = (line + 1) % 1000;
    f.Pass();
  }
}
BENCHMARK(BM_IdleQtPassCaretMoved)->Unit(benchmark::kMicrosecond);

// Another document became active every pass (the 50 differ in selection, changes, caret).
void BM_IdleQtPassDocumentSwitched(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.active = (f.active + 1) % f.docs.size();
    f.Pass();
  }
  f.active = 0;
}
BENCHMARK(BM_IdleQtPassDocumentSwitched)->Unit(benchmark::kMicrosecond);

}  // namespace
