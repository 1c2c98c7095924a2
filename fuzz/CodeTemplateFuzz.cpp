// Code-template files (.cdt): read, written back byte for byte, looked up by every name, and
// every template expanded into Wansung and Johab editors at an indented caret.
#include <string>

#include "extensions/VelCodeTemplateList.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"
#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/VelEditor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CodePage::SetAnsi(949);
  TCodeTemplateList list;
  try {
    list.LoadFromFile(fuzz::ScratchFile(data, size));
  } catch (const EFileError&) {
    return 0;
  }
  const std::string written = list.SaveToText();
  TCodeTemplateList reread;
  reread.LoadFromText(written);
  QE_FUZZ_CHECK(reread.SaveToText() == written);
  for (int i = 0; i < list.Count() && i < 64; ++i) {
    const TCodeTemplateItem& item = *list.Items(i);
    const TCodeTemplateItem* found = list.Items(list.IndexOfName(item.Name));
    QE_FUZZ_CHECK(found);
    QE_FUZZ_CHECK(list.FindPrefix(item.Name, i, true) >= 0);
    for (TVelEditorCodeType code : {aectWansung, aectJohab}) {
      TVelEditor ed;
      ed.SetHanguelCodeType(code);
      ed.SetLines({"    x = 1;", "    "});
      ed.SetCaretXY({4, 1});
      ed.InsertCodeTemplate(item.Code);
      QE_FUZZ_CHECK(ed.CaretY() < ed.LineCount());
      ed.Undo();
      QE_FUZZ_CHECK(ed.LineCount() == 2 && ed.LineString(1) == "    ");
    }
  }
  return 0;
}
