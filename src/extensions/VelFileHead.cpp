/*
 * Reads at most `limit` bytes of a regular file into a string that grows by doubling, then probes
 * one byte more to tell whether the file was cut.
 */
#include "extensions/VelFileHead.h"

#include <sys/stat.h>

#include <algorithm>

#include "text/FileIO.h"

std::string ReadFileHead(const std::string& fileName, size_t limit, bool* cut) {
  if (cut) *cut = false;
  // Opening a FIFO for reading would block until a writer comes.
  struct stat st {};
  if (stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw EFileError(fileName, "not a regular file");
  TFileReader reader(fileName);
  std::string data(std::min(limit, reader.SizeHint() > 0 ? reader.SizeHint() : size_t{65536}), '\0');
  size_t size = 0;
  for (;;) {
    if (size == data.size()) {
      if (size >= limit) break;
      // The buffer doubles, to at least 64 KiB, capped at the limit: with limit 100000 and 65536
      // bytes filled, it grows to 100000.
      data.resize(std::min(limit, std::max<size_t>(size * 2, 65536)));
    }
    const size_t n = reader.Read(data.data() + size, data.size() - size);
    if (n == 0) break;
    size += n;
  }
  data.resize(size);
  if (cut && size >= limit) {
    char probe;
    *cut = reader.Read(&probe, 1) > 0;
  }
  return data;
}
