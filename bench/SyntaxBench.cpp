// Scanner throughput over C source through the full per-line state machine, and the cost of
// re-scanning after a one-line edit as the file grows (it should not grow with it).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/CodePage.h"
#include "text/VelEditorStrings.h"
#include "view/VelHighlighter.h"
#include "view/VelSyntax.h"

namespace {

const std::vector<std::string>& CSourceBlock() {
  static const std::vector<std::string> block = {
      "/*",
      " * Copyright notice: this block comment spans several lines of the file.",
      " */",
      "#include <stdio.h>",
      "#include \"buffer.h\"",
      "",
      "static int count_words(const char *text, size_t length) /* counts */",
      "{",
      "    int words = 0, inside = 0;",
      "    for (size_t i = 0; i < length; ++i) {",
      "        const char c = text[i];",
      "        if (c == ' ' || c == '\\t' || c == '\\n') {",
      "            inside = 0;",
      "        } else if (!inside) {",
      "            inside = 1;",
      "            ++words; // a new word starts here",
      "        }",
      "    }",
      "    return words + 0x10 - 16;",
      "}",
      "",
      "int main(int argc, char **argv)",
      "{",
      "    char buffer[4096];",
      "    unsigned long total = 0UL;",
      "    printf(\"%d arguments, first: %s\\n\", argc, argc > 1 ? argv[1] : \"none\");",
      "    while (fgets(buffer, sizeof buffer, stdin) != NULL)",
      "        total += (unsigned long)count_words(buffer, strlen(buffer)); /* running sum */",
      "    return total > 3.5e2 ? 1 : 0;",
      "}",
  };
  return block;
}

void LoadC(TVelSyntax& syntax) { syntax.LoadFromFile(std::string(QE_SOURCE_DATA_DIR) + "/Syntax/c.stx"); }

void FillLines(TVelEditorStrings& lines, int count, size_t* bytes = nullptr) {
  std::vector<std::string> all;
  all.reserve(count);
  size_t total = 0;
  while (static_cast<int>(all.size()) < count)
    for (const std::string& l : CSourceBlock()) {
      if (static_cast<int>(all.size()) == count) break;
      all.push_back(l);
      total += l.size() + 1;
    }
  lines.InsertLines(0, all);
  if (bytes) *bytes = total;
}

// Every line scanned and stored once, as after painting the whole file.
void PaintAll(TVelHighlighter& hl, TVelEditorStrings& lines) {
  const int last = lines.Count() - 1;
  hl.ScanLine(last, hl.StartState(last));
}

void BM_ScanCSource(benchmark::State& state) {
  CodePage::Ansi();
  TVelSyntax syntax;
  LoadC(syntax);
  TVelEditorStrings lines;
  size_t bytes = 0;
  FillLines(lines, 300000, &bytes);  // about 10 MB
  TVelHighlighter hl(lines, syntax, 4);
  for (auto _ : state) {
    TVelScanState st;
    for (int i = 0; i < lines.Count(); ++i) st = hl.ScanLine(i, st);
    benchmark::DoNotOptimize(st);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["lines"] = lines.Count();
}
BENCHMARK(BM_ScanCSource)->Unit(benchmark::kMillisecond);

// One line in the middle is edited (a statement changes) and its neighbours are re-scanned as
// far as the comment state changes; a file of any size costs the same.
void BM_EditOneLine(benchmark::State& state) {
  TVelSyntax syntax;
  LoadC(syntax);
  TVelEditorStrings lines;
  FillLines(lines, static_cast<int>(state.range(0)));
  TVelHighlighter hl(lines, syntax, 4);
  PaintAll(hl, lines);
  const int target = lines.Count() / 2 / 30 * 30 + 8;  // "    int words = 0, inside = 0;"
  bool flip = false;
  hl.ResetCounter();
  for (auto _ : state) {
    lines.SetStrings(target, flip ? "    int words = 0, inside = 0;" : "    int words = 1, inside = 0;");
    flip = !flip;
    benchmark::DoNotOptimize(hl.LinesChanged(target, target));
  }
  state.counters["rescanned_per_edit"] =
      benchmark::Counter(static_cast<double>(hl.ScannedLines()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EditOneLine)->Arg(10000)->Arg(100000)->Arg(1000000);

// Opening and closing a comment inside a function: only the lines up to the closer change.
void BM_EditCommentOpener(benchmark::State& state) {
  TVelSyntax syntax;
  LoadC(syntax);
  TVelEditorStrings lines;
  FillLines(lines, static_cast<int>(state.range(0)));
  TVelHighlighter hl(lines, syntax, 4);
  PaintAll(hl, lines);
  const int target = lines.Count() / 2 / 30 * 30 + 21;  // "int main(int argc, char **argv)"
  bool open = false;
  hl.ResetCounter();
  for (auto _ : state) {
    lines.SetStrings(target, open ? "int main(int argc, char **argv)" : "int main(int argc, char **argv) /* x");
    open = !open;
    benchmark::DoNotOptimize(hl.LinesChanged(target, target));
  }
  state.counters["rescanned_per_edit"] =
      benchmark::Counter(static_cast<double>(hl.ScannedLines()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EditCommentOpener)->Arg(10000)->Arg(100000)->Arg(1000000);

}  // namespace
