// Splits an editor's text into printed pages by the print options and the printer's metrics,
// says what each page shows (bands, rows, line numbers, coloured runs), and runs a print job
// page by page through a target that draws. It knows no printer: the GUI measures the fonts
// and the paper, and draws what this class computes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "printing/VelEditorPrintOptions.h"
#include "printing/VelPrintLayout.h"
#include "printing/VelPrintNoteText.h"
#include "text/VelTypes.h"

class TVelEditor;
class TVelSyntax;

struct TVelEditorPageInfo {
  int StartLine = 0;
  int StartOffset = 0;  // bytes of StartLine printed on earlier pages (0: the line starts here)
  int EndLine = 0;
  int EndOffset = -1;   // -1: the page ends with a whole line; else bytes of EndLine printed so far - 1
  bool InComment = false;  // scanner state at the start of StartLine
  int CommentDepth = 0;
  bool operator==(const TVelEditorPageInfo&) const = default;
};

// A piece of a printed row in one colour; Col counts cells from the row's start.
struct TVelPrintRun {
  int Col = 0;
  std::string Text;
  TColor Color = clNone;  // clNone: the body font's colour
};

struct TVelPrintRow {
  int Line = 0;         // 0-based document line
  int Offset = 0;       // first byte of the (prepared) line on this row
  int Top = 0;          // printer pixels
  std::string Number;   // "%*d" right-aligned, empty for a continued row or without numbers
  std::vector<TVelPrintRun> Runs;
};

// One text of a band placed on the page (ANSI bytes, one cell per byte).
struct TVelPrintBandText {
  int Left = 0;
  std::string Text;
};
struct TVelPrintBand {
  bool Visible = false;
  int Top = 0;
  std::vector<TVelPrintBandText> Texts;  // left, centre, right; empty texts left out
};

// Events of a print job; Cancel stops before the next page.
struct TVelPrintEvents {
  std::function<void()> OnPrintingStart;
  std::function<void(int page, int max, bool& cancel)> OnPrintingProgress;
  std::function<void()> OnPrintingEnd;
};

// Where a job's sheets go. Each call may throw (a printer error), which ends the job.
class IVelPrintTarget {
 public:
  virtual ~IVelPrintTarget() = default;
  // False when the job could not start.
  virtual bool BeginJob(const std::string& title, int copies) = 0;
  virtual void NewSheet() = 0;
  // Draws logical page `index` with its paper scaled and moved into `cell`.
  virtual void DrawPage(int index, const TVelSheetCell& cell) = 0;
  // Ends the job; cancelled: the user stopped it, so what was drawn is thrown away. False when
  // the job failed as it was finished (a file that could not be written).
  virtual bool EndJob(bool cancelled) = 0;
};

enum TVelPrintResult { aprNothing, aprPrinted, aprCancelled, aprFailed };

class TVelEditorPrintingSystem {
 public:
  // The editor to print and the definition it is highlighted with (nullptr: none). Both stay
  // the caller's; give nullptr before either goes away.
  void SetEditor(const TVelEditor* editor, TVelSyntax* syntax = nullptr);
  const TVelEditor* Editor() const { return m_editor; }
  void SetPrintOptions(const TVelEditorPrintOptions* options) { m_options = options; }
  const TVelEditorPrintOptions* PrintOptions() const { return m_options; }
  void SetMetrics(const TVelPrintMetrics& metrics) { m_metrics = metrics; }
  const TVelPrintMetrics& Metrics() const { return m_metrics; }
  const TVelPageLayout& Layout() const { return m_layout; }

  // Clears the pages and, with an editor and options, splits all lines (or the selected lines)
  // into pages.
  void Paginate(bool selectionOnly);
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  const std::vector<TVelEditorPageInfo>& Pages() const { return m_pages; }
  // The page that prints column `col` (a column of the expanded line) of `line`; -1 when no
  // page holds the line.
  int PageAt(int line, int col) const;
  // Syntax colours apply: a definition, the editor's highlighting on and the option set.
  bool Highlighting() const;

  // What page `index` shows; false (and nothing) for an index outside the list.
  bool PageRows(int index, std::vector<TVelPrintRow>& rows) const;
  // The bands of page `index` with placeholders expanded; context gives date, time and file
  // name (page number and count are filled in here).
  TVelPrintBand HeaderBand(int index, TVelPrintNoteContext context) const;
  TVelPrintBand FooterBand(int index, TVelPrintNoteContext context) const;

  TVelPrintEvents Events;
  // Prints pages first..last (0-based, clamped to the list), k x k to a sheet by the options.
  TVelPrintResult Print(IVelPrintTarget& target, int firstPage, int lastPage, const std::string& title, int copies);
  TVelPrintResult PrintAll(IVelPrintTarget& target, bool selectionOnly, int copies, const std::string& title);
  // The reason of the last failed job.
  const std::string& LastError() const { return m_lastError; }

 private:
  struct Range {
    int First = 0;
    int Last = -1;
  };
  Range LineRange(bool selectionOnly) const;
  TVelPrintBand Band(const TVelPrintNote& note, int top, const TVelPrintFontMetrics& font, int index,
                     TVelPrintNoteContext context) const;
  void AddLineRows(int line, std::string_view text, int from, int to, int& top, std::vector<TVelPrintRow>& rows) const;
  TVelPrintResult RunJob(IVelPrintTarget& target, int first, int last, const std::string& title, int copies);

  const TVelEditor* m_editor = nullptr;
  TVelSyntax* m_syntax = nullptr;
  const TVelEditorPrintOptions* m_options = nullptr;
  TVelPrintMetrics m_metrics;
  TVelPageLayout m_layout;
  std::vector<TVelEditorPageInfo> m_pages;
  std::string m_lastError;
};
