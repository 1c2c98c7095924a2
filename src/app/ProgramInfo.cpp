/*
 * Builds the texts for --help and --version and prints one of them when the first command-line
 * argument asks for it.
 */
#include "app/ProgramInfo.h"

#include <cstdio>
#include <string_view>

#include "text/DataFolders.h"

std::string ProgramVersionText(const char* program) {
  // One line per item: the program and version, the user folder, then one line for each shared
  // data folder in the order SharedDataFolders returns them.
  std::string text = std::string(program) + " " + ProgramVersion() + "\n";
  text += "user folder: " + ProgramFolder() + "\n";
  for (const std::string& folder : SharedDataFolders()) text += "data folder: " + folder + "\n";
  return text;
}

std::string ProgramUsageText(const TProgramUsage& usage) {
  // The program name appears twice, in the usage line and in the closing pointer to its manual
  // page.
  return std::string("Usage: ") + usage.Program + " " + usage.Synopsis + "\n" + usage.Description +
         "\n  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and the data folders, and exit\n"
         "\nThe manual page (man " + usage.Program + ") and the help pages (F1) tell more.\n";
}

bool AnswerInfoOption(int argc, char* argv[], const TProgramUsage& usage) {
  // Only argv[1] is examined; any later arguments are ignored, and no arguments means no answer.
  if (argc < 2) return false;
  const std::string_view first = argv[1];
  std::string text;
  if (first == "--help" || first == "-h")
    text = ProgramUsageText(usage);
  else if (first == "--version" || first == "-V")
    text = ProgramVersionText(usage.Program);
  else
    return false;
  // The text already ends with a newline, so fputs adds none.
  std::fputs(text.c_str(), stdout);
  return true;
}

// The version text comes from the QE_VERSION macro defined elsewhere at build time.
std::string ProgramVersion() { return QE_VERSION; }
