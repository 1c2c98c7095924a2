// The tag file the tags generator writes for the function list: every entry read comes from one
// line, has a name without tabs or line breaks and a line number of at least 1.
#include <algorithm>
#include <string>

#include "fuzz/FuzzInput.h"
#include "tools/CtagsTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<TClassBrowserNode> nodes = ParseTagFile(bytes);
  const auto breaks = std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == '\n' || c == '\r'; });
  const size_t lines = static_cast<size_t>(breaks) + 1;
  QE_FUZZ_CHECK(nodes.size() <= lines);
  for (const TClassBrowserNode& node : nodes) {
    QE_FUZZ_CHECK(node.Name.find_first_of("\t\r\n") == std::string::npos);
    QE_FUZZ_CHECK(node.Line >= 1);
  }
  return 0;
}
