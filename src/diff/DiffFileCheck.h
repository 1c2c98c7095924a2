// What the compare window checks before it loads a file into one side: it must exist, be a
// regular file (a FIFO or device would block or never end), be readable and hold text.
#pragma once

#include <string>

enum TDiffFileProblem { dfpNone, dfpMissing, dfpNotRegular, dfpUnreadable, dfpBinary };

struct TDiffFileCheck {
  TDiffFileProblem Problem = dfpNone;
  std::string Reason;  // the system's reason for dfpUnreadable
};

// Never blocks: the file is opened without waiting for a writer. A NUL byte in the first
// 8 KiB makes a file binary unless it starts with a UTF-16 byte-order mark.
TDiffFileCheck CheckCompareFile(const std::string& fileName);

// The catalogue message that reports the problem (its arguments: the file name, then the
// reason); 0 for dfpNone.
int DiffFileProblemMessage(TDiffFileProblem problem);

// Catalogue numbers of the compare window's messages.
inline constexpr int MsgDiffFileMissing = 17;
inline constexpr int MsgDiffAdditions = 1000;
inline constexpr int MsgDiffDeletions = 1001;
inline constexpr int MsgDiffChanges = 1002;
inline constexpr int MsgDiffIdentical = 1003;
inline constexpr int MsgDiffNotRegular = 1004;
inline constexpr int MsgDiffUnreadable = 1005;
inline constexpr int MsgDiffBinary = 1006;
inline constexpr int MsgDiffComparing = 1007;
inline constexpr int MsgDiffCancelled = 1008;
inline constexpr int MsgDiffFailed = 1009;
