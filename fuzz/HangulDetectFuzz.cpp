// Telling Johab from Wansung in a file's bytes, on the whole text, on samples of it and on the
// file itself.
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"
#include "text/CodePage.h"
#include "text/HangulCodeDetect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CodePage::SetAnsi(949);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const THangulEvidence evidence = ReadHangulEvidence(text);
  QE_FUZZ_CHECK(DetectHangulCode(text) == DetectHangulCode(evidence));
  evidence.Wansung.Score();
  evidence.Johab.Score();
  DetectHangulCodeSampled(text);
  DetectFileHangulCode(fuzz::ScratchFile(data, size));
  return 0;
}
