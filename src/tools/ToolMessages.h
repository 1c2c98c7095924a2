// Lines of captured tool output that point into files: the tool's expression recognises them
// and its sub-expression numbers say which parts give the file, line and column.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TVelRegExpr;
class TVelToolItem;

struct TToolMessage {
  bool IsMessage = false;  // the expression matched, whether or not the file was found
  std::string FileName;    // the file found (UTF-8 path), empty when not found
  int Line = 0;            // 1-based; 0 when the line gives none
  int Column = 1;          // 1-based
};

// name (UTF-8) as the output wrote it → the file found, or "".
using TToolFileSearch = std::function<std::string(const std::string& name)>;

// line: code-page bytes of the output. No tool or an empty expression gives no message; an
// expression that fails leaves its error in the engine and gives no message.
TToolMessage ParseToolMessageLine(std::string_view line, const TVelToolItem* tool, TVelRegExpr& engine,
                                  const TToolFileSearch& search);

// The first line after `from` (before it, going back) for which isMessage holds; -1 when none.
int FindToolMessageLine(int lineCount, int from, bool forward, const std::function<bool(int line)>& isMessage);

// An absolute name that is a file as it stands; a relative one in each folder in order.
// "" when not found.
std::string SearchToolFile(const std::string& name, const std::vector<std::string>& folders);
// The folders of $PATH in order.
std::vector<std::string> SearchPathFolders();
// The first executable of that name along $PATH (a name with "/" is taken as it is); "" when none.
std::string FindProgramOnPath(const std::string& name);
