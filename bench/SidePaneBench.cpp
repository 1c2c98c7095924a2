// The explorer's folder listing (a folder of 10,000 files) and reading a project group of
// 5,000 files: both must feel instant (under 200 ms and 1 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ExplorerState.h"
#include "app/ProjectGroup.h"

namespace {

// mkdtemp fills in the XXXXXX of the template with a unique name and creates the folder. The
// destructor removes it with everything inside, even when a benchmark returns early.
struct BenchFolder {
  std::string path;
  BenchFolder() {
    // pattern must stay a writable string because mkdtemp rewrites the X characters in its buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "qe-sidepane-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

void BM_ListFolder10000(benchmark::State& state) {
  BenchFolder dir;
  // Each temporary ofstream creates an empty file. Odd indices get .c and even ones .txt, 5,000 of
  // each.
  for (int i = 0; i < 10000; ++i) std::ofstream(dir.path + "/file" + std::to_string(i) + (i % 2 ? ".c" : ".txt"));
  for (auto _ : state) {
    TFolderListing l = ListFolder(dir.path, "*.*", false);
    benchmark::DoNotOptimize(l.Files.data());
  }
}
BENCHMARK(BM_ListFolder10000)->Unit(benchmark::kMillisecond);

void BM_LoadProjectGroup5000(benchmark::State& state) {
  BenchFolder dir;
  std::string text;
  // 50 category lines, each followed by 100 tab-indented file lines, gives 5,000 files with CRLF
  // endings.
  for (int c = 0; c < 50; ++c) {
    text += "Category " + std::to_string(c) + "\r\n";
    for (int f = 0; f < 100; ++f) text += "\tsrc/module" + std::to_string(c) + "/file" + std::to_string(f) + ".cpp\r\n";
  }
  const std::string file = dir.path + "/big.qpj";
  std::ofstream(file, std::ios::binary) << text;
  for (auto _ : state) {
    // A fresh root each iteration, so nodes from earlier loads never accumulate.
    TProjectNode root;
    LoadProjectGroupFile(file, root);
    SortProjectTree(root);
    benchmark::DoNotOptimize(root.Children.data());
  }
}
BENCHMARK(BM_LoadProjectGroup5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
