// Find and ReplaceAll of the editor: the per-line engine of VelFind applied to the document,
// with the caret, the selection, the scopes and one undo step per replace.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelEditor.h"
#include "text/VelFind.h"
#include "text/VelRegExpr.h"

namespace {

constexpr int NoLimit = -1;

// Replaces every match of one line that starts at or after byte `start` and ends at or before
// byte `limit` (1-based; NoLimit for the whole line). The search runs over the original line,
// continuing after each replaced match, so the inserted text is never searched again; the
// whole-word test looks at the line as it is after the earlier replacements. Returns the
// number of replacements (out holds the new line when above 0) or -1 after an engine error.
int ReplaceInLine(TVelLineSearcher& searcher, std::string_view line, int start, int limit,
                  std::string_view replacement, bool wholeWord, std::string& out) {
  const CodePage& cp = CodePage::Ansi();
  out.clear();
  size_t copied = 0;  // bytes of the original line already moved to out
  int count = 0;
  int from = start;
  for (;;) {
    int length = 0;
    const int pos = searcher.Search(line, from, length);
    if (pos < 0) return -1;
    if (pos == 0 || (limit != NoLimit && pos + length - 1 > limit)) break;
    const size_t at = static_cast<size_t>(pos) - 1;
    if (wholeWord) {
      const bool hasBefore = at > copied || !out.empty();
      const char before = at > copied ? line[at - 1] : (out.empty() ? ' ' : out.back());
      const bool delimitedBefore = !hasBefore || DefaultWordDelimiters.Contains(before);
      const size_t after = at + static_cast<size_t>(length);
      const bool delimitedAfter = after >= line.size() || DefaultWordDelimiters.Contains(line[after]);
      if (!delimitedBefore || !delimitedAfter) {
        from = pos + (length > 0 ? length : cp.CharLength(line, at));
        continue;
      }
    }
    out.append(line.substr(copied, at - copied));
    out.append(replacement);
    copied = at + static_cast<size_t>(length);
    ++count;
    if (length == 0) {
      // An empty match: keep the next character, so the search moves on and never
      // splits a double-byte character.
      if (copied >= line.size()) break;
      const size_t n = static_cast<size_t>(cp.CharLength(line, copied));
      out.append(line.substr(copied, n));
      copied += n;
    }
    from = static_cast<int>(copied) + 1;
  }
  if (count > 0) out.append(line.substr(copied));
  return count;
}

}  // namespace

void TVelEditor::ShowRegExprError(const TVelRegExpr& engine) {
  std::string caption, text;
  if (!RegExprErrorMessage(engine, caption, text)) return;
  if (m_messages)
    m_messages->ShowWarning(caption, text);
  else
    ::ShowRegExprError(engine);
}

bool TVelEditor::Find(std::string_view findText, TVelFindOptions& options) {
  if (findText.empty()) return false;
  std::string pattern(findText);
  if (HanguelCodeType() == aectJohab) ConvertHangulCodeInPlace(pattern, ToJohab);
  const bool backward = options.Contains(afoBackward);
  if (options.Contains(afoEntire)) {
    const int last = LineCount() - 1;
    SetCaretXY(backward ? TVelPoint{ExpandedLineLength(last), last} : TVelPoint{0, 0});
    // The caller's next search goes on from the match.
    options.Exclude(afoEntire);
  }

  TVelRegExpr& engine = SharedRegExpr();
  TVelLineSearcher searcher(engine);
  if (!searcher.Prepare(pattern, options, DefaultWordDelimiters)) {
    ShowRegExprError(engine);
    return false;
  }
  const CodePage& cp = CodePage::Ansi();
  const int caretLine = CaretY();
  const int b = GetActualPos(caretLine, CaretX() + 1);
  auto select = [&](int line, int pos, int length) {
    const std::string_view text = LineView(line);
    const TVelPoint startPt{GetExpandedPosInStr(text, pos - 1), line};
    const TVelPoint endPt{GetExpandedPosInStr(text, pos + length - 1), line};
    // The caret is the selection's moving end: after a forward match, before a backward one.
    SetSelStart(backward ? endPt : startPt);
    SetSelEnd(backward ? startPt : endPt);
    SetCaretXY(backward ? startPt : endPt);
  };

  if (backward) {
    for (int n = caretLine; n >= 0; --n) {
      const std::string_view text = LineView(n);
      const int start = n == caretLine ? b - 1 : static_cast<int>(text.size());
      int length = 0;
      int pos = searcher.Search(text, start, length);
      // An empty match at the caret is where the last search stopped: look further left.
      if (n == caretLine && pos == b && length == 0) pos = start > 0 ? searcher.Search(text, start - 1, length) : 0;
      if (pos < 0) {
        ShowRegExprError(engine);
        return false;
      }
      if (pos > 0) {
        select(n, pos, length);
        return true;
      }
    }
  } else {
    for (int i = caretLine; i < LineCount(); ++i) {
      const std::string_view text = LineView(i);
      int length = 0;
      int pos = searcher.Search(text, i == caretLine ? b : 1, length);
      // An empty match at the caret is where the last search stopped: move on a character.
      if (i == caretLine && pos == b && length == 0) {
        const int size = static_cast<int>(text.size());
        pos = b <= size ? searcher.Search(text, b + cp.CharLength(text, static_cast<size_t>(b) - 1), length) : 0;
      }
      if (pos < 0) {
        ShowRegExprError(engine);
        return false;
      }
      if (pos > 0) {
        select(i, pos, length);
        return true;
      }
    }
  }
  SetSelStart(CaretXY());
  return false;
}

int TVelEditor::ReplaceAll(std::string_view findText, std::string_view replaceText,
                           TVelFindOptions options, TVelEditorReplaceScope scope) {
  if (HasOption(aeoReadOnly) || Lines().GetLock(CaretY()) || findText.empty()) return 0;
  std::string pattern(findText), replacement(replaceText);
  if (HanguelCodeType() == aectJohab) {
    ConvertHangulCodeInPlace(pattern, ToJohab);
    ConvertHangulCodeInPlace(replacement, ToJohab);
  }
  const bool wholeWord = options.Contains(afoWholeWord);
  options = options * TVelFindOptions{afoMatchCase, afoRegular};  // forwards; words tested here
  TVelRegExpr& engine = SharedRegExpr();
  TVelLineSearcher searcher(engine);
  if (!searcher.Prepare(pattern, options, DefaultWordDelimiters)) {
    ShowRegExprError(engine);
    return 0;
  }

  const bool inBlock = scope == aersSelectedBlock && SelectAvail();
  const TVelPoint blockBegin = BlockBegin(), blockEnd = BlockEnd();
  const TVelPoint caret = CaretXY();
  const TVelBlockMode mode = BlockMode();
  const int first = inBlock ? blockBegin.Line : scope == aersEntire ? 0 : caret.Line;
  int last = inBlock ? blockEnd.Line : LineCount() - 1;
  last = std::min(last, LineCount() - 1);

  // Every line is searched before any is changed: under word wrap the re-wrapping moves text
  // between lines, and it must not meet lines still to be searched.
  std::vector<std::pair<int, std::string>> changes;
  int count = 0;
  std::string newText;
  for (int i = first; i <= last; ++i) {
    // Locked lines stay as they are, like every other edit refuses them.
    if (Lines().GetLock(i)) continue;
    int start = 1, limit = NoLimit;
    if (inBlock && mode == abmColumn) {
      start = ByteCountAt(i, blockBegin.Col) + 1;
      limit = ByteCountAt(i, blockEnd.Col);
    } else if (inBlock) {
      if (i == blockBegin.Line) start = ByteCountAt(i, blockBegin.Col) + 1;
      if (i == blockEnd.Line) limit = ByteCountAt(i, blockEnd.Col);
    } else if (scope != aersEntire && i == first) {
      start = GetActualPos(i, caret.Col + 1);
    }
    const int n = ReplaceInLine(searcher, LineView(i), start, limit, replacement, wholeWord, newText);
    if (n < 0) {
      // One report for the whole call; what was replaced so far stays one undo step.
      ShowRegExprError(engine);
      break;
    }
    if (n == 0) continue;
    changes.emplace_back(i, newText);
    count += n;
  }
  if (changes.empty()) return count;
  BeginUpdate();
  if (WordWrap())
    ReplaceParagraphsRecorded(changes);
  else
    ReplaceLinesEachRecorded(changes);
  EndUpdate();
  return count;
}

void TVelEditor::ReplaceLinesEachRecorded(const std::vector<std::pair<int, std::string>>& changes) {
  const TVelPoint caret = CaretXY();
  // The selection comes back with the undo; the first record opens the step.
  const bool selected = SelectAvail();
  if (selected) AddUndo(aukSelect, caret, caret, SelAnchor(), SelMovingEnd(), "", false, false, BlockMode());
  bool linked = selected;
  for (const auto& [line, newText] : changes) {
    std::string oldText(LineView(line));
    const TVelPoint lineStart{0, line};
    const TVelPoint oldEnd{GetExpandedPosInStr(oldText, static_cast<int>(oldText.size())), line};
    const TVelPoint newEnd{GetExpandedPosInStr(newText, static_cast<int>(newText.size())), line};
    AddUndo(aukDelete, caret, caret, lineStart, oldEnd, std::move(oldText), linked);
    AddUndo(aukInsert, caret, caret, lineStart, newEnd, newText, true);
    linked = true;
    SetLine(line, newText);
  }
}

// Under word wrap a replacement moves soft breaks, so the step is recorded as the edits under
// word wrap are: the whole paragraphs from the first changed line to the last, replaced.
void TVelEditor::ReplaceParagraphsRecorded(const std::vector<std::pair<int, std::string>>& changes) {
  int first = changes.front().first;
  while (first > 0 && m_lines->GetBreaked(first)) --first;
  int last = changes.back().first;
  while (last + 1 < LineCount() && m_lines->GetBreaked(last + 1)) ++last;
  const TVelPoint caret = m_caret, anchor = m_selAnchor, moving = m_selEnd;
  const TVelPoint oldEnd{ExpandedLineLength(last), last};
  std::string oldText = LineModeText({0, first}, oldEnd);
  const int tailCount = LineCount() - 1 - last;
  for (const auto& [line, newText] : changes) SetLineRaw(line, newText);
  WrapLines(first, UnwrapLines(first, last));
  last = LineCount() - 1 - tailCount;
  const TVelPoint newEnd{ExpandedLineLength(last), last};
  AddUndo(aukSelect, caret, caret, anchor, moving, "", false, false, m_blockMode);
  AddUndo(aukDelete, caret, caret, {0, first}, oldEnd, std::move(oldText), true);
  AddUndo(aukInsert, caret, m_caret, {0, first}, newEnd, LineModeText({0, first}, newEnd), true);
}
