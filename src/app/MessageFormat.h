// Typed formatting of catalogue texts. The format strings come from language files that users
// can edit, so they are never handed to printf: each conversion is checked against the kind of
// the argument it consumes, and a missing or mismatched argument shows up as a visible marker.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One argument of a catalogue message: text (UTF-8), a signed or unsigned integer, or a float.
class TMsgArg {
 public:
  TMsgArg(const char* text) : m_value(std::string(text ? text : "")) {}
  TMsgArg(std::string text) : m_value(std::move(text)) {}
  TMsgArg(std::string_view text) : m_value(std::string(text)) {}
  TMsgArg(int v) : m_value(int64_t{v}) {}
  TMsgArg(long v) : m_value(int64_t{v}) {}
  TMsgArg(long long v) : m_value(int64_t{v}) {}
  TMsgArg(unsigned v) : m_value(uint64_t{v}) {}
  TMsgArg(unsigned long v) : m_value(uint64_t{v}) {}
  TMsgArg(unsigned long long v) : m_value(uint64_t{v}) {}
  TMsgArg(double v) : m_value(v) {}
  // A bool or a char is almost always a caller's mistake; make it a compile error.
  TMsgArg(bool) = delete;
  TMsgArg(char) = delete;

  bool IsText() const { return std::holds_alternative<std::string>(m_value); }
  bool IsSigned() const { return std::holds_alternative<int64_t>(m_value); }
  bool IsUnsigned() const { return std::holds_alternative<uint64_t>(m_value); }
  bool IsInteger() const { return IsSigned() || IsUnsigned(); }
  bool IsFloat() const { return std::holds_alternative<double>(m_value); }

  const std::string& Text() const { return std::get<std::string>(m_value); }
  int64_t Signed() const { return std::get<int64_t>(m_value); }
  uint64_t Unsigned() const { return std::get<uint64_t>(m_value); }
  double Float() const { return std::get<double>(m_value); }

  // The value as plain text, used inside a mismatch marker.
  std::string ToText() const;

 private:
  std::variant<std::string, int64_t, uint64_t, double> m_value;
};

// The conversion letters of a format string ('s', 'd', 'u', 'x', 'g', …) by the position of the
// argument each takes ('?' for a position no conversion takes; an unknown conversion is appended).
// Used to compare the placeholders of one message across languages.
std::vector<char> FormatConversions(std::string_view format);

// Formats `format` with `args`.
//   %s text, %d/%i signed, %u unsigned, %x/%X hexadecimal, %g/%G/%f/%e floats, %c never, %% a '%'.
//   Flags '-' (left-justify) and '0' (zero padding), a width, '.' precision; '*' takes the
//   width or precision from an integer argument. Widths count characters, not bytes.
//   "%1:s" takes argument 1 (0-based); later conversions continue with argument 2.
// Markers: "%!d(missing)" when the arguments ran out, "%!d(text)" when the argument has the
// wrong kind (its value is shown), "%!q" for an unknown conversion (consumes nothing).
// Extra arguments are ignored: a translation may leave one out on purpose.
std::string FormatMessage(std::string_view format, std::span<const TMsgArg> args);

inline std::string FormatMessage(std::string_view format, std::initializer_list<TMsgArg> args) {
  return FormatMessage(format, std::span<const TMsgArg>(args.begin(), args.size()));
}
