/*
 * Turns print options and a printer's resolution and paper into the pixel font metrics the model
 * paginates with, and draws the pages a printing system has laid out. Measure prepares three font
 * slots (body, header, footer), each holding a device-pixel font, a paper colour and a cell
 * painter. DrawPage reuses those slots, so Measure must have run with the same options and
 * resolution before pages are drawn. Each page fetches its rows into a reused vector, then draws
 * the header and footer bands, the optional separator rules and, last, the clipped body text on
 * the character grid.
 */
#include "printing/qt/VelPrintPainter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "view/VelEditorExport.h"

QColor TVelPrintPainter::PaperColor(TColor color) {
  // The colour goes through the export module's DefaultColor before it is split into channels, so
  // the value drawn is the one DefaultColor resolves, not the raw stored colour.
  const TColor rgb = TVelEditorExport::DefaultColor(color);
  return QColor(ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb));
}

namespace {

// A font the system does not have ("굴림체" on Linux) prints in a CJK monospaced face whose
// Hangul is exactly two Latin cells wide, so Korean text sits on the grid without gaps; the
// stored name stays as the user chose it.
QString PrintFamily(const std::string& name) {
  // Returns the requested family when it is installed, else the first installed of the two
  // fallback faces, else the original name unchanged so QFont's own substitution picks a face.
  const QString family = QString::fromStdString(name);
  if (QFontDatabase::hasFamily(family)) return family;
  for (const char* cjk : {"Noto Sans Mono CJK KR", "NanumGothicCoding"})
    if (QFontDatabase::hasFamily(QString::fromLatin1(cjk))) return QString::fromLatin1(cjk);
  return family;
}

}  // namespace

TVelPrintFontMetrics TVelPrintPainter::Prepare(FontSlot& slot, const TVelFontDesc& desc, int dotsPerInch, bool plain) {
  // The point size given here is replaced by setPixelSize below; the clamp keeps a zero or
  // negative stored size out of CellGridFont.
  QFont font = CellGridFont(PrintFamily(desc.Name), std::max(1, desc.Size));
  // Sizes in the device's pixels, so the same font draws on the printer and, scaled, on screen.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(desc.Size * dotsPerInch / 72.0))));
  // plain is true only for the body (see Measure), so bold and italic reach header and footer
  // only, while underline and strike-out apply to all three fonts.
  font.setBold(!plain && desc.Style.Contains(fsBold));
  font.setItalic(!plain && desc.Style.Contains(fsItalic));
  font.setUnderline(desc.Style.Contains(fsUnderline));
  font.setStrikeOut(desc.Style.Contains(fsStrikeOut));
  slot.Font = font;
  slot.Color = PaperColor(desc.Color);
  slot.Cells.Reset();
  const QFontMetrics fm(font);
  // CharWidth is the advance of 'M' and RowHeight the font height plus any positive leading; both
  // are at least 1.
  return {std::max(1, fm.horizontalAdvance(QLatin1Char('M'))), std::max(1, fm.height() + std::max(0, fm.leading()))};
}

TVelPrintMetrics TVelPrintPainter::Measure(int dotsPerInch, int paperWidth, int paperHeight, const TVelRect& printable,
                                          const TVelEditorPrintOptions& options, TVelEditorSpacing spacing) {
  TVelPrintMetrics m;
  m.DotsPerInchX = m.DotsPerInchY = dotsPerInch;
  m.PaperWidth = paperWidth;
  m.PaperHeight = paperHeight;
  m.Printable = printable;
  m.Body = Prepare(m_body, options.Font, dotsPerInch, true);
  m.Header = Prepare(m_header, options.Header.Font, dotsPerInch, false);
  m.Footer = Prepare(m_footer, options.Footer.Font, dotsPerInch, false);
  // Adds the editor's line spacing scaled to the printed font, in integer arithmetic: LineSpace 2,
  // screen height 16 and printed height 83 add 2 * 83 / 16 = 10 pixels. Skipped when either value
  // is 0, such as an unknown screen height.
  if (spacing.LineSpace > 0 && spacing.ScreenFontHeight > 0)
    m.Body.RowHeight += spacing.LineSpace * QFontMetrics(m_body.Font).height() / spacing.ScreenFontHeight;
  return m;
}

TVelPrintMetrics TVelPrintPainter::Measure(QPrinter& printer, const TVelEditorPrintOptions& options,
                                          TVelEditorSpacing spacing) {
  const int dpi = printer.resolution();
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  // What the printer can reach: the paper less its smallest margins.
  QPageLayout reach = printer.pageLayout();
  // A copy of the printer's layout, so setting minimum margins here leaves the printer's own
  // margins as they were.
  reach.setMode(QPageLayout::StandardMode);
  reach.setMargins(reach.minimumMargins());
  const QRect area = reach.paintRectPixels(dpi);
  // QRect::right() is the last pixel inside, so +1 passes the edge one past it: left 50 and width
  // 4900 give right() 4949 and pass 4950.
  return Measure(dpi, paper.width(), paper.height(), {area.left(), area.top(), area.right() + 1, area.bottom() + 1},
                 options, spacing);
}

void TVelPrintPainter::DrawBand(QPainter& p, FontSlot& slot, const TVelPrintBand& band, const TVelPageLayout& l,
                                const TVelPrintFontMetrics& metrics) {
  // A hidden or empty band draws nothing and leaves the painter state untouched.
  if (!band.Visible || band.Texts.empty()) return;
  p.save();
  // Clips to one row of the band's font across the page width, so a long band text is cut at the
  // page edges instead of running into the body; IntersectClip keeps any clip the caller already
  // set, and restore drops it.
  p.setClipRect(QRect(l.Page.Left, band.Top, l.Page.Width(), metrics.RowHeight), Qt::IntersectClip);
  for (const TVelPrintBandText& t : band.Texts)
    slot.Cells.Draw(p, t.Text, 0, {static_cast<double>(t.Left), static_cast<double>(band.Top),
                                   static_cast<double>(metrics.CharWidth)},
                    slot.Font, slot.Color);
  p.restore();
}

bool TVelPrintPainter::DrawPage(QPainter& p, const TVelEditorPrintingSystem& ps, int index,
                                const TVelPrintNoteContext& context) {
  // PageRows fills m_rows for this page; when it fails nothing at all is drawn.
  if (!ps.PageRows(index, m_rows)) return false;
  const TVelPageLayout& l = ps.Layout();
  const TVelPrintMetrics& m = ps.Metrics();
  DrawBand(p, m_header, ps.HeaderBand(index, context), l, m.Header);
  DrawBand(p, m_footer, ps.FooterBand(index, context), l, m.Footer);
  // Separator rules are filled rectangles of SeparatorWidth pixels at the layout's Y positions,
  // drawn outside the body clip.
  if (l.Separators) {
    p.fillRect(QRect(l.Page.Left, l.HeaderSeparatorY, l.Page.Width(), TVelPageLayout::SeparatorWidth), Qt::black);
    p.fillRect(QRect(l.Page.Left, l.FooterSeparatorY, l.Page.Width(), TVelPageLayout::SeparatorWidth), Qt::black);
  }
  p.save();
  p.setClipRect(QRect(l.Page.Left, l.Page.Top, l.Page.Width(), l.Page.Height()), Qt::IntersectClip);
  const double cell = l.CharWidth;
  // At least 3 even when CharsPerRow is 0 or less; 80 characters per row gives 82. It is passed to
  // each run's Draw together with -2.
  const int lastCol = std::max(1, l.CharsPerRow) + 2;
  for (const TVelPrintRow& row : m_rows) {
    const double top = row.Top;
    // Line numbers start at the page's left edge, while text runs start at TextLeft, offset by the
    // run's column in cells.
    if (!row.Number.empty())
      m_body.Cells.Draw(p, row.Number, 0, {static_cast<double>(l.Page.Left), top, cell}, m_body.Font, m_body.Color);
    for (const TVelPrintRun& run : row.Runs)
      m_body.Cells.Draw(p, run.Text, run.Col, {static_cast<double>(l.TextLeft), top, cell}, m_body.Font,
                        run.Color == clNone ? m_body.Color : PaperColor(run.Color), -2, lastCol);
  }
  p.restore();
  return true;
}
