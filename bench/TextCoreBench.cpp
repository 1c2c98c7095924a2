// Line store throughput on generated text: splitting, decoding, joining.
#include <benchmark/benchmark.h>

#include <string>

#include "text/CodePage.h"
#include "text/VelEditorStrings.h"

namespace {
// Appends one CRLF-ended line at a time until the text reaches at least bytes. It overshoots by
// less than one line, which the extra 100 reserved bytes cover.
std::string MakeAnsi(size_t bytes) {
  std::string s;
  s.reserve(bytes + 100);
  int i = 0;
  while (s.size() < bytes) {
    s += "int value_" + std::to_string(i++) + " = compute(\xC7\xD1\xB1\xDB, 42); // \xB0\xA1\xB3\xAA\r\n";
  }
  return s;
}

void BM_LoadAnsi(benchmark::State& state) {
  // Shifting by 20 turns the argument into mebibytes: Arg(16) gives 16 × 1,048,576 = 16,777,216
  // bytes.
  const std::string data = MakeAnsi(static_cast<size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    // A new store each iteration, so every load starts from empty.
    TVelEditorStrings s;
    s.SetEncoding(ateAnsi);
    s.LoadFromBuffer(data);
    benchmark::DoNotOptimize(s.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_LoadAnsi)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_LoadUtf8(benchmark::State& state) {
  // The conversion to UTF-8 happens once outside the loop. The byte rate below uses the converted
  // size, which differs from the ANSI size.
  const std::string data = CodePage::Ansi().ToUtf8(MakeAnsi(static_cast<size_t>(state.range(0)) << 20));
  for (auto _ : state) {
    TVelEditorStrings s;
    s.SetEncoding(ateUTF8NoBOM);
    s.LoadFromBuffer(data);
    benchmark::DoNotOptimize(s.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_LoadUtf8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_GetTextStr(benchmark::State& state) {
  TVelEditorStrings s;
  s.SetEncoding(ateAnsi);
  s.LoadFromBuffer(MakeAnsi(static_cast<size_t>(state.range(0)) << 20));
  // The text is loaded once; only joining the lines into one string is timed.
  for (auto _ : state) benchmark::DoNotOptimize(s.GetTextStr());
}
BENCHMARK(BM_GetTextStr)->Arg(16)->Unit(benchmark::kMillisecond);
}  // namespace
