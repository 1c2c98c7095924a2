// File-name routines. Names are split at "/" only; the file system sees them in UTF-8.
#include "scripting/ScriptStandardLibrary.h"
#include "text/FileIO.h"

namespace {

// Index just past the last '/', or 0 when there is none: "a/b.txt" gives 2, splitting it into "a/"
// and "b.txt".
size_t NameStart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// A dot counts only inside the name part, so "dir.x/file" has no extension; the returned index
// keeps the dot with the extension, or is the length when there is none.
size_t ExtensionStart(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < NameStart(path) ? path.size() : dot;
}

}  // namespace

void AddFileRoutines(TScriptLibrary& lib) {
  lib.AddFunction("function FileExists(const FileName : string) : Boolean",
                  [](TScriptCall& c) { c.Result = ExistingFile(ScriptToFileName(c.Str(0))); });
  lib.AddFunction("function DirectoryExists(const Directory : string) : Boolean",
                  [](TScriptCall& c) { c.Result = DirectoryExists(ScriptToFileName(c.Str(0))); });
  lib.AddFunction("function ExtractFileName(const FileName : string) : string",
                  [](TScriptCall& c) { c.Result = c.Str(0).substr(NameStart(c.Str(0))); });
  lib.AddFunction("function ExtractFilePath(const FileName : string) : string",
                  [](TScriptCall& c) { c.Result = c.Str(0).substr(0, NameStart(c.Str(0))); });
  lib.AddFunction("function ExtractFileExt(const FileName : string) : string",
                  [](TScriptCall& c) { c.Result = c.Str(0).substr(ExtensionStart(c.Str(0))); });
  lib.AddFunction("function ChangeFileExt(const FileName, Extension : string) : string",
                  [](TScriptCall& c) { c.Result = c.Str(0).substr(0, ExtensionStart(c.Str(0))) + c.Str(1); });
  lib.AddFunction("function IncludeTrailingPathDelimiter(const S : string) : string", [](TScriptCall& c) {
    const std::string& s = c.Str(0);
    // An empty string becomes "/".
    c.Result = !s.empty() && s.back() == '/' ? s : s + "/";
  });
  lib.AddFunction("function ExcludeTrailingPathDelimiter(const S : string) : string", [](TScriptCall& c) {
    std::string s = c.Str(0);
    // A lone "/" is kept, because only strings longer than one character lose a trailing slash.
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    c.Result = s;
  });
}
