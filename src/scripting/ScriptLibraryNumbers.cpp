// Number routines of the run-time library: conversions to and from text, and arithmetic.
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "scripting/ScriptStandardLibrary.h"

namespace {

// Delphi's integer syntax: optional blanks and sign, decimal digits or "$" and hex digits.
bool ParseInteger(const std::string& text, int64_t low, int64_t high, int64_t& out) {
  // Leading blanks and tabs are skipped, but any trailing text fails the parse because from_chars
  // must reach the end.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // The sign comes before the hex prefix, so "-$10" parses as -16.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A lone sign or prefix with no digits fails.
  if (i >= text.size()) return false;
  uint64_t magnitude = 0;
  // Parsing an unsigned magnitude makes a second sign, as in "--5", a failure.
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  // The magnitude may reach 2^63 only when negative, so "-9223372036854775808" fits while the same
  // digits unsigned fail.
  if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1u : 0u)) return false;
  // Negating in unsigned arithmetic keeps INT64_MIN from overflowing.
  const int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  // Hexadecimal text may spell a negative 32-bit value ($FFFFFFFF = -1).
  if (base == 16 && high == INT32_MAX && !negative && magnitude <= UINT32_MAX) {
    out = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    return true;
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

// With a default, a failed parse returns argument 1; otherwise EConvertError is raised, quoting
// the text.
void StrToIntCall(TScriptCall& c, int64_t low, int64_t high, bool withDefault) {
  int64_t v = 0;
  if (ParseInteger(c.Str(0), low, high, v)) c.Result = v;
  else if (withDefault) c.Result = c.Int(1);
  else c.Ctx.Raise("EConvertError", "'" + c.Str(0) + "' is not a valid integer value");
}

// nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5 gives 2
// and 3.5 gives 4.
double RoundHalfEven(double v) { return std::nearbyint(v); }

void CheckFinite(TScriptCall& c, double v) {
  if (!std::isfinite(v)) c.Ctx.Raise("EInvalidOp", "Invalid floating point operation");
}

}  // namespace

void AddNumberRoutines(TScriptLibrary& lib) {
  lib.AddFunction("function IntToStr(Value : Int64) : string", [](TScriptCall& c) { c.Result = std::to_string(c.Int(0)); });
  lib.AddFunction("function StrToInt(const S : string) : Integer",
                  [](TScriptCall& c) { StrToIntCall(c, INT32_MIN, INT32_MAX, false); });
  lib.AddFunction("function StrToIntDef(const S : string; Default : Integer) : Integer",
                  [](TScriptCall& c) { StrToIntCall(c, INT32_MIN, INT32_MAX, true); });
  lib.AddFunction("function StrToInt64(const S : string) : Int64",
                  [](TScriptCall& c) { StrToIntCall(c, INT64_MIN, INT64_MAX, false); });
  lib.AddFunction("function StrToInt64Def(const S : string; Default : Int64) : Int64",
                  [](TScriptCall& c) { StrToIntCall(c, INT64_MIN, INT64_MAX, true); });
  lib.AddFunction("function IntToHex(Value : Int64; Digits : Integer) : string", [](TScriptCall& c) {
    char buffer[32];
    // The cast to unsigned prints negatives in 64-bit two's complement, so -1 gives sixteen F
    // digits.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint64_t>(c.Int(0)), 16);
    std::string text(buffer, r.ptr);
    for (char& ch : text)
      if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
    // Digits only pads with leading zeros, at most to 64; a longer number is never cut.
    const int64_t digits = std::min<int64_t>(c.Int(1), 64);
    if (static_cast<int64_t>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    c.Result = text;
  });
  lib.AddFunction("function FloatToStr(Value : Extended) : string", [](TScriptCall& c) { c.Result = ScriptFloatToStr(c.Float(0)); });
  lib.AddFunction("function StrToFloat(const S : string) : Extended", [](TScriptCall& c) {
    // A NaN default marks a failed conversion, which then raises EConvertError.
    const double v = StrToFloatDefault(c.Str(0), std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(v)) c.Ctx.Raise("EConvertError", "'" + c.Str(0) + "' is not a valid floating point value");
    c.Result = v;
  });
  lib.AddFunction("function StrToFloatDef(const S : string; Default : Extended) : Extended",
                  [](TScriptCall& c) { c.Result = StrToFloatDefault(c.Str(0), c.Float(1)); });
  lib.AddFunction("function BoolToStr(B : Boolean; UseBoolStrs : Boolean = False) : string", [](TScriptCall& c) {
    const bool b = c.Bool(0);
    c.Result = c.Bool(1) ? (b ? "True" : "False") : (b ? "-1" : "0");
  });

  lib.AddFunction("function Abs(X : Int64) : Int64", [](TScriptCall& c) {
    const int64_t v = c.Int(0);
    // Negating in unsigned avoids signed overflow; INT64_MIN comes back as itself.
    c.Result = v < 0 ? static_cast<int64_t>(0 - static_cast<uint64_t>(v)) : v;
  });
  lib.AddFunction("function Abs(X : Extended) : Extended", [](TScriptCall& c) { c.Result = std::fabs(c.Float(0)); });
  lib.AddFunction("function Sqr(X : Int64) : Int64",
                  [](TScriptCall& c) { c.Result = static_cast<int64_t>(static_cast<uint64_t>(c.Int(0)) * static_cast<uint64_t>(c.Int(0))); });
  lib.AddFunction("function Sqr(X : Extended) : Extended", [](TScriptCall& c) { c.Result = c.Float(0) * c.Float(0); });
  lib.AddFunction("function Min(A, B : Int64) : Int64", [](TScriptCall& c) { c.Result = std::min(c.Int(0), c.Int(1)); });
  lib.AddFunction("function Min(A, B : Extended) : Extended", [](TScriptCall& c) { c.Result = std::min(c.Float(0), c.Float(1)); });
  lib.AddFunction("function Max(A, B : Int64) : Int64", [](TScriptCall& c) { c.Result = std::max(c.Int(0), c.Int(1)); });
  lib.AddFunction("function Max(A, B : Extended) : Extended", [](TScriptCall& c) { c.Result = std::max(c.Float(0), c.Float(1)); });
  lib.AddFunction("function Odd(X : Int64) : Boolean", [](TScriptCall& c) { c.Result = (c.Int(0) & 1) != 0; });

  using Fn = double (*)(double);
  // Each entry becomes a one-argument routine whose result must be finite, so Ln(0) or Sqrt(-1)
  // raise EInvalidOp instead of returning an infinity or NaN.
  const std::pair<const char*, Fn> real[] = {
      {"Sqrt", [](double x) { return std::sqrt(x); }}, {"Sin", [](double x) { return std::sin(x); }},
      {"Cos", [](double x) { return std::cos(x); }},   {"ArcTan", [](double x) { return std::atan(x); }},
      {"Exp", [](double x) { return std::exp(x); }},   {"Ln", [](double x) { return std::log(x); }},
      {"Int", [](double x) { return std::trunc(x); }}, {"Frac", [](double x) { return x - std::trunc(x); }},
  };
  for (const auto& [name, fn] : real) {
    // A plain function pointer is captured by value, because the table and the structured binding
    // live only until this function returns.
    Fn f = fn;
    lib.AddFunction(std::string("function ") + name + "(X : Extended) : Extended", [f](TScriptCall& c) {
      const double v = f(c.Float(0));
      CheckFinite(c, v);
      c.Result = v;
    });
  }
  lib.AddFunction("function Power(Base, Exponent : Extended) : Extended", [](TScriptCall& c) {
    const double v = std::pow(c.Float(0), c.Float(1));
    CheckFinite(c, v);
    c.Result = v;
  });
  // Round, Trunc, Ceil and Floor share one wrapper that checks the range before converting to
  // Int64.
  const std::pair<const char*, Fn> toInteger[] = {
      {"Round", RoundHalfEven},
      {"Trunc", [](double x) { return std::trunc(x); }},
      {"Ceil", [](double x) { return std::ceil(x); }},
      {"Floor", [](double x) { return std::floor(x); }},
  };
  for (const auto& [name, fn] : toInteger) {
    Fn f = fn;
    lib.AddFunction(std::string("function ") + name + "(X : Extended) : Int64", [f](TScriptCall& c) {
      const double v = f(c.Float(0));
      // The ±9.2e18 limit stays inside the Int64 range, so the cast is defined; Round(1e19) raises
      // EInvalidOp.
      if (!std::isfinite(v) || v < -9.2e18 || v > 9.2e18) c.Ctx.Raise("EInvalidOp", "Invalid floating point operation");
      c.Result = static_cast<int64_t>(v);
    });
  }
  lib.AddFunction("function Random(Range : Integer) : Integer", [](TScriptCall& c) {
    const int64_t range = c.Int(0);
    // A range of zero or below returns 0; otherwise the next generator value modulo range lies in
    // [0, range).
    c.Result = range <= 0 ? int64_t{0} : static_cast<int64_t>(c.Ctx.Random() % static_cast<uint64_t>(range));
  });
  lib.AddFunction("function Random : Extended", [](TScriptCall& c) {
    // Draws from the same context generator as Random(Range), giving a value in [0, 1).
    c.Result = std::uniform_real_distribution<double>(0.0, 1.0)(c.Ctx.Random);
  });
  lib.AddFunction("procedure Randomize", [](TScriptCall& c) {
    // The steady clock's tick count, truncated to unsigned, seeds the context generator.
    c.Ctx.Random.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  });
  lib.AddFunction("function GetTickCount : Cardinal", [](TScriptCall& c) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Truncated to 32 bits, the millisecond count wraps about every 49.7 days.
    c.Result = static_cast<int64_t>(static_cast<uint32_t>(ms.count()));
  });
}
