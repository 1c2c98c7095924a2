// Item collections in the tag layout (user tools, FTP sites).
#include "fuzz/CollectionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::FuzzCollection(
      data, size, [](std::istream& in, TVelCollection& c) { return LoadCollectionFromXml(in, "TSampleItem", c); },
      [](const TVelCollection& c, std::ostream& out) { SaveCollectionToXml(c, out); });
}
