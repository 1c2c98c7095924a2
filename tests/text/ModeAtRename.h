// Watches the saves of one file for the moment before the new file takes the file's name, and
// records the mode the new (still temporary) file has then: the mode the file has from the
// first moment anyone can see it under its name.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "text/FileIO.h"

class TModeAtRename {
 public:
  explicit TModeAtRename(std::string target) : m_target(std::move(target)) {
    SetFileFaultHook([this](TFileFaultStep step, const std::string& file, size_t) {
      if (step != ffsRename || file != m_target) return 0;
      for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(m_target).parent_path())) {
        struct stat st {};
        if (e.path().filename().string().find(".quoredit-") != std::string::npos && stat(e.path().c_str(), &st) == 0)
          m_mode = st.st_mode & 07777;
      }
      return 0;
    });
  }
  ~TModeAtRename() { SetFileFaultHook({}); }
  TModeAtRename(const TModeAtRename&) = delete;
  TModeAtRename& operator=(const TModeAtRename&) = delete;
  // 0 until a save of the file reached its rename.
  mode_t Mode() const { return m_mode; }

 private:
  std::string m_target;
  mode_t m_mode = 0;
};
