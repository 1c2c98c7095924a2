// Internal helpers shared by the editor model's source files; not part of its interface.
#pragma once

#include <algorithm>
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

// Under word wrap a change can move soft breaks before and after it, so positions recorded
// in wrapped lines would not lead back to the same text. An editing command run under word
// wrap is therefore recorded as the replacement of the whole paragraphs it touched (the
// selection and caret first), which undo and redo restore exactly: a paragraph's layout
// depends on its text alone.
class TVelEditor::WrapStep {
 public:
  // extraLine: one more line the command may touch (a drop target); wholeDocument: InsertFile.
  explicit WrapStep(TVelEditor& editor, int extraLine = -1, bool wholeDocument = false) : m_editor(editor) {
    if (!editor.m_wordWrap || editor.m_replaying) return;
    m_counted = true;
    if (editor.m_wrapStepDepth++ > 0) return;
    m_active = true;
    TVelEditor& e = editor;
    int low = std::min(e.m_caret.Line, e.BlockBegin().Line);
    int high = std::max(e.m_caret.Line, e.BlockEnd().Line);
    if (extraLine >= 0) {
      low = std::min(low, extraLine);
      high = std::max(high, extraLine);
    }
    // A line break before or after the caret line may be removed too.
    low = std::max(0, low - 1);
    high = std::min(e.LineCount() - 1, high + 1);
    if (wholeDocument) {
      low = 0;
      high = e.LineCount() - 1;
    }
    while (low > 0 && e.m_lines->GetBreaked(low)) --low;
    while (high + 1 < e.LineCount() && e.m_lines->GetBreaked(high + 1)) ++high;
    m_first = low;
    m_tailCount = e.LineCount() - 1 - high;
    m_oldEnd = {e.ExpandedLineLength(high), high};
    m_oldText = e.LineModeText({0, low}, m_oldEnd);
    m_records = e.m_undoList.Count();
    m_caret = e.m_caret;
    m_anchor = e.m_selAnchor;
    m_end = e.m_selEnd;
    m_mode = e.m_blockMode;
  }
  ~WrapStep() {
    if (m_counted) --m_editor.m_wrapStepDepth;
    if (!m_active || m_editor.m_undoList.Count() == m_records) return;
    TVelEditor& e = m_editor;
    while (e.m_undoList.Count() > m_records) e.m_undoList.DeleteLast();
    int last = e.LineCount() - 1 - m_tailCount;
    TVelPoint newEnd{e.ExpandedLineLength(last), last};
    e.AddUndo(aukSelect, m_caret, m_caret, m_anchor, m_end, "", false, false, m_mode);
    e.AddUndo(aukDelete, m_caret, m_caret, {0, m_first}, m_oldEnd, std::move(m_oldText), true);
    e.AddUndo(aukInsert, m_caret, e.m_caret, {0, m_first}, newEnd, e.LineModeText({0, m_first}, newEnd), true);
  }
  WrapStep(const WrapStep&) = delete;
  WrapStep& operator=(const WrapStep&) = delete;

 private:
  TVelEditor& m_editor;
  bool m_counted = false;
  bool m_active = false;
  int m_first = 0;
  int m_tailCount = 0;
  int m_records = 0;
  TVelPoint m_oldEnd;
  std::string m_oldText;
  TVelPoint m_caret, m_anchor, m_end;
  TVelBlockMode m_mode = abmLine;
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
