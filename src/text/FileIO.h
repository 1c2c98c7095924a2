// Whole-file reading and safe writing shared by every part that loads or saves files.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A file or stream error carrying the file name and the system's reason.
class EFileError : public std::runtime_error {
 public:
  EFileError(std::string fileName, const std::string& reason)
      : std::runtime_error(fileName + ": " + reason), m_fileName(std::move(fileName)), m_reason(reason) {}
  const std::string& FileName() const { return m_fileName; }
  const std::string& Reason() const { return m_reason; }

 private:
  std::string m_fileName;
  std::string m_reason;
};

#include <functional>
#include <memory>

#include "text/LargeMemory.h"

// The bytes of a whole file, in a buffer that was never zero-filled (large files load faster).
struct TFileBytes {
  TLargeBuffer Data;
  size_t Size = 0;
  std::string_view View() const { return {Data.get(), Size}; }
};
TFileBytes ReadFileBytes(const std::string& fileName, bool* exists = nullptr);
class TFileReader;
TFileBytes ReadAll(TFileReader& reader);

// A file read a piece at a time into the caller's buffer; errors raise EFileError.
class TFileReader {
 public:
  // A missing file sets *exists to false when exists is given (the reader is then closed),
  // otherwise it raises like every other failure.
  explicit TFileReader(const std::string& fileName, bool* exists = nullptr);
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;
  bool IsOpen() const { return m_fd >= 0; }
  // The size the file had when opened (0 for pipes); a hint, the file may change.
  size_t SizeHint() const { return m_sizeHint; }
  // Reads up to n bytes; 0 at the end.
  size_t Read(char* buffer, size_t n);
  void Rewind();

 private:
  std::string m_fileName;
  int m_fd = -1;
  size_t m_sizeHint = 0;
};

// Reads the whole file; throws EFileError. Sets *exists to false (and returns "") for a missing
// file when exists is given, otherwise a missing file throws too.
std::string ReadWholeFile(const std::string& fileName, bool* exists = nullptr);

// Writes data so that a failure never leaves a damaged file: a temporary file in the same
// folder, fsync, the original's mode and owner, then rename over the original. A symbolic link,
// a file with several hard links or a folder we cannot write into is written in place instead,
// still from the finished buffer. Throws EFileError; the original stays intact on failure.
void WriteFileSafely(const std::string& fileName, std::string_view data);

// The same, with the content produced piece by piece: produce(sink) calls sink for each piece
// in order. On the temporary-file path the pieces go straight to the file, so a large document
// is never copied into one buffer; in place the whole content is built first.
using TByteSink = std::function<void(std::string_view)>;
void WriteFileSafely(const std::string& fileName, const std::function<void(const TByteSink&)>& produce);

bool FileExists(const std::string& fileName);
bool ExistingFile(const std::string& name);  // an existing file, not a folder
bool DirectoryExists(const std::string& name);
// Absolute, normalised ("." and ".." folded, no trailing "/") form of a local name;
// a relative name is taken against base (or the current folder when base is empty).
std::string ExpandFileName(std::string_view name, std::string_view base = {});
