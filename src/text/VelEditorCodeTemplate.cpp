// Editor model: inserting a code template and the name an expansion looks up.
#include <algorithm>

#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelEditor.h"
#include "text/VelEditorHelpers.h"

using namespace veledit;

namespace {

constexpr size_t NoMark = std::string_view::npos;

// The caret mark: the first "|" standing alone. A run of them ("||" in C or shell code) is
// text, so such a template expands as written.
size_t CaretMark(std::string_view code) {
  const CodePage& cp = CodePage::Ansi();
  for (size_t i = 0; i < code.size();) {
    if (code[i] != '|') {
      i += static_cast<size_t>(cp.CharLength(code, i));
      continue;
    }
    size_t run = i;
    while (run < code.size() && code[run] == '|') ++run;
    if (run - i == 1) return i;
    i = run;
  }
  return NoMark;
}

size_t BreakLength(std::string_view text, size_t i) {
  if (text[i] == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
  return text[i] == '\n' ? 1 : 0;
}

struct TPreparedCode {
  std::string Text;          // lines joined by LF, later lines indented
  int64_t Mark = -1;         // offset of the caret mark in Text, or -1
};

// Every line after the first gets indent, except empty ones (no trailing blanks), unless the
// caret is to stand there.
TPreparedCode PrepareCode(std::string_view code, std::string_view indent) {
  const size_t mark = CaretMark(code);
  TPreparedCode out;
  out.Text.reserve(code.size() + indent.size() * 4);
  for (size_t i = 0; i < code.size();) {
    if (i == mark) {
      out.Mark = static_cast<int64_t>(out.Text.size());
      ++i;
      continue;
    }
    const size_t brk = BreakLength(code, i);
    if (brk == 0) {
      out.Text += code[i++];
      continue;
    }
    out.Text += '\n';
    i += brk;
    if (i < code.size() && BreakLength(code, i) == 0) out.Text += indent;
  }
  return out;
}

// The indentation later template lines take: the white space before the insertion point when
// nothing else precedes it (with the columns beyond the line's end), else the line's own.
std::string IndentAt(std::string_view raw, int insertByte, int beyond) {
  const size_t lead = std::min(raw.find_first_not_of(" \t"), raw.size());
  if (lead >= static_cast<size_t>(insertByte))
    return std::string(raw.substr(0, static_cast<size_t>(insertByte))) + Blanks(beyond);
  return std::string(raw.substr(0, lead));
}

}  // namespace

std::string TVelEditor::CodeTemplateNameBeforeCaret(int& startCol) const {
  startCol = m_caret.Col;
  if (m_caret.Col <= 0 || m_caret.Col > ExpandedCurLineLength()) return {};
  startCol = std::min(GetWordStart(m_caret).Col, m_caret.Col);
  std::string name = ExpandedCurLine().substr(static_cast<size_t>(startCol),
                                              static_cast<size_t>(m_caret.Col - startCol));
  // Template files are in the ANSI code page (Wansung).
  if (m_codeType == aectJohab) ConvertHangulCodeInPlace(name, ToWansung);
  return name;
}

void TVelEditor::InsertCodeTemplate(std::string_view code) {
  if (!CanEdit()) return;
  {
    WrapStep wrap(*this);
    UpdateGuard guard(*this);
    const int first = m_undoList.Count();
    // The selection goes first, in its own block mode; the code then goes in as lines.
    if (SelectAvail()) SetSelTextImpl("", false);
    const bool deleted = m_undoList.Count() > first;
    const TVelPoint at = m_caret;
    const std::string_view raw = m_lines->Strings(at.Line);
    const int width = ExpandedLineLength(at.Line);
    // Text typed beyond the line's end is padded up to the caret only where the caret may
    // stand there; otherwise it goes at the line's end.
    const bool pads = m_options.Contains(aeoScrollPastEOL) && !m_wordWrap;
    const int beyond = pads ? std::max(0, at.Col - width) : 0;
    const int insertByte = std::min(GetActualPosInStr(raw, at.Col), static_cast<int>(raw.size()));
    TPreparedCode prepared = PrepareCode(code, IndentAt(raw, insertByte, beyond));
    // Conversion keeps every character's length, so the mark's offset stays valid.
    if (m_codeType == aectJohab) ConvertHangulCodeInPlace(prepared.Text, ToJohab);
    const int64_t start = TextOffset(at) + beyond;
    if (!prepared.Text.empty()) {
      const TVelBlockMode saved = m_blockMode;
      SetBlockMode(abmLine);
      InsertRecorded(prepared.Text, at, deleted);
      SetBlockMode(saved);
    }
    if (prepared.Mark >= 0) PutCaret(PointAtTextOffset(start + prepared.Mark));
    SetSelStart(m_caret);
    if (m_undoList.Count() > first) {
      // Redo ends with the caret at the mark too.
      AddUndo(aukSelect, m_caret, m_caret, m_caret, m_caret, "", true);
      LinkRecordsSince(first);
    }
    ClearFixup();
  }
  FireChanged();
}
