// Value types of the editor's text transformation commands: sort scopes, case conversions,
// fill-block options and line alignment.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/VelTypes.h"

enum TVelEditorSortScope : uint8_t { aessEntire, aessFromCursor, aessSelectedBlock };

enum TVelTextConvertType : uint8_t { atctUpper, atctLower, atctInvert, atctCapitalize };

// Bit numbers as stored (one byte): the fill dialog keeps its last choice by these values.
enum TVelFillBlockOption : uint8_t {
  afboLeftAlign,
  afboRightALign,
  afboFillAll,
  afboUseAutoInc,
  afboIncDecOnly,
  afboOverwrite,
};
using TVelFillBlockOptions = EnumSet<TVelFillBlockOption>;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// Raised for a number format the formatter does not accept; the text is for the user.
class EVelFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
