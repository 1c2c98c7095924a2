// Internal helper of the text transformation commands; not part of the editor's interface.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "text/VelEditor.h"

// Collects new texts for some lines of an unchanged line count and applies them as one
// recorded pair over the span from the first to the last changed line: undo gives back the
// exact bytes, and unchanged lines outside the span cost nothing.
class TVelEditor::LineBatch {
 public:
  explicit LineBatch(TVelEditor& editor) : m_ed(editor) {}
  // Lines must come in ascending order; an unchanged text is dropped.
  void Set(int index, std::string text) {
    if (m_ed.m_lines->Strings(index) == text) return;
    m_changes.emplace_back(index, std::move(text));
  }
  bool Empty() const { return m_changes.empty(); }
  // Applies and records; returns false when nothing changed.
  bool Commit(bool linkFirst) {
    if (m_changes.empty()) return false;
    const int a = m_changes.front().first, b = m_changes.back().first;
    std::string oldText = m_ed.JoinedLines(a, b);
    const int oldWidth = m_ed.ExpandedLineLength(b);
    for (auto& [index, text] : m_changes) m_ed.SetLineRaw(index, text);
    std::string newText = m_ed.JoinedLines(a, b);
    const TVelPoint caret = m_ed.m_caret;
    m_ed.AddUndo(aukDelete, caret, caret, {0, a}, {oldWidth, b}, std::move(oldText), linkFirst);
    m_ed.AddUndo(aukInsert, caret, caret, {0, a}, {m_ed.ExpandedLineLength(b), b}, std::move(newText), true);
    m_changes.clear();
    return true;
  }

 private:
  TVelEditor& m_ed;
  std::vector<std::pair<int, std::string>> m_changes;
};

