// Readers that take a file name get the fuzz input through a file that never touches the disk:
// one in-memory file reached by name through /proc, or, where the reader wants a name of its
// own choosing in a folder, a file in a private folder on a memory file system.
#pragma once

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline const std::string& ScratchFile(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("quoredit-fuzz", MFD_CLOEXEC);
  static const std::string name = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0 ||
      (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
    __builtin_trap();
  return name;
}

// A folder of this process, removed when it ends.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string tmpl = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/quoredit-fuzz-XXXXXX"
                                                                 : "/tmp/quoredit-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) __builtin_trap();
    static const std::string made = tmpl;
    atexit([] { std::error_code ec; std::filesystem::remove_all(made, ec); });
    return tmpl + "/";
  }();
  return folder;
}

inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = ScratchFolder() + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) __builtin_trap();
  return path;
}

}  // namespace fuzz
