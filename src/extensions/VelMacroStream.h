// The macro file: the step collection in the binary component-stream encoding.
//   0x0E, per step { 0x01, 0x07 "Command", 0x07 n name, [0x04 "Data" string], 0x00 }, 0x00
// Strings are written as type 6 (ASCII, 1-byte length), 12 (ASCII, 4-byte length), 20 (UTF-8)
// or 18 (UTF-16LE), whichever the text needs; steps hold ANSI text.
#pragma once

#include <string>
#include <string_view>

#include "extensions/VelEditorMacro.h"

std::string WriteMacroStream(const TVelMacro& macro);
// Throws EFileError naming fileName, the offset and what is wrong for a damaged stream; every
// length is checked against the bytes that remain before anything is read.
TVelMacro ReadMacroStream(std::string_view bytes, const std::string& fileName);
