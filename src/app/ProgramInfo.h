// The answers to --help and --version, which both programs give before they open a window
// (so they work without a display, from scripts and from the package's tests).
#pragma once

#include <string>

struct TProgramUsage {
  const char* Program;  // "quoredit"
  const char* Synopsis;  // the argument part of the usage line
  const char* Description;  // what the arguments mean, one or more lines
};

// The version line, then the folders the program reads: the user folder and the shipped data
// folders (the first one holds the help).
std::string ProgramVersionText(const char* program);
std::string ProgramVersion();  // "0.1.0"
std::string ProgramUsageText(const TProgramUsage& usage);
// When the first argument is --help/-h or --version/-V, prints the answer to stdout and
// returns true: the caller ends with exit code 0.
bool AnswerInfoOption(int argc, char* argv[], const TProgramUsage& usage);
