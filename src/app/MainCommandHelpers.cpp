/*
 * Implements the window-free command helpers. CompareArguments picks one or two document names and
 * drops FTP ones. EvaluateExpression removes commas with ExpressionFromSelection, then runs
 * muParser. The two formatters print numbers with up to fifteen significant digits, with
 * FormatNumberInFull expanding any exponent form into plain digits.
 */
#include "app/MainCommandHelpers.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Treats a case-insensitive "ftp:" prefix as FTP; the size check keeps the indexing within the
// string.
bool IsFtpDocument(const std::string& name) {
  return name.size() >= 4 && (name[0] == 'F' || name[0] == 'f') && (name[1] == 'T' || name[1] == 't') &&
         (name[2] == 'P' || name[2] == 'p') && name[3] == ':';
}

}  // namespace

std::vector<std::string> CompareArguments(const std::vector<std::string>& names, int activeIndex) {
  std::vector<std::string> chosen;
  // With exactly two names, both are taken and activeIndex is ignored. A negative or out-of-range
  // index with any other count gives no names.
  if (names.size() == 2) {
    chosen = names;
  } else if (activeIndex >= 0 && static_cast<size_t>(activeIndex) < names.size()) {
    chosen.push_back(names[static_cast<size_t>(activeIndex)]);
  }
  // The filter runs after the choice is made, so two open documents with one on FTP yield only the
  // local name.
  std::erase_if(chosen, IsFtpDocument);
  return chosen;
}

std::string ExpressionFromSelection(const std::string& selection) {
  std::string text;
  for (char c : selection)
    if (c != ',') text += c;
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

TEvaluation EvaluateExpression(const std::string& text) {
  TEvaluation result;
  std::string expr = ExpressionFromSelection(text);
  if (expr.empty()) {
    result.Error = "empty expression";
    return result;
  }
  try {
    mu::Parser parser;
    parser.SetExpr(expr);
    result.Value = parser.Eval();
    // For example 1/0 evaluates without an exception but gives infinity, which is reported here as
    // an error; Value keeps the non-finite number.
    if (!std::isfinite(result.Value)) {
      result.Error = "the result is not a finite number";
      return result;
    }
    result.Ok = true;
  } catch (const mu::Parser::exception_type& e) {
    result.Error = e.GetMsg();
  }
  return result;
}

std::string FormatNumber(double value) {
  if (value == 0) return "0";  // also turns -0 into 0
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::string FormatNumberInFull(double value) {
  std::string text = FormatNumber(value);
  if (text.find('e') == std::string::npos || !std::isfinite(value)) return text;
  // Digits after the point that keep fifteen significant ones (none for large values).
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const int decimals = std::max(0, 14 - exponent);
  // The buffer holds the integer digits (exponent+1), the decimals, and room for sign, point and
  // terminator.
  std::vector<char> buffer(static_cast<size_t>(std::max(exponent, 0) + decimals + 8));
  // For 1e-7 the exponent is -7, so there are 21 decimals and "0.000000100000000000000" is
  // printed; trimming leaves "0.0000001".
  std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  text = buffer.data();
  // Zeros are stripped only after a point, so an integer result such as "1000" keeps its zeros.
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}
