// The qeditcm library: adds "Edit with QuorEdit" to the context menus of the file managers of
// this user's desktop, and takes it out again. Plain C exports, loaded by the editor with dlopen.
#pragma once

#include <stdint.h>

#if defined(QEDITCM_BUILDING)
#define QEDITCM_API __attribute__((visibility("default")))
#else
#define QEDITCM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Installs the entries (Dolphin service menu, Nemo action, Nautilus script, Thunar custom
// action) for this user. 0 on success, else a COM-style failure code; nothing is half-changed
// in a configuration file the user owns. Registering again is harmless.
QEDITCM_API int32_t DllRegisterServer(void);
// Removes exactly what registering added. 0 on success.
QEDITCM_API int32_t DllUnregisterServer(void);
// Why the last call on this thread failed, in English; empty after a success.
QEDITCM_API const char* QeditcmLastError(void);

#ifdef __cplusplus
}
#endif
