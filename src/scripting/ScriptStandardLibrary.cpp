/*
 * Registers the run-time library that every script gets into a TScriptLibrary. It adds the
 * TCharSet set type, the TPoint and TRect records and the MaxInt and Pi constants, then the
 * routine groups from the separate part functions, and finally Point, Rect, the editor's word
 * functions and the message and exception routines. Each routine is a signature string paired with
 * a lambda that reads its arguments from the TScriptCall by position and writes c.Result. The
 * helpers at the top convert script sets to TCharSet, build TPoint and TRect values, move strings
 * between the ANSI code page and UTF-8, and format reals.
 */
#include "scripting/ScriptStandardLibrary.h"

#include <charconv>

#include "scripting/ScriptStringList.h"
#include "text/CodePage.h"

// Tests each of the 256 possible members once, so only bit positions 0 to 255 of the script set
// carry over.
TCharSet ToCharSet(const TScriptSet& set) {
  TCharSet out;
  for (int b = 0; b < 256; ++b)
    if (set.test(static_cast<size_t>(b))) out.Include(static_cast<uint8_t>(b));
  return out;
}

// The aggregate holds its elements in the order the record fields are registered below: X then Y
// here, and Left, Top, Right, Bottom in MakeRect.
TScriptValue MakePoint(int64_t x, int64_t y) { return TScriptAggregate(TScriptArray{TScriptValue(x), TScriptValue(y)}); }

TScriptValue MakeRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return TScriptAggregate(TScriptArray{TScriptValue(left), TScriptValue(top), TScriptValue(right), TScriptValue(bottom)});
}

std::string ScriptToFileName(std::string_view text) { return CodePage::Ansi().ToUtf8(text); }

std::string FileNameToScript(std::string_view name) { return CodePage::Ansi().FromUtf8(name); }

// Formats with 15 significant digits in general format, so 0.1 stays "0.1" and 1e20 comes out as
// "1e+20" before the exponent is rewritten; text without an exponent is returned as is.
std::string ScriptFloatToStr(double value) {
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, r.ptr);
  // Delphi writes exponents as "E+20" → "E20", "e-05" → "E-5".
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  std::string sign;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    if (exponent[0] == '-') sign = "-";
    exponent.erase(0, 1);
  }
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return mantissa + "E" + sign + exponent;
}

void AddStandardLibrary(TScriptLibrary& lib) {
  // The record fields and MaxInt share the library's Integer type. MaxInt is the 32-bit maximum
  // even though script integers are held as int64_t.
  const TScriptType* integer = lib.Integer();
  lib.AddSet("TCharSet", lib.Char());
  lib.AddRecord("TPoint", {{"X", integer}, {"Y", integer}});
  lib.AddRecord("TRect", {{"Left", integer}, {"Top", integer}, {"Right", integer}, {"Bottom", integer}});
  lib.AddConstant("MaxInt", integer, int64_t{INT32_MAX});
  lib.AddConstant("Pi", lib.Float(), 3.14159265358979323846);

  // AddStringListClasses runs before SplitWord is registered, and SplitWord's signature uses
  // TStrings.
  AddStringRoutines(lib);
  AddNumberRoutines(lib);
  AddDateRoutines(lib);
  AddFileRoutines(lib);
  AddStringListClasses(lib);

  lib.AddFunction("function Point(X, Y : Integer) : TPoint", [](TScriptCall& c) { c.Result = MakePoint(c.Int(0), c.Int(1)); });
  lib.AddFunction("function Rect(Left, Top, Right, Bottom : Integer) : TRect",
                  [](TScriptCall& c) { c.Result = MakeRect(c.Int(0), c.Int(1), c.Int(2), c.Int(3)); });

  // The editor's string functions.
  lib.AddFunction("procedure SplitWord(const AValue : string; ADelimiter : TCharSet; AWords : TStrings)",
                  [](TScriptCall& c) {
                    // The list argument is resolved first, so a nil or freed list raises its
                    // script exception before any splitting happens. Assign then replaces the
                    // whole content and sorts it when the list is Sorted.
                    auto& list = ScriptStringList(c, 2);
                    std::vector<std::string> words;
                    SplitWord(c.Str(0), ToCharSet(c.Set(1)), words);
                    list.Assign(words);
                  });
  lib.AddFunction("function GetWord(const AValue : String; AIndex : Integer; ADelimiter : TCharSet) : String",
                  [](TScriptCall& c) {
                    c.Result = GetWord(c.Str(0), static_cast<int>(c.Int(1)), ToCharSet(c.Set(2)));
                  });
  lib.AddFunction("function GetWordCount(const AValue : String; ADelimiter : TCharSet) : Integer",
                  [](TScriptCall& c) { c.Result = GetWordCount(c.Str(0), ToCharSet(c.Set(1))); });
  lib.AddFunction("function ExpandTab(const Str : string; const TabSize : Integer) : string",
                  [](TScriptCall& c) { c.Result = ExpandTab(c.Str(0), static_cast<int>(c.Int(1))); });

  // DebugOutput and ShowMessage do nothing when the context has no callback set, so a host may
  // leave either one unset.
  lib.AddFunction("procedure DebugOutput(const AMsg : string)", [](TScriptCall& c) {
    if (c.Ctx.DebugOutput) c.Ctx.DebugOutput(c.Str(0));
  });
  lib.AddFunction("procedure ShowMessage(const Msg : string)", [](TScriptCall& c) {
    if (c.Ctx.ShowMessage) c.Ctx.ShowMessage(c.Str(0));
  });
  // Returns the message of the innermost exception being handled, which is the back of
  // Ctx.Handling that try-except handlers push. Outside a handler, or when the handled object is
  // not a TScriptExceptionObject, the result is an empty string.
  lib.AddFunction("function GetExceptionMessage : string", [](TScriptCall& c) {
    std::string text;
    if (!c.Ctx.Handling.empty())
      if (auto* e = dynamic_cast<TScriptExceptionObject*>(c.Ctx.Handling.back().Object.get())) text = e->Message;
    c.Result = text;
  });
  // Raises a script EAbort, which a script try-except can catch like any other script exception.
  lib.AddFunction("procedure Abort", [](TScriptCall& c) { c.Ctx.Raise("EAbort", "Operation aborted"); });
}
