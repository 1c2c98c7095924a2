// Editor model: construction, properties, view geometry, document operations, bookmarks.
#include "text/VelEditor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/HangulCode.h"
#include "text/VelEditorHelpers.h"
#include "text/VelStrUtils.h"

using namespace veledit;

// The document starts with one empty line. Insert and delete callbacks repaint from the changed
// line to the end (-1) only outside an update bracket, where EndUpdate repaints everything
// instead.
TVelEditor::TVelEditor() : m_lines(std::make_unique<TVelEditorStrings>()) {
  m_lines->Add("");
  m_lines->OnChange = [this] { StoreChanged(); };
  m_lines->OnInsertLine = [this](int index) {
    if (m_updateCount == 0 && m_view) m_view->InvalidateLines(index, -1);
  };
  m_lines->OnDeleteLine = [this](int index) {
    if (m_updateCount == 0 && m_view) m_view->InvalidateLines(index, -1);
  };
  m_lines->OnConfirmConvert = [this] {
    if (OnConfirmConvert) OnConfirmConvert(*this);
  };
}

TVelEditor::~TVelEditor() {
  // The callbacks capture this; clearing them keeps the store, destroyed only after this body,
  // from calling into the editor while it is torn down.
  m_lines->OnChange = nullptr;
  m_lines->OnInsertLine = nullptr;
  m_lines->OnDeleteLine = nullptr;
  m_lines->OnConfirmConvert = nullptr;
}

// --- notifications ---

void TVelEditor::StoreChanged() {
  // Any store change marks the document modified and the bracket state for recomputation.
  m_modified = true;
  m_bracketDirty = true;
  if (m_updateCount == 0 && m_view) m_view->UpdateScrollBars();
  FireChanged();
}

void TVelEditor::FireChanged() {
  // Inside a change guard the notification is dropped, not deferred; inside an update bracket it
  // waits for EndUpdate.
  if (m_changeCount > 0) return;
  if (m_updateCount > 0) {
    m_changedPending = true;
    return;
  }
  if (OnChanged) OnChanged(*this);
}

void TVelEditor::FirePosChanged() {
  m_bracketDirty = true;
  if (m_updateCount > 0) {
    m_posChangedPending = true;
    return;
  }
  if (m_view) m_view->CaretChanged();
  if (OnPosChanged) OnPosChanged(*this);
}

void TVelEditor::BeginUpdate() {
  // Only the outermost BeginUpdate opens the store's bracket.
  if (m_updateCount++ == 0) m_lines->BeginUpdate();
}

void TVelEditor::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate does nothing; only the outermost one closes the
  // store's bracket, repaints and sends deferred notifications, position before content.
  if (m_updateCount <= 0) return;
  if (--m_updateCount > 0) return;
  m_lines->EndUpdate();
  m_bracketDirty = true;
  if (m_view) {
    m_view->UpdateScrollBars();
    m_view->InvalidateAll();
  }
  if (m_posChangedPending) {
    m_posChangedPending = false;
    FirePosChanged();
  }
  if (m_changedPending) {
    m_changedPending = false;
    FireChanged();
  }
}

// --- properties ---

void TVelEditor::SetSyntax(IVelEditorSyntax* syntax) {
  m_syntax = syntax;
  if (m_view) m_view->InvalidateAll();
}

void TVelEditor::SetModified(bool value) {
  if (m_modified == value) return;
  m_modified = value;
  FireChanged();
}

void TVelEditor::SetBlockMode(TVelBlockMode value) {
  // Column blocks are refused while word wrap is on.
  if (m_wordWrap && value == abmColumn) return;
  if (m_blockMode == value) return;
  m_blockMode = value;
  // Only the selected lines change appearance, so only those are repainted.
  if (SelectAvail()) InvalidateLines(std::min(m_selAnchor.Line, m_selEnd.Line), std::max(m_selAnchor.Line, m_selEnd.Line));
  FireChanged();
}

void TVelEditor::ToggleBlockMode() { SetBlockMode(m_blockMode == abmLine ? abmColumn : abmLine); }

void TVelEditor::SetEditMode(TVelEditMode value) {
  m_editMode = value;
  if (m_view) m_view->CaretChanged();
  FireChanged();
}

void TVelEditor::SetTabSize(int value) {
  // A tab stop below 1 would divide by zero in every column rule.
  value = std::max(1, value);
  if (m_tabSize == value) return;
  m_tabSize = value;
  if (m_view) m_view->InvalidateAll();
}

void TVelEditor::SetColumnCount(int value) {
  value = std::max(1, value);
  if (m_columnCount == value) return;
  m_columnCount = value;
  if (m_wordWrap) {
    // The whole document is unwrapped and wrapped again at the new width inside one bracket; the
    // undo and redo lists are then emptied, so no earlier record replays over the new layout.
    UpdateGuard guard(*this);
    UnwrapLines(0, LineCount() - 1);
    WrapLines(0, LineCount() - 1);
    m_undoList.Clear();
    m_redoList.Clear();
  }
  if (m_view) m_view->InvalidateAll();
}

void TVelEditor::SetOptions(TVelEditorOptions value) {
  m_options = value;
  // Scrolling past the end of line raises the width to at least 2048 columns.
  if (m_options.Contains(aeoScrollPastEOL) && m_maxWidth < 2048) m_maxWidth = 2048;
  m_bracketDirty = true;
  if (m_view) {
    m_view->UpdateScrollBars();
    m_view->InvalidateAll();
  }
}

void TVelEditor::SetOption(TVelEditorOption option, bool on) {
  TVelEditorOptions opts = m_options;
  opts.Set(option, on);
  SetOptions(opts);
}

void TVelEditor::SetHanguelCodeType(TVelEditorCodeType value) {
  if (value == m_codeType) return;
  m_codeType = value;
  {
    UpdateGuard guard(*this);
    THangulDirection dir = value == aectJohab ? ToJohab : ToWansung;
    // Lines made only of bytes below 0x80 are left as they are.
    for (int i = 0; i < LineCount(); ++i) {
      std::string_view line = m_lines->Strings(i);
      bool high = std::any_of(line.begin(), line.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
      if (high) m_lines->SetStrings(i, ConvertHangulCode(line, dir));
    }
    // Records hold text in the old code; replaying them would mix the two codes.
    m_undoList.Clear();
    m_redoList.Clear();
    m_modified = true;
  }
  FireChanged();
}

void TVelEditor::SetLines(const std::vector<std::string>& lines) {
  {
    // The change guard outlives the update bracket: its closing notification stays quiet.
    ChangeGuard change(*this);
    UpdateGuard guard(*this);
    m_lines->Clear();
    // An empty list still leaves one empty line, as every other load path here does.
    if (lines.empty())
      m_lines->Add("");
    else
      m_lines->InsertLines(0, lines);
    if (m_wordWrap) WrapLines(0, LineCount() - 1);
    m_caret = {};
    m_selAnchor = m_selEnd = {};
    m_topLine = 0;
    m_leftCol = 0;
    ClearFixup();
    // Records of the previous content cannot replay into the new one.
    m_undoList.Clear();
    m_redoList.Clear();
  }
  // The one change notification is sent once both guards have closed.
  m_modified = true;
  FireChanged();
}

void TVelEditor::SetText(std::string_view text) { SetLines(SplitTextLines(text)); }

// --- line access ---

std::string TVelEditor::LineString(int index) const { return std::string(m_lines->Strings(index)); }

std::string TVelEditor::ExpandedLine(int index) const { return ExpandTab(m_lines->Strings(index), m_tabSize); }

int TVelEditor::ExpandedLineLength(int index) const {
  std::string_view line = m_lines->Strings(index);
  // Without tabs the expanded width equals the byte length.
  if (line.find('\t') == std::string_view::npos) return static_cast<int>(line.size());
  return GetExpandedPosInStr(line, static_cast<int>(line.size()));
}

int TVelEditor::GetActualPosInStr(std::string_view str, int col) const {
  return ::GetActualPosInStr(str, col, m_tabSize);
}

int TVelEditor::GetExpandedPosInStr(std::string_view str, int byteCount) const {
  return ::GetExpandedPosInStr(str, byteCount, m_tabSize);
}

int TVelEditor::GetActualPos(int lineIndex, int col) const {
  return GetActualPosInStr(m_lines->Strings(lineIndex), col);
}

int TVelEditor::ByteCountAt(int lineIndex, int col) const {
  std::string_view line = m_lines->Strings(lineIndex);
  // A column at or before the start maps to zero bytes.
  if (col <= 0) return 0;
  if (line.find('\t') == std::string_view::npos) {
    // Without tabs a column is already a byte offset, so it only goes through AlignToCharBoundary.
    int aligned = AlignToCharBoundary(line, col);
    return aligned;
  }
  std::string expanded = ExpandTab(line, m_tabSize);
  // With tabs the column is aligned in the expanded text, then mapped back to a byte offset in the
  // raw line.
  return GetActualPosInStr(line, AlignToCharBoundary(expanded, col));
}

std::string TVelEditor::ExpandedLineWithCompositionString(int index) const {
  std::string expanded = ExpandedLine(index);
  if (index != m_caret.Line || m_composition.empty()) return expanded;
  // A negative caret column counts as zero; a caret past the end pads with spaces, so line "ab",
  // caret column 4 and composition "X" give "ab  X".
  size_t at = static_cast<size_t>(std::max(0, m_caret.Col));
  if (at > expanded.size()) expanded.append(at - expanded.size(), ' ');
  expanded.insert(at, m_composition);
  return expanded;
}

void TVelEditor::SetCompositionString(std::string_view text) {
  m_composition.assign(text);
  InvalidateLine(m_caret.Line);
}

// --- view geometry ---

void TVelEditor::SetTopLine(int value) {
  // Out-of-range or unchanged values are ignored, not clamped.
  if (value < 0 || value >= LineCount() || value == m_topLine) return;
  int old = m_topLine;
  m_topLine = value;
  if (m_view) {
    // Inside an update bracket the view is not scrolled, since EndUpdate repaints it all, but the
    // scroll bars still follow.
    if (m_updateCount == 0)
      m_view->Scroll(0, value - old);
    m_view->UpdateScrollBars();
  }
  // Listeners get the signed line delta.
  if (OnVertScrolled) OnVertScrolled(*this, value - old);
}

void TVelEditor::SetLeftCol(int value) {
  // Unlike the top line, a negative left column is clamped to 0.
  if (value < 0) value = 0;
  if (value == m_leftCol) return;
  int old = m_leftCol;
  m_leftCol = value;
  if (m_view) {
    if (m_updateCount == 0) m_view->Scroll(value - old, 0);
    m_view->UpdateScrollBars();
  }
  if (OnHorzScrolled) OnHorzScrolled(*this, value - old);
}

// Both stay at 1 or more, as VisibleLines, VisibleCols and GetLineAt divide by them.
void TVelEditor::SetCharWidth(int value) { m_charWidth = std::max(1, value); }
void TVelEditor::SetLineHeight(int value) { m_lineHeight = std::max(1, value); }
void TVelEditor::SetEditRect(TVelRect rect) { m_editRect = rect; }

int TVelEditor::VisibleLines() const { return std::max(0, m_editRect.Height()) / m_lineHeight; }
// A negative rect gives 0; a width of 799 at 8 pixels per character gives 800 / 8 = 100 columns.
int TVelEditor::VisibleCols() const { return std::max(0, m_editRect.Width() + 1) / m_charWidth; }

bool TVelEditor::IsLineVisible(int index) const {
  return index >= m_topLine && index < m_topLine + VisibleLines();
}

TVelPixel TVelEditor::GetPixelPosFromPoint(TVelPoint pos) const {
  return {m_editRect.Left + m_charWidth * (pos.Col - m_leftCol), m_editRect.Top + m_lineHeight * (pos.Line - m_topLine)};
}

int TVelEditor::GetLineAt(TVelPixel pixel) const {
  int last = LineCount() - 1;
  if (pixel.Y <= m_editRect.Top) return m_topLine;
  if (pixel.Y >= m_editRect.Bottom) return std::min(last, m_topLine + std::max(0, VisibleLines() - 1));
  return std::min(last, m_topLine + (pixel.Y - m_editRect.Top) / m_lineHeight);
}

void TVelEditor::InvalidateLine(int lineIndex) {
  // Repaints are skipped inside an update bracket, where EndUpdate repaints everything.
  if (m_view && m_updateCount == 0) m_view->InvalidateLines(lineIndex, lineIndex);
}

void TVelEditor::InvalidateLines(int fromLine, int toLine) {
  if (m_view && m_updateCount == 0) m_view->InvalidateLines(fromLine, toLine);
}

void TVelEditor::InvalidatePos(TVelPoint pos) {
  if (m_view && m_updateCount == 0) m_view->InvalidatePos(pos);
}

// --- bookmarks and locks ---

void TVelEditor::SetBookmark(int lineIndex, int key) {
  if (lineIndex < 0 || lineIndex >= LineCount()) return;
  // Key -1 toggles an unnumbered mark: -2 means no bookmark, -1 one without a number.
  if (key == -1) {
    m_lines->SetBookmarkNo(lineIndex, m_lines->GetBookmarkNo(lineIndex) == -2 ? -1 : -2);
    InvalidateLine(lineIndex);
    return;
  }
  // Numbered keys run 0 to 9; any other key is ignored.
  if (key < 0 || key > 9) return;
  // A number marks at most one line, so any other line holding it loses its mark.
  for (int i = 0; i < LineCount(); ++i) {
    if (i != lineIndex && m_lines->GetBookmarkNo(i) == key) {
      m_lines->SetBookmarkNo(i, -2);
      InvalidateLine(i);
    }
  }
  // Setting the number a line already has removes it.
  m_lines->SetBookmarkNo(lineIndex, m_lines->GetBookmarkNo(lineIndex) == key ? -2 : key);
  InvalidateLine(lineIndex);
}

void TVelEditor::GoToBookmark(int key) {
  for (int i = 0; i < LineCount(); ++i)
    if (m_lines->GetBookmarkNo(i) == key) {
      GoToLine(i + 1);
      return;
    }
}

bool TVelEditor::NextBookmark() {
  // Numbered and unnumbered marks both count; the search stops at the last line without wrapping
  // around.
  for (int i = m_caret.Line + 1; i < LineCount(); ++i)
    if (m_lines->GetBookmarkNo(i) != -2) {
      GoToLine(i + 1);
      return true;
    }
  return false;
}

bool TVelEditor::PrevBookmark() {
  // The min keeps the start inside the document when the caret line lies past its end.
  for (int i = std::min(m_caret.Line, LineCount()) - 1; i >= 0; --i)
    if (m_lines->GetBookmarkNo(i) != -2) {
      GoToLine(i + 1);
      return true;
    }
  return false;
}

void TVelEditor::ClearBookmark() {
  for (int i = 0; i < LineCount(); ++i)
    if (m_lines->GetBookmarkNo(i) != -2) m_lines->SetBookmarkNo(i, -2);
  if (m_view && m_updateCount == 0) m_view->InvalidateLines(m_topLine, -1);
}

std::string TVelEditor::GetBookmarkStr() const { return m_lines->BookmarkStr(); }

void TVelEditor::LockLine(int lineIndex, bool lock) {
  if (lineIndex < 0 || lineIndex >= LineCount()) return;
  if (m_lines->GetLock(lineIndex) == lock) return;
  m_lines->SetLock(lineIndex, lock);
  InvalidateLine(lineIndex);
}

void TVelEditor::ToggleLock() {
  if (!SelectAvail()) return;
  TVelPoint b = BlockBegin(), e = BlockEnd();
  // Each line flips on its own, so a selection of locked and unlocked lines stays mixed.
  for (int i = b.Line; i <= e.Line && i < LineCount(); ++i) LockLine(i, !m_lines->GetLock(i));
}

bool TVelEditor::CanEdit() const {
  // A locked caret line blocks editing even when the document is writable.
  return !m_options.Contains(aeoReadOnly) && !m_lines->GetLock(m_caret.Line);
}

std::string TVelEditor::GetHexCode() const {
  std::string_view line = m_lines->Strings(m_caret.Line);
  int index = GetActualPosInStr(line, m_caret.Col);
  char buf[8];
  // Inside the line the result is the bytes of the character at the caret, as many as the code
  // page says it spans, two hex digits each.
  if (index < static_cast<int>(line.size())) {
    int len = CodePage::Ansi().CharLength(line, static_cast<size_t>(index));
    std::string hex;
    for (int k = 0; k < len; ++k) {
      std::snprintf(buf, sizeof buf, "%02X", static_cast<uint8_t>(line[static_cast<size_t>(index + k)]));
      hex += buf;
    }
    return hex;
  }
  // Past the end there is nothing. Exactly at the end the line break is shown: LF for Unix style
  // and CR otherwise, as a two-byte unit in the UTF-16 encodings, "0A00" little-endian and "000A"
  // big-endian.
  if (index > static_cast<int>(line.size())) return "";
  const char* code = m_lines->LineBreakStyle() == albUnix ? "0A" : "0D";
  switch (m_lines->Encoding()) {
    case ateUnicodeLE: return std::string(code) + "00";
    case ateUnicodeBE: return std::string("00") + code;
    default: return code;
  }
}

void TVelEditor::OpenContextFile() {
  std::string expanded = ExpandedCurLine();
  // The caret column is clamped to the expanded line; the name runs both ways to the nearest
  // delimiter, and an empty name sends nothing.
  int col = std::min<int>(m_caret.Col, static_cast<int>(expanded.size()));
  int start = col, end = col;
  // A double-byte character is never a delimiter, so its bytes travel with the name.
  while (start > 0 && !IsDelimiter(static_cast<uint8_t>(expanded[static_cast<size_t>(start - 1)]))) --start;
  while (end < static_cast<int>(expanded.size()) && !IsDelimiter(static_cast<uint8_t>(expanded[static_cast<size_t>(end)]))) ++end;
  std::string word = expanded.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  if (!word.empty() && OnOpenFile) OnOpenFile(*this, word);
}

// --- document operations ---

void TVelEditor::ResetDocumentState() {
  m_caret = {};
  m_selAnchor = m_selEnd = {};
  m_topLine = 0;
  m_leftCol = 0;
  m_modified = false;
  // With scrolling past end of line the width starts at 2048, otherwise at 0.
  m_maxWidth = m_options.Contains(aeoScrollPastEOL) ? 2048 : 0;
  ClearFixup();
  // Stale records would replay into unrelated text.
  m_undoList.Clear();
  m_redoList.Clear();
  // An empty name marks the save point of a document with no file.
  MarkSavePoint({});
}

void TVelEditor::Clear() {
  {
    // The change guard outlives the update bracket: its closing notification stays quiet.
    ChangeGuard change(*this);
    UpdateGuard guard(*this);
    m_lines->Clear();
    m_lines->Add("");
    ResetDocumentState();
  }
  // Reset after the bracket, since StoreChanged sets it on store changes, including the clearing
  // above.
  m_modified = false;
  if (m_view) {
    m_view->UpdateScrollBars();
    m_view->InvalidateAll();
  }
  FireChanged();
}

namespace {
// Read-only means the owner may not write: access(W_OK) would say yes to root for any file.
bool IsReadOnlyFile(const std::string& fileName) {
  struct stat st {};
  // A file that stat cannot read counts as writable.
  if (stat(fileName.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0;
}
}  // namespace

void TVelEditor::LoadFromFile(const std::string& fileName) {
  {
    // The change guard outlives the update bracket: its closing notification stays quiet.
    ChangeGuard change(*this);
    UpdateGuard guard(*this);
    m_lines->Clear();
    ResetDocumentState();
    bool exists = FileExists(fileName);
    // A missing file gives an empty, writable document of one line, with no file name at the save
    // point.
    if (exists) m_lines->LoadFromFile(fileName);
    if (m_lines->Count() == 0) m_lines->Add("");
    // Only an existing file that may not be written makes the document read-only.
    m_options.Set(aeoReadOnly, exists && IsReadOnlyFile(fileName));
    if (m_wordWrap) WrapLines(0, LineCount() - 1);
    m_undoList.Clear();
    m_redoList.Clear();
    MarkSavePoint(exists ? fileName : std::string());
  }
  // Reset after the bracket for the same reason as in Clear.
  m_modified = false;
  ClearFixup();
  FireChanged();
}

void TVelEditor::ReplaceContent(const std::function<void(TVelEditorStrings&)>& fill) {
  {
    ChangeGuard change(*this);
    UpdateGuard guard(*this);
    m_lines->Clear();
    ResetDocumentState();
    // fill receives the emptied store; its result counts as unsaved content, so the document ends
    // up modified and writable.
    fill(*m_lines);
    if (m_lines->Count() == 0) m_lines->Add("");
    m_options.Set(aeoReadOnly, false);
    if (m_wordWrap) WrapLines(0, LineCount() - 1);
    m_undoList.Clear();
    m_redoList.Clear();
  }
  m_modified = true;
  ClearFixup();
  FireChanged();
}

bool TVelEditor::SaveToFile(const std::string& fileName) {
  // A read-only document is not written, and the caller learns so.
  if (m_options.Contains(aeoReadOnly)) return false;
  m_lines->SaveToFile(fileName);
  m_modified = false;
  // Undo history survives a save only with aeoUndoAfterSave.
  if (!m_options.Contains(aeoUndoAfterSave)) {
    m_undoList.Clear();
    m_redoList.Clear();
  }
  MarkSavePoint(fileName);
  // Every line's modified mark is cleared, so none still counts as changed after the save.
  for (int i = 0; i < LineCount(); ++i)
    if (m_lines->GetModified(i)) m_lines->SetModified(i, false);
  if (m_view && m_updateCount == 0) m_view->InvalidateAll();
  FireChanged();
  return true;
}

bool TVelEditor::Reload() {
  // Without a file name, or with the file gone, nothing is reloaded and the document is untouched.
  if (m_fileName.empty() || !FileExists(m_fileName)) return false;
  TVelPoint caret = m_caret;
  int top = m_topLine, left = m_leftCol;
  LoadFromFile(m_fileName);
  // The view position is restored, with the top line capped at the new last line.
  SetTopLine(std::min(top, LineCount() - 1));
  SetLeftCol(left);
  // A file that became shorter puts the caret on its last line.
  m_caret.Line = std::clamp(caret.Line, 0, LineCount() - 1);
  m_caret.Col = caret.Col;
  // Any selection is dropped by collapsing it onto the caret.
  m_selAnchor = m_selEnd = m_caret;
  m_modified = false;
  if (m_view) m_view->InvalidateAll();
  FireChanged();
  return true;
}
