// The print settings read from a settings file, and the page header and footer texts they carry:
// whatever was read saves and reads back the same, and every band text expands for a page.
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"
#include "printing/VelEditorPrintOptions.h"
#include "printing/VelPrintNoteText.h"
#include "view/VelKeyValueSettings.h"

namespace {

void ExpandBand(const TVelPrintNote& note, const TVelPrintNoteContext& context) {
  for (const std::string* text : {&note.TextLeft, &note.TextCenter, &note.TextRight}) {
    const std::string expanded = ExpandPrintNote(*text, context);
    if (text->find('%') == std::string::npos) QE_FUZZ_CHECK(expanded == *text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TVelEditorPrintOptions options;
  options.LoadFromIni(fuzz::WriteScratch("QUOREDIT.INI", data, size));

  TVelMemorySettings saved;
  options.SaveToIni(saved);
  TVelEditorPrintOptions again;
  again.LoadFromIni(saved);
  QE_FUZZ_CHECK(again == options);

  // A file name made of the band's own text: placeholders it brings in stay as they are.
  TVelPrintNoteContext context;
  context.Date = options.DateFormat;
  context.Time = options.TimeFormat;
  context.FileName = "/home/사용자/" + options.Header.TextLeft;
  context.Page = 1 + static_cast<int>(size % 7);
  context.PageCount = 9;
  ExpandBand(options.Header, context);
  ExpandBand(options.Footer, context);
  return 0;
}
