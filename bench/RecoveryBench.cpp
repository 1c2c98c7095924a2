// Recovery files: the snapshot the window thread takes of a 100 MB document (it must stay far
// below a typing stall), the write the worker thread then does, and the keeper's step over a
// session of ten small documents (what every half second adds to typing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Documents.h"
#include "app/QuorEdit.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryKeeper.h"
#include "text/CodePage.h"
#include "text/TextSnapshot.h"
#include "text/VelEditorStrings.h"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "qe-recovery-bench-XXXXXX").string();
    Path = ::mkdtemp(pattern.data());
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
  std::string Path;
};

std::string Folder() {
  static const BenchFolder folder;
  return folder.Path;
}

// A 100 MB CP949 source file, loaded as the editor loads files.
std::unique_ptr<TVelEditorStrings> LoadLarge() {
  const std::string file = Folder() + "/large.txt";
  if (!fs::exists(file)) {
    std::ofstream out(file, std::ios::binary);
    std::string chunk;
    for (int i = 0; chunk.size() < (1u << 20); ++i)
      chunk += "    result_" + std::to_string(i) + " = compute(\xC7\xD1\xB1\xDB, value + 42);  // \xB0\xA1\xB3\xAA\r\n";
    for (int k = 0; k < 100; ++k) out << chunk;
  }
  auto lines = std::make_unique<TVelEditorStrings>();
  lines->LoadFromFile(file);
  return lines;
}

enum Edits { Unchanged, Typed, EveryLine };

TVelEditorStrings& Document(Edits edits) {
  static std::unique_ptr<TVelEditorStrings> docs[3];
  auto& doc = docs[edits];
  if (!doc) {
    CodePage::SetAnsi(949);
    doc = LoadLarge();
    if (edits == Typed)  // a few hundred lines typed into here and there
      for (int i = 0; i < doc->Count(); i += doc->Count() / 300) doc->SetStrings(i, std::string(doc->Strings(i)) + " edited");
    if (edits == EveryLine)  // after a replace-all or a tab conversion over the whole document
      for (int i = 0; i < doc->Count(); ++i) doc->SetStrings(i, std::string(doc->Strings(i)) + ";");
  }
  return *doc;
}

void Snapshot(benchmark::State& state, Edits edits) {
  TVelEditorStrings& doc = Document(edits);
  size_t pieces = 0;
  for (auto _ : state) {
    TTextSnapshot snapshot = doc.TakeSnapshot();
    pieces = snapshot.PieceCount();
    state.PauseTiming();  // freed on the writer thread in the editor
    snapshot = TTextSnapshot();
    state.ResumeTiming();
  }
  state.counters["lines"] = doc.Count();
  state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_Snapshot100MB_Unchanged(benchmark::State& state) { Snapshot(state, Unchanged); }
void BM_Snapshot100MB_Typed(benchmark::State& state) { Snapshot(state, Typed); }
void BM_Snapshot100MB_EveryLineEdited(benchmark::State& state) { Snapshot(state, EveryLine); }
BENCHMARK(BM_Snapshot100MB_Unchanged)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Snapshot100MB_Typed)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Snapshot100MB_EveryLineEdited)->Unit(benchmark::kMillisecond)->Iterations(5);

// The writer thread's share: header, text, checksum, fsync and rename.
void BM_WriteRecoveryFile100MB_Typed(benchmark::State& state) {
  TVelEditorStrings& doc = Document(Typed);
  const TTextSnapshot snapshot = doc.TakeSnapshot();
  TRecoveryHeader header;
  header.Name = "/home/user/large.txt";
  for (auto _ : state) WriteRecoveryFile(Folder() + "/large.qer", header, snapshot);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * snapshot.Size()));
}
BENCHMARK(BM_WriteRecoveryFile100MB_Typed)->Unit(benchmark::kMillisecond)->Iterations(3);

class QuietUi : public TDocumentUi {
 public:
  TDocAnswer AskSaveChanges(const std::string&, bool) override { return daNo; }
  bool AskYesNo(TDocQuestion, const std::string&) override { return false; }
  void ShowMessageNo(int, const std::string&) override {}
  void ShowWarningText(const std::string&) override {}
  std::string ChooseSaveName(const std::string&) override { return {}; }
};

// Ten documents of a few hundred lines, one being typed into. range(0) = 0: a step between two
// keystrokes (nothing due); 1: the step that takes a snapshot and hands it to the writer.
void BM_KeeperStep_TenSmallDocuments(benchmark::State& state) {
  const bool due = state.range(0) != 0;
  TQuorEdit app;
  app.IniFileName = Folder() + "/QUOREDIT.INI";
  QuietUi ui;
  TDocumentList docs(app, ui);
  TRecoveryKeeper keeper(docs, Folder() + "/recovery");
  for (int d = 0; d < 10; ++d) {
    TDocument& doc = *docs.NewFile();
    for (int i = 0; i < 300; ++i) doc.Editor().Lines().Add("    line " + std::to_string(i) + " of a small source file;");
    doc.Editor().SetModified(true);
  }
  TDocument& typed = *docs.Items()[0];
  auto now = TRecoveryKeeper::Clock::now();
  keeper.Step(now);
  for (auto _ : state) {
    typed.Editor().Lines().SetStrings(5, "typing");
    now += due ? std::chrono::seconds(3) : std::chrono::milliseconds(500);
    if (due) keeper.Step(now - std::chrono::seconds(3));  // sees the keystroke
    keeper.Step(now);
  }
  keeper.Settle(now);
}
BENCHMARK(BM_KeeperStep_TenSmallDocuments)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
