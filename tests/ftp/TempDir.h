// A private folder for one test (the application tests' own) and whole-file helpers.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "../app/TempFolder.h"

class TempDir : public TempFolder {
 public:
  std::string operator/(const std::string& name) const { return Path() + "/" + name; }
};

inline std::string ReadBytes(const std::string& name) { return ReadFile(name); }

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Whether any file under folder holds needle (the test's "grep -r").
inline bool FolderHolds(const std::string& folder, const std::string& needle) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && ReadFile(entry.path().string()).find(needle) != std::string::npos) return true;
  return false;
}
