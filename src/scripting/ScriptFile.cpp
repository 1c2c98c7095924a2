/*
 * Handles the parts of a script file that live outside the interpreter: the "//@@ Key=value"
 * header lines, the path of the script's icon, and the numbered list of registered scripts in the
 * settings file. ReadScriptHeader reads the file through ReadScriptText and then hands the
 * LF-joined text to ParseScriptHeader. The registered list is always rewritten as a whole, so the
 * count and the ScriptN keys stay in step.
 */
#include "scripting/ScriptFile.h"

#include <algorithm>

#include "app/VelIniFile.h"
#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/VelEditorStrings.h"
#include "text/VelStrUtils.h"

const char* const NewScriptText = "//@@ Author=\n//@@ ShortCut=\n//@@ Title=\n//@@ Icon=\nvar\nbegin\nend.\n";
const char* const ScriptFileFilter = "QuorEdit Script Files(*.qsc)|*.qsc|All Files(*.*)|*.*";
const char* const ScriptFileExtension = "qsc";

namespace {

// Every byte at or below space counts as blank, so control characters are stripped as well as
// spaces and tabs; an all-blank input gives an empty string.
std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

TScriptHeader ParseScriptHeader(std::string_view text) {
  const std::pair<const char*, std::string TScriptHeader::*> markers[] = {
      {"//@@ Author", &TScriptHeader::Author},
      {"//@@ ShortCut", &TScriptHeader::ShortCut},
      {"//@@ Title", &TScriptHeader::Title},
      {"//@@ Icon", &TScriptHeader::Icon},
  };
  TScriptHeader header;
  size_t start = 0;
  while (start < text.size()) {
    // Splitting on either CR or LF means a CRLF pair leaves an empty line between them, which
    // matches no marker and so changes nothing.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // All four markers are tested on every line, and a later match overwrites the field; for
    // example "//@@ Title= My Script " sets Title to "My Script".
    for (const auto& [marker, field] : markers)
      if (line.find(marker) != std::string_view::npos) header.*field = Trimmed(GetWord(line, 2, TCharSet{'='}));
    start = end + 1;
  }
  return header;
}

std::string ReadScriptText(const std::string& fileName) {
  TVelEditorStrings lines;
  lines.LoadFromBuffer(ReadWholeFile(fileName));
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) {
    text += lines.Strings(i);
    // Every line, the last one included, gets a trailing LF, so the result always ends with one
    // when the file has any lines.
    text += '\n';
  }
  return text;
}

TScriptHeader ReadScriptHeader(const std::string& fileName) {
  try {
    return ParseScriptHeader(ReadScriptText(fileName));
  } catch (const EFileError&) {
    return {};
  }
}

std::string ScriptIconFile(const std::string& scriptFileName, const std::string& icon) {
  if (icon.empty()) return {};
  const std::string name = CodePage::Ansi().ToUtf8(icon);
  // A name that already contains '/' carries its own folder and is returned after conversion only.
  if (name.find('/') != std::string::npos) return name;
  const size_t slash = scriptFileName.rfind('/');
  // For example, script "/s/tools/sort.qsc" and icon "sort.png" give "/s/tools/sort.png"; a script
  // name without '/' gives just "sort.png".
  return (slash == std::string::npos ? std::string() : scriptFileName.substr(0, slash + 1)) + name;
}

std::vector<std::string> ReadRegisteredScripts(const std::string& iniFileName) {
  TVelIniFile ini(iniFileName);
  std::vector<std::string> files;
  // A damaged count must not make the menu loop for ages.
  const int count = std::min(ini.ReadInteger("Script", "ScriptCount", 0), 1000);
  // A missing ScriptN key yields an empty string, so the vector's length always equals the clamped
  // count; a negative count gives an empty vector.
  for (int i = 1; i <= count; ++i) files.push_back(ini.ReadString("Script", "Script" + std::to_string(i), ""));
  return files;
}

void WriteRegisteredScripts(const std::string& iniFileName, const std::vector<std::string>& files) {
  TVelIniFile ini(iniFileName);
  ini.BeginUpdate();
  // Erasing first removes keys beyond the new count; shrinking from five entries to three leaves
  // no Script4 or Script5 behind.
  ini.EraseSection("Script");
  ini.WriteInteger("Script", "ScriptCount", static_cast<int>(files.size()));
  for (size_t i = 0; i < files.size(); ++i) ini.WriteString("Script", "Script" + std::to_string(i + 1), files[i]);
  ini.EndUpdate();
}
