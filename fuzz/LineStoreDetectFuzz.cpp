// The line store reading a file of unknown encoding (the mark, or valid UTF-8, decides).
#include "fuzz/LineStoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::FuzzLineStore(data, size, ateUnknown); }
