// The auto-correct list "autocorr.dat": read, written back and read again to the same text,
// then typed against in Wansung and Johab editors (the word before a trigger is looked up by
// walking back over double-byte characters).
#include <sstream>
#include <string>

#include "extensions/VelEditorAutoCorrector.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"
#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/VelEditor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CodePage::SetAnsi(949);
  TFuzzInput input(data, size);
  const std::string typed(input.Piece());
  const std::string_view list = input.Rest();
  TVelEditorAutoCorrector corrector;
  try {
    corrector.LoadFromFile(fuzz::ScratchFile(reinterpret_cast<const uint8_t*>(list.data()), list.size()));
  } catch (const EFileError&) {
    return 0;
  }
  // Every entry is found by its own typed text, and the written list reads back the same.
  for (int i = 0; i < corrector.CorrectItems().Count(); ++i)
    QE_FUZZ_CHECK(corrector.FindReplacement(corrector.CorrectItems()[i].Typed) || corrector.CorrectItems()[i].Typed.empty() ||
                  corrector.CorrectItems()[i].Typed == " ");
  const std::string written = corrector.SaveToText();
  std::istringstream again(written);
  TVelEditorAutoCorrector reread;
  reread.LoadFromStream(again);
  QE_FUZZ_CHECK(reread.SaveToText() == written);

  for (TVelEditorCodeType code : {aectWansung, aectJohab}) {
    TVelEditor ed;
    ed.SetHanguelCodeType(code);
    ed.SetAutoCorrector(&corrector);
    const CodePage& cp = CodePage::Ansi();
    for (size_t i = 0; i < typed.size();) {
      const size_t n = static_cast<size_t>(std::max(1, cp.CharLength(typed, i)));
      const std::string ch = typed.substr(i, n);
      if (ch == "\n")
        ed.InsertNewLine();
      else if (ch == "\t")
        ed.InsertTab();
      else if (static_cast<uint8_t>(ch[0]) >= 32)
        ed.InsertChar(ch);
      i += n;
    }
    QE_FUZZ_CHECK(ed.CaretY() < ed.LineCount());
    while (ed.CanUndo()) ed.Undo();
  }
  return 0;
}
