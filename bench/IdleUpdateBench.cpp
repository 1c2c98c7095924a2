// The idle update runs every time the event loop empties; with many documents open it must
// stay far below a frame. Measures the snapshot of the active document plus the rules.
#include "app/MainIdleUpdate.h"
#include "text/VelEditor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::unique_ptr<TVelEditor>> MakeDocuments(int count) {
  std::vector<std::unique_ptr<TVelEditor>> docs;
  for (int i = 0; i < count; ++i) {
    auto editor = std::make_unique<TVelEditor>();
    std::string text;
    for (int line = 0; line < 2000; ++line) text += "line " + std::to_string(line) + " of document\n";
    editor->SetText(text);
    docs.push_back(std::move(editor));
  }
  return docs;
}

TMainIdleState Snapshot(const std::vector<std::unique_ptr<TVelEditor>>& docs, const TVelEditor& active) {
  TMainIdleState s;
  s.DocumentCount = static_cast<int>(docs.size());
  s.HasSelection = active.SelectAvail();
  s.ReadOnly = active.Options().Contains(aeoReadOnly);
  s.Modified = active.Modified();
  s.CanUndo = active.CanUndo();
  s.CanRedo = active.CanRedo();
  s.WordWrap = active.WordWrap();
  s.ColumnBlockMode = active.BlockMode() == abmColumn;
  s.FileExtension = ".html";
  s.ClipboardHasText = true;
  return s;
}

void BM_IdleUpdate50Documents(benchmark::State& state) {
  auto docs = MakeDocuments(50);
  TMainIdleResult result;
  int active = 0;
  for (auto _ : state) {
    TMainIdleState s = Snapshot(docs, *docs[static_cast<size_t>(active)]);
    ComputeMainIdleUpdate(s, result);
    benchmark::DoNotOptimize(result.Actions.data());
    active = (active + 1) % 50;
  }
}
BENCHMARK(BM_IdleUpdate50Documents)->Unit(benchmark::kMicrosecond);

}  // namespace
