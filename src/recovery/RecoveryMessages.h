// Catalogue numbers of the recovery window and its warnings (beyond the numbered set).
#pragma once

inline constexpr int MsgRecoveryColumnName = 3400;
inline constexpr int MsgRecoveryColumnTime = 3401;
inline constexpr int MsgRecoveryColumnSize = 3402;
inline constexpr int MsgRecoveryColumnState = 3403;
inline constexpr int MsgRecoveryReadable = 3404;
inline constexpr int MsgRecoveryForeign = 3405;
inline constexpr int MsgRecoveryNewer = 3406;
inline constexpr int MsgRecoveryDamaged = 3407;
inline constexpr int MsgRecoveryTruncated = 3408;
inline constexpr int MsgRecoveryUnreadable = 3409;     // %s: the system's reason
inline constexpr int MsgRecoverySize = 3410;           // %s: the number of bytes
inline constexpr int MsgRecoveryRestoreFailed = 3411;  // %s: the document, %s: the reason
inline constexpr int MsgRecoveryConflict = 3412;       // %s: the document
inline constexpr int MsgRecoveryDiscardAsk = 3413;     // %s: the document
inline constexpr int MsgRecoveryWriteFailed = 3414;    // %s: the reason
inline constexpr int MsgRecoveryCompareFailed = 3415;  // %s: the document, %s: the reason
inline constexpr int MsgRecoveryNoCompareProgram = 3416;
inline constexpr int MsgRecoveryNoFileOnDisk = 3417;
