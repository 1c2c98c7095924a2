// Internal helper of the text transformation commands; not part of the editor's interface.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "text/VelEditor.h"

// Collects new texts for some lines of an unchanged line count and applies them as one
// recorded pair over the span from the first to the last changed line: undo gives back the
// exact bytes, and unchanged lines outside the span cost nothing. The span's new text is
// built as lines come in, so a million changed lines cost one growing buffer, not a million
// strings.
class TVelEditor::LineBatch {
 public:
  explicit LineBatch(TVelEditor& editor) : m_ed(editor), m_break(editor.m_lines->LineBreakText()) {}
  // Lines must come in ascending order; an unchanged text is dropped.
  void Set(int index, std::string_view text) {
    if (m_ed.m_lines->Strings(index) == text) return;
    if (m_pieces.empty()) {
      m_first = index;
    } else {
      for (int l = m_last + 1; l < index; ++l) {
        m_new += m_break;
        m_new += m_ed.m_lines->Strings(l);
      }
      m_new += m_break;
    }
    m_pieces.push_back({index, m_new.size(), text.size()});
    m_new += text;
    m_last = index;
  }
  bool Empty() const { return m_pieces.empty(); }
  // Applies and records; returns false when nothing changed.
  bool Commit(bool linkFirst) {
    if (m_pieces.empty()) return false;
    std::string oldText = m_ed.JoinedLines(m_first, m_last);
    const int oldWidth = m_ed.ExpandedLineLength(m_last);
    for (const Piece& p : m_pieces) m_ed.SetLineRaw(p.index, std::string_view(m_new).substr(p.offset, p.length));
    const TVelPoint caret = m_ed.m_caret;
    m_ed.AddUndo(aukDelete, caret, caret, {0, m_first}, {oldWidth, m_last}, std::move(oldText), linkFirst);
    m_ed.AddUndo(aukInsert, caret, caret, {0, m_first}, {m_ed.ExpandedLineLength(m_last), m_last}, std::move(m_new),
                 true);
    m_pieces.clear();
    m_new.clear();
    return true;
  }

 private:
  struct Piece {
    int index;
    size_t offset;
    size_t length;
  };
  TVelEditor& m_ed;
  std::string_view m_break;
  std::vector<Piece> m_pieces;
  std::string m_new;
  int m_first = 0;
  int m_last = -1;
};
