// Key-mapping files (.qkm): read into the editor's key map with the main window's actions, and
// kept byte for byte when written back.
#include <string>
#include <vector>

#include "extensions/VelKeyMappingFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"
#include "text/FileIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TVelEditorShortCut keyMap;
  std::vector<std::string> warnings;
  try {
    LoadKeyMappings(keyMap, fuzz::ScratchFile(data, size), &warnings);
  } catch (const EFileError&) {
    return 0;  // not a key-mapping file: refused with a reason
  }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TVelKeyMappingFile file;
  file.LoadFromText(text);
  QE_FUZZ_CHECK(file.SaveToText() == text);
  file.SetEntries(TVelKeyMappingFile::ActionsSection, file.Entries(TVelKeyMappingFile::ActionsSection));
  file.AddEntry(TVelKeyMappingFile::EditorCommandSection, "ecUp", "Ctrl+Up");
  ApplyKeyMappingFile(file, keyMap, &warnings);
  return 0;
}
