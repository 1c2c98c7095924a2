// The bulk text transformations over a million-line document: each must finish well under a
// second (sorting is compared with sort(1) in sort_vs_sort.sh). The document is rebuilt
// outside the timed part; times are the process's CPU time.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "text/CodePage.h"
#include "text/VelEditor.h"

namespace {

constexpr int Lines = 1'000'000;

// Code-like lines with Hangul, leading tabs and blanks, trailing blanks on some, empty lines
// and runs of duplicates, so every command has work on many lines.
const std::vector<std::string>& Sample() {
  static const std::vector<std::string> lines = [] {
    std::mt19937 rng(5);
    const char* words[] = {"int", "Value", "return", "\xC7\xD1\xB1\xDB", "static", "buffer", "\xB0\xA1\xB3\xAA", "x"};
    std::vector<std::string> out;
    out.reserve(Lines);
    while (static_cast<int>(out.size()) < Lines) {
      std::string line = rng() % 3 == 0 ? "\t\t" : "        ";
      const int n = 2 + static_cast<int>(rng() % 8);
      for (int w = 0; w < n; ++w) {
        if (w) line += rng() % 4 == 0 ? "\t" : "  ";
        line += words[rng() % 8];
      }
      if (rng() % 4 == 0) line += "   \t";
      if (rng() % 20 == 0) line.clear();
      const int copies = rng() % 5 == 0 ? 3 : 1;
      for (int c = 0; c < copies && static_cast<int>(out.size()) < Lines; ++c) out.push_back(line);
    }
    return out;
  }();
  return lines;
}

template <class Command>
void RunOnFreshDocument(benchmark::State& state, Command command) {
  CodePage::SetAnsi(949);
  TVelEditor ed;
  ed.SetTabSize(4);
  for (auto _ : state) {
    state.PauseTiming();
    ed.SetLines(Sample());
    state.ResumeTiming();
    command(ed);
    benchmark::DoNotOptimize(ed.LineCount());
  }
  state.counters["lines"] = Lines;
  state.counters["undo_steps"] = ed.CanUndo() ? 1 : 0;
}

void BM_Sort(benchmark::State& state) { RunOnFreshDocument(state, [](TVelEditor& ed) { ed.Sort(aessEntire); }); }
void BM_SortAndUndo(benchmark::State& state) {
  RunOnFreshDocument(state, [](TVelEditor& ed) {
    ed.Sort(aessEntire);
    ed.Undo();
  });
}
void BM_RemoveDuplicatedLines(benchmark::State& state) {
  RunOnFreshDocument(state, [](TVelEditor& ed) { ed.RemoveDuplicatedLines(); });
}
void BM_RemoveEmptyLines(benchmark::State& state) {
  RunOnFreshDocument(state, [](TVelEditor& ed) { ed.RemoveEmptyLines(); });
}
void BM_TrimTrailingSpace(benchmark::State& state) {
  RunOnFreshDocument(state, [](TVelEditor& ed) { ed.TrimTrailingSpace(); });
}
void BM_TabToSpace(benchmark::State& state) { RunOnFreshDocument(state, [](TVelEditor& ed) { ed.TabToSpace(); }); }
void BM_SpacesToTab(benchmark::State& state) { RunOnFreshDocument(state, [](TVelEditor& ed) { ed.SpacesToTab(); }); }
void BM_TabToSpaceAndUndo(benchmark::State& state) {
  RunOnFreshDocument(state, [](TVelEditor& ed) {
    ed.TabToSpace();
    ed.Undo();
  });
}

#define TRANSFORM_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()
TRANSFORM_BENCH(BM_Sort);
TRANSFORM_BENCH(BM_SortAndUndo);
TRANSFORM_BENCH(BM_RemoveDuplicatedLines);
TRANSFORM_BENCH(BM_RemoveEmptyLines);
TRANSFORM_BENCH(BM_TrimTrailingSpace);
TRANSFORM_BENCH(BM_TabToSpace);
TRANSFORM_BENCH(BM_SpacesToTab);
TRANSFORM_BENCH(BM_TabToSpaceAndUndo);

}  // namespace
