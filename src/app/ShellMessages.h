// Message texts of the shell by catalogue number. The language files answer them once the
// message catalogue is connected (SetShellMessageSource); until then a few built-in texts keep
// the questions readable.
#pragma once

#include <functional>
#include <string>

using TShellMessageSource = std::function<std::string(int messageNo)>;
void SetShellMessageSource(TShellMessageSource source);
std::string ShellMessage(int messageNo);
// The message with its first "%s" or "%d" replaced by arg (as text; never handed to printf).
std::string ShellMessage(int messageNo, const std::string& arg);

// Questions that have no catalogue number.
inline constexpr int MsgSaveReadOnly = -1;
inline constexpr int MsgSaveLossy = -2;
