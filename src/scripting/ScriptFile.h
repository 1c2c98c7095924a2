// Script files (.qsc): the header lines that give a registered script its menu entry, the text
// of a new script, and the list of registered scripts in the settings file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "//@@ Author=…", "//@@ ShortCut=Ctrl+Shift+F1", "//@@ Title=…", "//@@ Icon=…" (ANSI text).
struct TScriptHeader {
  std::string Author;
  std::string ShortCut;
  std::string Title;
  std::string Icon;
};

// A script file's text in the ANSI code page, decoded like a document (a byte-order mark, or
// UTF-8 without one, is recognised), lines joined by LF. Raises EFileError.
std::string ReadScriptText(const std::string& fileName);

// A line counts when it holds a marker anywhere; its value is the line's second "="-separated
// word, trimmed (so "=Sort=All" gives "Sort"); the last line with a marker wins.
TScriptHeader ParseScriptHeader(std::string_view text);
// The header of a script file (UTF-8 name); a file that cannot be read gives an empty header.
TScriptHeader ReadScriptHeader(const std::string& fileName);
// The icon file of a header value: a name without folder lies in the script's folder (UTF-8).
std::string ScriptIconFile(const std::string& scriptFileName, const std::string& icon);

// The seven lines a new script starts with.
extern const char* const NewScriptText;
extern const char* const ScriptFileFilter;  // for the open and save dialogs
extern const char* const ScriptFileExtension;

// [Script] ScriptCount and Script1…ScriptN of the settings file: full file names in menu order.
std::vector<std::string> ReadRegisteredScripts(const std::string& iniFileName);
void WriteRegisteredScripts(const std::string& iniFileName, const std::vector<std::string>& files);
