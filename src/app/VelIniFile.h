// Settings file in the classic profile format ("[Section]" lines and "Key=Value" lines).
//
// Two programs (the editor and the compare program) read and write the same file, so every
// read notices when the file changed on disk and every write merges into the current file
// content under an exclusive lock, then writes it as every file is written (WriteFileSafely).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A settings file that cannot be written; the text names the file and the system's reason.
class EIniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TVelIniFile {
 public:
  // sharedLock: serialise writers through "<file>.lock" (off for files of other programs,
  // such as the desktop's association list, where such a file would be litter).
  explicit TVelIniFile(std::string fileName, bool sharedLock = true);

  const std::string& FileName() const { return m_fileName; }

  // Reading. Section and key names compare without regard to ASCII case; when a key occurs
  // twice in a section the first one wins. A missing file behaves as an empty one.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Decimal (optional sign, surrounding blanks ignored); anything else gives the default.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // "False" in any case reads false, any other text (also an empty value) reads true,
  // a missing key gives the default.
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  // C-locale number; text that is no number gives the default.
  double ReadFloat(const std::string& section, const std::string& key, double defaultValue) const;

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Key names of a section in file order (duplicates listed once, as the first occurrence).
  std::vector<std::string> ReadSection(const std::string& section) const;
  // Key/value pairs of a section in file order (first occurrence of each key).
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(const std::string& section) const;
  std::vector<std::string> ReadSections() const;

  // Writing. Each call is stored at once unless inside BeginUpdate/EndUpdate.
  // A new key is appended to its section, a new section to the end of the file.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);  // "True"/"False"
  void WriteFloat(const std::string& section, const std::string& key, double value);
  void DeleteKey(const std::string& section, const std::string& key);
  void EraseSection(const std::string& section);

  // Groups many writes into one locked read-merge-write of the file (the changes are
  // replayed onto the file's content as it is when EndUpdate runs). Nestable.
  void BeginUpdate();
  void EndUpdate();
  // Drops the cached content so the next read goes to the disk.
  void Reload();

  // A larger file is not read (every key takes its default); the first write moves it to
  // "<name>.damaged" and starts a new file.
  static constexpr long long MaxFileSize = 16LL * 1024 * 1024;

 private:
  struct Line {
    bool isEntry = false;
    std::string key;    // entry: key name as written
    std::string value;  // entry: value as read (unquoted)
    std::string raw;    // non-entry: the line as it stood (comment, blank, other text)
  };
  struct Section {
    std::string name;  // empty for lines before the first section header
    bool hasHeader = false;
    std::vector<Line> lines;
  };
  enum class OpKind { Write, DeleteKey, EraseSection };
  struct Op {
    OpKind kind;
    std::string section, key, value;
  };
  struct Stamp {
    bool exists = false;
    std::uint64_t dev = 0, ino = 0, size = 0;
    std::int64_t mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
  };

  void Refresh() const;
  void LoadFromDisk() const;
  void Parse(const std::string& text) const;
  std::string Compose() const;
  void Apply(const Op& op) const;
  void Commit(Op op);
  void Flush();
  void SaveToDisk() const;
  std::string TargetPath() const;
  const Section* FindSection(const std::string& name) const;
  const Line* FindEntry(const std::string& section, const std::string& key) const;
  static Stamp StampOf(const std::string& path);

  std::string m_fileName;
  bool m_sharedLock;
  // The cached content is a view of the file; reads refresh it, hence mutable.
  mutable std::vector<Section> m_sections;
  mutable Stamp m_stamp;
  mutable bool m_loaded = false;
  mutable bool m_byteOrderMark = false;  // the file began with a UTF-8 mark
  mutable std::string m_readError;  // why the last read failed; empty when it did not
  mutable bool m_oversized = false;  // larger than MaxFileSize: read as empty, kept aside on write
  int m_updateDepth = 0;
  std::vector<Op> m_pending;
};
