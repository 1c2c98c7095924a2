// The geometry rules of the editor view as plain arithmetic over the model, so they are tested
// without a window: the text rectangle, pixel to cell, row backgrounds, web-address spans.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/VelEditorTypes.h"
#include "view/VelEditorPresentation.h"

class TVelEditor;

// Decimal digits of the line-number column: those of the line count + 1.
int LineNumberDigits(int lineCount);

// The text rectangle inside a client rectangle (ruler band, gutter, line numbers, 2-pixel margin).
TVelRect ComputeTextRect(TVelRect client, TVelEditorOptions options, int lineHeight, int lineSpace, int gutterWidth,
                         int charWidth, int lineCount);

// The cell under a client point. columnDrag: a column-mode drag selection is under way, so the
// column may lie beyond the line end.
TVelPoint PixelToCell(const TVelEditor& editor, TVelPixel pixel, bool columnDrag);

// Background of a row by priority: current line, locked, bookmark, compare mark, text colour.
TColor RowBackground(const TVelEditor& editor, const TVelEditorPresentation& look, int line);

// A mail or web address in a displayed line: its first column and its text.
struct TVelLinkSpan {
  int StartCol = 0;
  std::string Text;
};
std::vector<TVelLinkSpan> FindHyperLinks(std::string_view displayed);

// What a clicked address opens: mailto, http, https and ftp URLs (for the desktop) and local
// file URLs (opened as documents); empty when the text makes none of them.
std::string HyperLinkUrl(std::string_view linkText);

// Types an input method's committed text (ANSI): a trailing word delimiter is typed as a second,
// separate action so that word-end handling sees it. Johab documents get Johab bytes.
void TypeInputMethodResult(TVelEditor& editor, std::string_view text);

// Drops text dragged from a selection: copy, or move (the source selection removed first), as one
// undo step in the target. Returns false when nothing changed (drop inside the selection).
bool DropSelectedText(TVelEditor& source, TVelEditor& target, TVelPoint dropCell, bool copy);
