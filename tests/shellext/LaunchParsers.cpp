/*
 * Re-implements how desktop file managers turn a stored command into arguments: key-file Exec
 * parsing, GLib-style shell splitting and quoting, and file URI escaping. The functions are
 * independent and keep no state.
 */
#include "LaunchParsers.h"

#include <cctype>
#include <cstdio>

// The first pass undoes key-file escapes (\s, \n, \t, \r; any other escaped byte stands for
// itself), and the second splits words.
std::vector<std::string> DesktopExecArguments(const std::string& value, const std::vector<std::string>& files) {
  std::string exec;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char c = value[++i];
      exec += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
    } else {
      exec += value[i];
    }
  }
  std::vector<std::string> args;
  std::string word;
  bool inWord = false;
  // Example: "\"/opt/My Apps/q\" %F" with files {"/t/a b.txt"} gives {"/opt/My Apps/q", "/t/a
  // b.txt"}.
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (c == ' ') {
      if (inWord) args.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '"') {
      // inWord is set at the quote, so "" yields an empty argument.
      inWord = true;
      for (++i; i < exec.size() && exec[i] != '"'; ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
        word += exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%' ? exec[i++] : exec[i];
      }
    } else if (c == '%' && i + 1 < exec.size()) {
      const char code = exec[++i];
      if (code == '%') {
        word += '%';
        inWord = true;
      } else if (code == 'F') {
        // Each file becomes its own argument; other % codes are dropped.
        for (const auto& f : files) args.push_back(f);
      }
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) args.push_back(word);
  return args;
}

std::vector<std::string> ShellStyleWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '\'') {
      inWord = true;
      for (++i; i < line.size() && line[i] != '\''; ++i) word += line[i];
    } else if (c == '"') {
      inWord = true;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && std::string("$`\"\\\n").find(line[i + 1]) != std::string::npos) ++i;
        word += line[i];
      }
    } else if (c == '\\' && i + 1 < line.size()) {
      inWord = true;
      if (line[++i] != '\n') word += line[i];
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string GlibShellQuote(const std::string& path) {
  std::string out = "'";
  // Each ' closes the quote, adds an escaped quote and reopens, so it's becomes 'it'\''s'.
  for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string FileUri(const std::string& path) {
  std::string out = "file://";
  for (unsigned char c : path) {
    // Any other byte, each byte of a UTF-8 character included, becomes %XX, so a space gives %20.
    if (std::isalnum(c) || std::string("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string::npos) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}
