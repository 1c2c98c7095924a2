/*
 * Pure arithmetic for the print preview: which first page a sheet shows after a move by whole
 * sheets, how large the paper is drawn in each zoom mode, and where it sits in the viewport. Moves
 * step by the pages of one sheet. ClampPreviewPage folds requests that are out of range back onto
 * valid pages.
 */
#include "printing/VelPrintPreviewPaging.h"

#include <algorithm>

int LastSheetPage(int pageCount, int step) {
  step = std::max(1, step);
  // Starts the last sheet: 10 pages at 4 per sheet gives 4 × (9 / 4) = 8.
  return pageCount <= 0 ? 0 : step * ((pageCount - 1) / step);
}

int NextSheetPage(int current, int pageCount, int step) {
  // Already at or past the last page, so the page stays where it is instead of jumping back to the
  // last sheet's start.
  if (current >= pageCount - 1) return current;
  return ClampPreviewPage(current + std::max(1, step), pageCount, step);
}

int PrevSheetPage(int current, int step) { return current > 0 ? std::max(0, current - std::max(1, step)) : current; }

int ClampPreviewPage(int requested, int pageCount, int step) {
  if (pageCount <= 0) return 0;
  if (step > 1) return requested >= pageCount - 1 || requested < 0 ? LastSheetPage(pageCount, step) : requested;
  return std::clamp(requested, 0, pageCount - 1);
}

TVelPreviewSize PreviewPaperSize(TVelPreviewZoomMode mode, int zoomScale, TVelPreviewSize paper,
                                 TVelPreviewSize client) {
  const int paperW = std::max(1, paper.Width);
  const int paperH = std::max(1, paper.Height);
  // The percent scales the paper directly: 850 px at 150 gives 1275 px.
  if (mode == epzmCustom) return {paperW * zoomScale / 100, paperH * zoomScale / 100};
  TVelPreviewSize shown;
  shown.Width = std::max(1, client.Width - PreviewBorder);
  // The 64-bit product keeps width × paper height from overflowing. Fit-to-width stops here, so
  // the paper may be taller than the client area.
  shown.Height = static_cast<int>(static_cast<long long>(shown.Width) * paperH / paperW);
  if (mode == epzmFitToPage && shown.Height > client.Height - PreviewBorder) {
    shown.Height = std::max(1, client.Height - PreviewBorder);
    shown.Width = static_cast<int>(static_cast<long long>(shown.Height) * paperW / paperH);
  }
  return shown;
}

int FitZoomScale(int shownWidth, int paperWidth) { return 100 * shownWidth / std::max(1, paperWidth); }

int ClampZoomScale(int zoomScale) { return std::clamp(zoomScale, MinPreviewZoom, MaxPreviewZoom); }

int PreviewPaperOffset(int paperSize, int clientSize, int scrollPosition) {
  // The paper fits with its border, so it is centred and the scroll position is ignored.
  if (paperSize + PreviewBorder <= clientSize) return (clientSize - paperSize) / 2;
  return PreviewBorder / 2 - scrollPosition;
}

int PreviewScrollMaximum(int paperSize, int clientSize) { return std::max(0, paperSize + PreviewBorder - clientSize); }
