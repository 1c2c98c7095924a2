/*
 * Exposes registering and unregistering the per-user menu entries as C functions returning 0 or a
 * failure code, keeping each thread's last error text for QeditcmLastError.
 */
#include "shellext/qeditcm.h"

#include <string>

#include "shellext/VelOpenWithMenu.h"

namespace {

constexpr int32_t Failed = static_cast<int32_t>(0x80004005u);  // E_FAIL

// One per thread; the pointer QeditcmLastError returns changes with the next call on that thread.
thread_local std::string g_lastError;

int32_t Run(bool doRegister) {
  try {
    TVelOpenWithMenu menu = TVelOpenWithMenu::ForThisUser();
    const bool ok = doRegister ? menu.Register() : menu.Unregister();
    g_lastError = menu.Error();
    return ok ? 0 : Failed;
  } catch (const std::exception& e) {  // nothing may cross the library's edge
    g_lastError = e.what();
    return Failed;
  }
}

}  // namespace

extern "C" int32_t DllRegisterServer(void) { return Run(true); }
extern "C" int32_t DllUnregisterServer(void) { return Run(false); }
extern "C" const char* QeditcmLastError(void) { return g_lastError.c_str(); }
