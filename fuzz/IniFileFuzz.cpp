// The settings file (QUOREDIT.INI): read through every typed reader, then written. A write keeps
// every other section's values as they read before it.
#include <map>
#include <string>
#include <vector>

#include "app/VelIniFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"
#include "app/QuorEditUtils.h"
#include "text/VelStrUtils.h"

namespace {

using TValues = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

TValues AllValues(const TVelIniFile& ini) {
  TValues values;
  for (const std::string& section : ini.ReadSections()) {
    if (SameTextAscii(section, "Fuzz")) continue;
    values[UpperCaseAscii(section)] = ini.ReadSectionValues(section);
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = fuzz::WriteScratch("QUOREDIT.INI", data, size);
  TVelIniFile ini(name);
  const TValues before = AllValues(ini);
  for (const auto& [section, entries] : before)
    for (const auto& [key, value] : entries) {
      ini.ReadInteger(section, key, 0);
      ini.ReadBool(section, key, false);
      ini.ReadFloat(section, key, 0.0);
    }
  // Writing goes through the lock and a real save, a hundred times the cost of reading: one
  // input in sixteen (by its length) is written.
  if (size % 16 != 0) return 0;
  try {
    ini.WriteString("Fuzz", "Key", "값 = \"quoted\" ; not a comment");
    if (!before.empty()) ini.DeleteKey(before.begin()->first, "NoSuchKey");
  } catch (const EIniFileError&) {
    __builtin_trap();  // the scratch folder is writable: a write must not fail
  }
  TVelIniFile reread(name);
  QE_FUZZ_CHECK(reread.ReadString("Fuzz", "Key", "") == "값 = \"quoted\" ; not a comment");
  QE_FUZZ_CHECK(AllValues(reread) == before);
  return 0;
}
