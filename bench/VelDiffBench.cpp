// Difference engine on large inputs. BM_VelDiffFilePair compares the two files named by
// QE_DIFF_LEFT and QE_DIFF_RIGHT (reading and splitting included), so that
// bench/diff_vs_gnu.sh can set it beside GNU diff on the same pair.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "diff/VelDiff.h"
#include "DiffBenchData.h"

namespace {

int ChangedLines(const TVelDiff& diff) {
  int total = 0;
  for (const TVelDiffEditScript& s : diff.EditScripts()) total += s.Deleted() + s.Inserted();
  return total;
}

void ReportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_VelDiffScatteredMillion(benchmark::State& state) {
  std::mt19937 rng(1);
  const Lines left = MakeFile(1000000, rng);
  const Lines right = Scatter(left, 1.0, rng);
  TVelDiff diff;
  diff.SetUseHeuristic(state.range(0) != 0);
  for (auto _ : state) {
    diff.Compare(left, right);
    benchmark::DoNotOptimize(diff.EditScripts().Count());
  }
  state.counters["changed_lines"] = ChangedLines(diff);
  ReportMemory(state);
}
BENCHMARK(BM_VelDiffScatteredMillion)->ArgName("heuristic")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Two 100,000-line files where almost every line was rewritten: the distinct lines
// have no partner, the common ones ("}", blank, …) remain for the core search.
void BM_VelDiffDifferentEverywhere(benchmark::State& state) {
  std::mt19937 rng(2);
  const Lines left = MakeFile(100000, rng);
  const Lines right = Scatter(left, 100.0, rng);
  TVelDiff diff;
  diff.SetUseHeuristic(state.range(0) != 0);
  for (auto _ : state) {
    diff.Compare(left, right);
    benchmark::DoNotOptimize(diff.EditScripts().Count());
  }
  state.counters["changed_lines"] = ChangedLines(diff);
}
BENCHMARK(BM_VelDiffDifferentEverywhere)->ArgName("heuristic")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The hard case for an exact search: random lines over a small vocabulary, so every line
// has many partners and no long runs match. The middle-snake search alone grows with N
// times D (quadratic here, and the cut-off waits for a long matching run in vain); the
// row-by-row split it hands over to keeps it to N times N / 64 word steps.
void BM_VelDiffRandomLines(benchmark::State& state) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> word(0, 999);
  auto make = [&] {
    Lines lines;
    for (int64_t i = 0; i < state.range(1); ++i) lines.push_back("token " + std::to_string(word(rng)));
    return lines;
  };
  const Lines left = make();
  const Lines right = make();
  TVelDiff diff;
  diff.SetUseHeuristic(state.range(0) != 0);
  for (auto _ : state) diff.Compare(left, right);
  state.counters["changed_lines"] = ChangedLines(diff);
}
BENCHMARK(BM_VelDiffRandomLines)
    ->ArgNames({"heuristic", "lines"})
    ->Args({1, 20000})
    ->Args({1, 100000})
    ->Args({0, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Linear memory: the same shape at three sizes.
void BM_VelDiffMemory(benchmark::State& state) {
  std::mt19937 rng(3);
  const Lines left = MakeFile(static_cast<int>(state.range(0)), rng);
  const Lines right = Scatter(left, 1.0, rng);
  TVelDiff diff;
  for (auto _ : state) diff.Compare(left, right);
  ReportMemory(state);
}
BENCHMARK(BM_VelDiffMemory)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);

std::string_view ReadAll(const char* path, std::unique_ptr<char[]>& buffer) {
  size_t size = 0;
  if (FILE* f = std::fopen(path, "rb")) {
    std::fseek(f, 0, SEEK_END);
    size = static_cast<size_t>(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    buffer = std::make_unique_for_overwrite<char[]>(size);
    size = std::fread(buffer.get(), 1, size, f);
    std::fclose(f);
  }
  return {buffer.get(), size};
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 24);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text.data() + start, end - start);
    start = end + 1;
  }
  return lines;
}

// Modes: 0 the engine's defaults (cut-off heuristic on, like GNU diff without options);
// 1 heuristic off, as the compare window runs it (unmatched and over-frequent lines are
// still set aside first, so the script can be longer than the shortest one); 2 minimal:
// heuristic off and nothing set aside, the shortest script (GNU diff --minimal).
void BM_VelDiffFilePair(benchmark::State& state) {
  const char* left = std::getenv("QE_DIFF_LEFT");
  const char* right = std::getenv("QE_DIFF_RIGHT");
  if (!left || !right) {
    state.SkipWithError("set QE_DIFF_LEFT and QE_DIFF_RIGHT");
    return;
  }
  TVelDiff diff;
  diff.SetUseHeuristic(state.range(0) == 0);
  diff.SetNoDiscards(state.range(0) == 2);
  for (auto _ : state) {
    std::unique_ptr<char[]> buffer0, buffer1;
    const std::string_view text0 = ReadAll(left, buffer0);
    const std::string_view text1 = ReadAll(right, buffer1);
    const std::vector<std::string_view> lines0 = SplitLines(text0);
    const std::vector<std::string_view> lines1 = SplitLines(text1);
    diff.Compare(lines0, lines1);
    benchmark::DoNotOptimize(diff.EditScripts().Count());
  }
  state.counters["changed_lines"] = ChangedLines(diff);
  ReportMemory(state);
}
BENCHMARK(BM_VelDiffFilePair)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
