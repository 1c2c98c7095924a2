// String routines of the run-time library. Strings are byte strings; positions are 1-based.
#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdint>

#include "app/MessageFormat.h"
#include "scripting/ScriptStandardLibrary.h"
#include "text/CodePage.h"

namespace {

// The part of s from 1-based index, count bytes long, clamped like Delphi's Copy.
std::string SubString(const std::string& s, int64_t index, int64_t count) {
  // An index below 1 moves to 1 without shortening count, so Copy('abcdef', 0, 2) gives 'ab'; an
  // index past the end or a count of 0 or less gives ''.
  if (index < 1) index = 1;
  if (count <= 0 || index > static_cast<int64_t>(s.size())) return {};
  const auto from = static_cast<size_t>(index - 1);
  // count is clamped to the bytes left after index, so the MaxInt default takes the rest of the
  // string.
  return s.substr(from, static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(s.size() - from))));
}

// Every byte up to and including the space counts as blank, control characters too; the uint8_t
// cast keeps bytes 128..255, such as UTF-8 sequences, from being trimmed.
std::string TrimText(const std::string& s, bool left, bool right) {
  size_t b = 0, e = s.size();
  if (left)
    while (b < e && static_cast<uint8_t>(s[b]) <= ' ') ++b;
  if (right)
    while (e > b && static_cast<uint8_t>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Only ASCII letters change; every other byte passes through, unlike the code-page routines used
// by AnsiUpperCase and AnsiLowerCase.
std::string AsciiCase(std::string s, bool upper) {
  for (char& c : s) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Reduces compare results to -1, 0 or 1.
int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Delphi's %x writes capital digits.
std::string DelphiFormat(std::string format) {
  // Steps over each spec's index, flags, width and precision to its type letter, turning "%4x"
  // into "%4X"; in "%%" the second '%' is skipped as k.
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    size_t k = i + 1;
    while (k < format.size() && (std::isdigit(static_cast<unsigned char>(format[k])) || format[k] == '-' ||
                                 format[k] == '.' || format[k] == ':' || format[k] == '*'))
      ++k;
    if (k < format.size() && format[k] == 'x') format[k] = 'X';
    i = k;
  }
  return format;
}

// Integers pass as long long, reals and strings as they are, objects as their class name, and
// anything else as an empty string.
TMsgArg FormatArg(const TScriptValue& v) {
  if (v.IsInt()) return TMsgArg(static_cast<long long>(v.Int()));
  if (v.IsFloat()) return TMsgArg(v.Float());
  if (v.IsStr()) return TMsgArg(v.Str());
  if (v.Obj()) return TMsgArg(v.Obj()->Class()->Name());
  return TMsgArg("");
}

// FormatFloat for the common patterns: '0', '#', '.', ',' and literal text around them.
std::string FormatFloatText(const std::string& format, double value) {
  const size_t first = format.find_first_of("0#.,");
  if (first == std::string::npos) return format;
  const size_t last = format.find_last_of("0#.,");
  const std::string prefix = format.substr(0, first), suffix = format.substr(last + 1);
  const std::string body = format.substr(first, last - first + 1);
  const size_t dot = body.find('.');
  const std::string intPart = body.substr(0, dot);
  const std::string fracPart = dot == std::string::npos ? std::string() : body.substr(dot + 1);
  // Worked through "#,##0.0#" with 1234.5: at most two decimals, at least one, one forced integer
  // digit, and grouping on.
  const int maxDecimals = static_cast<int>(std::count_if(fracPart.begin(), fracPart.end(), [](char c) { return c == '0' || c == '#'; }));
  const int minDecimals = static_cast<int>(std::count(fracPart.begin(), fracPart.end(), '0'));
  const int minInt = static_cast<int>(std::count(intPart.begin(), intPart.end(), '0'));
  const bool thousands = intPart.find(',') != std::string::npos;
  char buffer[400];
  // The absolute value is written with the largest decimal count, capped at 40, and the sign is
  // added at the end; 1234.5 becomes "1234.50".
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -value : value,
                                     std::chars_format::fixed, std::min(maxDecimals, 40));
  if (written.ec != std::errc()) return ScriptFloatToStr(value);
  std::string digits(buffer, written.ptr);
  std::string whole = digits.substr(0, digits.find('.'));
  std::string frac = digits.find('.') == std::string::npos ? std::string() : digits.substr(digits.find('.') + 1);
  while (static_cast<int>(frac.size()) > minDecimals && !frac.empty() && frac.back() == '0') frac.pop_back();
  // With no '0' before the dot, a zero integer part vanishes, so "#.##" formats 0.5 as ".5".
  if (whole == "0" && minInt == 0) whole.clear();
  while (static_cast<int>(whole.size()) < minInt) whole.insert(0, "0");
  if (thousands)
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), ",");
  std::string out = whole;
  if (!frac.empty()) out += "." + frac;
  // A minus is shown only if a nonzero digit remains, so -0.001 with "0.00" gives "0.00".
  const bool negative = value < 0 && out.find_first_not_of("0.,") != std::string::npos;
  return prefix + (negative ? "-" : "") + out + suffix;
}

}  // namespace

void AddStringRoutines(TScriptLibrary& lib) {
  lib.AddFunction("function Copy(const S : string; Index : Integer; Count : Integer = MaxInt) : string",
                  [](TScriptCall& c) { c.Result = SubString(c.Str(0), c.Int(1), c.Int(2)); });
  lib.AddFunction("function Pos(const SubStr, S : string) : Integer",
                  [](TScriptCall& c) { c.Result = PosFrom(c.Str(0), c.Str(1), 1); });
  lib.AddFunction("function PosEx(const SubStr, S : string; Offset : Integer = 1) : Integer",
                  [](TScriptCall& c) { c.Result = PosFrom(c.Str(0), c.Str(1), static_cast<int>(c.Int(2))); });
  lib.AddFunction("procedure Delete(var S : string; Index, Count : Integer)", [](TScriptCall& c) {
    std::string& s = c.Var(0).StrRef();
    const int64_t index = c.Int(1), count = c.Int(2);
    // An index outside 1..Length(S) or a count of 0 or less leaves S alone; std::string::erase
    // stops a longer count at the end.
    if (index < 1 || index > static_cast<int64_t>(s.size()) || count <= 0) return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  });
  lib.AddFunction("procedure Insert(const Source : string; var S : string; Index : Integer)", [](TScriptCall& c) {
    const std::string source = c.Str(0);
    std::string& s = c.Var(1).StrRef();
    // The index is clamped, so 0 or below prepends and anything past the end appends.
    const int64_t index = std::clamp<int64_t>(c.Int(2), 1, static_cast<int64_t>(s.size()) + 1);
    s.insert(static_cast<size_t>(index - 1), source);
  });
  lib.AddFunction("function UpperCase(const S : string) : string", [](TScriptCall& c) { c.Result = AsciiCase(c.Str(0), true); });
  lib.AddFunction("function LowerCase(const S : string) : string", [](TScriptCall& c) { c.Result = AsciiCase(c.Str(0), false); });
  lib.AddFunction("function AnsiUpperCase(const S : string) : string",
                  [](TScriptCall& c) { c.Result = CodePage::Ansi().UpperCase(c.Str(0)); });
  lib.AddFunction("function AnsiLowerCase(const S : string) : string",
                  [](TScriptCall& c) { c.Result = CodePage::Ansi().LowerCase(c.Str(0)); });
  lib.AddFunction("function UpCase(Ch : Char) : Char", [](TScriptCall& c) {
    const int64_t ch = c.Int(0);
    // Only a..z change; other codes pass through.
    c.Result = ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
  });
  lib.AddFunction("function Trim(const S : string) : string", [](TScriptCall& c) { c.Result = TrimText(c.Str(0), true, true); });
  lib.AddFunction("function TrimLeft(const S : string) : string", [](TScriptCall& c) { c.Result = TrimText(c.Str(0), true, false); });
  lib.AddFunction("function TrimRight(const S : string) : string", [](TScriptCall& c) { c.Result = TrimText(c.Str(0), false, true); });
  lib.AddFunction("function StringOfChar(Ch : Char; Count : Integer) : string", [](TScriptCall& c) {
    // Counts above the limit raise EOutOfMemory before allocating; a negative count gives an empty
    // string.
    if (c.Int(1) > MaxScriptStringLength) c.Ctx.Raise("EOutOfMemory", "Out of memory: the string is too long");
    c.Result = std::string(static_cast<size_t>(std::max<int64_t>(c.Int(1), 0)), static_cast<char>(c.Int(0)));
  });
  lib.AddFunction("function QuotedStr(const S : string) : string",
                  [](TScriptCall& c) { c.Result = "'" + ReplaceString(c.Str(0), "'", "''", rfReplaceAll) + "'"; });
  lib.AddFunction("function CompareStr(const S1, S2 : string) : Integer",
                  [](TScriptCall& c) { c.Result = Sign(c.Str(0).compare(c.Str(1))); });
  lib.AddFunction("function CompareText(const S1, S2 : string) : Integer", [](TScriptCall& c) {
    // Both sides are upper-cased in ASCII and compared bytewise, so case is ignored only for
    // letters A..Z.
    c.Result = Sign(AsciiCase(c.Str(0), true).compare(AsciiCase(c.Str(1), true)));
  });
  lib.AddFunction("function SameText(const S1, S2 : string) : Boolean",
                  [](TScriptCall& c) { c.Result = SameTextAscii(c.Str(0), c.Str(1)); });
  lib.AddFunction("function AnsiCompareText(const S1, S2 : string) : Integer",
                  [](TScriptCall& c) { c.Result = Sign(CompareTextLocale(c.Str(0), c.Str(1), ctlIgnoreCase)); });
  lib.AddFunction("function AnsiCompareStr(const S1, S2 : string) : Integer",
                  [](TScriptCall& c) { c.Result = Sign(CompareTextLocale(c.Str(0), c.Str(1), 0)); });

  // The enum order puts rfReplaceAll at set bit 0 and rfIgnoreCase at bit 1, which StringReplace
  // maps onto the native flags below.
  const TScriptType* flag = lib.AddEnum("TReplaceFlag", {"rfReplaceAll", "rfIgnoreCase"});
  lib.AddSet("TReplaceFlags", flag);
  lib.AddFunction("function StringReplace(const S, OldPattern, NewPattern : string; Flags : TReplaceFlags) : string",
                  [](TScriptCall& c) {
                    const TScriptSet flags = c.Set(3);
                    c.Result = ReplaceString(c.Str(0), c.Str(1), c.Str(2),
                                             (flags.test(0) ? ::rfReplaceAll : 0) | (flags.test(1) ? ::rfIgnoreCase : 0));
                  });
  lib.AddFunction("function Format(const Fmt : string; const Args : array of const) : string", [](TScriptCall& c) {
    std::vector<TMsgArg> args;
    // When argument 1 holds no array, the format gets no arguments.
    if (TScriptArrayPtr values = c.Arg(1).Arr())
      for (const TScriptValue& v : *values) args.push_back(FormatArg(v));
    c.Result = FormatMessage(DelphiFormat(c.Str(0)), std::span<const TMsgArg>(args));
  });
  lib.AddFunction("function FormatFloat(const Format : string; Value : Extended) : string",
                  [](TScriptCall& c) { c.Result = FormatFloatText(c.Str(0), c.Float(1)); });
}
