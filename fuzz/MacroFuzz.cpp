// Macro files: a damaged file is refused with a reason; one that reads is written back and
// reads again to the same macro.
#include "extensions/VelMacroStream.h"
#include "fuzz/FuzzInput.h"
#include "text/FileIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TVelMacro macro;
  try {
    macro = ReadMacroStream(bytes, "fuzz.qmc");
  } catch (const EFileError&) {
    return 0;
  }
  const std::string written = WriteMacroStream(macro);
  QE_FUZZ_CHECK(WriteMacroStream(ReadMacroStream(written, "again.qmc")) == written);
  return 0;
}
