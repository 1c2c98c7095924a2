// The line store reading a UTF-8 file with a mark.
#include "fuzz/LineStoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::FuzzLineStore(data, size, ateUTF8); }
