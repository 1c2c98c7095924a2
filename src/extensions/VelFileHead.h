// Reading the small data files of the typing aids (auto-correct list, code templates) with a
// size limit: a damaged or foreign file of any size loads what fits and never exhausts memory.
#pragma once

#include <cstddef>
#include <string>

// Large enough for any real list or template file.
inline constexpr size_t MaxTypingAidFileSize = size_t{4} << 20;

// The first `limit` bytes of a regular file; *cut is set when the file holds more. Anything
// but a regular file (a folder, a FIFO) and every read error raise EFileError.
std::string ReadFileHead(const std::string& fileName, size_t limit, bool* cut = nullptr);
