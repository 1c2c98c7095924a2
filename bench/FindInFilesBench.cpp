// Find and replace in files over a generated tree of source files (200 files, 20 MB in /tmp).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "search/FindInFiles.h"
#include "search/FolderWalk.h"

namespace {

// Builds a fresh folder under the system temp directory holding 200 generated .c files of about
// 100,000 bytes each, spread over ten subfolders d0 to d9 (file f goes to d(f % 10)), and removes
// the whole folder again when destroyed.
class TGeneratedTree {
 public:
  TGeneratedTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qe-fif-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so the pattern must be a writable string.
    m_root = mkdtemp(pattern.data());
    // The fixed seed makes every run generate the same tree, so match counts stay comparable
    // between runs.
    std::mt19937 rng(42);
    const char* words[] = {"int", "return", "static", "value", "buffer", "count", "index", "node"};
    for (int f = 0; f < 200; ++f) {
      std::string dir = m_root + "/d" + std::to_string(f % 10);
      std::filesystem::create_directories(dir);
      std::string text;
      // Lines are added until the file passes 100,000 bytes, so each file ends slightly over that
      // size and the 200 files come to about the 20 MB that the byte counters assume.
      while (text.size() < 100'000) {
        text += "   ";
        for (int w = 0; w < 8; ++w) text += std::string(" ") + words[rng() % 8];
        // These are two separate draws, each true for about one line in a hundred, so a line can
        // carry the token, a fooNNNbar, both or neither.
        if (rng() % 100 == 0) text += " // needle_token";
        if (rng() % 100 == 1) text += " foo" + std::to_string(rng() % 1000) + "bar";
        text += ";\n";
      }
      std::ofstream(dir + "/f" + std::to_string(f) + ".c") << text;
    }
  }
  ~TGeneratedTree() { std::filesystem::remove_all(m_root); }
  const std::string& Root() const { return m_root; }

 private:
  std::string m_root;
};

// The function-local static generates the tree on first use, once per process, and deletes it at
// process exit.
const TGeneratedTree& Tree() {
  static TGeneratedTree tree;
  return tree;
}

TSearchParameters Params(const std::string& text, TVelFindOptions options) {
  TSearchParameters p;
  p.Directory = Tree().Root();
  p.FileMasks = "*.c";
  p.IncludeSubDirs = true;
  p.FindText = text;
  p.Options = options;
  return p;
}

// Only the last iteration's total is kept; every run searches the same tree, so it is reported as
// the counter.
void Search(benchmark::State& state, const TSearchParameters& p) {
  int total = 0;
  for (auto _ : state) {
    TFindInFiles run(p, asmFind);
    run.Run();
    total = run.Summary().Total;
  }
  state.counters["matching_lines"] = total;
  // The byte count is a fixed 20 MB per iteration rather than the measured size of the tree.
  state.SetBytesProcessed(state.iterations() * 20'000'000LL);
}

void BM_FindLiteral(benchmark::State& state) { Search(state, Params("needle_token", {afoMatchCase})); }
// Without afoMatchCase the upper-case pattern still has to find the lower-case tokens in the
// files.
void BM_FindLiteralIgnoreCase(benchmark::State& state) { Search(state, Params("NEEDLE_token", {})); }
void BM_FindRegex(benchmark::State& state) {
  Search(state, Params("foo[0-9]+bar", {afoMatchCase, afoRegular}));
}
void BM_FindWholeWord(benchmark::State& state) {
  Search(state, Params("needle_token", {afoMatchCase, afoWholeWord}));
}

void BM_ReplaceInFiles(benchmark::State& state) {
  // each iteration replaces the literal and the next puts it back, so the tree stays the same
  bool forth = true;
  for (auto _ : state) {
    TSearchParameters p = Params(forth ? "needle_token" : "other_token", {afoMatchCase});
    p.ReplaceText = forth ? "other_token" : "needle_token";
    TFindInFiles run(p, asmReplace);
    run.Run();
    forth = !forth;
  }
  // After an odd number of iterations (for example 3: forth, back, forth) the files hold
  // other_token, so one more replace puts needle_token back for the later benchmarks.
  if (!forth) {
    TSearchParameters p = Params("other_token", {afoMatchCase});
    p.ReplaceText = "needle_token";
    TFindInFiles(p, asmReplace).Run();
  }
  state.SetBytesProcessed(state.iterations() * 20'000'000LL);
}

void BM_FolderWalk(benchmark::State& state) {
  int files = 0;
  for (auto _ : state) {
    // The count is reset on each pass so the counter shows the files of one walk, which is 200 for
    // this tree.
    files = 0;
    TFolderWalk walk("*.c", "", true);
    walk.OnFile = [&](const std::string&) { ++files; };
    walk.Walk(Tree().Root());
  }
  state.counters["files"] = files;
}

}  // namespace

BENCHMARK(BM_FindLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindLiteralIgnoreCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRegex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWholeWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceInFiles)->Unit(benchmark::kMillisecond);
// Microseconds are used here because the walk only lists the files and does not read them.
BENCHMARK(BM_FolderWalk)->Unit(benchmark::kMicrosecond);
