// The settings section "Code Templates": which template file (.cdt) serves which file
// extensions. Values read "<file>,<masks>" (masks separated by ";"); a file without folder is
// the user's copy in the templates folder when there is one, else the shipped one. Without the
// section every shipped template file serves the extensions of its syntax of the same name.
#pragma once

#include <string>
#include <vector>

#include "view/VelDataFolders.h"
#include "view/VelKeyValueSettings.h"

struct TCodeTemplateRow {
  std::string File;   // as stored: a bare name or a path
  std::string Masks;  // "*.c;*.h"
  bool operator==(const TCodeTemplateRow&) const = default;
};

namespace codetemplates {

inline constexpr const char* Section = "Code Templates";

// The user's templates folder ("CodeTemplates/" in the user folder) and the shipped one.
struct TFolders {
  std::string User;
  std::string Shared;
};
TFolders FoldersOf(const TVelDataFolders& folders);

// Rows in section order, fields trimmed; the shipped defaults when the section has none.
std::vector<TCodeTemplateRow> ReadRows(const TVelKeyValueList& section, const TVelDataFolders& folders);
// Erases the section and writes every row whose file and masks are both set, keyed by its
// position among all rows.
void WriteRows(TVelKeyValueSettings& settings, const std::vector<TCodeTemplateRow>& rows);
std::vector<TCodeTemplateRow> DefaultRows(const TVelDataFolders& folders);

// A bare name: the user's copy when it exists, else the shipped copy when that exists, else
// the user's (not yet existing) name. A path stays as it is.
std::string Resolve(const std::string& file, const TFolders& folders);
// The inverse for writing: a path in either templates folder becomes its bare name.
std::string Compact(const std::string& path, const TFolders& folders);
// The template file for a file extension (".c"): the first row one of whose masks is "*" + ext,
// letter case ignored; "" when none.
// folders: where shipped defaults are found; templates: where bare names are looked up.
std::string FileFor(const std::string& ext, const TVelKeyValueList& section, const TVelDataFolders& folders,
                    const TFolders& templates);
// Every .cdt file under folder and its sub-folders (sub-folders first), in name order.
std::vector<std::string> FindFiles(const std::string& folder);

}  // namespace codetemplates
