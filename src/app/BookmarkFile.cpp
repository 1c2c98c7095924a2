/*
 * Keeps the bookmark file as an ordered list of name/value pairs and turns one editor's top line,
 * caret and bookmarks into a value string and back. LoadFromFile replaces the whole list, Find and
 * Store work only in memory, and SaveToFile writes every pair out. Changing one entry therefore
 * means a load, a Store and a save of the whole file.
 */
#include "app/BookmarkFile.h"

#include <charconv>
#include <limits>

#include "app/DocumentEditor.h"
#include "app/QuorEditUtils.h"
#include "text/FileIO.h"

namespace {

// Parses all of text as a decimal int. Empty text, any trailing character or an out-of-range
// number gives fallback: "42" gives 42, while "4x" and "" give fallback.
int NumberOr(std::string_view text, int fallback) {
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size() ? v : fallback;
}

// Splits at every sep and keeps empty fields: "a,,b" gives {"a","","b"} and "" gives {""}. The
// result always has at least one element, which Apply relies on when it reads fields[0].
std::vector<std::string> Fields(const std::string& text, char sep) {
  std::vector<std::string> f;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    f.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return f;
    start = at + 1;
  }
}

}  // namespace

void TBookmarkFile::LoadFromFile(const std::string& fileName) {
  m_items.clear();
  bool exists = false;
  std::string text = ReadWholeFile(fileName, &exists);
  for (std::string line : Fields(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The value holds only digits, commas and colons, so the last "=" ends the name; a path
    // with "=" in it stays whole.
    size_t eq = line.rfind('=');
    // A line without "=" (such as the empty one after the final newline) or with an empty name is
    // skipped.
    if (eq == std::string::npos || eq == 0) continue;
    m_items.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
}

void TBookmarkFile::SaveToFile(const std::string& fileName) const {
  std::string text;
  for (const auto& [name, value] : m_items) text += name + '=' + value + '\n';
  WriteFileSafely(fileName, text);
}

bool TBookmarkFile::Find(const std::string& name, std::string& value) const {
  for (const auto& item : m_items)
    if (item.first == name) {
      value = item.second;
      return true;
    }
  return false;
}

void TBookmarkFile::Store(const std::string& name, const std::string& value) {
  for (auto& item : m_items)
    if (item.first == name) {
      item.second = value;
      return;
    }
  m_items.emplace_back(name, value);
}

void TBookmarkFile::PruneMissing() {
  std::erase_if(m_items, [](const auto& item) { return !ExistingFile(item.first); });
}

std::string TBookmarkFile::ValueOf(const TDocumentEditor& editor) {
  std::string value = std::to_string(editor.TopLine()) + ',' + std::to_string(editor.CaretX()) + ':' +
                      std::to_string(editor.CaretY());
  std::string marks = editor.GetBookmarkStr();
  return marks.empty() ? value : value + ',' + marks;
}

void TBookmarkFile::Apply(const std::string& value, TDocumentEditor& editor) {
  std::vector<std::string> fields = Fields(value, ',');
  int topLine = NumberOr(fields[0], 0);
  if (fields.size() > 1) {
    auto xy = Fields(fields[1], ':');
    int x = NumberOr(xy[0], 0), y = xy.size() > 1 ? NumberOr(xy[1], 0) : 0;
    // y is 0-based, GoToPos's line 1-based; the largest number is past any document either way
    editor.GoToPos(x, y < std::numeric_limits<int>::max() ? y + 1 : y);
  }
  editor.SetTopLine(topLine);
  for (size_t i = 2; i < fields.size(); ++i) {
    auto lk = Fields(fields[i], ':');
    int line = NumberOr(lk[0], -1);
    int key = lk.size() > 1 ? NumberOr(lk[1], -1) : -1;
    if (line >= 0) editor.SetBookmark(line, key);
  }
}
