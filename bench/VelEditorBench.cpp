// Editing costs of the editor model: single keystrokes must not depend on the document's
// size; bulk edits (paste, column paste, block indent) and their undo must stay fast.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelMemoryClipboard.h"

namespace {

// i % 1000 repeats the variable names every 1,000 lines, while the trailing i keeps every line
// distinct.
std::vector<std::string> MakeLines(int count) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    lines.push_back("  int value" + std::to_string(i % 1000) + " = compute(\xB0\xA1, " + std::to_string(i) + ");");
  return lines;
}

// Sets the code page before filling lines and connects the in-memory clipboard, so paste
// benchmarks never touch a system clipboard.
struct Doc {
  TVelEditor ed;
  TVelMemoryClipboard clip;
  explicit Doc(int lines) {
    CodePage::SetAnsi(949);
    ed.SetClipboard(&clip);
    ed.SetLines(MakeLines(lines));
    // Column 10 lies inside every generated line, which is at least 20 characters long. The middle
    // line places edits far from both ends.
    ed.SetCaretXY({10, lines / 2});
  }
};

// Each iteration inserts and removes one character, so the document returns to its starting state.
// Comparing 1,000 with 1,000,000 lines shows whether a keystroke's cost grows with size.
void BM_TypeAndBackspace(benchmark::State& state) {
  Doc doc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    doc.ed.InsertChar("x");
    doc.ed.DeletePrevChar();
  }
}
BENCHMARK(BM_TypeAndBackspace)->Arg(1000)->Arg(1000000);

void BM_TypeAndUndo(benchmark::State& state) {
  Doc doc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    doc.ed.InsertChar("x");
    doc.ed.Undo();
  }
}
BENCHMARK(BM_TypeAndUndo)->Arg(1000)->Arg(1000000);

// DeleteChar removes the character under the caret and Undo restores it, leaving the document
// unchanged for the next iteration.
void BM_DeleteCharAndUndo(benchmark::State& state) {
  Doc doc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    doc.ed.DeleteChar();
    doc.ed.Undo();
  }
}
BENCHMARK(BM_DeleteCharAndUndo)->Arg(1000)->Arg(1000000);

void BM_Paste10MB(benchmark::State& state) {
  std::string text;
  for (const std::string& line : MakeLines(250000)) {
    text += line;
    text += "\r\n";
  }
  // resize pads with x or cuts to exactly 10 × 1,048,576 = 10,485,760 bytes, whatever length the
  // 250,000 lines came to.
  text.resize(10 * 1024 * 1024, 'x');
  std::unique_ptr<Doc> doc;
  for (auto _ : state) {
    // A new 1,000-line document is built untimed before each paste, so every paste meets the same
    // starting state.
    state.PauseTiming();
    doc = std::make_unique<Doc>(1000);
    doc->clip.SetText(text, false);
    state.ResumeTiming();
    doc->ed.PasteFromClipboard();
  }
  // Reads the line count of the last iteration's document after the paste.
  state.counters["lines"] = doc->ed.LineCount();
}
BENCHMARK(BM_Paste10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoPaste10MB(benchmark::State& state) {
  std::string text;
  for (const std::string& line : MakeLines(250000)) {
    text += line;
    text += "\r\n";
  }
  text.resize(10 * 1024 * 1024, 'x');
  std::unique_ptr<Doc> doc;
  for (auto _ : state) {
    state.PauseTiming();
    doc = std::make_unique<Doc>(1000);
    doc->clip.SetText(text, false);
    doc->ed.PasteFromClipboard();
    // Building and pasting stay outside the timing; only Undo is measured.
    state.ResumeTiming();
    doc->ed.Undo();
  }
  state.counters["lines"] = doc->ed.LineCount();
}
BENCHMARK(BM_UndoPaste10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string ColumnBlock(int lines) {
  std::string text;
  // LF endings, with names cycling through 97 values.
  for (int i = 0; i < lines; ++i) text += "col" + std::to_string(i % 97) + "\n";
  return text;
}

void BM_ColumnPaste100k(benchmark::State& state) {
  std::string block = ColumnBlock(100000);
  std::unique_ptr<Doc> doc;
  for (auto _ : state) {
    state.PauseTiming();
    doc = std::make_unique<Doc>(100000);
    doc->ed.SetBlockMode(abmColumn);
    // Caret at column 5 of the first line, so the 100,000-row block covers every line of the
    // 100,000-line document.
    doc->ed.SetCaretXY({5, 0});
    doc->clip.SetText(block, true);
    state.ResumeTiming();
    doc->ed.PasteFromClipboard();
  }
}
BENCHMARK(BM_ColumnPaste100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoColumnPaste100k(benchmark::State& state) {
  std::string block = ColumnBlock(100000);
  std::unique_ptr<Doc> doc;
  for (auto _ : state) {
    state.PauseTiming();
    doc = std::make_unique<Doc>(100000);
    doc->ed.SetBlockMode(abmColumn);
    doc->ed.SetCaretXY({5, 0});
    doc->clip.SetText(block, true);
    doc->ed.PasteFromClipboard();
    state.ResumeTiming();
    doc->ed.Undo();
  }
}
BENCHMARK(BM_UndoColumnPaste100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Anchors the selection at the start of the first line and moves the caret to column 0 of the last
// line before setting the selection end there.
void SelectAllLines(TVelEditor& ed) {
  ed.SetSelStart({0, 0});
  ed.SetCaretXY({0, ed.LineCount() - 1});
  ed.SetSelEnd({0, ed.LineCount() - 1});
}

void BM_Indent1M(benchmark::State& state) {
  std::unique_ptr<Doc> doc;
  for (auto _ : state) {
    state.PauseTiming();
    // Rebuilt untimed each iteration because BlockIndent changes every selected line.
    doc = std::make_unique<Doc>(1000000);
    SelectAllLines(doc->ed);
    state.ResumeTiming();
    doc->ed.BlockIndent();
  }
}
BENCHMARK(BM_Indent1M)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_UndoIndent1M(benchmark::State& state) {
  std::unique_ptr<Doc> doc;
  for (auto _ : state) {
    state.PauseTiming();
    doc = std::make_unique<Doc>(1000000);
    SelectAllLines(doc->ed);
    // The indent is done untimed so that only its Undo is measured.
    doc->ed.BlockIndent();
    state.ResumeTiming();
    doc->ed.Undo();
  }
}
BENCHMARK(BM_UndoIndent1M)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
