// Message texts of the shell by catalogue number: the program-wide message catalogue
// (GetMsg) when one is loaded, else a source set for tests, else a few built-in texts that keep
// the questions readable.
#pragma once

#include <functional>
#include <string>

using TShellMessageSource = std::function<std::string(int messageNo)>;
void SetShellMessageSource(TShellMessageSource source);
std::string ShellMessage(int messageNo);
// The message with its first "%s" or "%d" replaced by arg (as text; never handed to printf).
std::string ShellMessage(int messageNo, const std::string& arg);
std::string ShellMessage(int messageNo, int number);

// Questions that have no catalogue number.
inline constexpr int MsgSaveReadOnly = -1;
inline constexpr int MsgSaveLossy = -2;
// Beyond the numbered set of the catalogue: a file opened as Johab because its text reads so.
inline constexpr int MsgJohabDetected = 3301;
// The about window's text, with the version.
inline constexpr int MsgAbout = 3450;
