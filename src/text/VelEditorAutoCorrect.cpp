// Editor model: auto-correction of the word just typed.
#include <algorithm>

#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelEditor.h"
#include "text/VelEditorHelpers.h"

using namespace veledit;

namespace {

// Whether each byte is the trail byte of a double-byte character, found by scanning from the
// first byte. Johab lead bytes are lead bytes of the ANSI code page too, so the scan pairs
// Johab text correctly as well.
std::vector<bool> TrailBytes(std::string_view text) {
  const CodePage& cp = CodePage::Ansi();
  std::vector<bool> trail(text.size(), false);
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (cp.IsLeadByte(static_cast<uint8_t>(text[i]))) trail[++i] = true;
  return trail;
}

std::string_view TrimControls(std::string_view word) {
  while (!word.empty() && static_cast<uint8_t>(word.front()) <= 32) word.remove_prefix(1);
  while (!word.empty() && static_cast<uint8_t>(word.back()) <= 32) word.remove_suffix(1);
  return word;
}

}  // namespace

bool TVelEditor::AutoCorrectionOn() const { return m_autoCorrector && m_autoCorrector->Enabled(); }

bool TVelEditor::EndsWithTrigger(std::string_view text) const {
  if (text.empty() || !m_autoCorrector) return false;
  const std::vector<bool> trail = TrailBytes(text);
  return !trail.back() && m_autoCorrector->IsTriggerChar(text.back());
}

bool TVelEditor::FindCorrection(TVelPoint end, TCorrection& correction) const {
  if (!m_autoCorrector || end.Line < 0 || end.Line >= LineCount()) return false;
  const std::string expanded = ExpandedLine(end.Line);
  const std::vector<bool> trail = TrailBytes(expanded);
  const int stop = std::clamp(end.Col, 0, static_cast<int>(expanded.size()));
  // Only blanks end a word here (tabs are blanks once expanded); punctuation belongs to it.
  int start = stop;
  while (start > 0 && expanded[static_cast<size_t>(start - 1)] != ' ')
    start = std::max(0, start - (trail[static_cast<size_t>(start - 1)] ? 2 : 1));
  std::string word(TrimControls(std::string_view(expanded).substr(static_cast<size_t>(start),
                                                                    static_cast<size_t>(stop - start))));
  const bool johab = m_codeType == aectJohab;
  // The list is in the ANSI code page (Wansung); a Johab document is looked up in it.
  if (johab) ConvertHangulCodeInPlace(word, ToWansung);
  const std::string* replacement = m_autoCorrector->FindReplacement(word);
  if (!replacement) return false;
  correction.Line = end.Line;
  correction.FromCol = start;
  correction.ToCol = stop;
  correction.Text = johab ? ConvertHangulCode(*replacement, ToJohab) : *replacement;
  return true;
}

int64_t TVelEditor::PendingCorrection(TVelPoint end) const {
  TCorrection unused;
  return FindCorrection(end, unused) ? TextOffset(end) : -1;
}

bool TVelEditor::ExecAutoCorrection() {
  return AutoCorrectionOn() && CorrectWordEndingAt(m_caret, false);
}

bool TVelEditor::CorrectWordEndingAt(TVelPoint end, bool keepCaret) {
  TCorrection c;
  if (!FindCorrection(end, c)) return false;
  {
    WrapStep wrap(*this);
    UpdateGuard guard(*this);
    const int first = m_undoList.Count();
    const TVelPoint caret = m_caret;
    // The caret's place in the text, and how far it stands beyond its line's end.
    const int64_t caretOffset = TextOffset(caret);
    const int beyond = std::max(0, caret.Col - ExpandedLineLength(caret.Line));
    const int replacedBytes = GetActualPos(c.Line, c.ToCol) - GetActualPos(c.Line, c.FromCol);
    AddUndo(aukSelect, caret, caret, caret, caret, "", false);
    SetSelStart({c.FromCol, c.Line});
    SetSelEnd({c.ToCol, c.Line});
    SetSelTextImpl(c.Text, true);
    if (keepCaret) {
      const int64_t shift = static_cast<int64_t>(c.Text.size()) - replacedBytes;
      TVelPoint back = PointAtTextOffset(caretOffset + shift);
      back.Col += beyond;
      PutCaret(back);
      SetSelStart(m_caret);
    }
    // Redo ends with the caret where the correction left it.
    AddUndo(aukSelect, m_caret, m_caret, m_caret, m_caret, "", true);
    LinkRecordsSince(first);
    ClearFixup();
  }
  FireChanged();
  m_autoCorrector->Corrected();
  return true;
}
