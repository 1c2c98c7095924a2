// The line store reading an ANSI (code page 949) file.
#include "fuzz/LineStoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::FuzzLineStore(data, size, ateAnsi); }
