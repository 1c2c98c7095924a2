/*
 * Recognises file references in captured tool output and locates files and programs.
 * ParseToolMessageLine runs the tool's expression on one output line through an engine the caller
 * owns. It reads the file, line and column from numbered sub-expressions and passes the file name
 * through the caller's search function. FindToolMessageLine steps through output lines for
 * navigation, and SearchPathFolders supplies the folders FindProgramOnPath tries.
 */
#include "tools/ToolMessages.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>

#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/VelRegExpr.h"
#include "tools/VelEditorTools.h"

namespace {

// The number a sub-expression gives, 0 when there is none or it is no number.
int SubExprNumber(const TVelRegExpr& engine, int sub) {
  // A sub-expression number of 0 or one beyond the matched count gives 0, just as a non-numeric
  // match does.
  if (sub <= 0 || sub > engine.SubExprMatchCount()) return 0;
  const std::string text = engine.Match(sub);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

TToolMessage ParseToolMessageLine(std::string_view line, const TVelToolItem* tool, TVelRegExpr& engine,
                                  const TToolFileSearch& search) {
  TToolMessage message;
  if (!tool || tool->FileRegExpr.empty()) return message;
  // The expression is stored as UTF-8 and converted to the code page because the line is matched
  // as code-page bytes. The matched name is converted back to UTF-8 before the search.
  if (!engine.SetExpression(CodePage::Ansi().FromUtf8(tool->FileRegExpr)) || !engine.Exec(line)) return message;
  message.IsMessage = true;
  const int sub = tool->SubExprNoForFile;
  if (sub > 0 && sub <= engine.SubExprMatchCount()) {
    const std::string name = CodePage::Ansi().ToUtf8(engine.Match(sub));
    if (!name.empty() && search) message.FileName = search(name);
  }
  message.Line = SubExprNumber(engine, tool->SubExprNoForLine);
  const int column = tool->SubExprNoForColumn;
  // An unset or out-of-range column gives 1, whereas an unset line gives 0.
  message.Column = column > 0 && column <= engine.SubExprMatchCount() ? SubExprNumber(engine, column) : 1;
  return message;
}

int FindToolMessageLine(int lineCount, int from, bool forward, const std::function<bool(int line)>& isMessage) {
  for (int i = forward ? from + 1 : from - 1; i >= 0 && i < lineCount; i += forward ? 1 : -1)
    if (isMessage(i)) return i;
  return -1;
}

std::string SearchToolFile(const std::string& name, const std::vector<std::string>& folders) {
  if (name.empty()) return {};
  if (name[0] == '/') return ExistingFile(name) ? ExpandFileName(name) : std::string();
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string candidate = ExpandFileName(name, folder);
    if (ExistingFile(candidate)) return candidate;
  }
  return {};
}

std::vector<std::string> SearchPathFolders() {
  std::vector<std::string> folders;
  const char* value = std::getenv("PATH");
  const std::string path = value ? value : "";
  size_t start = 0;
  while (start <= path.size()) {
    // Empty entries from "::" or a leading or trailing ":" are skipped, so "/bin::/usr/bin:" gives
    // two folders. The loop runs while start <= size so that the last entry counts.
    const size_t end = std::min(path.find(':', start), path.size());
    if (end > start) folders.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::string FindProgramOnPath(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& folder : SearchPathFolders()) {
    const std::string candidate = folder + "/" + name;
    // A candidate counts only if it exists and access reports it executable.
    if (ExistingFile(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}
