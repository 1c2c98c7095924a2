// Draws the pages a printing system computed, on a printer or (scaled) on the screen, in
// printer pixels from the paper's top-left corner. It also measures the fonts and the paper of a
// printer into the numbers the model paginates with.
#pragma once

#include <QColor>
#include <QFont>

#include "printing/VelEditorPrintingSystem.h"
#include "view/qt/VelCellPainter.h"

class QPainter;
class QPrinter;

// What the line spacing of the document's editor adds to a printed row: its LineSpace, scaled
// by the ratio of the printed font's height to the editor's.
struct TVelEditorSpacing {
  int LineSpace = 0;
  int ScreenFontHeight = 0;  // pixels; 0 when unknown
};

class TVelPrintPainter {
 public:
  // Fonts for a device of dotsPerInchY and the metrics of the paper and printable area.
  TVelPrintMetrics Measure(QPrinter& printer, const TVelEditorPrintOptions& options, TVelEditorSpacing spacing);
  // The same without a printer (tests, and a preview before any printer was chosen).
  TVelPrintMetrics Measure(int dotsPerInch, int paperWidth, int paperHeight, const TVelRect& printable,
                           const TVelEditorPrintOptions& options, TVelEditorSpacing spacing);

  // Draws page `index`; false (and nothing) for an index outside the list. context: the date,
  // time and file name of the band placeholders.
  bool DrawPage(QPainter& p, const TVelEditorPrintingSystem& ps, int index, const TVelPrintNoteContext& context);

  // A colour value for paper: system colours in the classic desktop palette.
  static QColor PaperColor(TColor color);
  const QFont& BodyFont() const { return m_body.Font; }

 private:
  struct FontSlot {
    QFont Font;
    QColor Color;
    TVelCellPainter Cells;
  };
  static TVelPrintFontMetrics Prepare(FontSlot& slot, const TVelFontDesc& desc, int dotsPerInch, bool plain);
  static void DrawBand(QPainter& p, FontSlot& slot, const TVelPrintBand& band, const TVelPageLayout& l,
                       const TVelPrintFontMetrics& metrics);

  FontSlot m_body;
  FontSlot m_header;
  FontSlot m_footer;
  std::vector<TVelPrintRow> m_rows;
};
