// Text on the editor's fixed cell grid: each byte of ANSI text is one cell and a double-byte
// character spans two; every glyph is placed in its cells, whatever the font's own advances.
// Glyphs the chosen font lacks (Hangul, Hanja) come from a CJK monospaced face. The editor
// widget paints rows with it and printing draws pages with it.
#pragma once

#include <QFont>
#include <QRawFont>
#include <string_view>

class QColor;
class QPainter;

// The font of a cell grid by name: the name resolves through fontconfig as in any program
// ("Courier" is usually an alias of the system's monospaced face) rather than falling straight
// to the CJK face, which would then draw Latin text too.
QFont CellGridFont(const QString& family, int pointSize);

class TVelCellPainter {
 public:
  struct Grid {
    double Left = 0;    // x of column 0
    double Top = 0;     // top of the row (the glyphs' ascent is added)
    double CellWidth = 8;
    int Ascent = 0;     // the row's room above the baseline; 0: the font's ascent
  };
  // The room a row of this font needs above and below its baseline so that no face it draws
  // with is cut: the chosen face's declared metrics and the ink of its tallest and deepest
  // characters, and the ink of the Hangul and Hanja of the CJK face. Some coding fonts draw
  // "g" or "_" below their declared descent, and the CJK face may be another font entirely.
  struct RowMetrics {
    int Ascent = 0;
    int Descent = 0;
  };
  RowMetrics MetricsFor(const QFont& font);
  // Forgets the glyph tables; needed when the base font changes (styles of one base font are
  // told apart by themselves).
  void Reset();
  // Draws text starting at column firstCol; cells before minCol or after maxCol are skipped.
  void Draw(QPainter& p, std::string_view text, int firstCol, const Grid& grid, const QFont& font,
            const QColor& color, int minCol = -2, int maxCol = 1 << 30);
  // The face that draws what the base font lacks, and the one that draws the rest.
  QRawFont KoreanFace(const QFont& font) { return FontsFor(font).Korean; }
  QRawFont PrimaryFace(const QFont& font) { return FontsFor(font).Primary; }

 private:
  struct GlyphFonts {
    QRawFont Primary;
    QRawFont Korean;
    int Ascent = 0;
    bool Underline = false;
    bool StrikeOut = false;
    bool Valid = false;
    // Printable ASCII is most of any line: its glyphs and advances are looked up once.
    quint32 AsciiGlyph[128] = {};
    double AsciiAdvance[128] = {};
  };
  const GlyphFonts& FontsFor(const QFont& font);
  GlyphFonts m_fonts[16];  // by the four style bits
};
