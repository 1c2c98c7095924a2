// The parts of main-window commands that need no window: the compare program's arguments,
// the expression evaluator and number formatting.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Arguments for the compare program: both names with exactly two documents open, else the
// active document's name, none without documents. FTP names are skipped: the compare program
// opens local files only. Passed as an argument list, so quotes in names need no escaping.
std::vector<std::string> CompareArguments(const std::vector<std::string>& documentNames, int activeIndex);

struct TEvaluation {
  bool Ok = false;
  double Value = 0;
  std::string Error;  // the evaluator's message when !Ok
};
// Evaluates an arithmetic expression (commas are thousands separators and are removed first).
TEvaluation EvaluateExpression(const std::string& text);

// Shortest decimal text that stays readable: up to 15 significant digits, no trailing zeros,
// so 0.1+0.2 shows "0.3" and a column sum of 1234567 shows "1234567" rather than "1.23457e+06".
std::string FormatNumber(double value);
// Sums and averages of a column block in full: the same fifteen significant digits, but always
// written out positionally ("123456789012345680", "0.0000001"), never with an exponent.
std::string FormatNumberInFull(double value);

// Strips commas from a selection for evaluation; empty when nothing but blanks and commas.
std::string ExpressionFromSelection(const std::string& selection);
