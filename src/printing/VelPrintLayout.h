// Where things go on a printed page, in printer pixels measured from the paper's top-left
// corner: the page rectangle inside the margins, the header and footer bands, the separators,
// the body and its line-number column, and the cells of several pages on one sheet. Pure
// arithmetic over numbers the GUI measures (resolution, paper size, font metrics).
#pragma once

#include <vector>

#include "printing/VelEditorPrintOptions.h"
#include "text/VelEditorTypes.h"

struct TVelPrintFontMetrics {
  int CharWidth = 1;  // one cell: every byte of the text advances by it
  int RowHeight = 1;
};

struct TVelPrintMetrics {
  int DotsPerInchX = 600;
  int DotsPerInchY = 600;
  int PaperWidth = 4960;   // the physical page
  int PaperHeight = 7016;
  // The part of the paper the printer can reach; several pages per sheet are fitted into it.
  TVelRect Printable{0, 0, 4960, 7016};
  TVelPrintFontMetrics Body;
  TVelPrintFontMetrics Header;
  TVelPrintFontMetrics Footer;
};

struct TVelPageLayout {
  TVelRect Page;               // inside the margins
  bool HeaderVisible = false;
  int HeaderTop = 0;           // one header-font row from here
  bool FooterVisible = false;
  int FooterTop = 0;
  bool Separators = false;
  int HeaderSeparatorY = 0;    // top of a 2-pixel line
  int FooterSeparatorY = 0;
  static constexpr int SeparatorWidth = 2;
  int BodyTop = 0;
  int BodyBottom = 0;
  int RowHeight = 1;
  int CharWidth = 1;
  int NumberDigits = 0;        // 0 without line numbers
  int NumberWidth = 0;         // pixels of the line-number column
  int TextLeft = 0;            // where the body text starts (after the numbers)
  int CharsPerRow = 0;         // bytes of text a wrapped row holds (may be 0 or less)

  // Rows that fit between BodyTop and BodyBottom (at least one, so every page prints).
  int RowsPerPage() const;
};

// Pixels per millimetre: round(dots per inch / 25.4).
int PixelsPerMm(int dotsPerInch);
// Decimal digits of a positive number (1 for 0).
int DecimalDigits(long long value);

// lineCount: the document's lines, for the width of the line-number column.
TVelPageLayout ComputePageLayout(const TVelEditorPrintOptions& options, const TVelPrintMetrics& metrics,
                                 int lineCount);

// Where the logical pages of one sheet go with k x k pages per sheet, row by row: each cell is
// printable width / k by printable height / k, and the paper is scaled into it keeping its
// proportions, centred. k = 1 gives the paper itself.
struct TVelSheetCell {
  double Left = 0;
  double Top = 0;
  double Scale = 1;  // paper pixels to sheet pixels
};
std::vector<TVelSheetCell> SheetCells(const TVelPrintMetrics& metrics, int pagesPerSide);
