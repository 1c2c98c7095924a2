// bookmarks.dat: one line per document, "<document name>=<TopLine>,<CaretX>:<CaretY>[,<line>[:<key>]...]".
#pragma once

#include <string>
#include <utility>
#include <vector>

class TDocumentEditor;

class TBookmarkFile {
 public:
  // A missing file reads as empty.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;  // raises EFileError

  // Document names compare exactly (paths are case-sensitive here).
  bool Find(const std::string& name, std::string& value) const;
  void Store(const std::string& name, const std::string& value);  // replaces or appends
  // Drops every line whose name is no existing file.
  void PruneMissing();
  const std::vector<std::pair<std::string, std::string>>& Items() const { return m_items; }

  // The value a document's editor gives, and the reverse.
  static std::string ValueOf(const TDocumentEditor& editor);
  static void Apply(const std::string& value, TDocumentEditor& editor);

 private:
  std::vector<std::pair<std::string, std::string>> m_items;
};
