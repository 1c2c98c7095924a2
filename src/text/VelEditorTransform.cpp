// Text transformations over whole lines: sorting, removing duplicate and empty lines,
// trimming, tab and blank conversion, alignment, column insertion and deletion, joining.
#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>

#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelEditorHelpers.h"
#include "text/VelEditorTransformHelpers.h"
#include "text/VelSortKey.h"
#include "text/VelSortOptions.h"
#include "text/VelStrUtils.h"

using namespace veledit;

namespace {

bool IsBlankOrControl(char c) { return static_cast<uint8_t>(c) <= 32; }

std::string_view TrimControl(std::string_view s, bool left, bool right) {
  size_t b = 0, e = s.size();
  if (left)
    while (b < e && IsBlankOrControl(s[b])) ++b;
  if (right)
    while (e > b && IsBlankOrControl(s[e - 1])) --e;
  return s.substr(b, e - b);
}

void ExpandTabsInto(std::string_view line, int tabSize, std::string& out) {
  out.clear();
  for (char c : line) {
    if (c == '\t')
      out.append(static_cast<size_t>(tabSize - static_cast<int>(out.size() % static_cast<size_t>(tabSize))), ' ');
    else
      out += c;
  }
}

// Rebuilds a line with tabs where runs of blanks reach tab stops (see SpacesToTab).
void BlanksToTabs(std::string_view line, int tabSize, bool leadingOnly, std::string& out) {
  out.clear();
  int col = 0;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ') {
      size_t run = 0;
      while (i + run < line.size() && line[i + run] == ' ') ++run;
      int r = static_cast<int>(run);
      while (r > 0) {
        const int k = tabSize - col % tabSize;
        if (r >= k) {
          out += '\t';
          col += k;
          r -= k;
        } else {
          out.append(static_cast<size_t>(r), ' ');
          col += r;
          r = 0;
        }
      }
      i += run;
    } else if (c == '\t') {
      out += '\t';
      col += tabSize - col % tabSize;
      ++i;
    } else if (leadingOnly) {
      out.append(line.substr(i));
      break;
    } else {
      out += c;
      ++col;
      ++i;
    }
  }
}

// The character of a raw line that covers expanded column col: its byte offset and length
// and the column it starts at; offset == size when the line ends before col.
struct CharAt {
  size_t offset;
  size_t length;
  int startCol;
};
CharAt FindCharAt(std::string_view raw, int col, int tabSize) {
  const CodePage& cp = CodePage::Ansi();
  int c = 0;
  size_t i = 0;
  while (i < raw.size()) {
    const size_t len = raw[i] == '\t' ? 1 : static_cast<size_t>(cp.CharLength(raw, i));
    const int width = raw[i] == '\t' ? tabSize - c % tabSize : static_cast<int>(len);
    if (col < c + width) return {i, len, c};
    c += width;
    i += len;
  }
  return {raw.size(), 0, c};
}

}  // namespace

std::string TVelEditor::JoinedLines(int first, int last) const {
  std::string_view brk = m_lines->LineBreakText();
  size_t total = 0;
  for (int l = first; l <= last; ++l) total += m_lines->Strings(l).size() + brk.size();
  std::string out;
  out.reserve(total);
  for (int l = first; l <= last; ++l) {
    if (l > first) out += brk;
    out += m_lines->Strings(l);
  }
  return out;
}

void TVelEditor::RecordSelection() {
  AddUndo(aukSelect, m_caret, m_caret, m_selAnchor, m_selEnd, "", false, true, m_blockMode);
}

// The closing record of a step that leaves a selection: redo ends by selecting it again.
void TVelEditor::RecordSelectionAfter() {
  AddUndo(aukSelect, m_caret, m_caret, m_selAnchor, m_selEnd, "", true, true, m_blockMode);
}

void TVelEditor::SelectedLinesOrAll(int& first, int& last) const {
  if (SelectAvail()) {
    first = BlockBegin().Line;
    last = std::min(BlockEnd().Line, LineCount() - 1);
  } else {
    first = 0;
    last = LineCount() - 1;
  }
}

// --- sorting ---

bool TVelEditor::SortRange(TVelEditorSortScope scope, int& first, int& last) const {
  last = LineCount() - 1;
  switch (scope) {
    case aessEntire: first = 0; break;
    case aessFromCursor: first = m_caret.Line; break;
    case aessSelectedBlock: {
      if (!SelectAvail()) return false;
      // The stream order, whatever the block mode shows.
      TVelPoint b = std::min(m_selAnchor, m_selEnd), e = std::max(m_selAnchor, m_selEnd);
      first = b.Line;
      last = std::min(e.Line, last);
      if (e.Line > b.Line && e.Col == 0) --last;
      break;
    }
  }
  return last > first;
}

namespace {

// The part of a line that is compared: the line itself, or a key made into buffer.
using TSortPart = std::function<std::string_view(std::string_view line, std::string& buffer)>;

// Lines ordered by collation keys (for the comparison flags) built once per line; ties keep
// their order in either direction (the index breaks them, so an in-place sort gives the
// stable result without a merge buffer).
std::vector<int> OrderByKeys(const TVelEditorStrings& lines, int first, int last, int flags, const TSortPart& part,
                             bool ascending) {
  constexpr size_t PrefixBytes = 16;
  // A key in its two parts (see TVelSortKeyBuilder::AppendParts), stored one after the other;
  // without a second part the first is compared again.
  struct Entry {
    uint64_t prefix[2];  // the first part's first sixteen bytes, big-endian: most comparisons end here
    uint32_t offset;
    uint32_t length;
    uint32_t length2;  // 0: no second part
    int32_t index;
    uint32_t Offset2() const { return length2 ? offset + length : offset; }
    uint32_t Length2() const { return length2 ? length2 : length; }
  };
  const int n = last - first + 1;
  size_t textBytes = 0;
  for (int k = 0; k < n; ++k) textBytes += lines.Strings(first + k).size();
  TVelSortKeyBuilder builder(flags);
  std::string partBuffer;
  std::string keys;
  // Generous: pages never written are never touched, while regrowing would copy every key.
  keys.reserve(textBytes * 4 + static_cast<size_t>(n) * 16);
  std::vector<Entry> entries(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const size_t at = keys.size();
    const std::string_view line = lines.Strings(first + k);
    const TVelSortKeyBuilder::Parts parts = builder.AppendParts(part ? part(line, partBuffer) : line, keys);
    const size_t len = parts.first;
    Entry& e = entries[static_cast<size_t>(k)];
    unsigned char head[PrefixBytes] = {};
    std::memcpy(head, keys.data() + at, std::min(len, PrefixBytes));
    for (size_t half = 0; half < 2; ++half) {
      uint64_t p = 0;
      for (size_t j = half * 8; j < half * 8 + 8; ++j) p = (p << 8) | head[j];
      e.prefix[half] = p;
    }
    e.offset = static_cast<uint32_t>(at);
    e.length = static_cast<uint32_t>(len);
    e.length2 = static_cast<uint32_t>(parts.second);
    e.index = k;
  }
  const char* base = keys.data();
  // Byte order of two keys; the shorter of two keys equal as far as it goes sorts first.
  auto compareBytes = [base](uint32_t offsetA, uint32_t lengthA, uint32_t offsetB, uint32_t lengthB) {
    const int c = std::memcmp(base + offsetA, base + offsetB, std::min(lengthA, lengthB));
    if (c != 0) return c;
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
  };
  auto compareKeys = [&](const Entry& a, const Entry& b) {
    if (a.prefix[0] != b.prefix[0]) return a.prefix[0] < b.prefix[0] ? -1 : 1;
    if (a.prefix[1] != b.prefix[1]) return a.prefix[1] < b.prefix[1] ? -1 : 1;
    // Equal zero-padded prefixes with a key of sixteen bytes or fewer: that key is a prefix of
    // the other, which then sorts after it.
    if (a.length > PrefixBytes && b.length > PrefixBytes) {
      const int c = compareBytes(a.offset + PrefixBytes, a.length - PrefixBytes, b.offset + PrefixBytes,
                                 b.length - PrefixBytes);
      if (c != 0) return c;
    } else if (a.length != b.length) {
      return a.length < b.length ? -1 : 1;
    }
    // First parts equal (each ends in its only zero byte): the second parts decide, when
    // there are any.
    if (a.length2 == 0 && b.length2 == 0) return 0;
    return compareBytes(a.Offset2(), a.Length2(), b.Offset2(), b.Length2());
  };
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (const int c = compareKeys(a, b); c != 0) return ascending ? c < 0 : c > 0;
    return a.index < b.index;
  });
  std::vector<int> order(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = entries[static_cast<size_t>(k)].index;
  return order;
}

}  // namespace

void TVelEditor::Sort(TVelEditorSortScope scope) {
  SortRecorded(scope, [this](int first, int last) {
    if (!OnSortCompare) return OrderByKeys(*m_lines, first, last, ctlIgnoreCase, nullptr, true);
    std::vector<int> order(static_cast<size_t>(last - first + 1));
    std::iota(order.begin(), order.end(), 0);
    // A merge sort: a handler whose answers contradict each other cannot make it leave the range.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      std::string_view s1 = m_lines->Strings(first + a), s2 = m_lines->Strings(first + b);
      int result = 0;
      bool done = false;
      OnSortCompare(*this, s1, s2, result, done);
      if (!done) result = CompareTextLocale(s1, s2, ctlIgnoreCase);
      return result < 0;
    });
    return order;
  });
}

void TVelEditor::Sort(TVelEditorSortScope scope, const TVelSortOptions& options) {
  int flags = 0;
  if (!options.MatchCase) flags |= ctlIgnoreCase;
  if (options.StringSort) flags |= ctlStringSort;
  const int tabSize = TabSize(), caretX = CaretX();
  SortRecorded(scope, [&](int first, int last) {
    return OrderByKeys(
        *m_lines, first, last, flags,
        [&](std::string_view line, std::string& buffer) -> std::string_view {
          buffer = options.Key(line, tabSize, caretX);
          return buffer;
        },
        options.Ascending);
  });
}

void TVelEditor::SortRecorded(TVelEditorSortScope scope, const std::function<std::vector<int>(int, int)>& orderOf) {
  if (!CanEdit() || m_wordWrap) return;
  int first = 0, last = 0;
  if (!SortRange(scope, first, last)) return;
  std::vector<int> order = orderOf(first, last);
  bool moved = false;
  for (size_t k = 0; k < order.size() && !moved; ++k) moved = order[k] != static_cast<int>(k);
  // Lines already in order: no change and no undo step.
  if (!moved) return;
  {
    UpdateGuard guard(*this);
    ChangeGuard change(*this);
    const TVelPoint caret = m_caret;
    if (scope == aessSelectedBlock)
      RecordSelection();
    else
      AddUndo(aukSelect, caret, caret, {0, 0}, {0, 0}, "", false, false, abmLine);
    ReorderLinesRecorded(first, std::move(order), caret);
    SetSelStart(m_caret);
    ClearFixup();
  }
  FireChanged();
}

// --- removing lines ---

void TVelEditor::RemoveLinesWhere(int first, int last, std::vector<char>& remove) {
  auto removed = [&](int l) { return l >= first && l <= last && remove[static_cast<size_t>(l - first)]; };
  int a = -1, b = -1;
  for (int l = first; l <= last; ++l)
    if (removed(l)) {
      if (a < 0) a = l;
      b = l;
    }
  if (a < 0) return;
  // The recorded span holds a kept line, so its new text is never empty; a document is
  // never left without a line.
  bool keptInSpan = false;
  for (int l = a; l <= b && !keptInSpan; ++l) keptInSpan = !removed(l);
  if (!keptInSpan) {
    if (a > 0)
      --a;
    else if (b + 1 < LineCount())
      ++b;
    else
      remove[static_cast<size_t>(a - first)] = 0;
  }
  std::string_view brk = m_lines->LineBreakText();
  std::string oldText = JoinedLines(a, b);
  const int oldWidth = ExpandedLineLength(b);
  std::string newText;
  int kept = 0;
  std::string_view lastKept;
  for (int l = a; l <= b; ++l) {
    if (removed(l)) continue;
    if (kept++ > 0) newText += brk;
    lastKept = m_lines->Strings(l);
    newText += lastKept;
  }
  const int newWidth = GetExpandedPosInStr(lastKept, static_cast<int>(lastKept.size()));
  m_lines->RemoveLines(first, remove);
  const TVelPoint caret = m_caret;
  AddUndo(aukDelete, caret, caret, {0, a}, {oldWidth, b}, std::move(oldText), true);
  AddUndo(aukInsert, caret, caret, {0, a}, {newWidth, a + kept - 1}, std::move(newText), true);
}

void TVelEditor::RemoveDuplicatedLines() {
  if (!CanEdit() || m_wordWrap) return;
  int first = m_caret.Line, last = LineCount() - 1;
  if (SelectAvail()) SelectedLinesOrAll(first, last);
  if (last <= first) return;
  // Byte equality: a collator may call different texts equal, and a line is only dropped
  // when it is really the same as the one kept before it.
  std::vector<char> remove(static_cast<size_t>(last - first + 1), 0);
  std::string_view reference = m_lines->Strings(first);
  bool any = false;
  for (int l = first + 1; l <= last; ++l) {
    std::string_view line = m_lines->Strings(l);
    if (line == reference) {
      remove[static_cast<size_t>(l - first)] = 1;
      any = true;
    } else {
      reference = line;
    }
  }
  if (!any) return;
  RemoveMarkedLines(first, last, remove);
}

// Removes the marked lines of first..last as one undo step; the caret stays where it was, or
// as near as the shorter document allows.
void TVelEditor::RemoveMarkedLines(int first, int last, std::vector<char>& remove) {
  UpdateGuard guard(*this);
  const TVelPoint caret = m_caret;
  RecordSelection();
  RemoveLinesWhere(first, last, remove);
  SetSelStart(ClampPoint(caret));
  PutCaret(ClampPoint(caret));
  if (m_undoList.Last()) m_undoList.Last()->CaretAfter = m_caret;
  ClearFixup();
}

void TVelEditor::RemoveEmptyLines() {
  if (!CanEdit() || m_wordWrap) return;
  int first = m_caret.Line, last = LineCount() - 2;
  if (SelectAvail()) SelectedLinesOrAll(first, last);
  if (last < first) return;
  std::vector<char> remove(static_cast<size_t>(last - first + 1), 0);
  bool any = false;
  for (int l = first; l <= last; ++l)
    if (m_lines->Strings(l).empty()) remove[static_cast<size_t>(l - first)] = any = true;
  if (!any) return;
  RemoveMarkedLines(first, last, remove);
}

// --- trimming and tabs ---

void TVelEditor::TrimTrailingSpace() {
  // Under word wrap a line's trailing blank may be the space between two words of a
  // paragraph, and new widths would need a re-wrap: refused like the other bulk commands.
  if (HasOption(aeoReadOnly) || m_wordWrap) return;
  UpdateGuard guard(*this);
  LineBatch batch(*this);
  const int count = LineCount();
  for (int l = 0; l < count; ++l) {
    std::string_view line = m_lines->Strings(l);
    if (line.empty() || !IsBlankOrTab(line.back()) || m_lines->GetLock(l)) continue;
    size_t n = line.size();
    while (n > 0 && IsBlankOrTab(line[n - 1])) --n;
    batch.Set(l, line.substr(0, n));
  }
  if (!batch.Commit(false)) return;
  if (!HasOption(aeoScrollPastEOL)) {
    const int length = ExpandedLineLength(m_caret.Line);
    if (m_caret.Col > length) {
      PutCaretX(length);
      if (!SelectAvail()) SetSelStart(m_caret);
    }
  }
  m_undoList.Last()->CaretAfter = m_caret;
  ClearFixup();
}

void TVelEditor::ConvertLinesInRange(int mode) {
  if (HasOption(aeoReadOnly) || m_wordWrap) return;
  int first = 0, last = 0;
  SelectedLinesOrAll(first, last);
  UpdateGuard guard(*this);
  LineBatch batch(*this);
  std::string converted;
  for (int l = first; l <= last; ++l) {
    std::string_view line = m_lines->Strings(l);
    if (m_lines->GetLock(l)) continue;
    if (mode == 0) {
      if (line.find('\t') == std::string_view::npos) continue;
      ExpandTabsInto(line, m_tabSize, converted);
    } else {
      if (line.find(' ') == std::string_view::npos) continue;
      BlanksToTabs(line, m_tabSize, mode == 2, converted);
    }
    batch.Set(l, converted);
  }
  if (!batch.Commit(false)) return;
  // The caret stays on the character it stood at is not knowable across a re-layout; it stays
  // in its column, off a trail byte.
  PutCaretX(AlignedCol(m_caret.Line, m_caret.Col));
  m_undoList.Last()->CaretAfter = m_caret;
  ClearFixup();
}

void TVelEditor::TabToSpace() { ConvertLinesInRange(0); }
void TVelEditor::SpacesToTab() { ConvertLinesInRange(1); }
void TVelEditor::BeginningSpacesToTab() { ConvertLinesInRange(2); }

// --- alignment ---

void TVelEditor::AlignLine(TAlignment alignment) {
  if (!CanEdit() || m_wordWrap) return;
  const bool hadSelection = SelectAvail();
  const TVelBlockMode savedMode = m_blockMode;
  const TVelPoint anchor = m_selAnchor, moving = m_selEnd;
  int first = m_caret.Line, last = m_caret.Line;
  if (hadSelection) {
    first = std::min(anchor.Line, moving.Line);
    last = std::min(std::max(anchor.Line, moving.Line), LineCount() - 1);
  }
  std::vector<std::string> newLines;
  newLines.reserve(static_cast<size_t>(last - first + 1));
  for (int l = first; l <= last; ++l) {
    std::string_view line = m_lines->Strings(l);
    if (alignment == taLeftJustify) {
      newLines.emplace_back(TrimControl(line, true, false));
      continue;
    }
    std::string trimmed(TrimControl(line, true, true));
    const int w = GetExpandedPosInStr(trimmed, static_cast<int>(trimmed.size()));
    if (w < m_columnCount) {
      if (alignment == taRightJustify) {
        trimmed.insert(0, Blanks(m_columnCount - w));
      } else {
        const int side = (m_columnCount - w) / 2;
        trimmed = Blanks(side) + trimmed + Blanks(side);
      }
    }
    newLines.push_back(std::move(trimmed));
  }
  bool changed = false;
  for (int l = first; l <= last && !changed; ++l) changed = m_lines->Strings(l) != newLines[static_cast<size_t>(l - first)];
  if (!changed) return;
  {
    UpdateGuard guard(*this);
    m_blockMode = abmLine;
    if (hadSelection) RecordSelection();
    ReplaceLinesRecorded(first, last, newLines, m_caret, m_caret, hadSelection);
    if (hadSelection) {
      m_selAnchor = anchor;
      m_selEnd = moving;
      m_blockMode = savedMode;
      RecordSelectionAfter();
    } else {
      SetSelStart(m_caret);
    }
    m_blockMode = savedMode;
    ClearFixup();
  }
}

// --- columns ---

void TVelEditor::InsertColumn(int column) {
  if (!CanEdit() || m_wordWrap || column < 0) return;
  int first = 0, last = 0;
  SelectedLinesOrAll(first, last);
  UpdateGuard guard(*this);
  LineBatch batch(*this);
  for (int l = first; l <= last; ++l) {
    if (m_lines->GetLock(l)) continue;
    std::string raw(m_lines->Strings(l));
    const CharAt at = FindCharAt(raw, column, m_tabSize);
    if (at.offset >= raw.size()) {
      // Short lines are padded so that the column holds a blank.
      raw.append(static_cast<size_t>(column - at.startCol) + 1, ' ');
    } else {
      // Inside a double-byte character or a tab, the blank goes after it.
      raw.insert(at.startCol == column ? at.offset : at.offset + at.length, 1, ' ');
    }
    batch.Set(l, raw);
  }
  if (batch.Commit(false)) m_undoList.Last()->CaretAfter = m_caret;
}

void TVelEditor::DeleteColumn(int column) {
  if (!CanEdit() || m_wordWrap || column < 0) return;
  int first = 0, last = 0;
  SelectedLinesOrAll(first, last);
  UpdateGuard guard(*this);
  LineBatch batch(*this);
  for (int l = first; l <= last; ++l) {
    if (m_lines->GetLock(l)) continue;
    std::string raw(m_lines->Strings(l));
    const CharAt at = FindCharAt(raw, column, m_tabSize);
    if (at.offset >= raw.size()) continue;
    raw.erase(at.offset, at.length);
    batch.Set(l, raw);
  }
  if (batch.Commit(false)) {
    PutCaretX(AlignedCol(m_caret.Line, m_caret.Col));
    m_undoList.Last()->CaretAfter = m_caret;
    ClearFixup();
  }
}

// --- joining ---

void TVelEditor::JoinLines() {
  if (!CanEdit() || m_wordWrap || !SelectAvail()) return;
  const TVelPoint b = std::min(m_selAnchor, m_selEnd), e = std::max(m_selAnchor, m_selEnd);
  const int last = std::min(e.Line, LineCount() - 1);
  if (last <= b.Line) return;
  std::string joined;
  size_t offset = 0;
  for (int l = b.Line; l <= last; ++l) {
    std::string_view line = m_lines->Strings(l);
    if (l == e.Line) offset = joined.size() + std::min<size_t>(static_cast<size_t>(ByteCountAt(l, e.Col)), line.size());
    joined += line;
  }
  if (e.Line > last) offset = joined.size();
  const TVelPoint newEnd{GetExpandedPosInStr(joined, static_cast<int>(offset)), b.Line};
  const TVelBlockMode savedMode = m_blockMode;
  {
    UpdateGuard guard(*this);
    m_blockMode = abmLine;
    RecordSelection();
    ReplaceLinesRecorded(b.Line, last, {joined}, m_caret, newEnd, true);
    m_selAnchor = b;
    m_selEnd = newEnd;
    PutCaret(newEnd);
    m_blockMode = savedMode;
    RecordSelectionAfter();
    ClearFixup();
  }
}
