// The idle update runs every time the event loop empties; with many documents open it must
// stay far below a frame. Measures the snapshot of the active document plus the rules; the
// Qt side (actions, menus, status texts) is IdleUpdateQtBench.
#include <benchmark/benchmark.h>

#include "IdleBenchDocuments.h"

namespace {

void BM_IdleUpdate50Documents(benchmark::State& state) {
  auto docs = MakeIdleDocuments(50);
  TMainIdleResult result;
  int active = 0;
  for (auto _ : state) {
    TMainIdleState s = IdleSnapshot(static_cast<int>(docs.size()), *docs[static_cast<size_t>(active)]);
    ComputeMainIdleUpdate(s, result);
    benchmark::DoNotOptimize(result.Actions.data());
    active = (active + 1) % 50;
  }
}
BENCHMARK(BM_IdleUpdate50Documents)->Unit(benchmark::kMicrosecond);

}  // namespace
