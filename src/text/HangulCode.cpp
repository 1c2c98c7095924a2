/*
 * Converts byte pairs between Wansung and Johab one pair at a time. The pairs are kept in a
 * 94-by-94 table, built once on first use, that gives the Johab code for each Wansung position.
 * Wansung to Johab indexes that table directly. Johab to Wansung binary-searches the table over
 * the index span that matches the lead byte. Codes it does not find there go to the 0xD480 block
 * table and then to the two jamo tables. The string functions pass ASCII bytes through and replace
 * each pair in place, so the text length never changes.
 */
#include "text/HangulCode.h"

#include <array>
#include <string>

#include "text/CodePage.h"

namespace {

// Columns per row and rows per table, both for bytes 0xA1..0xFE.
constexpr int RowLen = 94;
constexpr int TableSize = RowLen * RowLen;

// Entry i pairs with Wansung code 0xA4A1 + i, which is row 0xA4, columns 0xA1..0xD3.
const uint16_t JamoA[51] = {
    0x8841, 0x8C41, 0x8444, 0x9041, 0x8446, 0x8447, 0x9441, 0x9841, 0x9C41, 0x844A, 0x844B,
    0x844C, 0x844D, 0x844E, 0x844F, 0x8450, 0xA041, 0xA441, 0xA841, 0x8454, 0xAC41, 0xB041,
    0xB441, 0xB841, 0xBC41, 0xC041, 0xC441, 0xC841, 0xCC41, 0xD041, 0x8461, 0x8481, 0x84A1,
    0x84C1, 0x84E1, 0x8541, 0x8561, 0x8581, 0x85A1, 0x85C1, 0x85E1, 0x8641, 0x8661, 0x8681,
    0x86A1, 0x86C1, 0x86E1, 0x8741, 0x8761, 0x8781, 0x87A1};

constexpr uint16_t None = 0;
// A second set of Johab codes for the same 51 Wansung positions; None marks a slot with no such
// code.
const uint16_t JamoB[51] = {
    0x8442, 0x8443, 0x8444, 0x8445, 0x8446, 0x8447, 0x8448, None,   0x8449, 0x844A, 0x844B,
    0x844C, 0x844D, 0x844E, 0x844F, 0x8450, 0x8451, 0x8453, None,   0x8454, 0x8455, 0x8456,
    0x8457, 0x8458, None,   0x8459, 0x845A, 0x845B, 0x845C, 0x845D, None,   None,   None,
    None,   None,   None,   None,   None,   None,   None,   None,   None,   None,   None,
    None,   None,   None,   None,   None,   None,   None};

// Wansung pairs for the Johab codes 0xD480..0xD4FF.
const uint16_t D480[128] = {
    0xA1A1, 0xA1D9, 0xA1DA, 0xA2BE, 0xA1DF, 0xA2C0, 0xA2BC, 0xA1DC, 0xA1E0, 0xA1DB, 0xA1E1, 0xA1CE, 0xA1CF,
    0xA2DC, 0xA2DD, 0xA2B4, 0xA2BA, 0xA2B8, 0xA2D5, 0xA3A1, 0xA2D2, 0xA1D7, 0xA1AA, 0xA2D9, 0xA1E8, 0xA1E9,
    0xA1E6, 0xA1E7, 0xA1D0, 0xA1EA, 0xA1E3, 0xA1E5, 0xECED, 0xEAC5, 0xFBFD, 0xE2A9, 0xD9CA, 0xD0DD, 0xF7CF,
    0xD2B4, 0xA2CF, 0xA1B8, 0xA1B9, 0xA8F6, 0xA8F9, 0xA3DF, 0xA1AD, 0xA1C5, 0xA2C6, 0xA2C7, 0xA2C8, 0xA6A2,
    0xA6A9, 0xA6BE, 0xA6B9, 0xA6C1, 0xA6C2, 0xA6B4, 0xA6AD, 0xA6AF, 0xA6B0, 0xA6C3, 0xA6C4, 0xA6A4, 0xA6A6,
    0xA6AA, 0xA6A8, 0xA6A7, 0xA6A1, 0xA6AB, 0xA6BC, 0xA6B7, 0xA6B1, 0xA6AE, 0xA6B5, 0xA6B3, 0xA6B2, 0xA6AC,
    0xA6B6, 0xA6BA, 0xA6BF, 0xA6B8, 0xA6BD, 0xA6C5, 0xA6C6, 0xA6C8, 0xA6C7, 0xA6C0, 0xA6BB, 0xA6A5, 0xA6A3,
    0xA2C3, 0xA2C9, 0xA2CA, 0xA2CB, 0xA2CC, 0xA5E1, 0xA9AC, 0xA5C3, 0xA5F0, 0xA5D2, 0xA5F2, 0xA5EC, 0xA5F3,
    0xA5D5, 0xA5E8, 0xA7D9, 0xA5E4, 0xA1C4, 0xA9AA, 0xA1F4, 0xA1FB, 0xA1D5, 0xA1BE, 0xA1C3, 0xA1C2, 0xA1F2,
    0xA1F3, 0xA1C0, 0xA2CD, 0xA1A3, 0xA1A4, 0xA1E7, 0xA1EE, 0xA9FA, 0xA9F7, 0xA3DC, 0xA1A1};

// Trail byte of a row pair: the first row of each pair moves down, the second keeps its column.
uint8_t PairTrail(int rowInPair, int col) {
  // Two Wansung rows share one Johab lead byte. For the first row, column 0xA1 becomes trail 0x31
  // and 0xEE becomes 0x7E, while 0xEF..0xFE become 0x91..0xA0. The second row keeps its trails
  // 0xA1..0xFE.
  if (rowInPair == 1) return static_cast<uint8_t>(col);
  return static_cast<uint8_t>(col <= 0xEE ? col - 0x70 : col - 0x5E);
}

uint16_t SyllableToJohab(char32_t u) {
  static const uint8_t Jung[21] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
  // Code points outside the syllable block get 0x2020, the value the table uses for a position
  // with no counterpart.
  if (u < 0xAC00 || u > 0xD7A3) return 0x2020;
  const int s = static_cast<int>(u - 0xAC00);
  const int l = s / (21 * 28), v = (s / 28) % 21, t = s % 28;
  // Final indexes 1..16 move up by one and 17..27 move up by two, so final code 0x12 is never
  // produced. Index 0 (no final) becomes 1.
  const int jong = t == 0 ? 1 : (t <= 16 ? t + 1 : t + 2);
  // For example, U+AC00 gives l = v = t = 0, and the result is 0x8000 | 0x0800 | 0x0060 | 1 =
  // 0x8861.
  return static_cast<uint16_t>(0x8000 | ((l + 2) << 10) | (Jung[v] << 5) | jong);
}

// The Johab code of every Wansung position (row 0xA1..0xFE by column 0xA1..0xFE).
std::array<uint16_t, TableSize> BuildTable() {
  // Every position the loops leave unset, such as rows 0xAD..0xAF, 0xC9 and 0xFE, keeps 0x2020.
  std::array<uint16_t, TableSize> table{};
  const CodePage& cp949 = CodePage::Get(949);
  for (int row = 0xA1; row <= 0xFE; ++row) {
    for (int col = 0xA1; col <= 0xFE; ++col) {
      const int index = (row - 0xA1) * RowLen + (col - 0xA1);
      uint16_t code = 0x2020;
      if (row <= 0xAC) {
        // Rows 0xA1..0xAC take leads 0xD9..0xDE, two rows per lead.
        code = static_cast<uint16_t>(((0xD9 + (row - 0xA1) / 2) << 8) | PairTrail((row - 0xA1) % 2, col));
      } else if (row >= 0xCA && row <= 0xFD) {
        // Rows 0xCA..0xFD take leads 0xE0..0xF9, two rows per lead.
        code = static_cast<uint16_t>(((0xE0 + (row - 0xCA) / 2) << 8) | PairTrail((row - 0xCA) % 2, col));
      } else if (row >= 0xB0 && row <= 0xC8) {
        const char bytes[2] = {static_cast<char>(row), static_cast<char>(col)};
        const std::u16string w = cp949.ToWide(std::string_view(bytes, 2));
        // Syllable rows are mapped by decoding each pair through code page 949 and recomposing the
        // single code point. Anything other than one code point is stored as 0x2020.
        code = w.size() == 1 ? SyllableToJohab(w[0]) : 0x2020;
      }
      table[static_cast<size_t>(index)] = code;
    }
  }
  // Row 0xAD and the start of row 0xAE carry the 0xD480 block in order.
  const int adStart = (0xAD - 0xA1) * RowLen;
  // This writes table indexes 1128..1255. They lie between the two search spans used in
  // JohabToWansung, so those Johab codes reach Wansung through D480, not through the search.
  for (int k = 0; k < 128; ++k) table[static_cast<size_t>(adStart + k)] = static_cast<uint16_t>(0xD480 + k);
  return table;
}

const std::array<uint16_t, TableSize>& Table() {
  // The function-local static is built once, on the first call from either direction, and is
  // thread-safe under C++11.
  static const std::array<uint16_t, TableSize> table = BuildTable();
  return table;
}

// Inverse of the table index. For example, index 1410 gives row 0xB0 and column 0xA1, so 0xB0A1.
uint16_t FromIndex(int k) { return static_cast<uint16_t>(((0xA1 + k / RowLen) << 8) | (0xA1 + k % RowLen)); }

}  // namespace

uint16_t WansungToJohab(uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  // A pair with either byte outside 0xA1..0xFE, ASCII included, comes back unchanged.
  if (lead < 0xA1 || lead > 0xFE || trail < 0xA1 || trail > 0xFE) return code;
  return Table()[static_cast<size_t>((lead - 0xA1) * RowLen + (trail - 0xA1))];
}

uint16_t JohabToWansung(uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  int lo = 0, hi = 0;
  // The spans are the table indexes of rows 0xB0..0xC8 (15×94 to 39×94+93), 0xA1..0xAC and
  // 0xCA..0xFD. The search relies on the table being ascending within each span. A lead outside
  // them leaves hi at 0 and skips the search.
  if (lead >= 0x88 && lead <= 0xD3) { lo = 1410; hi = 3759; }
  else if (lead >= 0xD9 && lead <= 0xDE) { lo = 0; hi = 1127; }
  else if (lead >= 0xE0 && lead <= 0xF9) { lo = 3854; hi = 8741; }
  const auto& t = Table();
  if (hi > 0) {
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (t[static_cast<size_t>(mid)] == code) return FromIndex(mid);
      if (t[static_cast<size_t>(mid)] < code) lo = mid + 1;
      else hi = mid - 1;
    }
  }
  // Trail 0x80..0xFF indexes the block table at 0..127.
  if (lead == 0xD4 && trail >= 0x80) return D480[trail - 0x80];
  for (int i = 0; i < 51; ++i)
    if (JamoA[i] == code) return static_cast<uint16_t>(0xA4A1 + i);
  // This passes only codes whose lead byte has none of bits 0x78 set, as with the 0x84 leads of
  // JamoB. The None test stops a code of 0 from matching an empty slot.
  if ((code & ~0x87FF) == 0)
    for (int i = 0; i < 51; ++i)
      if (JamoB[i] != None && JamoB[i] == code) return static_cast<uint16_t>(0xA4A1 + i);
  // Johab codes that match nothing are returned unchanged.
  return code;
}

void ConvertHangulCodeInPlace(std::string& text, THangulDirection direction) {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    // Any byte of 0x80 or more is taken as a lead, and the byte after it is taken as its trail
    // whatever its value.
    if (lead < 0x80) continue;
    if (i + 1 >= n) break;  // a lead byte at the very end pairs with 0 and stays
    const uint16_t code = static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(text[i + 1]));
    const uint16_t out = direction == ToJohab ? WansungToJohab(code) : JohabToWansung(code);
    text[i] = static_cast<char>(out >> 8);
    text[i + 1] = static_cast<char>(out & 0xFF);
    // Skips the trail so it is never read as a lead.
    ++i;
  }
}

std::string ConvertHangulCode(std::string_view text, THangulDirection direction) {
  // Works on a copy so the caller's view is left untouched.
  std::string s(text);
  ConvertHangulCodeInPlace(s, direction);
  return s;
}
