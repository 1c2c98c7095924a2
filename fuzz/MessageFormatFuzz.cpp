// Catalogue message texts from language files, formatted against typed arguments: any text
// formats without reading past its arguments.
#include <vector>

#include "app/MessageFormat.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  // The first byte chooses up to four arguments of mixed kinds.
  const uint8_t kinds = input.Byte();
  std::vector<TMsgArg> args;
  for (int i = 0; i < (kinds & 3) + 1; ++i) {
    switch ((kinds >> (2 + 2 * i)) & 3) {
      case 0: args.emplace_back(std::string("문서 ") + std::to_string(i)); break;
      case 1: args.emplace_back(-12345 * (i + 1)); break;
      case 2: args.emplace_back(4000000000u); break;
      default: args.emplace_back(1.0 / (i + 3));
    }
  }
  const std::string_view format = input.Rest();
  FormatMessage(format, args);
  FormatMessage(format, std::span<const TMsgArg>());
  FormatConversions(format);
  return 0;
}
