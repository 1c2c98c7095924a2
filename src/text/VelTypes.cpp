/*
 * Checks at compile time that a font-style set takes exactly one 64-bit word.
 */
#include "text/VelTypes.h"

static_assert(sizeof(EnumSet<TFontStyle>) == 8);
