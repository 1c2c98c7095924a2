// What telling Johab from Wansung adds to opening a file: detection of a 100 MB file against
// loading the same file into the line store.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/HangulCodeDetect.h"
#include "text/VelEditorStrings.h"

namespace {

// A 100 MB Johab file of source lines with Korean comments, made once per run.
const std::string& JohabFile() {
  static const std::string name = [] {
    std::string path = "/tmp/qe-hangul-detect-" + std::to_string(getpid()) + ".txt";
    const std::string line = ConvertHangulCode(
        CodePage::Get(949).FromUtf8("int value = compute(x, 42); // 조합형 주석이 달린 소스 줄입니다\r\n"), ToJohab);
    std::string block;
    while (block.size() < (1 << 20)) block += line;
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 100; ++i) out << block;
    std::atexit([] { std::remove(JohabFile().c_str()); });
    return path;
  }();
  return name;
}

void BM_DetectFileHangulCode(benchmark::State& state) {
  const std::string& file = JohabFile();
  for (auto _ : state) benchmark::DoNotOptimize(DetectFileHangulCode(file));
}
BENCHMARK(BM_DetectFileHangulCode)->Unit(benchmark::kMillisecond);

void BM_LoadSameFile(benchmark::State& state) {
  const std::string& file = JohabFile();
  for (auto _ : state) {
    TVelEditorStrings lines;
    lines.LoadFromFile(file);
    benchmark::DoNotOptimize(lines.Count());
  }
}
BENCHMARK(BM_LoadSameFile)->Unit(benchmark::kMillisecond);

}  // namespace

