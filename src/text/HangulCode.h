// Conversion between the two Korean double-byte codes, Wansung (KS X 1001) and Johab.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum THangulDirection { ToJohab = 0, ToWansung = 1 };

std::string ConvertHangulCode(std::string_view text, THangulDirection direction);
void ConvertHangulCodeInPlace(std::string& text, THangulDirection direction);

// One pair; returns the pair unchanged when it has no counterpart. Value = lead * 256 + trail.
uint16_t WansungToJohab(uint16_t code);
uint16_t JohabToWansung(uint16_t code);
