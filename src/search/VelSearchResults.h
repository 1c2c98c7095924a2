// The results of a search: one TVelSearchResults per file, holding one TVelSearchResult per match
// listed (find in files lists the first match of each matching line).
#pragma once

#include <string>
#include <vector>

struct TVelSearchResult {
  std::string LineString;
  int LineNo = -1;       // 1-based
  int MatchPos = -1;     // 1-based byte position in LineString
  int MatchLength = -1;  // bytes
};

class TVelSearchResults {
 public:
  TVelSearchResults() = default;
  explicit TVelSearchResults(std::string fileName) : m_fileName(std::move(fileName)) {}

  const std::string& FileName() const { return m_fileName; }
  void SetFileName(std::string value) { m_fileName = std::move(value); }
  bool Expanded() const { return m_expanded; }
  void SetExpanded(bool value) { m_expanded = value; }
  int FileLineCount() const { return m_fileLineCount; }
  void SetFileLineCount(int value) { m_fileLineCount = value; }

  int Count() const { return static_cast<int>(m_items.size()); }
  const TVelSearchResult& Items(int index) const { return m_items.at(index); }
  TVelSearchResult& Add(TVelSearchResult item) { return m_items.emplace_back(std::move(item)); }
  void Clear() { m_items.clear(); }

 private:
  std::string m_fileName;
  bool m_expanded = false;
  int m_fileLineCount = 0;
  std::vector<TVelSearchResult> m_items;
};
