// Item collections read from either file layout: loaded into a collection with a property of
// every kind; whatever was read, saving and loading it again gives the same file.
#pragma once

#include <functional>
#include <sstream>
#include <string>

#include "extensions/VelCollectionStreaming.h"
#include "fuzz/FuzzInput.h"
#include "tests/extensions/SampleItems.h"

namespace fuzz {

using TLoader = std::function<TVelLoadReport(std::istream&, TVelCollection&)>;
using TSaver = std::function<void(const TVelCollection&, std::ostream&)>;

inline int FuzzCollection(const uint8_t* data, size_t size, const TLoader& load, const TSaver& save) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  samples::TSampleItems items("TSampleItems");
  TVelLoadReport report = load(in, items);
  report.Text();
  std::ostringstream saved;
  save(items, saved);
  std::istringstream savedIn(saved.str());
  samples::TSampleItems again("TSampleItems");
  QE_FUZZ_CHECK(load(savedIn, again).Clean());
  QE_FUZZ_CHECK(again.Count() == items.Count());
  std::ostringstream savedAgain;
  save(again, savedAgain);
  QE_FUZZ_CHECK(savedAgain.str() == saved.str());
  return 0;
}

}  // namespace fuzz
