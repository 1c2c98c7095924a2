/*
 * Converts the editor option set to and from its text form by pairing each option's enum value
 * with the name at the same index in one table. Writing walks the table in bit order and joins the
 * names of set members. Reading searches the whole text for each name, so order, brackets and
 * separators in the input play no part.
 */
#include "view/VelEditorOptionsText.h"

namespace {

// Index i holds the name of option i; the static_assert below checks only the count, so a new
// option needs its name at the matching index.
const char* const Names[] = {"aeoAutoIndent",
                             "aeoHighlightCurrentLine",
                             "aeoFillCurrentLine",
                             "aeoHighlightSyntax",
                             "aeoReadOnly",
                             "aeoSelectMatchingBracket",
                             "aeoSelectDblClick",
                             "aeoShowColumnIndicator",
                             "aeoShowGutter",
                             "aeoShowLineNo",
                             "aeoSmartHome",
                             "aeoShowNewLineMark",
                             "aeoUseSpace",
                             "aeoCopyLine",
                             "aeoScrollPastEOL",
                             "aeoShowRuler",
                             "aeoUndoAfterSave",
                             "aeoKeepCaretAfterColumnPaste",
                             "aeoSelectLineOnTripleClick",
                             "aeoIncludeDelimOnWordDeletion",
                             "aeoHighlightMatchingBracket",
                             "aeoBackspaceUnindent",
                             "aeoHighlightURL",
                             "aeoBookmarkWithGutter"};
constexpr int OptionCount = static_cast<int>(std::size(Names));
static_assert(OptionCount == aeoBookmarkWithGutter + 1, "one name per option");

}  // namespace

const char* EditorOptionName(TVelEditorOption option) {
  const int i = static_cast<int>(option);
  // Values outside the table give an empty string instead of reading past it.
  return i >= 0 && i < OptionCount ? Names[i] : "";
}

std::string EditorOptionsToText(TVelEditorOptions options) {
  std::string text = "[";
  for (int i = 0; i < OptionCount; ++i) {
    if (!options.Contains(static_cast<TVelEditorOption>(i))) continue;
    // A size above 1 means a name already follows the bracket, so commas fall only between names;
    // an empty set gives "[]".
    if (text.size() > 1) text += ',';
    text += Names[i];
  }
  return text + "]";
}

TVelEditorOptions EditorOptionsFromText(const std::string& text) {
  TVelEditorOptions options;
  for (int i = 0; i < OptionCount; ++i)
    if (text.find(Names[i]) != std::string::npos) options.Include(static_cast<TVelEditorOption>(i));
  return options;
}
