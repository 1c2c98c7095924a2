// bookmarks.dat: every stored value applied to a document as reopening a file applies it.
#include "app/BookmarkFile.h"
#include "app/VelEditorDocument.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"
#include "text/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CodePage::SetAnsi(949);
  TBookmarkFile file;
  file.LoadFromFile(fuzz::ScratchFile(data, size));
  auto fill = [](TVelEditorDocument& document) {
    for (int i = 0; i < 40; ++i) document.Lines().Add("줄 " + std::to_string(i));
  };
  for (const auto& [name, value] : file.Items()) {
    TVelEditorDocument document;
    fill(document);
    TBookmarkFile::Apply(value, document);
    const std::string stored = TBookmarkFile::ValueOf(document);
    // What a document stores restores the same state in a fresh one.
    TVelEditorDocument reopened;
    fill(reopened);
    TBookmarkFile::Apply(stored, reopened);
    QE_FUZZ_CHECK(TBookmarkFile::ValueOf(reopened) == stored);
  }
  return 0;
}
