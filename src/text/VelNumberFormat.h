// The small number formatter of auto-numbering and block filling. A user's format is parsed
// here and never handed to printf: literal text with at most one conversion
// %[-][0][width][.precision]type, types d u x (integers, x in upper-case hexadecimal) and
// e f g n (floating point), and "%%" for a percent sign. The decimal separator is '.', the
// thousands separator of n is ','.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/VelEditorTransformTypes.h"

// True when the format holds a match of "%[.0-9]*[dux]" (case-sensitive), tested with the
// shared regular-expression engine: the value is then truncated to a 64-bit integer.
bool IsIntegerNumberFormat(std::string_view format);

// Formats value by the format. An invalid format raises EVelFormatError; a value the
// conversion cannot show (not finite, outside the 64-bit range of an integer type) gives
// nullopt.
std::optional<std::string> FormatNumber(std::string_view format, long double value);

// Raises EVelFormatError when the format is invalid (what the commands check first).
void CheckNumberFormat(std::string_view format);

// A column block's sum or average for the user: up to 15 significant digits (what a double
// holds), no exponent unless the value needs one, no trailing zeros.
std::string FormatBlockValue(double value);
