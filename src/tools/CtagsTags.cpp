/*
 * Turns the tags generator's output into function-list entries, and supplies the tag file's name
 * and the generator's arguments. ParseTagFile walks the bytes line by line and splits each line
 * into at most three tab-separated fields. It removes every `;"` from the third field and hands it
 * to LineNumber. TagFileName and CtagsArguments share no state with the parser and can be called
 * in any order.
 */
#include "tools/CtagsTags.h"

#include <charconv>

#include "text/VelStrUtils.h"

namespace {

// An optional leading "+" is dropped, and the rest must then be all decimal digits. "42" and "+42"
// give 42, while "42x", "" or "+" give 1.
int LineNumber(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A damaged or foreign tag file may carry 0 or a negative number: the entry points at line 1.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() && value >= 1 ? value : 1;
}

}  // namespace

std::vector<TClassBrowserNode> ParseTagFile(std::string_view bytes) {
  std::vector<TClassBrowserNode> nodes;
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < bytes.size()) {
    // CR and LF both end a line, so a CR LF pair leaves an empty line between them, which the
    // empty-line check skips.
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '!') continue;
    // Plain tab-separated fields: a name may begin with a quote, which must not join fields.
    fields.clear();
    for (size_t from = 0;;) {
      const size_t tabAt = line.find('\t', from);
      fields.emplace_back(line.substr(from, tabAt == std::string_view::npos ? std::string_view::npos : tabAt - from));
      // Splitting stops after the third field, so the third field holds everything after the
      // second tab.
      if (tabAt == std::string_view::npos || fields.size() == 3) break;
      from = tabAt + 1;
    }
    TClassBrowserNode node;
    node.Name = fields[0];
    // A line with fewer than three fields reads its line number from the empty string, which gives
    // 1.
    node.Line = LineNumber(fields.size() >= 3 ? ReplaceString(fields[2], ";\"", "", rfReplaceAll) : std::string());
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::string TagFileName(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  const size_t dot = fileName.rfind('.');
  // A dot before the last slash belongs to a folder, not the name. "/a.b/c" gives "/a.b/c.tag",
  // while "/a/c.txt" gives "/a/c.tag".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fileName + ".tag";
  return fileName.substr(0, dot) + ".tag";
}

std::vector<std::string> CtagsArguments(const std::string& tagFile, const std::string& fileName) {
  return {"-n", "-f", tagFile, fileName};
}
