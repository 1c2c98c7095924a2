/*
 * Turns print options and measured printer metrics into a page layout and, for several pages per
 * sheet, the cells those pages take on the sheet. ComputePageLayout converts millimetre margins to
 * printer pixels with PixelsPerMm. It then stacks the header, separators, body and footer inward
 * from the page edges and sizes the line-number column with DecimalDigits. RowsPerPage reads the
 * body band that results. SheetCells works only from the paper and printable sizes, independent of
 * the page layout.
 */
#include "printing/VelPrintLayout.h"

#include <algorithm>
#include <cmath>

// Integer division drops a partial row. Both max(1, …) guards stop a zero row height from dividing
// and a body shorter than one row from giving zero pages: a 100 px body with 60 px rows gives 1.
int TVelPageLayout::RowsPerPage() const { return std::max(1, (BodyBottom - BodyTop) / std::max(1, RowHeight)); }

// At 600 dpi, 600 / 25.4 ≈ 23.62, which rounds to 24 pixels per millimetre.
int PixelsPerMm(int dotsPerInch) { return static_cast<int>(std::lround(dotsPerInch / 25.4)); }

int DecimalDigits(long long value) {
  int digits = 1;
  // Divides the magnitude by ten until it drops below 10: 1234 → 123 → 12 → 1 gives 4.
  for (value = value < 0 ? -value : value; value >= 10; value /= 10) ++digits;
  return digits;
}

TVelPageLayout ComputePageLayout(const TVelEditorPrintOptions& options, const TVelPrintMetrics& metrics,
                                 int lineCount) {
  TVelPageLayout l;
  const int mmX = PixelsPerMm(metrics.DotsPerInchX);
  const int mmY = PixelsPerMm(metrics.DotsPerInchY);
  // Right and bottom margins are measured in from the paper's far edges; 20 mm at 600 dpi is 480
  // px.
  l.Page = {options.MarginLeft * mmX, options.MarginTop * mmY, metrics.PaperWidth - options.MarginRight * mmX,
            metrics.PaperHeight - options.MarginBottom * mmY};
  // Clamped to at least 1 so the later divisions by row height and character width never divide by
  // zero.
  l.RowHeight = std::max(1, metrics.Body.RowHeight);
  l.CharWidth = std::max(1, metrics.Body.CharWidth);
  const int halfRow = l.RowHeight / 2;

  l.HeaderVisible = options.Header.Visible;
  l.HeaderTop = l.Page.Top;
  const int headerBottom = l.Page.Top + metrics.Header.RowHeight;
  l.FooterVisible = options.Footer.Visible;
  l.FooterTop = l.Page.Bottom - metrics.Footer.RowHeight;

  // A body row of space between each band and the body, half a row at an edge without a band;
  // a separator sits in the middle of that space.
  l.Separators = options.PrintSeperator;
  l.HeaderSeparatorY = l.HeaderVisible ? headerBottom + halfRow : l.Page.Top;
  // Without a footer the line sits its own width above the page bottom, so the 2-pixel line stays
  // inside the page.
  l.FooterSeparatorY = l.FooterVisible ? l.FooterTop - halfRow : l.Page.Bottom - TVelPageLayout::SeparatorWidth;
  l.BodyTop = l.HeaderVisible ? headerBottom + l.RowHeight : l.Page.Top + halfRow;
  l.BodyBottom = l.FooterVisible ? l.FooterTop - l.RowHeight : l.Page.Bottom - halfRow;

  if (options.PrintLineNo) {
    // Sized for one past the line count: 999 lines gives 1000, so 4 digits. The extra character of
    // width separates the numbers from the text, e.g. (4 + 1) × 40 px = 200 px.
    l.NumberDigits = DecimalDigits(static_cast<long long>(lineCount) + 1);
    l.NumberWidth = (l.NumberDigits + 1) * l.CharWidth;
  }
  l.TextLeft = l.Page.Left + l.NumberWidth;
  // Zero or negative when the number column is as wide as the page; WrappedRowLength still
  // advances one character per row.
  l.CharsPerRow = (l.Page.Width() - l.NumberWidth) / l.CharWidth;
  return l;
}

std::vector<TVelSheetCell> SheetCells(const TVelPrintMetrics& metrics, int pagesPerSide) {
  const int k = std::max(1, pagesPerSide);
  // A default cell (origin 0,0, scale 1) draws the page unscaled.
  if (k == 1) return {TVelSheetCell{}};
  const double cellWidth = static_cast<double>(metrics.Printable.Width()) / k;
  const double cellHeight = static_cast<double>(metrics.Printable.Height()) / k;
  // The smaller ratio keeps the paper's proportions. With k = 2 on a 4960×7016 printable area,
  // cells are 2480×3508 and both ratios are 0.5, so both offsets are 0.
  const double scale = std::min(cellWidth / std::max(1, metrics.PaperWidth), cellHeight / std::max(1, metrics.PaperHeight));
  const double offsetX = (cellWidth - metrics.PaperWidth * scale) / 2;
  const double offsetY = (cellHeight - metrics.PaperHeight * scale) / 2;
  std::vector<TVelSheetCell> cells;
  // Row by row, left to right, so the i-th page of a sheet takes the i-th cell.
  for (int row = 0; row < k; ++row)
    for (int col = 0; col < k; ++col)
      cells.push_back({metrics.Printable.Left + col * cellWidth + offsetX, metrics.Printable.Top + row * cellHeight + offsetY,
                       scale});
  return cells;
}
