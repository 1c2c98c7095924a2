/*
 * Maps a document's file name to a syntax definition file through the ordered rows of the "Syntax"
 * settings section, each "name,patterns,file", and loads that definition. Resolve does the
 * matching: it derives an upper-case "*.EXT" key and the upper-case whole name, walks the rows in
 * order and returns the first hit, sending bare file names through the syntax folders.
 * LoadDefinitionFor and DefinitionFor resolve and then load. DefinitionFor falls back to rows
 * built by loading every shipped definition when the section is empty. The remaining methods
 * round-trip the rows, toggle the highlight bit inside the editor option text and vet patterns for
 * association.
 */
#include "view/VelSyntaxMap.h"

#include "view/VelEditorOptionsText.h"

#include <algorithm>
#include <filesystem>

#include "view/VelSyntax.h"

namespace {

// Folds only ASCII letters.
std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<uint8_t>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<uint8_t>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Always returns at least one part: empty input gives one empty part, and adjacent separators give
// empty parts, so "a;;b" gives "a","","b".
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    parts.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// "*" + the extension with its dot, upper-cased ('*.PAS'); "*" for a name without extension.
std::string PatternOf(std::string_view fileName) {
  // Only '/' separates folders, and the last dot decides: "x.tar.gz" gives "*.GZ", ".bashrc" gives
  // "*.BASHRC" and "Makefile" gives "*".
  const size_t slash = fileName.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.rfind('.');
  std::string pattern(1, '*');
  if (dot != std::string_view::npos) pattern.append(UpperAscii(name.substr(dot)));
  return pattern;
}

}  // namespace

std::vector<std::string> TVelSyntaxMap::SplitPatterns(std::string_view extensions) {
  return Split(extensions, ';');
}

std::string TVelSyntaxMap::Resolve(std::string_view fileName, const TVelKeyValueList& entries,
                                   const TVelDataFolders& folders) {
  const std::string wanted = PatternOf(fileName);
  // Beyond '*.ext' patterns, a pattern without '*' names a whole file ('Makefile'); it can
  // never equal a '*'-pattern, so entries of the usual form resolve exactly as before.
  const size_t slash = fileName.rfind('/');
  const std::string wholeName = UpperAscii(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
  for (const auto& entry : entries) {
    // Rows with fewer than three fields are skipped, and fields beyond the third are ignored.
    const std::vector<std::string> fields = Split(entry.second, ',');
    if (fields.size() < 3) continue;
    // The patterns field is trimmed as a whole and upper-cased, so matching ignores letter case.
    const std::string patterns = UpperAscii(Trim(fields[1]));
    const std::string file = Trim(fields[2]);
    for (const std::string& part : Split(patterns, ';')) {
      // A part is taken when it equals wanted or, being non-empty and not starting with '*',
      // equals the whole name. For "main.c" and the row "C,*.c;*.h,c.stx", wanted is "*.C" and the
      // first part "*.C" matches.
      if (part != wanted && (part.empty() || part[0] == '*' || part != wholeName)) continue;
      // A file field without '/' is a bare name looked up in the syntax folders; any other is
      // returned as written. The first matching row in section order wins.
      if (file.find('/') == std::string::npos) return folders.SyntaxFile(file);
      return file;
    }
  }
  return {};
}

bool TVelSyntaxMap::LoadDefinitionFor(TVelSyntax& syntax, std::string_view fileName, const TVelSyntaxFont& editorFont,
                                      const TVelKeyValueSettings& settings, const TVelDataFolders& folders) {
  const std::string file = Resolve(fileName, settings, folders);
  std::error_code ec;
  // The error_code overload keeps is_regular_file from throwing. No match, or a path that is not a
  // regular file, returns false before the definition is touched.
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return false;
  // The font is assigned before loading. Exceptions from LoadFromFile are not caught here.
  syntax.AssignFont(editorFont);
  syntax.LoadFromFile(file);
  return true;
}

std::unique_ptr<TVelSyntax> TVelSyntaxMap::DefinitionFor(std::string_view fileName,
                                                         const TVelKeyValueSettings& settings,
                                                         const TVelDataFolders& folders) {
  TVelKeyValueList rows = settings.ReadSection(Section);
  // With an empty section, every call rebuilds the default rows by loading each shipped
  // definition, and keys them "0", "1" and so on.
  if (rows.empty()) {
    int n = 0;
    for (const auto& e : DefaultEntries(folders))
      rows.emplace_back(std::to_string(n++), e.SyntaxName + "," + e.Extensions + "," + e.SyntaxFile);
  }
  const std::string file = Resolve(fileName, rows, folders);
  if (file.empty()) return nullptr;
  auto syntax = std::make_unique<TVelSyntax>();
  // Any std::exception thrown while loading turns into nullptr.
  try {
    syntax->LoadFromFile(file);
  } catch (const std::exception&) {
    return nullptr;
  }
  return syntax;
}

std::vector<TVelSyntaxMapEntry> TVelSyntaxMap::ReadEntries(const TVelKeyValueSettings& settings) {
  std::vector<TVelSyntaxMapEntry> rows;
  for (const auto& entry : settings.ReadSection(Section)) {
    const std::vector<std::string> fields = Split(entry.second, ',');
    TVelSyntaxMapEntry row;
    // fields[0] always exists, because Split returns at least one part. Missing later fields stay
    // empty, and unlike in Resolve, short rows are kept.
    row.SyntaxName = Trim(fields[0]);
    if (fields.size() > 1) row.Extensions = Trim(fields[1]);
    if (fields.size() > 2) row.SyntaxFile = Trim(fields[2]);
    rows.push_back(std::move(row));
  }
  return rows;
}

void TVelSyntaxMap::WriteEntries(TVelKeyValueSettings& settings, const std::vector<TVelSyntaxMapEntry>& rows) {
  settings.EraseSection(Section);
  for (size_t i = 0; i < rows.size(); ++i) {
    const TVelSyntaxMapEntry& r = rows[i];
    // Incomplete rows are skipped, but the keys stay row positions: with only rows 0 and 2
    // complete, the keys are "0" and "2".
    if (r.SyntaxName.empty() || r.Extensions.empty() || r.SyntaxFile.empty()) continue;
    settings.WriteString(Section, std::to_string(i), r.SyntaxName + "," + r.Extensions + "," + r.SyntaxFile);
  }
}

std::vector<TVelSyntaxMapEntry> TVelSyntaxMap::DefaultEntries(const TVelDataFolders& folders) {
  std::vector<TVelSyntaxMapEntry> rows;
  for (const std::string& path : folders.SyntaxFiles()) {
    TVelSyntax syntax;
    try {
      syntax.LoadFromFile(path);
    } catch (const std::exception&) {
      continue;  // an unreadable file simply offers no row
    }
    if (syntax.Extensions().empty()) continue;
    // Only the file name is stored, and Resolve maps such a bare name back through the folders.
    rows.push_back({syntax.SyntaxName(), syntax.Extensions(), std::filesystem::path(path).filename().string()});
  }
  return rows;
}

bool TVelSyntaxMap::ReadHighlightSyntax(const TVelKeyValueSettings& settings) {
  const std::string options =
      settings.ReadString(EditorSection, "Options", EditorOptionsToText(DocumentEditorOptions));
  return EditorOptionsFromText(options).Contains(aeoHighlightSyntax);
}

void TVelSyntaxMap::WriteHighlightSyntax(TVelKeyValueSettings& settings, bool on) {
  // Read, change one bit, write back, so the other option bits are kept.
  TVelEditorOptions options = EditorOptionsFromText(
      settings.ReadString(EditorSection, "Options", EditorOptionsToText(DocumentEditorOptions)));
  options.Set(aeoHighlightSyntax, on);
  settings.WriteString(EditorSection, "Options", EditorOptionsToText(options));
}

std::optional<std::string> TVelSyntaxMap::AssociationExtension(std::string_view pattern) {
  // "*." fails the length test and "*.*" fails because '*' is not an allowed byte; "*.cpp" gives
  // ".cpp".
  if (pattern.size() < 3 || pattern[0] != '*' || pattern[1] != '.') return std::nullopt;
  for (char c : pattern.substr(2)) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                    c == '+' || c == '-';
    if (!ok) return std::nullopt;
  }
  return std::string(pattern.substr(1));
}
