// Item collections in the comma-separated layout (the auto-correct list).
#include "fuzz/CollectionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::FuzzCollection(
      data, size, [](std::istream& in, TVelCollection& c) { return LoadCollectionFromCsv(in, "TSampleItem", c); },
      [](const TVelCollection& c, std::ostream& out) { SaveCollectionToCsv(c, out); });
}
