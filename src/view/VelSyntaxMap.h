// The settings section "Syntax": which definition file colours which file extensions.
// Entries read '<n>=<SyntaxName>,<Extensions>,<SyntaxFile>'; their order is the lookup order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/VelDataFolders.h"
#include "view/VelKeyValueSettings.h"
#include "view/VelSyntax.h"

struct TVelSyntaxMapEntry {
  std::string SyntaxName;
  std::string Extensions;  // "*.c;*.h"
  std::string SyntaxFile;  // a bare name means the syntax folders
  bool operator==(const TVelSyntaxMapEntry&) const = default;
};

class TVelSyntaxMap {
 public:
  static constexpr const char* Section = "Syntax";
  static constexpr const char* EditorSection = "Editor Settings";

  // The definition file for a file name, or "" when no entry's pattern matches its extension.
  // A pattern without '*' ("Makefile") matches that whole file name, letter case ignored.
  static std::string Resolve(std::string_view fileName, const TVelKeyValueList& entries,
                             const TVelDataFolders& folders);
  static std::string Resolve(std::string_view fileName, const TVelKeyValueSettings& settings,
                             const TVelDataFolders& folders) {
    return Resolve(fileName, settings.ReadSection(Section), folders);
  }

  // What a document does when it is opened, saved under a new name or the options change:
  // resolves the file name and, when the definition file exists, gives the definition the
  // editor's font and loads it. False means highlighting goes off for that document. A file
  // that exists but cannot be read raises EFileError.
  static bool LoadDefinitionFor(TVelSyntax& syntax, std::string_view fileName, const TVelSyntaxFont& editorFont,
                                const TVelKeyValueSettings& settings, const TVelDataFolders& folders);

  // The definition a document of that name is highlighted with, loaded from its file: the rows
  // of the settings, or those of the shipped definitions when the settings have none. nullptr
  // when no row matches or the file cannot be read (the document stays plain).
  static std::unique_ptr<TVelSyntax> DefinitionFor(std::string_view fileName, const TVelKeyValueSettings& settings,
                                                   const TVelDataFolders& folders);

  static std::vector<TVelSyntaxMapEntry> ReadEntries(const TVelKeyValueSettings& settings);
  // Erases the section and writes every complete row, keyed by its row position.
  static void WriteEntries(TVelKeyValueSettings& settings, const std::vector<TVelSyntaxMapEntry>& rows);
  // Rows for every shipped definition, for a settings file that has no section yet.
  static std::vector<TVelSyntaxMapEntry> DefaultEntries(const TVelDataFolders& folders);

  // The aeoHighlightSyntax bit of [Editor Settings] Options, kept as a set text of names.
  static bool ReadHighlightSyntax(const TVelKeyValueSettings& settings);
  static void WriteHighlightSyntax(TVelKeyValueSettings& settings, bool on);

  // The extension (with its dot) that "associate" may register for a pattern: only '*.ext'
  // with a real extension of letters, digits, '_', '+' and '-'; '*', '*.*' and the like give none.
  static std::optional<std::string> AssociationExtension(std::string_view pattern);
  static std::vector<std::string> SplitPatterns(std::string_view extensions);
};
