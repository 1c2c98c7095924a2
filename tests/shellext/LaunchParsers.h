// How the file managers turn our command lines into arguments, written from their documents,
// so the tests can run an entry the way the file manager would.
#pragma once

#include <string>
#include <vector>

// A desktop entry's Exec value as a key file stores it: key-file escapes first, then the Exec
// quoting; %F becomes one argument per file, %% a percent sign.
std::vector<std::string> DesktopExecArguments(const std::string& value, const std::vector<std::string>& files);
// A command line split as GLib's shell-style parser splits it (no expansion of any kind).
std::vector<std::string> ShellStyleWords(const std::string& line);
// A path quoted as GLib quotes one for such a line (single quotes).
std::string GlibShellQuote(const std::string& path);
// A local path as a file URI, escaped as GLib escapes one.
std::string FileUri(const std::string& path);
