// The function list's side of the tags generator: the arguments it is run with, the name of
// its tag file, and the reader of that file (a pure function over its bytes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One entry of the function list.
struct TClassBrowserNode {
  std::string Name;  // the tag name as the file has it (bytes of the source file)
  int Line = 1;      // 1-based line of the definition
};

// The entries in the order of the file's lines. Empty lines and the generator's header lines
// ("!") are skipped; the name is the first tab-separated field, the line the third with every
// `;"` removed, 1 when that is no decimal number.
std::vector<TClassBrowserNode> ParseTagFile(std::string_view bytes);

// The document's name with its extension replaced by ".tag" (appended when it has none).
std::string TagFileName(const std::string& fileName);

// "-n" (line numbers), "-f" tagFile, fileName. Both names must be absolute so neither can be
// taken for an option.
std::vector<std::string> CtagsArguments(const std::string& tagFile, const std::string& fileName);
