/*
 * Free helpers the editor view uses for geometry and input: they size the text area, map a mouse
 * pixel to a cell, choose a row's background, find link spans in a line and turn them into URLs,
 * type input-method text and move or copy dragged text between editors.
 */
#include "view/VelEditorLayout.h"

#include <algorithm>
#include <cmath>

#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelEditor.h"
#include "text/VelRegExpr.h"

int LineNumberDigits(int lineCount) {
  int digits = 1;
  // The digits of lineCount + 1 are counted: 9 lines give n = 10 and 2 digits, 8 lines give 1.
  for (int n = lineCount + 1; n >= 10; n /= 10) ++digits;
  return digits;
}

TVelRect ComputeTextRect(TVelRect client, TVelEditorOptions options, int lineHeight, int lineSpace, int gutterWidth,
                         int charWidth, int lineCount) {
  TVelRect r = client;
  if (options.Contains(aeoShowRuler)) r.Top = client.Top + lineHeight + 10 - lineSpace;
  if (options.Contains(aeoShowGutter)) r.Left += gutterWidth;
  // Room for the digits plus one spare cell and 6 pixels; with 120 lines and an 8-pixel cell that
  // is (3 + 1) * 8 + 6 = 38.
  if (options.Contains(aeoShowLineNo)) r.Left += (LineNumberDigits(lineCount) + 1) * charWidth + 6;
  r.Left += 2;
  r.Top += 2;
  r.Right -= 2;
  r.Bottom -= 2;
  return r;
}

TVelPoint PixelToCell(const TVelEditor& editor, TVelPixel pixel, bool columnDrag) {
  const TVelRect text = editor.GetEditRect();
  const int rowHeight = std::max(1, editor.LineHeight());
  const int charWidth = std::max(1, editor.CharWidth());
  const int last = editor.LineCount() - 1;
  int line;
  if (pixel.Y < text.Top) line = editor.TopLine();
  else if (pixel.Y >= text.Top + editor.VisibleLines() * rowHeight) line = std::min(last, editor.TopLine() + editor.VisibleLines() - 1);
  else line = std::min(last, (pixel.Y - text.Top) / rowHeight + editor.TopLine());
  line = std::max(0, line);

  const double exact = static_cast<double>(pixel.X - text.Left) / charWidth;
  int col = std::max(0, static_cast<int>(std::floor(exact + 0.5)) + editor.LeftCol());
  const std::string expanded = editor.ExpandedLine(line);
  const int length = static_cast<int>(expanded.size());
  const CodePage& cp = CodePage::Ansi();
  if (col < length && cp.ByteType(expanded, col + 1) == btTrail) {
    // Inside a double-byte character: the nearer edge, by which half of its two cells was hit.
    const double into = exact + editor.LeftCol() - (col - 1);
    col = into < 1.0 ? col - 1 : col + 1;
  }
  const std::string_view raw = editor.LineView(line);
  const int rawCount = editor.GetActualPosInStr(raw, col);
  // When the raw byte at the mapped position is a tab, col snaps to one side of it. Example with
  // TabSize 8 and end 16: col 10 is 6 away, more than 4, so it becomes 8; col 13 becomes 16.
  if (rawCount >= 1 && rawCount <= static_cast<int>(raw.size()) && raw[static_cast<size_t>(rawCount - 1)] == '\t') {
    const int end = editor.GetExpandedPosInStr(raw, rawCount);
    col = (end - col > editor.TabSize() / 2) ? end - editor.TabSize() : end;
  }
  if (col > length && !editor.HasOption(aeoScrollPastEOL) && !columnDrag) col = length;
  return {col, line};
}

TColor RowBackground(const TVelEditor& editor, const TVelEditorPresentation& look, int line) {
  const TVelEditorStrings& lines = editor.Lines();
  // The first that applies wins: current line, locked line, bookmark (any mark number other than
  // -2), then diff marks 1 to 3.
  if (editor.HasOption(aeoFillCurrentLine) && line == editor.CaretY()) return look.CurrentLineColor;
  if (lines.GetLock(line)) return look.LockedLineColor;
  if (lines.GetBookmarkNo(line) != -2) return look.BookmarkColor;
  switch (lines.GetDiffMark(line)) {
    case 1: return look.DiffColorAddition;
    case 2: return look.DiffColorDeletion;
    case 3: return look.DiffColorChanged;
    default: return look.Color;
  }
}

std::vector<TVelLinkSpan> FindHyperLinks(std::string_view displayed) {
  static TVelRegExpr* engine = [] {
    static TVelRegExpr e;
    // Mail addresses, ftp and http(s) addresses, and local file links (file:///path, whose
    // names may hold Hangul: bytes above 0x7F belong to the path).
    e.SetExpression(
        "(([_a-zA-Z\\d\\-\\.]+@([_a-zA-Z\\d\\-]+(\\.[_a-zA-Z\\d\\-]+)+))|((?i)(FTP|HTTPS?)://"
        "([_a-z\\d\\-]+(\\.[_a-z\\d\\-]+)+)((/[ _a-z\\d\\-\\\\\\.]+)+)*)|((?i)FILE://(/[_a-z\\d\\-\\.~%+\\x80-\\xff]+)+))");
    return &e;
  }();
  std::vector<TVelLinkSpan> spans;
  // The engine is built once and shared by every call; MatchPos is 1-based, so 1 is subtracted for
  // a 0-based span start, and empty matches are skipped.
  if (displayed.empty() || !engine->Exec(displayed)) return spans;
  do {
    if (engine->MatchLen() > 0) spans.push_back({engine->MatchPos() - 1, engine->Match()});
  } while (engine->ExecNext());
  return spans;
}

std::string HyperLinkUrl(std::string_view linkText) {
  std::string text(linkText);
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* scheme : {"mailto:", "http://", "https://", "ftp://", "file:///"})
    if (lower.rfind(scheme, 0) == 0) return text;
  if (lower.find("://") != std::string::npos) return {};  // a scheme we do not open
  if (text.find('@') != std::string::npos) return "mailto:" + text;
  return "http://" + text;
}

void TypeInputMethodResult(TVelEditor& editor, std::string_view text) {
  if (text.empty()) return;
  std::string bytes(text);
  if (editor.HanguelCodeType() == aectJohab) ConvertHangulCodeInPlace(bytes, ToJohab);
  const uint8_t last = static_cast<uint8_t>(bytes.back());
  const bool delimiterLast = last < 0x80 && DefaultWordDelimiters.Contains(last) &&
                             CodePage::Ansi().ByteType(bytes, static_cast<int>(bytes.size())) == btSingle;
  // A trailing delimiter reaches InsertChar in a call of its own, after the rest of the text.
  if (delimiterLast && bytes.size() > 1) {
    editor.InsertChar(std::string_view(bytes).substr(0, bytes.size() - 1));
    editor.InsertChar(std::string_view(bytes).substr(bytes.size() - 1));
  } else {
    editor.InsertChar(bytes);
  }
}

bool DropSelectedText(TVelEditor& source, TVelEditor& target, TVelPoint dropCell, bool copy) {
  if (!source.SelectAvail() || target.HasOption(aeoReadOnly)) return false;
  // Within one editor the model moves the text itself: it knows word wrap and gives the
  // selection back on undo.
  if (&source == &target) return target.DropSelection(dropCell, copy);
  const std::string text = source.SelText();
  target.BeginUpdate();
  // Target undo records added from this count on are linked into one, so undo removes the whole
  // drop at once.
  const int firstRecord = target.UndoList().Count();
  if (!copy) source.SetSelText("");
  target.SelectNone();
  target.SetCaretXY(dropCell);
  const TVelPoint start = target.CaretXY();
  target.SetSelText(text);
  target.LinkUndoRecordsSince(firstRecord);
  target.SetSelStart(start);
  target.SetSelEnd(target.CaretXY());
  target.EndUpdate();
  return true;
}
