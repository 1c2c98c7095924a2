// A context-menu library for the loader's tests: registering succeeds and leaves a mark in the
// file named by QE_PROBE_MARK; unregistering fails with a COM-style error code.
#include <cstdint>
#include <cstdlib>
#include <fstream>

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer() {
  if (const char* mark = std::getenv("QE_PROBE_MARK")) std::ofstream(mark) << "registered";
  return 0;
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer() {
  return static_cast<std::int32_t>(0x80004005u);
}
