// Building a tool's argument list from its template. The template is split into arguments
// first and each placeholder is expanded inside its own argument, so a file name with blanks,
// quotes, ";" or "$(...)" stays one argument and never becomes part of a command. Expanded
// text is never scanned again for placeholders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TVelToolItem;

// What the placeholders refer to. All text is UTF-8 (file names as they are, document text
// converted from the code page by the caller).
struct TToolContext {
  bool HasDocument = false;
  std::string FileName;         // the active document's name (a path, or an FTP name)
  std::string ProjectFileName;  // empty when no project group is open
  std::string CurrentDir;       // the editor's current folder
  int CaretCol = 0;             // 1-based; 0 without a document
  int CaretRow = 0;
  std::string Token;      // the word at the caret
  std::string Selection;  // the selected text
};

// One argument of a template: blanks separate arguments; "..." and '...' group (the quotes
// are dropped); inside "..." a backslash escapes " and \; outside quotes a backslash escapes
// the next character. Quoted is set when any part of the argument was quoted.
struct TTemplateArgument {
  std::string Text;
  bool Quoted = false;
};
std::vector<TTemplateArgument> SplitArgumentTemplate(std::string_view text);

// The parts of a document name the placeholders use. A local name splits at its last "/";
// an FTP name ("FTP:site:path") is first reduced to its path, which splits at "\", ":" or "/".
struct TToolNameParts {
  std::string FullName;  // %F%
  std::string Path;      // %P%: up to and including the last separator
  std::string Name;      // %N%
  std::string NameOnly;  // %n%: the name up to its first "."
  std::string Ext;       // %E%: from the name's last "." on, empty when none
};
TToolNameParts SplitToolFileName(const std::string& fileName);

// Every placeholder of the argument table replaced, left to right in one pass.
std::string ExpandToolPlaceholders(std::string_view text, const TToolContext& context, const std::string& workDir);
// The argument list: the template split, each argument expanded. An unquoted argument that
// expands to nothing is left out (as a blank-separated command line would lose it); a quoted
// one stays as an empty argument.
std::vector<std::string> ExpandToolArguments(const TVelToolItem& tool, const TToolContext& context);
// The working folder: %P%, %PATH%, %D% and %CURDIR% replaced.
std::string ExpandToolWorkDir(const TVelToolItem& tool, const TToolContext& context);

// An argument as the template syntax would write it (quoted when it has to be), and a list
// joined that way: what the run's header shows and what the argument prompt lets the user edit.
std::string QuoteToolArgument(const std::string& argument);
std::string JoinToolArguments(const std::vector<std::string>& arguments);
// The arguments the user typed in the prompt, split by the template rules.
std::vector<std::string> SplitPromptedArguments(std::string_view text);
// "Command arguments" as shown in the output header.
std::string ToolCommandLine(const std::string& command, const std::vector<std::string>& arguments);
