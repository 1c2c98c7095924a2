// The catalogue texts the search windows show. The main window points SetSearchMessageSource at
// the program's message catalogue; until then (and in tests) the Korean defaults answer.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

void SetSearchMessageSource(std::function<std::string(int number)> source);
// The text of catalogue message `number`.
std::string SearchMsg(int number);
// The text with %s, %d, %u and %g replaced by the arguments in order ("%%" is a percent sign);
// the arguments are already text, so nothing of the user's reaches a printf format.
std::string SearchMsg(int number, std::initializer_list<std::string> args);
std::string FormatSearchText(const std::string& format, std::initializer_list<std::string> args);
