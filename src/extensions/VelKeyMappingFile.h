// Key-mapping files (.qkm): INI text whose section "Actions" gives main-window actions their
// shortcuts and whose section "EditorCommand" adds key-map bindings. The file is kept as its
// lines, so reading and writing it back gives the same bytes, comments and layout included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "extensions/VelEditorShortCut.h"

struct TVelKeyMappingEntry {
  std::string Name;
  std::string Value;  // the shortcut text
  int LineNo = 0;     // 1-based line of the file
};

struct TVelActionShortCut {
  std::string ActionName;
  TShortCut ShortCut = scNone;
};

class TVelKeyMappingFile {
 public:
  static constexpr std::string_view ActionsSection = "Actions";
  static constexpr std::string_view EditorCommandSection = "EditorCommand";

  // Throws EFileError for an unreadable file or one that is not a key-mapping text.
  void LoadFromFile(const std::string& fileName);
  void LoadFromText(std::string_view text, const std::string& fileName = {});
  // Written through a temporary file; throws EFileError and leaves the old file on failure.
  void SaveToFile(const std::string& fileName) const;
  std::string SaveToText() const;
  void Clear();

  // Entries of a section (name matched without case) in file order; every line with "=" is
  // one entry, so a name may occur more than once.
  std::vector<TVelKeyMappingEntry> Entries(std::string_view section) const;
  // Appends name=value at the end of the section, creating the section when missing.
  void AddEntry(std::string_view section, std::string_view name, std::string_view value);
  // Replaces the section's entries (comments and blank lines in it stay).
  void SetEntries(std::string_view section, const std::vector<TVelKeyMappingEntry>& entries);
  // Line break for lines this object adds: the file's own, CR LF for a new file.
  const std::string& LineBreak() const { return m_lineBreak; }

 private:
  struct Line {
    std::string text;   // without the line break
    std::string eol;    // "\r\n", "\n", "\r" or "" for a last line without one
  };
  int SectionHeaderIndex(std::string_view section) const;
  int SectionEndIndex(int headerIndex) const;  // one past its last non-blank line
  std::string m_bom;
  std::vector<Line> m_lines;
  std::string m_lineBreak = "\r\n";
};

// Loading the key map: LoadDefault, then when fileName names an existing file, its
// EditorCommand bindings appended after the defaults (so a default key keeps its command)
// and its Actions entries returned for the main window. A missing file leaves the defaults;
// a damaged one throws after the defaults are in place. Entries naming no command bind
// aecUnknownCommand; problems are described in *warnings (with line numbers) when given.
std::vector<TVelActionShortCut> LoadKeyMappings(TVelEditorShortCut& keyMap, const std::string& fileName,
                                                std::vector<std::string>* warnings = nullptr);
std::vector<TVelActionShortCut> ApplyKeyMappingFile(const TVelKeyMappingFile& file, TVelEditorShortCut& keyMap,
                                                    std::vector<std::string>* warnings = nullptr);

// The key-mapping file in force: the configured one when it exists, else "default.qkm" in the
// first folder that holds one (the user's folder before the shipped data); empty when none.
std::string KeyMappingFileName(const std::string& configured, const std::vector<std::string>& folders);
