#include "diff/qt/DiffEditorSettings.h"

#include <algorithm>
#include <iterator>

#include "app/VelIniFile.h"
#include "app/VelIniValueForms.h"
#include "view/qt/VelEditorWidget.h"

namespace {

constexpr const char* Section = "Editor Settings";

// The option names in bit order, as the set form of the settings file spells them.
const char* const OptionNames[] = {
    "aeoAutoIndent",          "aeoHighlightCurrentLine",       "aeoFillCurrentLine",
    "aeoHighlightSyntax",     "aeoReadOnly",                   "aeoSelectMatchingBracket",
    "aeoSelectDblClick",      "aeoShowColumnIndicator",        "aeoShowGutter",
    "aeoShowLineNo",          "aeoSmartHome",                  "aeoShowNewLineMark",
    "aeoUseSpace",            "aeoCopyLine",                   "aeoScrollPastEOL",
    "aeoShowRuler",           "aeoUndoAfterSave",              "aeoKeepCaretAfterColumnPaste",
    "aeoSelectLineOnTripleClick", "aeoIncludeDelimOnWordDeletion", "aeoHighlightMatchingBracket",
    "aeoBackspaceUnindent",   "aeoHighlightURL",               "aeoBookmarkWithGutter",
};

// The colours every compare window uses, whatever the editor's own settings say.
constexpr TColor DiffColorAddition = 9685681;
constexpr TColor DiffColorDeletion = 14739951;
constexpr TColor DiffColorChanged = 11794687;

void ReadColor(const TVelIniFile& ini, const char* key, TColor& color) {
  color = IniTextToColor(ini.ReadString(Section, key, ""), color);
}

}  // namespace

void LoadDiffEditorSettings(TVelEditorWidget& widget, const TVelIniFile& ini) {
  TVelEditor& editor = widget.Editor();
  TVelEditorPresentation look = widget.Presentation();
  ReadColor(ini, "BackColor", look.Color);
  ReadColor(ini, "GutterColor", look.GutterColor);
  ReadColor(ini, "LineNoColor", look.LineNoColor);
  ReadColor(ini, "LockedLineColor", look.LockedLineColor);
  ReadColor(ini, "BookmarkColor", look.BookmarkColor);
  ReadColor(ini, "CurrentLineColor", look.CurrentLineColor);
  ReadColor(ini, "NewLineMarkColor", look.NewLineMarkColor);
  ReadColor(ini, "MatchingBracketBackColor", look.MatchingBracketBackColor);
  ReadColor(ini, "MatchingBracketTextColor", look.MatchingBracketTextColor);
  ReadColor(ini, "HyperLinkBackColor", look.HyperLinkBackColor);
  ReadColor(ini, "HyperLinkTextColor", look.HyperLinkTextColor);
  look.GutterWidth = std::max(0, ini.ReadInteger(Section, "GutterWidth", look.GutterWidth));
  look.LineSpace = std::max(0, ini.ReadInteger(Section, "LineSpace", look.LineSpace));
  const TVelFontDesc font = IniTextToFont(ini.ReadString(Section, "Font", ""), {});
  if (!font.Name.empty()) look.FontName = font.Name;
  if (font.Size > 0 && ini.ValueExists(Section, "Font")) look.FontSize = font.Size;
  look.DiffColorAddition = DiffColorAddition;
  look.DiffColorDeletion = DiffColorDeletion;
  look.DiffColorChanged = DiffColorChanged;

  editor.BeginUpdate();
  editor.SetTabSize(std::clamp(ini.ReadInteger(Section, "TabSize", editor.TabSize()), 1, 64));
  editor.SetIndentSize(std::clamp(ini.ReadInteger(Section, "IndentSize", editor.IndentSize()), 1, 64));
  editor.SetColumnCount(std::max(1, ini.ReadInteger(Section, "ColumnCount", editor.ColumnCount())));
  if (ini.ValueExists(Section, "Options")) {
    const std::string text = ini.ReadString(Section, "Options", "");
    TVelEditorOptions options;
    for (size_t bit = 0; bit < std::size(OptionNames); ++bit)
      if (IniSetContains(text, OptionNames[bit])) options.Include(static_cast<TVelEditorOption>(bit));
    // Read-only follows each file, not the settings.
    options.Set(aeoReadOnly, editor.HasOption(aeoReadOnly));
    editor.SetOptions(options);
  }
  // The compare window fills no current line (the difference colours would hide under it) and
  // marks it with a frame instead.
  editor.SetOption(aeoFillCurrentLine, false);
  editor.SetOption(aeoHighlightCurrentLine, true);
  editor.EndUpdate();
  widget.SetPresentation(look);
}
