// Language files (.lang) in each language's legacy code page or Unicode: loaded as the editor
// loads them at start-up, then every message formatted as the catalogue formats it.
#include "app/MessageFormat.h"
#include "app/VelMultiLanguage.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const Extensions[] = {"KOR", "ENU", "JPN", "CHS", "CHT"};
  // The file is the whole input; its length picks the language, and so the code page.
  const int index = static_cast<int>(size % 5);
  TVelMultiLanguage languages;
  languages.ConfigureEditorLanguages();
  languages.SetLanguageFolder(fuzz::ScratchFolder());
  languages.SetExtraLanguageFolders({});
  fuzz::WriteScratch(std::string("QE_") + Extensions[index] + ".lang", data, size);
  languages.LoadLanguage(index);
  QE_FUZZ_CHECK(languages.Loaded());
  for (int number = 0; number < 500; ++number) {
    const std::string text = languages.GetMessage(number);
    if (!text.empty()) FormatMessage(text, {"이름", 12, 3u, 0.5});
  }
  languages.ReadSection("TfrmQuorEditMain");
  return 0;
}
