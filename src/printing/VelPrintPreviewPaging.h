// The arithmetic of the print preview: which page a sheet move shows, how large the paper is
// drawn in each zoom mode and where it sits in the window. No window here.
#pragma once

enum TVelPreviewZoomMode { epzmFitToPage, epzmFitToWidth, epzmCustom };

constexpr int MinPreviewZoom = 10;
constexpr int MaxPreviewZoom = 300;
constexpr int PreviewZoomStep = 10;
// Space kept around the paper: the fit modes leave 40 pixels, a larger paper starts 20 in.
constexpr int PreviewBorder = 40;

// Page moves; step is the number of pages on a sheet (k x k).
int LastSheetPage(int pageCount, int step);
int NextSheetPage(int current, int pageCount, int step);
int PrevSheetPage(int current, int step);
// A requested first page: with several pages per sheet any page at or beyond the last one, or
// below 0, becomes the first page of the last sheet; with one page per sheet it is clamped.
int ClampPreviewPage(int requested, int pageCount, int step);

struct TVelPreviewSize {
  int Width = 0;
  int Height = 0;
};
// The paper as shown, from its size at screen resolution and the client area.
TVelPreviewSize PreviewPaperSize(TVelPreviewZoomMode mode, int zoomScale, TVelPreviewSize paper,
                                 TVelPreviewSize client);
// The zoom a fit mode ends with: 100 x shown width / paper width.
int FitZoomScale(int shownWidth, int paperWidth);
int ClampZoomScale(int zoomScale);
// Left (or top) of the paper: centred when it fits, else 20 pixels in, minus the scroll position.
int PreviewPaperOffset(int paperSize, int clientSize, int scrollPosition);
// Scroll range of one direction: the paper plus the border, beyond the client area.
int PreviewScrollMaximum(int paperSize, int clientSize);
