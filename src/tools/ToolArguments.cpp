/*
 * Turns a tool's parameter template into an argument list, and writes arguments back as text.
 * SplitArgumentTemplate cuts the template into arguments first. ExpandToolPlaceholders then
 * replaces placeholders inside each argument in a single ExpandScan pass over a name table, so
 * substituted text is never rescanned or split again. ExpandToolWorkDir uses the same scanner with
 * only the path and current-folder names. QuoteToolArgument and JoinToolArguments write arguments
 * in the template syntax, which SplitPromptedArguments reads back after the user edits them.
 */
#include "tools/ToolArguments.h"

#include <array>
#include <utility>

#include "tools/VelEditorTools.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One placeholder scan: at each "%", the text up to the next "%" names a placeholder or not.
template <class Lookup>
std::string ExpandScan(std::string_view text, const Lookup& lookup) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    // An unknown name or a missing closing "%" emits only the "%" and resumes right after it. So
    // "%X%F%" with X unknown gives "%X" followed by the full name.
    const size_t close = text.find('%', i + 1);
    const std::string* value = close == std::string_view::npos ? nullptr : lookup(text.substr(i + 1, close - i - 1));
    if (value) {
      out += *value;
      i = close + 1;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::vector<TTemplateArgument> SplitArgumentTemplate(std::string_view text) {
  std::vector<TTemplateArgument> args;
  size_t i = 0;
  const size_t n = text.size();
  while (true) {
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n) break;
    TTemplateArgument arg;
    while (i < n && !IsBlank(text[i])) {
      const char c = text[i];
      // Quoting may cover only part of an argument: ab"c d" is one argument "abc d" with Quoted
      // set.
      if (c == '"' || c == '\'') {
        arg.Quoted = true;
        ++i;
        while (i < n && text[i] != c) {
          if (c == '"' && text[i] == '\\' && i + 1 < n && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
          arg.Text += text[i++];
        }
        if (i < n) ++i;  // the closing quote; an unclosed one runs to the end
      } else if (c == '\\' && i + 1 < n) {
        arg.Text += text[i + 1];
        i += 2;
      } else {
        arg.Text += c;
        ++i;
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

TToolNameParts SplitToolFileName(const std::string& fileName) {
  TToolNameParts parts;
  std::string name = fileName;
  std::string separators = "/";
  // Only names that begin with exactly "FTP:" are treated as remote. "FTP:site:/x/y.c" reduces to
  // "/x/y.c", and a name without a second ":" gives empty parts.
  if (name.rfind("FTP:", 0) == 0) {
    // the third ":"-separated field is the remote path
    const size_t first = name.find(':');
    const size_t second = name.find(':', first + 1);
    name = second == std::string::npos ? std::string() : name.substr(second + 1);
    separators = "\\:/";
  }
  parts.FullName = name;
  const size_t cut = name.find_last_of(separators);
  parts.Path = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  parts.Name = cut == std::string::npos ? name : name.substr(cut + 1);
  // NameOnly cuts at the first dot and Ext starts at the last one, so "a.tar.gz" gives NameOnly
  // "a" and Ext ".gz".
  parts.NameOnly = parts.Name.substr(0, parts.Name.find('.'));
  const size_t dot = parts.Name.rfind('.');
  parts.Ext = dot == std::string::npos ? std::string() : parts.Name.substr(dot);
  return parts;
}

std::string ExpandToolPlaceholders(std::string_view text, const TToolContext& context, const std::string& workDir) {
  // Without a document the file parts stay empty and the caret values become "0", but the project,
  // folder and workDir placeholders still expand.
  const TToolNameParts file = context.HasDocument ? SplitToolFileName(context.FileName) : TToolNameParts{};
  const TToolNameParts project = SplitToolFileName(context.ProjectFileName);
  const std::string col = std::to_string(context.HasDocument ? context.CaretCol : 0);
  const std::string row = std::to_string(context.HasDocument ? context.CaretRow : 0);
  const std::string empty;
  const std::string& token = context.HasDocument ? context.Token : empty;
  const std::string& selection = context.HasDocument ? context.Selection : empty;
  // Short and long names point at the same strings. Those strings are locals of this call and
  // outlive the ExpandScan that reads them. workDir here is the template's working folder as
  // given, not expanded.
  const std::array<std::pair<std::string_view, const std::string*>, 22> table = {{
      {"F", &file.FullName},        {"FULLNAME", &file.FullName},
      {"P", &file.Path},            {"PATH", &file.Path},
      {"N", &file.Name},            {"NAME", &file.Name},
      {"n", &file.NameOnly},        {"NAMEONLY", &file.NameOnly},
      {"E", &file.Ext},             {"EXT", &file.Ext},
      {"PRJFULLNAME", &project.FullName}, {"PRJPATH", &project.Path},
      {"PRJNAME", &project.Name},   {"PRJNAMEONLY", &project.NameOnly},
      {"D", &context.CurrentDir},   {"CURDIR", &context.CurrentDir},
      {"W", &workDir},              {"WORKDIR", &workDir},
      {"CURCOL", &col},             {"CURROW", &row},
      {"CURTOKEN", &token},         {"SELBLOCK", &selection},
  }};
  return ExpandScan(text, [&](std::string_view name) -> const std::string* {
    for (const auto& [key, value] : table)
      if (key == name) return value;
    return nullptr;
  });
}

std::vector<std::string> ExpandToolArguments(const TVelToolItem& tool, const TToolContext& context) {
  std::vector<std::string> out;
  for (const TTemplateArgument& arg : SplitArgumentTemplate(tool.Parameters)) {
    std::string text = ExpandToolPlaceholders(arg.Text, context, tool.WorkDir);
    // With no selection, an argument %SELBLOCK% vanishes, while "%SELBLOCK%" in quotes stays as an
    // empty argument.
    if (text.empty() && !arg.Quoted) continue;
    out.push_back(std::move(text));
  }
  return out;
}

std::string ExpandToolWorkDir(const TVelToolItem& tool, const TToolContext& context) {
  // Only the document's folder and the current folder are offered, so the working folder cannot
  // refer to the other placeholders.
  const std::string path = context.HasDocument ? SplitToolFileName(context.FileName).Path : std::string();
  return ExpandScan(tool.WorkDir, [&](std::string_view name) -> const std::string* {
    if (name == "P" || name == "PATH") return &path;
    if (name == "D" || name == "CURDIR") return &context.CurrentDir;
    return nullptr;
  });
}

std::string QuoteToolArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\r\n\"'\\") == std::string::npos) return argument;
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string JoinToolArguments(const std::vector<std::string>& arguments) {
  std::string out;
  for (const std::string& arg : arguments) {
    if (!out.empty()) out += ' ';
    out += QuoteToolArgument(arg);
  }
  return out;
}

std::vector<std::string> SplitPromptedArguments(std::string_view text) {
  std::vector<std::string> out;
  // The Quoted flag is dropped, but an empty quoted argument still stays in the list as an empty
  // string.
  for (TTemplateArgument& arg : SplitArgumentTemplate(text)) out.push_back(std::move(arg.Text));
  return out;
}

std::string ToolCommandLine(const std::string& command, const std::vector<std::string>& arguments) {
  const std::string args = JoinToolArguments(arguments);
  return args.empty() ? command : command + " " + args;
}
