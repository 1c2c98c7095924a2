// Find and replace over a whole document, line by line as the find-all list and find in files
// do. The text comes from the file named by QE_FIND_BENCH_FILE (bench/find_vs_grep.sh generates
// it and times grep on the same file); without it a smaller text is generated here.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelEditorStrings.h"
#include "text/VelFind.h"
#include "text/VelStrUtils.h"

namespace {

// The patterns the script hands to grep; keep them in step with find_vs_grep.sh.
constexpr std::string_view Literal = "needle";
// Matches "id_" followed by one or more digits and an "x": in the generated text the word "id_42x"
// matches, while a bare "id_" does not.
constexpr std::string_view Expression = "id_[0-9]+x";

// Builds 200,000 lines of 3 to 16 words (3 + rng() % 14), each followed by a blank; the fixed seed
// gives the same text, and so the same match counts, on every run.
std::string GeneratedText() {
  std::mt19937 rng(7);
  // The modulus 12 below must equal the number of words here; "needle" and "Needle" both appear so
  // the case-sensitive and caseless finds report different counts.
  const char* words[] = {"alpha", "beta", "gamma", "needle", "Needle", "id_42x", "id_", "value",
                         "return", "count", "\xC7\xD1\xB1\xDB", "\xB0\xA1\xB3\xAA"};
  std::string text;
  for (int line = 0; line < 200000; ++line) {
    const int n = 3 + static_cast<int>(rng() % 14);
    for (int w = 0; w < n; ++w) {
      text += words[rng() % 12];
      text += ' ';
    }
    text += '\n';
  }
  return text;
}

const TVelEditorStrings& Document() {
  // Built once on first use and never freed; the code page and encoding are set before loading so
  // a file and the generated text are read under the same code page.
  static TVelEditorStrings* lines = [] {
    CodePage::SetAnsi(949);
    auto* s = new TVelEditorStrings;
    s->SetEncoding(ateAnsi);
    if (const char* file = std::getenv("QE_FIND_BENCH_FILE"))
      s->LoadFromFile(file);
    else
      s->SetTextBuffer(GeneratedText());
    return s;
  }();
  return *lines;
}

void FindAllOverLines(benchmark::State& state, std::string_view pattern, TVelFindOptions options) {
  const TVelEditorStrings& lines = Document();
  TVelFindResults results;
  int64_t bytes = 0;
  // Counts each line plus one byte for its line break, so the bytes-per-second figure covers the
  // bytes a file of these lines holds.
  for (int i = 0; i < lines.Count(); ++i) bytes += static_cast<int64_t>(lines[i].size()) + 1;
  int64_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (int i = 0; i < lines.Count(); ++i) {
      // The results list is reused for every line and iteration; only the returned count is
      // summed, and a count below 1 adds nothing.
      const int n = FindAllInText(lines[i], pattern, DefaultWordDelimiters, results, options);
      if (n > 0) matches += n;
    }
    benchmark::DoNotOptimize(matches);
  }
  // Reported from the last iteration; every iteration scans the same lines, so each would give
  // this count.
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["lines"] = lines.Count();
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_FindAllLiteral(benchmark::State& state) { FindAllOverLines(state, Literal, {afoMatchCase}); }
void BM_FindAllLiteralCaseless(benchmark::State& state) { FindAllOverLines(state, Literal, {}); }
void BM_FindAllRegExpr(benchmark::State& state) {
  FindAllOverLines(state, Expression, {afoRegular, afoMatchCase});
}
void BM_FindAllRegExprCaseless(benchmark::State& state) {
  FindAllOverLines(state, Expression, {afoRegular});
}

BENCHMARK(BM_FindAllLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllLiteralCaseless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllRegExpr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllRegExprCaseless)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// ReplaceAll in a 1,000,000-line document where every tenth line holds the literal once; the
// script runs sed on the same lines (QE_REPLACE_BENCH_FILE).
const std::vector<std::string>& ReplaceDocument() {
  // getline drops each '\n' but leaves a '\r' at a line's end, so a file with CRLF breaks keeps
  // those bytes in its lines.
  static const std::vector<std::string> lines = [] {
    CodePage::SetAnsi(949);
    std::vector<std::string> out;
    if (const char* file = std::getenv("QE_REPLACE_BENCH_FILE")) {
      std::ifstream in(file, std::ios::binary);
      for (std::string line; std::getline(in, line);) out.push_back(line);
      return out;
    }
    std::mt19937 rng(11);
    const char* words[] = {"int", "value", "count", "return", "buffer", "index", "alpha", "beta"};
    for (int i = 0; i < 1000000; ++i) {
      std::string line;
      const int n = 4 + static_cast<int>(rng() % 8);
      for (int w = 0; w < n; ++w) line += std::string(words[rng() % 8]) + ' ';
      if (i % 10 == 0) line += "needle";
      out.push_back(std::move(line));
    }
    return out;
  }();
  return lines;
}

void BM_ReplaceAll(benchmark::State& state) {
  const std::vector<std::string>& lines = ReplaceDocument();
  TVelEditor editor;
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Reloading outside the timed part gives every ReplaceAll the original text with all its
    // needles.
    editor.SetLines(lines);
    state.ResumeTiming();
    count = editor.ReplaceAll(Literal, "thread", {afoMatchCase}, aersEntire);
    benchmark::DoNotOptimize(count);
  }
  state.counters["replaced"] = count;
  state.counters["lines"] = static_cast<double>(lines.size());
  // Taken from the editor after the last iteration's replacement.
  state.counters["undo_records"] = editor.UndoList().Count();
}

void BM_ReplaceAllUndo(benchmark::State& state) {
  const std::vector<std::string>& lines = ReplaceDocument();
  TVelEditor editor;
  for (auto _ : state) {
    state.PauseTiming();
    editor.SetLines(lines);
    // Only the Undo is timed; the replacement that creates what it undoes runs while timing is
    // paused.
    editor.ReplaceAll(Literal, "thread", {afoMatchCase}, aersEntire);
    state.ResumeTiming();
    editor.Undo();
  }
  state.counters["undo_left"] = editor.UndoList().Count();
}

BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllUndo)->Unit(benchmark::kMillisecond);

}  // namespace
