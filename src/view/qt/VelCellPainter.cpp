/*
 * Places ANSI text on a fixed cell grid by drawing glyph runs itself rather than laying text out.
 * FontsFor caches one entry for each mix of bold, italic, underline and strike-out: a primary raw
 * face, a CJK face from CjkFace, the font's ascent and the glyph and advance of each printable
 * ASCII character. Draw walks the bytes and takes a lead byte and the byte after it as one
 * two-cell character. It centres each glyph in its cells and collects the glyphs into at most two
 * runs, one per face. MetricsFor reads the same cached faces to size a row, and Reset empties the
 * cache when the base font changes.
 */
#include "view/qt/VelCellPainter.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <string>

#include "text/CodePage.h"

namespace {

// The face for the characters the chosen font lacks: the first CJK monospaced face with both
// Hangul and Hanja (the system's own Korean fallback may have no Hanja), else that fallback.
QRawFont CjkFace(const QFont& font) {
  // The candidate families are tried in order, and the first face that is valid and has both probe
  // characters wins.
  for (const char* family : {"Noto Sans Mono CJK KR", "NanumGothicCoding"}) {
    QFont cjk = font;
    cjk.setFamilies({QString::fromLatin1(family)});
    // Asking for the Korean writing system lets the font engine pick a face that covers it, which
    // need not be the requested family.
    const QRawFont raw = QRawFont::fromFont(cjk, QFontDatabase::Korean);
    if (raw.isValid() && raw.supportsCharacter(QChar(0xD55C)) && raw.supportsCharacter(QChar(0x6F22))) return raw;
  }
  const QRawFont fallback = QRawFont::fromFont(font, QFontDatabase::Korean);
  // If even the Korean fallback is invalid, a Latin face of the same font stands in, so Korean
  // always holds some raw face, which may then lack the characters.
  return fallback.isValid() ? fallback : QRawFont::fromFont(font, QFontDatabase::Latin);
}

}  // namespace

QFont CellGridFont(const QString& family, int pointSize) {
  QFont font(family, pointSize);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // QFontInfo reports the family the system actually matched for the typewriter, fixed-pitch
  // request. Listing it second makes it draw before the CJK families and the last monospaced
  // fallback.
  const QString resolved = QFontInfo(font).family();
  font.setFamilies({family, resolved, QStringLiteral("Noto Sans Mono CJK KR"), QStringLiteral("NanumGothicCoding"),
                    QStringLiteral("DejaVu Sans Mono")});
  return font;
}

void TVelCellPainter::Reset() {
  // Clearing Valid on all 16 entries makes the next FontsFor call rebuild each style from the new
  // font.
  for (GlyphFonts& g : m_fonts) g = GlyphFonts{};
}

const TVelCellPainter::GlyphFonts& TVelCellPainter::FontsFor(const QFont& font) {
  // The four style flags fill bits 0 to 3, so bold with underline gives 1 | 4 = 5. Family and size
  // are not in the key, which is why Reset is needed when they change.
  const int key = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0);
  GlyphFonts& g = m_fonts[key];
  if (g.Valid) return g;
  g.Valid = true;
  g.Primary = QRawFont::fromFont(font, QFontDatabase::Latin);
  g.Korean = CjkFace(font);
  g.Ascent = QFontMetrics(font).ascent();
  g.Underline = font.underline();
  g.StrikeOut = font.strikeOut();
  // Only bytes 0x21 to 0x7E are cached, because Draw never draws bytes up to 0x20. A character
  // with no glyph keeps glyph 0, and that sends Draw down its general path.
  for (char16_t c = 0x21; c < 0x7F; ++c) {
    const QChar ch(c);
    int n = 1;
    quint32 glyph = 0;
    if (g.Primary.glyphIndexesForChars(&ch, 1, &glyph, &n) && n == 1) {
      QPointF advance;
      g.Primary.advancesForGlyphIndexes(&glyph, &advance, 1);
      g.AsciiGlyph[c] = glyph;
      g.AsciiAdvance[c] = advance.x();
    }
  }
  return g;
}

TVelCellPainter::RowMetrics TVelCellPainter::MetricsFor(const QFont& font) {
  const GlyphFonts& g = FontsFor(font);
  const QFontMetricsF declared(font);
  // The declared ascent and descent are the floor; cover only ever raises them.
  double above = declared.ascent(), below = declared.descent();
  auto cover = [&](const QRawFont& raw, QStringView chars, bool withDeclared) {
    if (!raw.isValid()) return;
    if (withDeclared) {
      above = std::max(above, raw.ascent());
      below = std::max(below, raw.descent());
    }
    for (QChar ch : chars) {
      quint32 glyph = 0;
      int n = 1;
      // A character that the face maps to the missing glyph 0, or to more than one glyph, adds no
      // ink.
      if (!raw.glyphIndexesForChars(&ch, 1, &glyph, &n) || n != 1 || glyph == 0) continue;
      const QRectF ink = raw.boundingRect(glyph);  // y grows downwards from the baseline
      // The ink box's top is negative above the baseline, so a box from -11 to 3 gives 11 above
      // and 3 below.
      above = std::max(above, -ink.top());
      below = std::max(below, ink.bottom());
    }
  };
  const QStringView latin = u"\u00C0\u00C9|bdfhklgjpqy_()[]{}";
  cover(g.Primary, latin, true);
  // Only the ink of the CJK face counts: its declared line gap would make every row far taller.
  // It draws the Hangul and Hanja, and whatever of the Latin probes the chosen face lacks.
  QString fromCjk = QStringLiteral("\uD55C\uAE00\uBDC1\u6F22\u5B57");
  for (QChar ch : latin)
    if (!g.Primary.supportsCharacter(ch)) fromCjk += ch;
  cover(g.Korean, fromCjk, false);
  // Rounding up keeps fractional ink inside the row, so 11.2 above becomes 12.
  return {static_cast<int>(std::ceil(above)), static_cast<int>(std::ceil(below))};
}

void TVelCellPainter::Draw(QPainter& p, std::string_view text, int firstCol, const Grid& grid, const QFont& font,
                           const QColor& color, int minCol, int maxCol) {
  const GlyphFonts& fonts = FontsFor(font);
  const double cell = grid.CellWidth;
  const CodePage& cp = CodePage::Ansi();
  // Index 0 collects the primary face's glyphs and index 1 the CJK face's. Every y is 0, and the
  // baseline is added when each run is drawn.
  QVector<quint32> glyphs[2];
  QVector<QPointF> positions[2];
  std::u16string wide;
  size_t i = 0;
  while (i < text.size()) {
    // Each byte is one cell, so a character's column is firstCol plus its byte offset.
    const int col = firstCol + static_cast<int>(i);
    if (col > maxCol) break;
    const uint8_t b = static_cast<uint8_t>(text[i]);
    // A lead byte that is the last byte of the text has no trail byte and counts as a single byte.
    const size_t len = cp.IsLeadByte(b) && i + 1 < text.size() ? 2 : 1;
    // A character wholly left of minCol is skipped. A double-byte character at column 4 with
    // minCol 5 (4 + 2 > 5) is still drawn, so its right half shows.
    if (col + static_cast<int>(len) <= minCol || b <= 0x20) {
      i += len;
      continue;
    }
    if (b < 0x7F && fonts.AsciiGlyph[b] != 0) {
      glyphs[0].append(fonts.AsciiGlyph[b]);
      // With a cell of 8 and an advance of 7, the glyph starts half a pixel into its cell.
      positions[0].append(QPointF(grid.Left + col * cell + (cell - fonts.AsciiAdvance[b]) / 2.0, 0));
      ++i;
      continue;
    }
    wide.clear();
    if (b < 0x80) wide.push_back(static_cast<char16_t>(b));
    else cp.AppendWide(text.substr(i, len), wide);
    const QChar* chars = reinterpret_cast<const QChar*>(wide.data());
    const int count = static_cast<int>(wide.size());
    const uint code = count == 2 && QChar::isHighSurrogate(wide[0]) ? QChar::surrogateToUcs4(wide[0], wide[1]) : wide[0];
    // The CJK face is used only when it has the character and the primary face does not. Otherwise
    // the primary face draws it, even as its missing glyph.
    const int which = fonts.Primary.supportsCharacter(code) || !fonts.Korean.supportsCharacter(code) ? 0 : 1;
    const QRawFont& raw = which == 0 ? fonts.Primary : fonts.Korean;
    quint32 glyph[2] = {0, 0};
    int n = 2;
    // A failed mapping skips the character but still moves past all its bytes, so the columns
    // after it stay put.
    if (!raw.glyphIndexesForChars(chars, count, glyph, &n) || n < 1) {
      i += len;
      continue;
    }
    QPointF advance;
    raw.advancesForGlyphIndexes(glyph, &advance, 1);
    // A double-byte character is centred over two cells: with a cell of 8 and an advance of 14 it
    // starts one pixel in.
    const double cellsWidth = static_cast<double>(len) * cell;
    glyphs[which].append(glyph[0]);
    positions[which].append(QPointF(grid.Left + col * cell + (cellsWidth - advance.x()) / 2.0, 0));
    i += len;
  }
  p.setPen(color);
  for (int k = 0; k < 2; ++k) {
    if (glyphs[k].isEmpty()) continue;
    QGlyphRun run;
    run.setRawFont(k == 0 ? fonts.Primary : fonts.Korean);
    run.setGlyphIndexes(glyphs[k]);
    run.setPositions(positions[k]);
    // Underline and strike-out come from the cached style flags and are set on each run.
    run.setUnderline(fonts.Underline);
    run.setStrikeOut(fonts.StrikeOut);
    // The baseline is the row top plus the grid's Ascent, or plus the font's own ascent when
    // Ascent is 0.
    p.drawGlyphRun(QPointF(0, grid.Top + (grid.Ascent > 0 ? grid.Ascent : fonts.Ascent)), run);
  }
}
