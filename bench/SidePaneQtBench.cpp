// The side pane's pages as the user meets them, offscreen: the explorer showing a folder of
// 10,000 files (file list with icons, folder list, watcher) and the project page opening a group
// of 5,000 files into its tree. Both must feel instant (under 200 ms and 1 s).
#include <benchmark/benchmark.h>

#include <QListWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "BenchQtApp.h"
#include "app/QuorEdit.h"
#include "app/qt/SupportExplorer.h"
#include "app/qt/SupportProject.h"

namespace {

void BM_ExplorerShowsFolder10000(benchmark::State& state) {
  BenchQtApp();
  QTemporaryDir dir;
  const std::string big = dir.filePath("big").toStdString(), small = dir.filePath("small").toStdString();
  std::filesystem::create_directories(big);
  std::filesystem::create_directories(small);
  for (int i = 0; i < 10000; ++i) std::ofstream(big + "/file" + std::to_string(i) + (i % 2 ? ".c" : ".txt"));
  TSupportExplorer explorer(nullptr);
  explorer.SetFilters("All files (*.*)|*.*|");
  explorer.SelectFilter(0);
  explorer.resize(300, 600);
  explorer.show();
  for (auto _ : state) {
    explorer.GoToFolder(big);
    QCoreApplication::processEvents();  // the list is painted as well
    state.PauseTiming();
    if (explorer.FileList()->count() != 10000) state.SkipWithError("not every file was listed");
    explorer.GoToFolder(small);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExplorerShowsFolder10000)->Unit(benchmark::kMillisecond);

void BM_ProjectPageOpensGroup5000(benchmark::State& state) {
  BenchQtApp();
  QTemporaryDir dir;
  std::string text;
  for (int c = 0; c < 50; ++c) {
    text += "Category " + std::to_string(c) + "\r\n";
    for (int f = 0; f < 100; ++f) text += "\tsrc/module" + std::to_string(c) + "/file" + std::to_string(f) + ".cpp\r\n";
  }
  const std::string file = dir.filePath("big.qpj").toStdString();
  std::ofstream(file, std::ios::binary) << text;
  QWidget page;
  TSupportProject project(&page);
  page.resize(300, 600);
  page.show();
  for (auto _ : state) {
    project.LoadProjectGroup(file);
    QCoreApplication::processEvents();
    if (project.NodeCount() != 5050) state.SkipWithError("the group was not read whole");
  }
}
BENCHMARK(BM_ProjectPageOpensGroup5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
