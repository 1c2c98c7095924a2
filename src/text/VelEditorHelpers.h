// Internal helpers shared by the editor model's source files; not part of its interface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/VelEditor.h"

class TVelEditor::UpdateGuard {
 public:
  explicit UpdateGuard(TVelEditor& editor) : m_editor(editor) { m_editor.BeginUpdate(); }
  ~UpdateGuard() { m_editor.EndUpdate(); }
  UpdateGuard(const UpdateGuard&) = delete;
  UpdateGuard& operator=(const UpdateGuard&) = delete;

 private:
  TVelEditor& m_editor;
};

class TVelEditor::ChangeGuard {
 public:
  explicit ChangeGuard(TVelEditor& editor) : m_editor(editor) { ++m_editor.m_changeCount; }
  ~ChangeGuard() { --m_editor.m_changeCount; }
  ChangeGuard(const ChangeGuard&) = delete;
  ChangeGuard& operator=(const ChangeGuard&) = delete;

 private:
  TVelEditor& m_editor;
};

namespace veledit {

inline bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

inline std::string Blanks(int count) { return count > 0 ? std::string(static_cast<size_t>(count), ' ') : std::string(); }

// Splits at CR, LF or CR LF; a final break gives no extra empty line, the empty text no line.
inline std::vector<std::string> SplitTextLines(std::string_view text, bool* endsWithBreak = nullptr) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  bool lastWasBreak = false;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      start = i;
      lastWasBreak = true;
    } else {
      ++i;
      lastWasBreak = false;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  if (endsWithBreak) *endsWithBreak = lastWasBreak;
  return lines;
}

}  // namespace veledit
