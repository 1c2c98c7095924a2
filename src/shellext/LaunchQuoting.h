// Putting a program path into the command lines that file managers parse: a desktop entry's
// Exec key and the shell-like command lines of Nemo and Thunar (parsed into arguments there,
// never run by a shell).
#pragma once

#include <string>

// One argument of a desktop entry's Exec key, quoted when it has to be, with the key file's
// own escaping of backslashes applied.
std::string DesktopExecArgument(const std::string& arg);
// One word of a POSIX shell-style command line: single-quoted when it has to be.
std::string ShellWord(const std::string& arg);
// Text with &, <, >, " and ' as XML entities.
std::string XmlEscape(const std::string& text);
