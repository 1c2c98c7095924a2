// The qeditcv plug-in: converts the Hanja of CP949 (Wansung) text to the
// Hangul syllables of their readings. Plain C exports, so any program can
// load it by name.
#pragma once

#include <stdint.h>

#if defined(QEDITCV_BUILDING)
#define QEDITCV_API __attribute__((visibility("default")))
#else
#define QEDITCV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Describe the library as a plug-in. The texts are static and stay valid
// while the library is loaded.
QEDITCV_API const char* GetName(void);
QEDITCV_API const char* GetAuthor(void);
QEDITCV_API const char* GetCopyright(void);
QEDITCV_API uint16_t GetMajorVersion(void);
QEDITCV_API uint16_t GetMinorVersion(void);
QEDITCV_API uint16_t GetCommandCount(void);

// Writes strlen(Source) bytes to Dest, position for position, and no NUL.
// Dest has no size of its own, so callers pass a buffer of the same length
// as Source (a copy of the line is the natural choice). Returns Dest.
QEDITCV_API char* HanJaToHangul(const char* Source, char* Dest);

#ifdef __cplusplus
}
#endif
