// The run-time library every script has: string, number, date and file-name routines,
// TPoint and TRect, TStrings and TStringList, the string functions of the editor (SplitWord,
// GetWord, GetWordCount, ExpandTab) and DebugOutput.
#pragma once

#include <string>
#include <string_view>

#include "scripting/ScriptLibrary.h"
#include "text/VelStrUtils.h"

void AddStandardLibrary(TScriptLibrary& lib);

// --- the parts (one file each) ---
void AddStringRoutines(TScriptLibrary& lib);
void AddNumberRoutines(TScriptLibrary& lib);
void AddDateRoutines(TScriptLibrary& lib);
void AddFileRoutines(TScriptLibrary& lib);
void AddStringListClasses(TScriptLibrary& lib);

// --- conversions shared by the parts and the editor binding ---
TCharSet ToCharSet(const TScriptSet& set);
TScriptValue MakePoint(int64_t x, int64_t y);
TScriptValue MakeRect(int64_t left, int64_t top, int64_t right, int64_t bottom);
// Script strings are bytes in the ANSI code page; file names are UTF-8.
std::string ScriptToFileName(std::string_view text);
std::string FileNameToScript(std::string_view name);
// Delphi's text for an integer-like and a real value.
std::string ScriptFloatToStr(double value);
