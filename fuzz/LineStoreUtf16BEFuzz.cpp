// The line store reading a UTF-16 big-endian file.
#include "fuzz/LineStoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::FuzzLineStore(data, size, ateUnicodeBE); }
