// The editor model: a document's lines, caret, selection, undo and redo, and every editing
// command, with the view's geometry held as plain numbers that the widget sets. It knows no
// window: repaints, scrolling, the clipboard and message boxes go through small interfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/VelEditorStrings.h"
#include "text/VelEditorTransformTypes.h"  // text transformations
#include "text/VelEditorTypes.h"
#include "text/VelFind.h"
#include "text/VelUndo.h"

struct TVelSortOptions;

class TVelEditor {
 public:
  TVelEditor();
  ~TVelEditor();
  TVelEditor(const TVelEditor&) = delete;
  TVelEditor& operator=(const TVelEditor&) = delete;

  // --- collaborators (not owned; nullptr allowed) ---
  void SetView(IVelEditorView* view) { m_view = view; }
  IVelEditorView* View() const { return m_view; }
  void SetClipboard(IVelClipboard* clipboard) { m_clipboard = clipboard; }
  IVelClipboard* Clipboard() const { return m_clipboard; }
  void SetMessages(IVelMessages* messages) { m_messages = messages; }
  IVelMessages* Messages() const { return m_messages; }
  void SetSyntax(IVelEditorSyntax* syntax);
  IVelEditorSyntax* Syntax() const { return m_syntax; }
  void SetAutoCorrector(IVelAutoCorrector* value) { m_autoCorrector = value; }
  IVelAutoCorrector* AutoCorrector() const { return m_autoCorrector; }
  void SetMacro(IVelMacroRecorder* value) { m_macro = value; }
  IVelMacroRecorder* Macro() const { return m_macro; }

  // --- the document ---
  TVelEditorStrings& Lines() { return *m_lines; }
  const TVelEditorStrings& Lines() const { return *m_lines; }
  // Replaces the lines (at least one is kept), re-wraps under WordWrap, resets caret and selection.
  void SetLines(const std::vector<std::string>& lines);
  // Same, from a text split at CR, LF or CR LF.
  void SetText(std::string_view text);
  int LineCount() const { return m_lines->Count(); }
  bool Modified() const { return m_modified; }
  void SetModified(bool value);
  const std::string& FileName() const { return m_fileName; }
  void SetFileName(const std::string& value) { m_fileName = value; }
  TVelEditorCodeType HanguelCodeType() const { return m_codeType; }
  // Converts every line to the new code; not undoable, so both undo lists are emptied.
  void SetHanguelCodeType(TVelEditorCodeType value);
  bool ConvertNullToSpace() const { return m_lines->ConvertNullToSpace(); }
  void SetConvertNullToSpace(bool value) { m_lines->SetConvertNullToSpace(value); }
  std::string About() const { return "TVelEditor,0.9"; }

  // --- modes and options ---
  TVelBlockMode BlockMode() const { return m_blockMode; }
  void SetBlockMode(TVelBlockMode value);
  void ToggleBlockMode();
  TVelEditMode EditMode() const { return m_editMode; }
  void SetEditMode(TVelEditMode value);
  int TabSize() const { return m_tabSize; }
  void SetTabSize(int value);
  int IndentSize() const { return m_indentSize; }
  void SetIndentSize(int value) { m_indentSize = value; }
  int ColumnCount() const { return m_columnCount; }
  void SetColumnCount(int value);
  TVelEditorOptions Options() const { return m_options; }
  void SetOptions(TVelEditorOptions value);
  bool HasOption(TVelEditorOption option) const { return m_options.Contains(option); }
  void SetOption(TVelEditorOption option, bool on);
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool value);
  bool Selecting() const { return m_selecting; }
  void SetSelecting(bool value) { m_selecting = value; }

  // --- caret ---
  int CaretX() const { return m_caret.Col; }
  int CaretY() const { return m_caret.Line; }
  TVelPoint CaretXY() const { return m_caret; }
  void SetCaretX(int col);
  void SetCaretY(int line);
  // Line first, then column, each with its clamping and view following.
  void SetCaretXY(TVelPoint pos);
  TVelUserPos Position() const { return {m_caret.Col + 1, m_caret.Line + 1}; }

  // --- selection ---
  TVelPoint SelStart() const { return BlockBegin(); }
  TVelPoint SelEnd() const { return BlockEnd(); }
  // Collapses the selection at pos (the anchor).
  void SetSelStart(TVelPoint pos);
  // Moves the selection's moving end to pos.
  void SetSelEnd(TVelPoint pos);
  TVelPoint SelAnchor() const { return m_selAnchor; }
  TVelPoint SelMovingEnd() const { return m_selEnd; }
  TVelPoint BlockBegin() const;
  TVelPoint BlockEnd() const;
  bool SelectAvail() const { return !(m_selAnchor == m_selEnd); }
  std::string SelText() const;
  // Replaces the selection by text (recorded); see also InsertText.
  void SetSelText(std::string_view text);
  void SelectAll();
  void SelectNone();
  void SelectWord();
  void SelectLine();
  TVelPoint GetWordStart(TVelPoint pos) const;
  TVelPoint GetWordEnd(TVelPoint pos) const;
  std::string GetWordAt(TVelPoint pos) const;

  // --- line access (index outside the document: empty text) ---
  std::string LineString(int index) const;
  std::string_view LineView(int index) const { return m_lines->Strings(index); }
  std::string CurLine() const { return LineString(m_caret.Line); }
  std::string ExpandedLine(int index) const;
  std::string ExpandedCurLine() const { return ExpandedLine(m_caret.Line); }
  int ExpandedLineLength(int index) const;
  int ExpandedCurLineLength() const { return ExpandedLineLength(m_caret.Line); }
  // Number of bytes of str whose expansion starts before col.
  int GetActualPosInStr(std::string_view str, int col) const;
  // Column reached by the first byteCount bytes of str.
  int GetExpandedPosInStr(std::string_view str, int byteCount) const;
  int GetActualPos(int lineIndex, int col) const;
  // Byte count of a column after moving it off a trail byte: where editing cuts a line.
  int ByteCountAt(int lineIndex, int col) const;
  std::string ExpandedLineWithCompositionString(int index) const;
  const std::string& CompositionString() const { return m_composition; }
  void SetCompositionString(std::string_view text);

  // --- view geometry (set by the widget) ---
  int TopLine() const { return m_topLine; }
  void SetTopLine(int value);
  int LeftCol() const { return m_leftCol; }
  void SetLeftCol(int value);
  int CharWidth() const { return m_charWidth; }
  void SetCharWidth(int value);
  int LineHeight() const { return m_lineHeight; }
  void SetLineHeight(int value);
  TVelRect GetEditRect() const { return m_editRect; }
  void SetEditRect(TVelRect rect);
  int VisibleLines() const;
  int VisibleCols() const;
  // Horizontal scroll range: the widest line seen (at least 2048 with aeoScrollPastEOL).
  int MaxWidth() const { return m_maxWidth; }
  void SetMaxWidth(int value) { m_maxWidth = value; }
  bool IsLineVisible(int index) const;
  TVelPixel GetPixelPosFromPoint(TVelPoint pos) const;
  int GetLineAt(TVelPixel pixel) const;
  void InvalidateLine(int lineIndex);
  void InvalidateLines(int fromLine, int toLine);
  void InvalidatePos(TVelPoint pos);
  // The bracket pair around the caret (aeoHighlightMatchingBracket); found when asked.
  bool GetMatchingBracketPair(TVelPoint& opener, TVelPoint& closer) const;

  // --- movement ---
  void ScrollUp();
  void ScrollDown();
  void MoveToPrevChar();
  void MoveToNextChar();
  void MoveToPrevWord();
  void MoveToNextWord();
  void MoveToPrevLine();
  void MoveToNextLine();
  void MoveToPrevPage();
  void MoveToNextPage();
  void MoveToBOL();
  void MoveToEOL();
  void MoveToTop();
  void MoveToBottom();
  void MoveToTopOfScreen();
  void MoveToBottomOfScreen();
  void GoToLine(int lineNo);         // 1-based
  void GoToPos(int lineNo, int col);  // 1-based line number, 0-based column
  void FindMatchingBracket(bool forward);
  // The word delimiters in use: a blank plus the syntax's or the default set.
  TCharSet WordDelimiters() const;
  // Column of the next / previous word position on a line (a column of its expansion).
  int NextWordPos(int lineIndex, int col, bool skipDelimiters) const;
  int PrevWordPos(int lineIndex, int col, bool skipDelimiters) const;

  // --- bookmarks and locks ---
  void SetBookmark(int lineIndex, int key);  // key -1: unnumbered toggle; 0..9 numbered
  void GoToBookmark(int key);
  bool NextBookmark();
  bool PrevBookmark();
  void ClearBookmark();
  std::string GetBookmarkStr() const;
  void LockLine(int lineIndex, bool lock);
  void ToggleLock();
  std::string GetHexCode() const;
  void OpenContextFile();

  // --- document operations ---
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return m_updateCount; }
  void Clear();
  // A missing file gives an empty document; read errors raise EFileError.
  void LoadFromFile(const std::string& fileName);
  // Like LoadFromFile with fill putting the lines into the emptied store (a recovered text);
  // the document comes out modified, writable, with caret and undo reset.
  void ReplaceContent(const std::function<void(TVelEditorStrings&)>& fill);
  // Returns false without writing when the document is read-only; write errors raise EFileError.
  bool SaveToFile(const std::string& fileName);
  // Returns false (and changes nothing) when FileName does not exist.
  bool Reload();

  // --- editing primitives (not recorded, no refusal test) ---
  void InsertAtCaret(std::string_view text);
  void SetLine(int index, std::string_view text);
  void InsertText(std::string_view text, bool padColumns);
  void DeleteSelection();
  void InsertLineBreak();

  // --- editing operations (recorded; refused on a read-only document or locked caret line) ---
  void InsertChar(std::string_view text);
  void InsertNewLine();
  void InsertTab(bool shift = false);
  void BlockIndent();
  void BlockUnindent();
  void DeletePrevChar();
  void DeleteChar();
  void DeleteNextWord();
  void DeletePrevWord();
  void DeleteLine();
  void DeleteToEOL();
  void DeleteToBOL();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void AppendToClipboard();
  void InsertFile(const std::string& fileName, TVelInsertPos insertPos);
  // Drag and drop inside the editor: moves (or, with copy, copies) the selection to target;
  // the dropped text ends selected and the whole drop is one undo step. False when nothing
  // was dropped (read-only, locked target, or a target inside the selection, which is removed).
  bool DropSelection(TVelPoint target, bool copy);
  // True when text may change: not read-only and the caret line not locked.
  bool CanEdit() const;

  // --- auto-correct and code templates (VelEditorAutoCorrect.cpp, VelEditorCodeTemplate.cpp) ---
  // Replaces the word before the caret by its auto-correct entry (one undo step); false when
  // there is no corrector, it is off, or the word has no entry.
  bool ExecAutoCorrection();
  // Inserts a template's code at the caret (or over the selection) as one undo step: later
  // lines take the indentation of the caret line, and the caret goes to the first lone "|",
  // which is removed. The code is in the ANSI code page; a Johab document gets it in Johab.
  void InsertCodeTemplate(std::string_view code);
  // The name a template expansion looks up: the word that ends at the caret (its start column
  // in startCol), in the ANSI code page. Empty beyond the line end or after a delimiter.
  std::string CodeTemplateNameBeforeCaret(int& startCol) const;

  // --- undo and redo ---
  void Undo();
  void Redo();
  bool CanUndo() const { return !m_undoList.Empty(); }
  bool CanRedo() const { return !m_redoList.Empty(); }
  void ClearUndoItem() { m_undoList.Clear(); }
  void ClearRedoItem() { m_redoList.Clear(); }
  const TVelUndoItems& UndoList() const { return m_undoList; }
  const TVelUndoItems& RedoList() const { return m_redoList; }
  // Records one change made by an editing command; a new record empties the redo list.
  void AddUndo(TVelUndoKind kind, TVelPoint caretBefore, TVelPoint caretAfter, TVelPoint rangeStart,
               TVelPoint rangeEnd, std::string text, bool linked, bool reselect = false,
               TVelBlockMode blockMode = abmLine);
  // Marks every record after the first `count` records as linked, so the changes made since
  // then undo as one step (for commands built from several recorded operations).
  void LinkUndoRecordsSince(int count) { LinkRecordsSince(count); }
  // Replaces lines first..last by newLines in one recorded pair (line-mode delete of the old
  // lines, linked insert of the new ones): the exact, reversible form for block commands.
  void ReplaceLinesRecorded(int first, int last, const std::vector<std::string>& newLines,
                            TVelPoint caretBefore, TVelPoint caretAfter, bool linked);

  // --- find and replace (bodies in VelEditorFind.cpp) ---
  // Selects the next match (the previous one with afoBackward); afoEntire starts at the
  // document's start (end) and is removed from options.
  bool Find(std::string_view findText, TVelFindOptions& options);
  // Replaces every match in the scope as one undo step; returns the number replaced.
  int ReplaceAll(std::string_view findText, std::string_view replaceText, TVelFindOptions options,
                 TVelEditorReplaceScope scope);
  // The engine's error as a warning through Messages().
  void ShowRegExprError(const TVelRegExpr& engine);
  // --- end of find and replace ---

  // --- text transformations (bodies in VelEditorTransform*.cpp) ---
  // Each command refuses silently on a read-only document or a locked caret line. Every one
  // that changes text is one undo step, including those that would otherwise leave the undo
  // lists describing a text that no longer exists.
  void Sort(TVelEditorSortScope scope);
  // Sorts by the sort dialog's keys: the order a handler answering options.Compare would give
  // (ties keep their order), from one collation key a line instead of two at every comparison.
  void Sort(TVelEditorSortScope scope, const TVelSortOptions& options);
  void RemoveDuplicatedLines();
  void RemoveEmptyLines();
  void TrimTrailingSpace();
  void TabToSpace();
  void SpacesToTab();
  void BeginningSpacesToTab();
  void AlignLine(TAlignment alignment);
  // An invalid number format raises EVelFormatError before anything changes.
  void FillBlock(std::string_view fillStr, TVelFillBlockOptions options, long double startNumber,
                 long double difference);
  void InsertAutoNumber(std::string_view formatStr, long double startNumber, long double difference, int count);
  void InsertColumn(int column);
  void DeleteColumn(int column);
  void JoinLines();
  void WrappedLineToNewLine();
  void ConvertSelText(TVelTextConvertType convType);
  // lineComment is the syntax's LineComment1; the caller passes it when syntax highlighting
  // is on, and an empty text refuses.
  void AddLineComment(std::string_view lineComment);
  void RemoveLineComment(std::string_view lineComment);
  double CalcSelectedColumnBlockSum() const;
  double CalcSelectedColumnBlockAverage() const;
  void InsertPageBreak();
  // (Sender, Item1, Item2, Result, Done): when the handler sets Done, Result orders the lines.
  std::function<void(TVelEditor&, std::string_view, std::string_view, int&, bool&)> OnSortCompare;

 private:
  class LineBatch;
  friend class LineBatch;
  bool SortRange(TVelEditorSortScope scope, int& first, int& last) const;
  // The range of the scope reordered by orderOf(first, last) and recorded as one step.
  void SortRecorded(TVelEditorSortScope scope, const std::function<std::vector<int>(int, int)>& orderOf);
  void SelectedLinesOrAll(int& first, int& last) const;
  std::string JoinedLines(int first, int last) const;
  void RemoveLinesWhere(int first, int last, std::vector<char>& remove);
  // Reorders lines first.. by order (as TVelEditorStrings::ReorderLines) and records it.
  void ReorderLinesRecorded(int first, std::vector<int> order, TVelPoint caret);
  void RemoveMarkedLines(int first, int last, std::vector<char>& remove);
  void RecordSelection();
  void RecordSelectionAfter();
  void ConvertLinesInRange(int mode);  // 0 tabs to blanks, 1 blanks to tabs, 2 leading only
  bool CommentLinesRange(int& first, int& last, int& column) const;

 public:
  // --- end of text transformations ---

  // --- word wrap ---
  // Wraps lines first..last in place (continuation lines carry Breaked); returns the new last.
  int WrapLines(int first, int last);
  // Joins continuation lines into their paragraph within first..last; returns the new last.
  int UnwrapLines(int first, int last);
  // Where the expanded line is split (a column), or -1 when it fits in ColumnCount.
  int WrapBreakColumn(std::string_view expanded) const;

  // --- events (the first argument is the sender) ---
  std::function<void(TVelEditor&)> OnChanged;
  std::function<void(TVelEditor&)> OnPosChanged;
  std::function<void(TVelEditor&, const std::string&)> OnOpenFile;
  std::function<void(TVelEditor&)> OnConfirmConvert;
  std::function<void(TVelEditor&, int)> OnHorzScrolled;
  std::function<void(TVelEditor&, int)> OnVertScrolled;

 private:
  struct CaretFixup {
    bool steppedTrail = false;
    bool tabSnap = false;
    bool eolClamp = false;
    int amount = 0;
  };
  class ChangeGuard;
  class UpdateGuard;
  class WrapStep;
  friend class WrapStep;

  struct InsertInfo {
    TVelPoint start;   // where the inserted text (padding included) begins
    int padCols = 0;   // blanks added before it because the caret stood beyond the line end
  };

  // caret helpers (they keep the column fix-up; the public setters clear it)
  void PutCaretX(int col);
  void PutCaretY(int line);
  void PutCaret(TVelPoint pos);
  void MoveVertically(int lines);
  void RepaintSelection(TVelPoint a, TVelPoint b);

  // state helpers
  void StoreChanged();
  void FireChanged();
  void FirePosChanged();
  void ResetDocumentState();
  void ClearFixup() { m_fixup = CaretFixup{}; }
  void ApplyVerticalFixup();
  void FollowCaretHorizontally(int oldCol);
  void FollowCaretVertically(int oldLine);
  void CollapseOrExtendBefore();
  void CollapseOrExtendAfter();
  void MoveCaretTo(TVelPoint pos);
  TVelPoint ClampPoint(TVelPoint p) const;
  bool IsDelimiter(uint8_t b) const;
  bool FindBracketPartner(TVelPoint from, bool forward, char open, char close, TVelPoint& found) const;
  void DelimiterRepaint(std::string_view text);

  // editing helpers
  int ByteCountInStr(std::string_view raw, int col) const;
  void InsertAtCaretEx(std::string_view text, InsertInfo* info);
  int CaretInsertionByte(std::string& raw, InsertInfo* info, bool clampCaret);
  void InsertTextEx(std::string_view text, bool padColumns, InsertInfo* info);
  void InsertLineModeNoWrap(std::string_view text, InsertInfo* info);
  void SetSelTextImpl(std::string_view text, bool linkFirst);
  void InsertRecorded(std::string_view text, TVelPoint caretBefore, bool linked);
  void RecordLinesReplaced(int first, const std::vector<std::string>& oldLines,
                           const std::vector<std::string>& newLines, TVelPoint caretBefore,
                           TVelPoint caretAfter, bool linked);
  std::vector<std::string> CopyLines(int first, int last) const;
  void LinkRecordsSince(int count);
  bool ReplaceSelectionByNothing();
  // typing (the operation itself; InsertChar adds auto-correction around it)
  void TypeText(std::string_view text);
  void InsertNewLineText(int64_t& correctAt);
  void InsertTabText();
  // The typed text ends with a single-byte trigger character (never the trail byte of a
  // double-byte character).
  bool EndsWithTrigger(std::string_view text) const;
  // auto-correction of the word that ends at a point
  struct TCorrection {
    int Line = 0;
    int FromCol = 0;
    int ToCol = 0;
    std::string Text;  // the replacement, in the document's code
  };
  bool FindCorrection(TVelPoint end, TCorrection& correction) const;
  // The text offset of the word end a typed text would correct, or -1 when it corrects nothing.
  int64_t PendingCorrection(TVelPoint end) const;
  // keepCaret: the caret keeps its place in the text (typing); otherwise it ends after the
  // replacement.
  bool CorrectWordEndingAt(TVelPoint end, bool keepCaret);
  bool AutoCorrectionOn() const;
  void SetLineRaw(int index, std::string_view text);
  void InsertColumnPieces(TVelPoint pos, const std::vector<std::string>& pieces, bool padWidth);
  TVelPoint DeletionStart() const;
  int AlignedCol(int lineIndex, int col) const;
  int CaretByteCount() const;
  void PutCaretAtByteCount(int count);
  void DeleteLineRange(TVelPoint from, TVelPoint to);
  void DeleteColumnRange(TVelPoint from, TVelPoint to);
  std::string LineModeText(TVelPoint from, TVelPoint to) const;
  std::string ColumnModeText(TVelPoint from, TVelPoint to, bool pad) const;
  std::string ComputeIndent(std::string_view head) const;
  void TypeIntoColumnBlock(std::string_view text);
  void DeleteRangeRecorded(TVelPoint from, TVelPoint to, TVelPoint caretAfter);
  void IndentLineMode(bool unindent);
  void IndentColumnMode(bool unindent);
  std::string UnindentPiece(std::string_view rest) const;
  void PasteText(const std::string& text, bool asColumnBlock);
  int64_t TextOffset(TVelPoint pos) const;
  TVelPoint PointAtTextOffset(int64_t offset) const;
  void ReplaySelect(TVelPoint a, TVelPoint b);
  void RewrapLine(int index, std::string_view text);
  int RewrapParagraphAt(int index);
  void MapPoints(const std::function<TVelPoint(TVelPoint)>& map);
  void ReplayCaret(TVelPoint p);
  void MarkSavePoint(const std::string& file);
  // After a replay: back at the save point with the saved text, the document is unmodified.
  void CheckSavePoint();
  bool MatchesSavedText();
  // ReplaceAll's changes (line index, new text), recorded as one undo step.
  void ReplaceLinesEachRecorded(const std::vector<std::pair<int, std::string>>& changes);
  void ReplaceParagraphsRecorded(const std::vector<std::pair<int, std::string>>& changes);

  std::unique_ptr<TVelEditorStrings> m_lines;
  TVelUndoItems m_undoList;
  TVelUndoItems m_redoList;
  IVelEditorView* m_view = nullptr;
  IVelClipboard* m_clipboard = nullptr;
  IVelMessages* m_messages = nullptr;
  IVelEditorSyntax* m_syntax = nullptr;
  IVelAutoCorrector* m_autoCorrector = nullptr;
  IVelMacroRecorder* m_macro = nullptr;

  int m_updateCount = 0;
  int m_changeCount = 0;
  bool m_posChangedPending = false;
  bool m_changedPending = false;
  int m_topLine = 0;
  int m_leftCol = 0;
  int m_charWidth = 8;
  int m_lineHeight = 16;
  TVelRect m_editRect{0, 0, 640, 320};
  int m_maxWidth = 0;
  bool m_selecting = false;
  CaretFixup m_fixup;
  TVelPoint m_caret;
  TVelPoint m_selAnchor;
  TVelPoint m_selEnd;
  bool m_modified = false;
  // The save point: the undo depth at which the document was last loaded or saved, and the file
  // it was loaded from or saved to (none: an empty document). Undo and redo that land on that
  // depth with the text the file holds make the document unmodified again. -1: no depth leads
  // back (a new edit discarded the redo records that did).
  int m_savedDepth = 0;
  std::string m_savedFile;
  TVelBlockMode m_blockMode = abmLine;
  TVelEditMode m_editMode = aemInsert;
  int m_tabSize = 2;
  int m_indentSize = 2;
  int m_columnCount = 80;
  TVelEditorOptions m_options = DefaultEditorOptions;
  bool m_wordWrap = false;
  bool m_noAutoIndent = false;
  bool m_replaying = false;
  int m_wrapStepDepth = 0;  // Undo/Redo running: no padding beyond line ends, no new records
  std::string m_fileName;
  TVelEditorCodeType m_codeType = aectWansung;
  std::string m_composition;
  mutable bool m_bracketDirty = true;
  mutable bool m_hasBracketPair = false;
  mutable TVelPoint m_bracketOpen;
  mutable TVelPoint m_bracketClose;
};
