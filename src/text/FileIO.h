// Whole-file reading and safe writing shared by every part that loads or saves files.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// What a name is when it is not a plain file that can be read or written.
enum TSpecialFileKind { sfkNone, sfkFifo, sfkDevice, sfkSocket };

// A file or stream error carrying the file name and the system's reason. A refusal to open a
// FIFO, device or socket also says which it was, so windows can explain it in their own words.
class EFileError : public std::runtime_error {
 public:
  EFileError(std::string fileName, const std::string& reason, TSpecialFileKind special = sfkNone, int code = 0)
      : std::runtime_error(fileName + ": " + reason), m_fileName(std::move(fileName)), m_reason(reason),
        m_special(special), m_code(code) {}
  const std::string& FileName() const { return m_fileName; }
  const std::string& Reason() const { return m_reason; }
  TSpecialFileKind SpecialKind() const { return m_special; }
  int Code() const { return m_code; }  // the errno value behind it, 0 when none

 private:
  std::string m_fileName;
  std::string m_reason;
  TSpecialFileKind m_special;
  int m_code;
};

#include <functional>
#include <memory>

#include "text/LargeMemory.h"

// The kind of what name points to (links followed): sfkNone for a regular file, a folder or
// nothing at all. Only regular files are ever opened or saved.
TSpecialFileKind SpecialFileKind(const std::string& name);

// Opens a regular file for reading without ever blocking (a FIFO with no writer would stall
// open itself). Returns -1 with *exists false for a missing file when exists is given; every
// other failure, and every name that is no regular file, raises EFileError.
int OpenRegularFile(const std::string& fileName, bool* exists = nullptr);

// The most a file may grow while it is read: a file that keeps growing (a runaway log, a file
// system that never reports an end) is refused rather than read until memory runs out.
inline constexpr size_t MaxReadGrowth = size_t{64} << 20;

// The bytes of a whole file, in a buffer that was never zero-filled (large files load faster).
struct TFileBytes {
  TLargeBuffer Data;
  size_t Size = 0;
  std::string_view View() const { return {Data.get(), Size}; }
};
TFileBytes ReadFileBytes(const std::string& fileName, bool* exists = nullptr);
class TFileReader;
TFileBytes ReadAll(TFileReader& reader);

// A regular file read a piece at a time into the caller's buffer; errors raise EFileError.
class TFileReader {
 public:
  // A missing file sets *exists to false when exists is given (the reader is then closed),
  // otherwise it raises like every other failure.
  explicit TFileReader(const std::string& fileName, bool* exists = nullptr);
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;
  bool IsOpen() const { return m_fd >= 0; }
  // The size the file had when opened; a hint, the file may change.
  size_t SizeHint() const { return m_sizeHint; }
  // Reads up to n bytes; 0 at the end. Raises once the file grew past MaxReadGrowth.
  size_t Read(char* buffer, size_t n);
  // Reads up to n bytes at offset without moving the reading position; fewer only at the end.
  size_t ReadAt(char* buffer, size_t n, size_t offset);
  void Rewind();

 private:
  std::string m_fileName;
  int m_fd = -1;
  size_t m_sizeHint = 0;
  size_t m_read = 0;
};

// Reads the whole file; throws EFileError. Sets *exists to false (and returns "") for a missing
// file when exists is given, otherwise a missing file throws too.
std::string ReadWholeFile(const std::string& fileName, bool* exists = nullptr);
// The text of an optional file: empty when it is missing, unreadable or no regular file.
std::string ReadOptionalFile(const std::string& fileName);

// How WriteFileSafely makes the file. By default an existing file keeps its mode, owner, group
// and extended attributes, and a new one gets 0666 less the umask. With LikeFile the written
// file takes the mode (without set-ID bits), group and extended attributes of that other file
// (and its owner where allowed) from its first byte on: a backup is never readable by more
// people than its original. A link standing at a backup's name is replaced, not followed.
struct TWriteOptions {
  std::string LikeFile;
};

// Writes data so that a save either completes or leaves the file's old bytes untouched.
// A symbolic link is followed; its target is replaced by a new file written beside it (fsync,
// then owner and group, mode with set-ID bits, extended attributes, then rename). When the
// target has several hard links, its folder takes no new file, or its owner, group or
// attributes cannot be given to a new file, the target is written in place instead: the room
// for the new content is reserved first, so a full disk fails before a byte is overwritten,
// and the old content is put back if writing still fails. Only regular files are written.
// Throws EFileError.
void WriteFileSafely(const std::string& fileName, std::string_view data, const TWriteOptions& options = {});

// The same, with the content produced piece by piece: produce(sink) calls sink for each piece
// in order. On the temporary-file path the pieces go straight to the file, so a large document
// is never copied into one buffer; in place the whole content is built first.
using TByteSink = std::function<void(std::string_view)>;
void WriteFileSafely(const std::string& fileName, const std::function<void(const TByteSink&)>& produce,
                     const TWriteOptions& options = {});

// Copies a file through WriteFileSafely, the copy made like the original (a backup).
void CopyFileSafely(const std::string& from, const std::string& to);

// For tests: makes a step of every later save fail as a full or failing disk would. The hook
// returns 0 to let the step run, or the errno value to fail it with; offset is where a write
// starts in the file, or the size a reservation asks for. An empty hook removes it.
enum TFileFaultStep { ffsWrite, ffsReserve, ffsSync, ffsRename, ffsRestore };
using TFileFaultHook = std::function<int(TFileFaultStep step, const std::string& fileName, size_t offset)>;
void SetFileFaultHook(TFileFaultHook hook);

bool FileExists(const std::string& fileName);
bool ExistingFile(const std::string& name);  // an existing file, not a folder
bool DirectoryExists(const std::string& name);
// Absolute, normalised ("." and ".." folded, no trailing "/") form of a local name;
// a relative name is taken against base (or the current folder when base is empty).
std::string ExpandFileName(std::string_view name, std::string_view base = {});
