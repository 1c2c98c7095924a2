// The line store's readers for one encoding: the bytes loaded from a buffer and from a file
// must give the same lines, and what saving writes must load back as the same lines.
#pragma once

#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"
#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelEditorStrings.h"

namespace fuzz {

inline bool SameLines(const TVelEditorStrings& a, const TVelEditorStrings& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

inline int FuzzLineStore(const uint8_t* data, size_t size, TVelTextEncoding encoding) {
  CodePage::SetAnsi(949);
  // The NUL question is answered by the input's length, so both answers are reached.
  const bool nullToSpace = size % 2 == 0;
  auto load = [&](TVelEditorStrings& lines) {
    lines.SetEncoding(encoding);
    lines.OnConfirmConvert = [&lines, nullToSpace] { lines.SetConvertNullToSpace(nullToSpace); };
  };
  TVelEditorStrings fromBuffer;
  load(fromBuffer);
  fromBuffer.LoadFromBuffer(std::string_view(reinterpret_cast<const char*>(data), size));

  TVelEditorStrings fromFile;
  load(fromFile);
  fromFile.LoadFromFile(ScratchFile(data, size));
  QE_FUZZ_CHECK(fromFile.Encoding() == fromBuffer.Encoding());
  QE_FUZZ_CHECK(SameLines(fromBuffer, fromFile));

  const std::string saved = fromBuffer.EncodeText();
  TVelEditorStrings reloaded;
  reloaded.SetEncoding(fromBuffer.Encoding());
  reloaded.SetConvertNullToSpace(false);
  reloaded.LoadFromBuffer(saved);
  QE_FUZZ_CHECK(SameLines(fromBuffer, reloaded));

  if (fromBuffer.Count() > 0) {
    std::string johab = ConvertHangulCode(fromBuffer[0], ToJohab);
    QE_FUZZ_CHECK(johab.size() == fromBuffer[0].size());
    QE_FUZZ_CHECK(ConvertHangulCode(johab, ToWansung).size() == johab.size());
  }
  return 0;
}

}  // namespace fuzz
