// The function list's settings, section [CTAGS] of the settings file.
#pragma once

#include <string>

class TVelIniFile;

struct TFunctionListSettings {
  std::string Executable;  // the tags generator; empty: no list
  bool Active = true;
  int ChangeDelay = 500;  // milliseconds from a change of document to the rebuild
};

// A missing Executable key means the "ctags" found along $PATH (Debian's universal-ctags);
// an empty value stays empty. Active is "1" or "0", read as a number (any non-zero number is
// true, a text that is no number gives the default).
TFunctionListSettings ReadFunctionListSettings(const TVelIniFile& ini);
void WriteFunctionListSettings(TVelIniFile& ini, const TFunctionListSettings& settings);
