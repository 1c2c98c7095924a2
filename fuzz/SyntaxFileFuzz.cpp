// Syntax definition files (.stx): loaded, compiled, used to scan text, and written back; what
// was written loads again to the same definition.
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"
#include "text/CodePage.h"
#include "text/FileIO.h"
#include "view/VelSyntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CodePage::SetAnsi(949);
  TVelSyntax syntax;
  try {
    syntax.LoadFromFile(fuzz::ScratchFile(data, size));
  } catch (const EFileError&) {
    return 0;  // refused as a whole is fine; crashing or hanging is not
  }
  // The definition's own text is as good a line of code as any.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bool inComment = false;
  int depth = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    syntax.ParseLine(text.substr(start, end - start), inComment, depth);
    start = end + 1;
  }
  std::vector<std::string> saved, savedAgain;
  syntax.SaveToStrings(saved);
  TVelSyntax again;
  again.LoadFromStrings(saved);
  again.Rebuild();
  again.SaveToStrings(savedAgain);
  QE_FUZZ_CHECK(saved == savedAgain);
  return 0;
}
