// Value types of the editor model: positions, modes, options, and the small interfaces
// through which the model reaches its view, the clipboard and the user.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/VelStrUtils.h"
#include "text/VelTypes.h"

// A position in the document: tab-expanded column and line, both 0-based.
struct TVelPoint {
  int Col = 0;
  int Line = 0;
  constexpr bool operator==(const TVelPoint&) const = default;
  // Document order: line first, then column.
  constexpr bool operator<(const TVelPoint& o) const {
    return Line < o.Line || (Line == o.Line && Col < o.Col);
  }
};

// What the user sees in the status bar: 1-based column and line number.
struct TVelUserPos {
  int Column = 1;
  int LineNo = 1;
  constexpr bool operator==(const TVelUserPos&) const = default;
};

// A point and a rectangle in pixels of the widget's client area.
struct TVelPixel {
  int X = 0;
  int Y = 0;
  constexpr bool operator==(const TVelPixel&) const = default;
};
struct TVelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool operator==(const TVelRect&) const = default;
};

enum TVelBlockMode : uint8_t { abmColumn, abmLine };
enum TVelEditMode : uint8_t { aemInsert, aemOverwrite };
enum TVelInsertPos : uint8_t { afpTop, afpCurrent, afpEnd };

enum TVelEditorOption {
  aeoAutoIndent,
  aeoHighlightCurrentLine,
  aeoFillCurrentLine,
  aeoHighlightSyntax,
  aeoReadOnly,
  aeoSelectMatchingBracket,
  aeoSelectDblClick,
  aeoShowColumnIndicator,
  aeoShowGutter,
  aeoShowLineNo,
  aeoSmartHome,
  aeoShowNewLineMark,
  aeoUseSpace,
  aeoCopyLine,
  aeoScrollPastEOL,
  aeoShowRuler,
  aeoUndoAfterSave,
  aeoKeepCaretAfterColumnPaste,
  aeoSelectLineOnTripleClick,
  aeoIncludeDelimOnWordDeletion,
  aeoHighlightMatchingBracket,
  aeoBackspaceUnindent,
  aeoHighlightURL,
  aeoBookmarkWithGutter,
};
using TVelEditorOptions = EnumSet<TVelEditorOption>;

constexpr TVelEditorOptions DefaultEditorOptions = {
    aeoAutoIndent,         aeoHighlightCurrentLine, aeoSelectDblClick,
    aeoShowColumnIndicator, aeoShowGutter,          aeoSmartHome,
    aeoUseSpace,           aeoShowRuler,            aeoSelectLineOnTripleClick,
    aeoHighlightMatchingBracket, aeoBackspaceUnindent, aeoHighlightURL};

// Repaint and scroll requests of the model; the widget implements them.
class IVelEditorView {
 public:
  virtual ~IVelEditorView() = default;
  // Rows of the lines fromLine..toLine (toLine -1: down to the bottom of the view).
  virtual void InvalidateLines(int fromLine, int toLine) = 0;
  // The cell left of a position.
  virtual void InvalidatePos(TVelPoint pos) = 0;
  virtual void InvalidateAll() = 0;
  // The view's content moved by whole columns and rows (new first visible minus old).
  virtual void Scroll(int deltaCols, int deltaLines) = 0;
  virtual void UpdateScrollBars() = 0;
  // Caret position or shape (edit mode) changed.
  virtual void CaretChanged() = 0;
};

// The clipboard's text in the ANSI code page; a column block carries its flag along.
class IVelClipboard {
 public:
  virtual ~IVelClipboard() = default;
  virtual bool HasText() const = 0;
  virtual std::string GetText() const = 0;
  virtual bool IsColumnBlock() const = 0;
  virtual void SetText(std::string_view text, bool columnBlock) = 0;
};

// Message boxes the model may need (caption "QuorEdit" unless one is given); the application
// supplies them.
class IVelMessages {
 public:
  virtual ~IVelMessages() = default;
  virtual void ShowError(const std::string& text) = 0;
  // A warning box with its own caption (the expression errors name theirs). A receiver that
  // has no place for a caption shows the text as an error.
  virtual void ShowWarning(const std::string& caption, const std::string& text) {
    (void)caption;
    ShowError(text);
  }
  virtual void ShowInformation(const std::string& text) = 0;
  virtual bool Confirm(const std::string& text) = 0;
};

// What the editing model needs from a syntax definition; the syntax class implements it.
class IVelEditorSyntax {
 public:
  virtual ~IVelEditorSyntax() = default;
  // The syntax's word delimiters (without the blank); empty means the default set.
  virtual TCharSet WordDelimiters() const = 0;
  // Word after which a new line gets one more indentation level ('{', 'begin'…); may be empty.
  virtual std::string BlockBeginWord() const = 0;
  virtual bool CaseSensitive() const = 0;
  // Every character of the block-comment delimiters: changing one repaints the rest of the view.
  virtual TCharSet BlockCommentChars() const = 0;
};

class TVelEditor;

// The word list behind auto-correction: typing a trigger character, a tab or a new line
// corrects the word before it (TVelEditor::ExecAutoCorrection).
class IVelAutoCorrector {
 public:
  virtual ~IVelAutoCorrector() = default;
  virtual bool Enabled() const = 0;
  virtual bool IsTriggerChar(char c) const = 0;
  // The replacement of a word as typed (ANSI bytes, letter case counts), or nullptr.
  virtual const std::string* FindReplacement(std::string_view typed) const = 0;
  // Called after each correction (the corrector beeps when it is asked to).
  virtual void Corrected() = 0;
};

// Receiver of typed text while a macro is being recorded.
class IVelMacroRecorder {
 public:
  virtual ~IVelMacroRecorder() = default;
  virtual bool Recording() const = 0;
  virtual void AddInsertStep(std::string_view text) = 0;
};
