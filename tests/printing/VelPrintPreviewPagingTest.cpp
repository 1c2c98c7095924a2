#include "printing/VelPrintPreviewPaging.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewPaging, SheetMoves) {
  // 9 pages, 4 to a sheet: sheets start at 0, 4 and 8; the last shows page 9 alone.
  EXPECT_EQ(LastSheetPage(9, 4), 8);
  EXPECT_EQ(NextSheetPage(0, 9, 4), 4);
  EXPECT_EQ(NextSheetPage(4, 9, 4), 8);
  EXPECT_EQ(NextSheetPage(8, 9, 4), 8);
  EXPECT_EQ(PrevSheetPage(8, 4), 4);
  EXPECT_EQ(PrevSheetPage(0, 4), 0);
  // 6 pages: from the second sheet there is no further one.
  EXPECT_EQ(NextSheetPage(4, 6, 4), 4);
  // One page per sheet.
  EXPECT_EQ(LastSheetPage(9, 1), 8);
  EXPECT_EQ(NextSheetPage(7, 9, 1), 8);
  EXPECT_EQ(NextSheetPage(8, 9, 1), 8);
  EXPECT_EQ(PrevSheetPage(1, 1), 0);
  EXPECT_EQ(LastSheetPage(0, 4), 0);

  struct Case {
    int requested, count, step, expected;
  } const cases[] = {
      {3, 9, 4, 3}, {8, 9, 4, 8}, {12, 9, 4, 8}, {-1, 9, 4, 8}, {20, 20, 9, 18},
      {-2, 9, 1, 0}, {15, 9, 1, 8}, {5, 9, 1, 5}, {3, 0, 4, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClampPreviewPage(c.requested, c.count, c.step), c.expected) << c.requested << " of " << c.count;
}

TEST(PreviewPaging, PaperSizeByZoomMode) {
  const TVelPreviewSize a4{794, 1123};  // A4 at 96 dpi
  // Fit to page in a wide window: the height decides.
  TVelPreviewSize s = PreviewPaperSize(epzmFitToPage, 100, a4, {1200, 800});
  EXPECT_EQ(s.Height, 760);
  EXPECT_EQ(s.Width, 760 * 794 / 1123);
  // In a tall window the width decides.
  s = PreviewPaperSize(epzmFitToPage, 100, a4, {500, 2000});
  EXPECT_EQ(s.Width, 460);
  EXPECT_EQ(s.Height, 460 * 1123 / 794);
  s = PreviewPaperSize(epzmFitToWidth, 100, a4, {1200, 800});
  EXPECT_EQ(s.Width, 1160);
  EXPECT_EQ(s.Height, 1160 * 1123 / 794);
  s = PreviewPaperSize(epzmCustom, 150, a4, {1200, 800});
  EXPECT_EQ(s.Width, 1191);
  EXPECT_EQ(s.Height, 1684);
  EXPECT_EQ(FitZoomScale(397, 794), 50);
  EXPECT_EQ(ClampZoomScale(5), 10);
  EXPECT_EQ(ClampZoomScale(310), 300);
}

TEST(PreviewPaging, PaperPlaceAndScrollRange) {
  EXPECT_EQ(PreviewPaperOffset(600, 1000, 0), 200);  // fits: centred, scrolling ignored
  EXPECT_EQ(PreviewPaperOffset(1200, 1000, 0), 20);
  EXPECT_EQ(PreviewPaperOffset(1200, 1000, 150), -130);
  EXPECT_EQ(PreviewScrollMaximum(1200, 1000), 240);
  EXPECT_EQ(PreviewScrollMaximum(600, 1000), 0);
}

}  // namespace
