/*
 * Checks the enum-set type's membership, add, remove, intersection (operator *) and difference,
 * and that RGBColor packs red into the low byte and blue into the high byte of a TColor.
 */
#include "text/VelTypes.h"

#include <gtest/gtest.h>

TEST(EnumSet, IncludeExcludeAndSetAlgebra) {
  TFontStyles s{fsBold, fsUnderline};
  EXPECT_TRUE(s.Contains(fsBold));
  EXPECT_FALSE(s.Contains(fsItalic));
  s -= fsBold;
  s += fsStrikeOut;
  EXPECT_EQ(s, (TFontStyles{fsUnderline, fsStrikeOut}));
  EXPECT_EQ((s * TFontStyles{fsUnderline}).Bits(), TFontStyles{fsUnderline}.Bits());
  EXPECT_TRUE((s - s).Empty());
}

TEST(Colors, ComponentsOfBGRValue) {
  const TColor c = RGBColor(0x12, 0x34, 0x56);
  EXPECT_EQ(c, 0x563412u);
  EXPECT_EQ(ColorRed(c), 0x12);
  EXPECT_EQ(ColorGreen(c), 0x34);
  EXPECT_EQ(ColorBlue(c), 0x56);
}
