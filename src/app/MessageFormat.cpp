/*
 * Formats catalogue texts without printf. FormatMessage walks the format and ParseSpec reads each
 * specification. Convert checks that specification against the argument's kind and hands it to
 * FormatInteger or FormatFloat, and Pad then applies the width in UTF-8 characters. Arguments are
 * consumed through one shared index, which ParseSpec may move for "%1:s" or advance for '*'.
 * FormatConversions runs the same parser with no arguments to list the conversion each argument
 * position gets.
 */
#include "app/MessageFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>

namespace {

// A hostile language file must not make us allocate gigabytes for "%999999999d".
constexpr int MaxWidth = 1024;

// A precision of -1 means none was given; a conversion of 0 means the format ended before a
// letter.
struct Spec {
  bool leftJustify = false;
  bool zeroPad = false;
  int width = 0;
  int precision = -1;
  char conversion = 0;
};

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives the number of
// characters: "가a" is 4 bytes but 2 characters.
size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The first `chars` characters of s, never cutting a multi-byte sequence.
std::string_view Utf8Prefix(std::string_view s, size_t chars) {
  size_t seen = 0;
  // Returns at the lead byte of character number chars+1. With chars 1, "가a" yields the 3-byte
  // "가"; a shorter string comes back whole.
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == chars) return s.substr(0, i);
      ++seen;
    }
  }
  return s;
}

// Width counts characters, so "가" with width 3 gets two leading spaces. Zero padding applies only
// to numeric bodies; text given the '0' flag is padded with spaces.
void Pad(std::string& out, std::string_view body, const Spec& conv, bool numeric) {
  const size_t len = Utf8Length(body);
  const size_t width = static_cast<size_t>(conv.width);
  if (len >= width) {
    out += body;
    return;
  }
  const size_t fill = width - len;
  if (conv.leftJustify) {
    out += body;
    out.append(fill, ' ');
  } else if (conv.zeroPad && numeric) {
    // Zeros go after the sign.
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
      // Worked example: -5 with "%05d" has length 2 and fill 3, giving "-0005".
      out += body[0];
      body.remove_prefix(1);
    }
    out.append(fill, '0');
    out += body;
  } else {
    out.append(fill, ' ');
    out += body;
  }
}

std::string Digits(uint64_t v, int base, bool upper) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, base);
  std::string s(buf, r.ptr);
  if (upper)
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string FormatInteger(const TMsgArg& a, const Spec& conv) {
  bool negative = false;
  uint64_t magnitude = 0;
  if (a.IsSigned()) {
    const int64_t v = a.Signed();
    negative = v < 0;
    // Negating in unsigned arithmetic keeps INT64_MIN from overflowing, since its magnitude 2^63
    // fits in uint64_t.
    magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  } else {
    magnitude = a.Unsigned();
  }
  std::string body;
  switch (conv.conversion) {
    case 'x':
    case 'X': {
      uint64_t bits = magnitude;
      if (negative) {  // two's complement, in 32 bits when the value fits there
        const int64_t v = a.Signed();
        // For example, -1 prints as ffffffff, while a value below INT32_MIN keeps all 64 bits.
        bits = v >= INT32_MIN ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
      }
      body = Digits(bits, 16, conv.conversion == 'X');
      negative = false;
      break;
    }
    case 'u':
      if (negative) {  // as C does for a negative int
        const int64_t v = a.Signed();
        // For example, -1 with %u prints 4294967295.
        body = Digits(v >= INT32_MIN ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v), 10, false);
        negative = false;
        break;
      }
      [[fallthrough]];
    default:
      body = Digits(magnitude, 10, false);
  }
  // Precision is a minimum digit count, and the zeros go before the sign is added, so -5 with
  // "%.3d" gives "-005".
  if (conv.precision > static_cast<int>(body.size()))
    body.insert(0, std::min(conv.precision, MaxWidth) - body.size(), '0');
  if (negative) body.insert(0, 1, '-');
  return body;
}

std::string FormatFloat(double v, const Spec& conv) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  std::chars_format fmt = std::chars_format::general;
  // Precision defaults to 6 as in C and is capped at 60. 'f' is fixed, 'e' is scientific, and any
  // other letter is general, where a precision of 0 is taken as 1.
  int precision = conv.precision < 0 ? 6 : std::min(conv.precision, 60);
  switch (conv.conversion) {
    case 'f': fmt = std::chars_format::fixed; break;
    case 'e': fmt = std::chars_format::scientific; break;
    default:
      if (precision == 0) precision = 1;
  }
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
  // If to_chars fails, the shortest round-trip text from ToText is used instead.
  if (r.ec != std::errc()) return TMsgArg(v).ToText();
  std::string s(buf, r.ptr);
  if (conv.conversion == 'G' || conv.conversion == 'E')
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Marker(char conversion, std::string_view detail) {
  std::string m = "%!";
  m += conversion;
  m += '(';
  m += detail;
  m += ')';
  return m;
}

// strchr also finds the string's terminating null, so c == 0 must be excluded explicitly.
bool IsConversion(char c) { return std::strchr("sdiuxXgGfeE", c) != nullptr && c != 0; }

// Reads flags, width and precision at format[pos]; leaves pos on the conversion letter.
// '*' takes an integer argument; a wrong one becomes 0.
Spec ParseSpec(std::string_view format, size_t& pos, std::span<const TMsgArg> args, size_t& next) {
  Spec conv;
  // "%1:s": an argument index, as the class library's Format has it, so a translation can put
  // the arguments in another order; the following conversions go on from that argument.
  size_t digitsEnd = pos;
  while (digitsEnd < format.size() && std::isdigit(static_cast<unsigned char>(format[digitsEnd]))) ++digitsEnd;
  // At most three digits followed by ':' count as an argument index. Otherwise the digits are read
  // again below as a width, so "%10d" stays a width. For example, "%1:s %s" takes argument 1 and
  // then argument 2.
  if (digitsEnd > pos && digitsEnd < format.size() && format[digitsEnd] == ':' && digitsEnd - pos <= 3) {
    next = static_cast<size_t>(std::stoi(std::string(format.substr(pos, digitsEnd - pos))));
    pos = digitsEnd + 1;
  }
  // A '*' past the last argument consumes nothing, and a non-integer argument is consumed and
  // yields 0. Unsigned values are capped before the cast so a huge one cannot wrap negative, and
  // the result is clamped to ±MaxWidth.
  auto starValue = [&]() {
    if (next >= args.size() || !args[next].IsInteger()) {
      if (next < args.size()) ++next;
      return 0;
    }
    const TMsgArg& a = args[next++];
    const int64_t v = a.IsSigned() ? a.Signed() : static_cast<int64_t>(std::min<uint64_t>(a.Unsigned(), MaxWidth));
    return static_cast<int>(std::clamp<int64_t>(v, -MaxWidth, MaxWidth));
  };
  // '+', ' ' and '#' are accepted and ignored.
  for (; pos < format.size(); ++pos) {
    if (format[pos] == '-') conv.leftJustify = true;
    else if (format[pos] == '0') conv.zeroPad = true;
    else if (format[pos] != '+' && format[pos] != ' ' && format[pos] != '#') break;
  }
  if (pos < format.size() && format[pos] == '*') {
    conv.width = starValue();
    // A negative width from '*' means left-justify, as in C.
    if (conv.width < 0) {
      conv.leftJustify = true;
      conv.width = -conv.width;
    }
    ++pos;
  } else {
    while (pos < format.size() && std::isdigit(static_cast<unsigned char>(format[pos])))
      conv.width = std::min(conv.width * 10 + (format[pos++] - '0'), MaxWidth);
  }
  if (pos < format.size() && format[pos] == '.') {
    ++pos;
    conv.precision = 0;
    if (pos < format.size() && format[pos] == '*') {
      conv.precision = starValue();
      ++pos;
    } else {
      while (pos < format.size() && std::isdigit(static_cast<unsigned char>(format[pos])))
        conv.precision = std::min(conv.precision * 10 + (format[pos++] - '0'), MaxWidth);
    }
  }
  // pos is left on the conversion letter, and the caller's loop increment steps past it.
  if (pos < format.size()) conv.conversion = format[pos];
  return conv;
}

// Text goes only to 's' and integers only to the integer letters, while the float letters take any
// number. A mismatch returns a marker holding the value, e.g. "%!d(abc)". numeric tells Pad
// whether zero padding may apply.
std::string Convert(const Spec& conv, const TMsgArg& a, bool& numeric) {
  numeric = false;
  switch (conv.conversion) {
    case 's':
      if (!a.IsText()) return Marker(conv.conversion, a.ToText());
      if (conv.precision >= 0) return std::string(Utf8Prefix(a.Text(), static_cast<size_t>(conv.precision)));
      return a.Text();
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
      if (!a.IsInteger()) return Marker(conv.conversion, a.ToText());
      numeric = true;
      return FormatInteger(a, conv);
    default:  // floats take integers too: a count shown as "%g" is harmless
      if (a.IsText()) return Marker(conv.conversion, a.Text());
      numeric = true;
      return FormatFloat(a.IsFloat() ? a.Float()
                         : a.IsSigned() ? static_cast<double>(a.Signed())
                                        : static_cast<double>(a.Unsigned()),
                         conv);
  }
}

}  // namespace

// Floats use to_chars's shortest form that reads back to the same double.
std::string TMsgArg::ToText() const {
  if (IsText()) return Text();
  if (IsSigned()) return std::to_string(Signed());
  if (IsUnsigned()) return std::to_string(Unsigned());
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, Float());
  return std::string(buf, r.ptr);
}

// Walks the format like FormatMessage but with no arguments, so '*' never moves the position.
// Positions that no conversion reaches stay '?': "%1:s" gives {'?', 's'}.
std::vector<char> FormatConversions(std::string_view format) {
  std::vector<char> kinds;  // by argument position
  std::vector<TMsgArg> none;
  size_t next = 0;
  for (size_t pos = 0; pos < format.size(); ++pos) {
    if (format[pos] != '%') continue;
    ++pos;
    if (pos >= format.size()) break;
    if (format[pos] == '%') continue;
    const Spec conv = ParseSpec(format, pos, none, next);
    if (!conv.conversion) continue;
    if (!IsConversion(conv.conversion)) {
      kinds.push_back(conv.conversion);  // shows up as a difference against a sound text
      continue;
    }
    if (kinds.size() <= next) kinds.resize(next + 1, '?');
    kinds[next++] = conv.conversion;
  }
  return kinds;
}

std::string FormatMessage(std::string_view format, std::span<const TMsgArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t next = 0;
  for (size_t pos = 0; pos < format.size(); ++pos) {
    const char c = format[pos];
    if (c != '%') {
      out += c;
      continue;
    }
    if (pos + 1 >= format.size()) {  // a lone '%' at the end stays as it is
      out += '%';
      break;
    }
    if (format[pos + 1] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    ++pos;
    // ParseSpec may move next (for "%1:s" or '*'), so the argument is chosen only after parsing.
    const Spec conv = ParseSpec(format, pos, args, next);
    // An unknown letter prints as "%!" plus the letter and consumes no argument of its own,
    // although a '*' before it has already taken one. When the format ends inside a specification,
    // only "%!" is written.
    if (!IsConversion(conv.conversion)) {
      out += "%!";
      if (conv.conversion) out += conv.conversion;
      continue;
    }
    if (next >= args.size()) {
      out += Marker(conv.conversion, "missing");
      continue;
    }
    bool numeric = false;
    const std::string body = Convert(conv, args[next++], numeric);
    Pad(out, body, conv, numeric);
  }
  return out;
}
