// A real temporary folder tree for the find-in-files tests.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "text/CodePage.h"

// Owns a uniquely named folder under the system temp directory, made by mkdtemp, and removes it
// with everything inside it on destruction.
class TTempTree {
 public:
  TTempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qe-search-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable string.
    m_root = mkdtemp(pattern.data());
  }
  ~TTempTree() {
    // a read-only file or folder must not keep the tree from going away
    std::error_code ec;
    // Gives the owner full rights on every entry first; all errors go to ec, so cleanup never
    // throws.
    for (auto& e : std::filesystem::recursive_directory_iterator(m_root, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_root, ec);
  }
  const std::string& Root() const { return m_root; }
  std::string Path(const std::string& rel) const { return m_root + "/" + rel; }

  void Write(const std::string& rel, const std::string& bytes) const {
    // Creates any missing parent folders, so nested relative paths work on a fresh tree.
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
    // Binary mode writes the bytes unchanged, CR LF and NUL included.
    std::ofstream(Path(rel), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Link(const std::string& rel, const std::string& target) const {
    // Makes rel a symlink that points at the directory target.
    std::filesystem::create_directory_symlink(target, Path(rel));
  }

 private:
  std::string m_root;
};

// CP949 bytes of UTF-8 text.
inline std::string Ansi(const std::string& utf8) { return CodePage::Get(949).FromUtf8(utf8); }
