/*
 * Formats one number by a user's format without handing it to printf. Parse walks the format once
 * and yields at most one conversion with its flags, width and precision. FormatNumber then builds
 * the field through IntegerBody or FloatBody and pads it to the width. The literal text on either
 * side of the field is copied with each "%%" reduced to '%'. An invalid format throws from Parse
 * before any output is made, while a value the conversion cannot show gives nullopt.
 */
#include "text/VelNumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "text/VelRegExpr.h"

namespace {

// Upper bounds for width and precision, checked digit by digit while they are read, so a huge
// field is rejected before it can overflow or allocate.
constexpr int MaxWidth = 100;
constexpr int MaxPrecision = 50;

struct Conversion {
  bool found = false;
  size_t start = 0;  // offset of '%'
  size_t end = 0;    // offset after the type letter
  bool leftAlign = false;
  bool zeroPad = false;
  int width = 0;
  int precision = -1;
  char type = 0;
  bool IsInteger() const { return type == 'd' || type == 'u' || type == 'x'; }
};

// Every parse error ends here, so the caller sees one message whether the format or its argument
// kind is at fault.
[[noreturn]] void Invalid(std::string_view format) {
  throw EVelFormatError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// Reads decimal digits from i and leaves i on the first non-digit; no digits give 0. With limit
// 100, "101" fails at its third digit.
int ReadNumber(std::string_view format, size_t& i, int limit) {
  int value = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    value = value * 10 + (format[i] - '0');
    if (value > limit) Invalid(format);
    ++i;
  }
  return value;
}

// One pass over the format: literal text, "%%", and at most one conversion.
Conversion Parse(std::string_view format) {
  Conversion conv;
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    // A second real conversion is an error, while "%%" pairs were skipped above and never reach
    // this point.
    if (conv.found) Invalid(format);
    conv.found = true;
    conv.start = i++;
    // The flags are read in the fixed order '-' then '0'. "%0-5d" sets zeroPad, reads no width and
    // then takes '-' as the type, which is invalid.
    if (i < format.size() && format[i] == '-') {
      conv.leftAlign = true;
      ++i;
    }
    if (i < format.size() && format[i] == '0') {
      conv.zeroPad = true;
      ++i;
    }
    conv.width = ReadNumber(format, i, MaxWidth);
    if (i < format.size() && format[i] == '.') {
      ++i;
      conv.precision = ReadNumber(format, i, MaxPrecision);
    }
    // A '%' that ends the format, such as "abc%" or "%5", has no type letter and is rejected.
    if (i >= format.size()) Invalid(format);
    const char t = format[i];
    if (t != 'd' && t != 'u' && t != 'x' && t != 'e' && t != 'f' && t != 'g' && t != 'n') Invalid(format);
    conv.type = t;
    conv.end = ++i;
  }
  return conv;
}

// to_chars writes lower-case hex digits, which are raised to upper case here, so 255 in base 16
// becomes "FF".
std::string Digits(uint64_t v, int base) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, base);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 32);
  return s;
}

std::optional<std::string> IntegerBody(const Conversion& conv, long double value, std::string& sign) {
  const long double t = std::trunc(value);
  // The range of int64: 2^63 itself is already outside.
  if (!std::isfinite(t) || t < -9223372036854775808.0L || t >= 9223372036854775808.0L) return std::nullopt;
  const int64_t n = static_cast<int64_t>(t);
  std::string digits;
  if (conv.type == 'd') {
    // The magnitude is negated in uint64, so INT64_MIN gives 2^63 without signed overflow.
    const uint64_t mag = n < 0 ? uint64_t(0) - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (n < 0) sign = "-";
    digits = Digits(mag, 10);
  } else {
    // Negative values show their 64-bit two's complement, as an unsigned conversion does.
    digits = Digits(static_cast<uint64_t>(n), conv.type == 'x' ? 16 : 10);
  }
  // Precision is a minimum digit count: "%.5d" of 42 gives "00042".
  if (conv.precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<size_t>(conv.precision) - digits.size(), '0');
  return digits;
}

// Inserts ',' every three digits of the integer part, counted from its right end. "1234567.89" has
// an integer length of 7 and gets commas before offsets 1 and 4, giving "1,234,567.89".
std::string GroupThousands(const std::string& body) {
  const size_t dot = body.find('.');
  const size_t intLen = dot == std::string::npos ? body.size() : dot;
  std::string out;
  for (size_t i = 0; i < intLen; ++i) {
    if (i > 0 && (intLen - i) % 3 == 0) out += ',';
    out += body[i];
  }
  out.append(body, intLen, std::string::npos);
  return out;
}

// Trailing zeros are stripped only from a mantissa that has a '.', so "100" stays as it is while
// "1.500e+10" becomes "1.5e+10".
std::string TrimFractionZeros(std::string s) {
  const size_t e = s.find_first_of("eE");
  std::string exp = e == std::string::npos ? std::string() : s.substr(e);
  std::string mant = e == std::string::npos ? s : s.substr(0, e);
  if (mant.find('.') != std::string::npos) {
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
  }
  return mant + exp;
}

std::optional<std::string> FloatBody(const Conversion& conv, long double value, std::string& sign) {
  if (!std::isfinite(value)) return std::nullopt;
  // signbit also catches -0.0, which is made positive but given no '-' sign, so it prints as
  // "0.00".
  if (std::signbit(value)) {
    value = -value;
    if (value != 0) sign = "-";
  }
  char buf[512];
  std::to_chars_result r{};
  switch (conv.type) {
    case 'e':
      // The default precisions are 6 for e, 15 for g and 2 for f and n. A g precision of 0 is
      // raised to 1.
      r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, conv.precision < 0 ? 6 : conv.precision);
      break;
    case 'g':
      r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                        conv.precision < 0 ? 15 : std::max(conv.precision, 1));
      break;
    default:  // f, n
      r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, conv.precision < 0 ? 2 : conv.precision);
      break;
  }
  // A conversion whose text does not fit the buffer, such as a huge long double in fixed notation,
  // fails here and gives nullopt.
  if (r.ec != std::errc()) return std::nullopt;
  std::string body(buf, r.ptr);
  if (conv.type == 'g') body = TrimFractionZeros(body);
  if (conv.type == 'n') body = GroupThousands(body);
  return body;
}

}  // namespace

bool IsIntegerNumberFormat(std::string_view format) {
  // Compiling this pattern replaces whatever expression the shared engine held and advances its
  // generation. A holder of a prepared search sees this and compiles again.
  TVelRegExpr& engine = SharedRegExpr();
  if (!engine.SetExpression("%[.0-9]*[dux]", false)) return false;
  return engine.Exec(format);
}

void CheckNumberFormat(std::string_view format) { Parse(format); }

std::optional<std::string> FormatNumber(std::string_view format, long double value) {
  const Conversion conv = Parse(format);
  std::string out;
  // Copies literal text and turns each "%%" into one '%'. This function does not re-check a lone
  // '%', because Parse has already accepted the format.
  auto appendLiteral = [&](std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      out += text[i];
      if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
  };
  if (!conv.found) {
    appendLiteral(format);
    return out;
  }
  // The parsed conversion decides the argument's kind. It agrees with IsIntegerNumberFormat
  // except where the pattern is fooled: it misses "%-5d" and takes the literal "%%d" for a
  // conversion; both would turn a valid format into an error.
  const bool integer = conv.IsInteger();
  std::string sign;
  std::optional<std::string> body = integer ? IntegerBody(conv, value, sign) : FloatBody(conv, value, sign);
  if (!body) return std::nullopt;
  std::string field = sign + *body;
  const int pad = conv.width - static_cast<int>(field.size());
  // Left alignment pads on the right and wins over zeroPad. Zero padding goes after the sign:
  // "%06d" of -42 turns "-42" into "-00042".
  if (pad > 0) {
    if (conv.leftAlign)
      field.append(static_cast<size_t>(pad), ' ');
    else if (conv.zeroPad)
      field.insert(sign.size(), static_cast<size_t>(pad), '0');
    else
      field.insert(0, static_cast<size_t>(pad), ' ');
  }
  appendLiteral(format.substr(0, conv.start));
  out += field;
  appendLiteral(format.substr(conv.end));
  return out;
}

// NaN and infinities are spelled out, because to_chars would give lower-case text. Finite values
// get at most 15 significant digits, with trailing fraction zeros removed.
std::string FormatBlockValue(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return TrimFractionZeros(std::string(buf, r.ptr));
}
