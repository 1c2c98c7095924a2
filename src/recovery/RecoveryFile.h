// The recovery file of one document: a header of "Key=Value" lines (the document's name, its
// file format, caret, time and owning instance), the document's text as saving would join it
// in the ANSI code page, and a trailer with a CRC-32 over everything before it. A length in
// the header and the trailer's checksum tell a damaged, truncated or foreign file from a good one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/LargeMemory.h"
#include "text/VelEditorStrings.h"

class TTextSnapshot;

enum TRecoveryKind : uint8_t { rkFile, rkUntitled, rkFtp };

struct TRecoveryHeader {
  std::string Name;  // the document's name: a local path, "FTP:site:path" or the untitled name
  TRecoveryKind Kind = rkFile;
  TVelTextEncoding Encoding = ateAnsi;
  TVelLineBreakStyle LineBreaks = albDos;
  TVelEditorCodeType HangulCode = aectWansung;
  bool Lossy = false;  // the text lost characters the code page lacks when it was loaded
  int CaretX = 0, CaretY = 0, TopLine = 0;
  std::int64_t Time = 0;  // seconds since 1970 when the text was taken
  std::string Instance;   // the session that wrote the file
};

// Why a file in the recovery folder cannot be offered.
enum TRecoveryProblem : uint8_t {
  rpNone,
  rpForeign,       // not a recovery file at all
  rpNewerVersion,  // a recovery file of a later format
  rpDamaged,       // header unreadable, or the checksum does not match
  rpTruncated,     // shorter (or longer) than its header says
  rpUnreadable     // the system would not let us read it (Reason says why)
};

// What looking at a recovery file found; Header is valid only when Problem is rpNone.
struct TRecoveryInfo {
  std::string FileName;
  TRecoveryProblem Problem = rpNone;
  std::string Reason;
  TRecoveryHeader Header;
  std::uint64_t FileSize = 0;
  std::uint64_t TextOffset = 0, TextLength = 0;
  bool Readable() const { return Problem == rpNone; }
};

// A recovered text: the whole file's bytes, the text at [Offset, Offset + Length).
struct TRecoveredText {
  TLargeBuffer Data;
  size_t Offset = 0, Length = 0;
  std::string_view View() const { return {Data.get() + Offset, Length}; }
};

extern const std::string_view RecoveryFileExtension;  // ".qer"

// Writes the file through WriteFileSafely: the previous recovery file stays whole until the
// new one is complete. Raises EFileError.
void WriteRecoveryFile(const std::string& fileName, const TRecoveryHeader& header, const TTextSnapshot& text);
// Reads the header and checks length and checksum, reading the text a piece at a time.
// Never throws: every failure is a problem of the result.
TRecoveryInfo InspectRecoveryFile(const std::string& fileName);
// The whole file, checked again (it may have changed since it was inspected); raises EFileError
// with the problem's description when it no longer reads as a good recovery file.
TRecoveredText LoadRecoveredText(const std::string& fileName, TRecoveryHeader* header = nullptr);
// Up to maxBytes of the text from its start, for a preview; empty on any failure.
std::string ReadRecoveryPreview(const TRecoveryInfo& info, size_t maxBytes);

// The header's text form, exposed for tests that build damaged files.
std::string FormatRecoveryHeader(const TRecoveryHeader& header, std::uint64_t textLength);
