#include "shellext/LaunchQuoting.h"

namespace {

bool NeedsQuoting(const std::string& arg, const char* special) {
  if (arg.empty()) return true;
  for (char c : arg)
    if (static_cast<unsigned char>(c) <= ' ' || std::string_view(special).find(c) != std::string_view::npos) return true;
  return false;
}

}  // namespace

std::string DesktopExecArgument(const std::string& arg) {
  // Reserved characters of a desktop entry's Exec key (the freedesktop rules).
  std::string word = arg;
  if (NeedsQuoting(arg, "\"'\\><~|&;$*?#()`=%")) {
    word = "\"";
    for (char c : arg) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') word += '\\';
      word += c;
    }
    word += '"';
  }
  // The key file's string escapes come on top of the Exec quoting.
  std::string escaped;
  for (char c : word) {
    if (c == '%') escaped += "%%";  // a literal percent sign, not a field code
    else if (c == '\\') escaped += "\\\\";
    else if (c == '\n') escaped += "\\n";
    else if (c == '\t') escaped += "\\t";
    else if (c == '\r') escaped += "\\r";
    else escaped += c;
  }
  return escaped;
}

std::string ShellWord(const std::string& arg) {
  if (!NeedsQuoting(arg, "\"'\\><~|&;$*?#()`={}[]!%")) return arg;
  std::string word = "'";
  for (char c : arg) {
    if (c == '\'') word += "'\\''";
    else word += c;
  }
  return word + "'";
}

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}
