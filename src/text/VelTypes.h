// Small value types shared by every subsystem: enumeration sets, colours, font styles.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

// A Pascal-style set of an unscoped enumeration with at most 64 values.
template <typename E>
class EnumSet {
  // Rejects non-enumeration types at compile time; each enumerator's value is used as its bit
  // index.
  static_assert(std::is_enum_v<E>, "EnumSet needs an enumeration");

 public:
  constexpr EnumSet() = default;
  // A value listed twice just sets the same bit again.
  constexpr EnumSet(std::initializer_list<E> values) {
    for (E v : values) m_bits |= Bit(v);
  }
  // Adopts the raw bits without checking them; Bits hands them back, so FromBits(s.Bits()) == s.
  static constexpr EnumSet FromBits(uint64_t bits) {
    EnumSet s;
    s.m_bits = bits;
    return s;
  }

  constexpr bool Contains(E v) const { return (m_bits & Bit(v)) != 0; }
  constexpr void Include(E v) { m_bits |= Bit(v); }
  constexpr void Exclude(E v) { m_bits &= ~Bit(v); }
  constexpr void Set(E v, bool on) { on ? Include(v) : Exclude(v); }
  constexpr bool Empty() const { return m_bits == 0; }
  constexpr uint64_t Bits() const { return m_bits; }

  // + is union, - is difference and * is intersection; the forms that take an enumerator add or
  // remove a single member.
  constexpr EnumSet operator+(EnumSet o) const { return FromBits(m_bits | o.m_bits); }
  constexpr EnumSet operator-(EnumSet o) const { return FromBits(m_bits & ~o.m_bits); }
  constexpr EnumSet operator*(EnumSet o) const { return FromBits(m_bits & o.m_bits); }
  constexpr EnumSet operator+(E v) const { return FromBits(m_bits | Bit(v)); }
  constexpr EnumSet operator-(E v) const { return FromBits(m_bits & ~Bit(v)); }
  constexpr EnumSet& operator+=(EnumSet o) { m_bits |= o.m_bits; return *this; }
  constexpr EnumSet& operator-=(EnumSet o) { m_bits &= ~o.m_bits; return *this; }
  constexpr EnumSet& operator+=(E v) { Include(v); return *this; }
  constexpr EnumSet& operator-=(E v) { Exclude(v); return *this; }
  constexpr bool operator==(const EnumSet&) const = default;

 private:
  // The enumerator's value is the shift count, so fsUnderline (2) is bit 4, and values must stay
  // below 64.
  static constexpr uint64_t Bit(E v) { return uint64_t{1} << static_cast<unsigned>(v); }
  uint64_t m_bits = 0;
};

// Colours are 32-bit $00BBGGRR values; system colours carry the top bit ($80000000 + index).
using TColor = uint32_t;
// Both lie above 0xFFFFFF and below the system-colour bit, so neither equals an RGB colour or a
// system colour.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = 0x80000000;
// A system colour is its index added to the top bit; clHighlight, for example, is 0x8000000D.
constexpr TColor clWindow = clSystemColor + 5;
constexpr TColor clWindowText = clSystemColor + 8;
constexpr TColor clHighlight = clSystemColor + 13;
constexpr TColor clHighlightText = clSystemColor + 14;
constexpr TColor clBtnFace = clSystemColor + 15;
constexpr TColor clGrayText = clSystemColor + 17;
constexpr TColor clInfoBk = clSystemColor + 24;

// Red is the lowest byte: ColorRed(clMaroon) is 0x80, and so is ColorBlue(clNavy).
constexpr uint8_t ColorRed(TColor c) { return c & 0xFF; }
constexpr uint8_t ColorGreen(TColor c) { return (c >> 8) & 0xFF; }
constexpr uint8_t ColorBlue(TColor c) { return (c >> 16) & 0xFF; }
// RGBColor(0x80, 0, 0) equals clMaroon, since red goes in the low byte.
constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
  return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// The values 0..3 are bit indexes in TFontStyles, so {fsBold, fsUnderline} has Bits() 5.
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = EnumSet<TFontStyle>;
