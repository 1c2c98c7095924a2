// The editor's settings in the settings file ([Editor Settings]): the operations the editor
// control calls LoadSettings and SaveSettings. The model keeps behaviour (options, tab and
// indent sizes, wrap column); the presentation keeps colours, spacing and the font.
#pragma once

#include <functional>
#include <string>

#include "text/VelEditor.h"
#include "view/VelEditorPresentation.h"

class TVelIniFile;

inline constexpr const char* EditorSettingsSection = "Editor Settings";

// System colours ($80000000 + index) as RGB; the GUI gives the desktop's own.
using TColorResolver = std::function<TColor(TColor)>;
// The classic desktop's values, for use without a GUI.
TColor ClassicSystemColor(TColor color);

// Reads every key with its default; a value that is no number or lies outside its range takes
// the default. The editor's own aeoReadOnly stays as it is: it belongs to the document, not to
// the settings. Changes are bracketed in one update of the editor.
void LoadEditorSettings(const TVelIniFile& ini, const std::string& section, TVelEditor& editor,
                        TVelEditorPresentation& look);
// Writes every key: colours in colour form (system colours resolved), Options in set form,
// the font in object form. One locked write of the file.
void SaveEditorSettings(TVelIniFile& ini, const std::string& section, const TVelEditor& editor,
                        const TVelEditorPresentation& look, const TColorResolver& resolve = ClassicSystemColor);

// [Editor Settings] Options, or the options of a new document editor when the key is missing.
TVelEditorOptions ReadEditorOptions(const TVelIniFile& ini);

// The editor font in object form and back (Height follows Size at 96 dots per inch).
std::string EditorFontText(const TVelEditorPresentation& look);
void ApplyEditorFontText(const std::string& text, TVelEditorPresentation& look);

// The ranges the settings file accepts (the option pages offer the same).
struct TIntRange {
  int Min, Max;
  bool Contains(int v) const { return v >= Min && v <= Max; }
};
inline constexpr TIntRange TabSizeRange{1, 64};
inline constexpr TIntRange IndentSizeRange{1, 64};
inline constexpr TIntRange GutterWidthRange{22, 200};
inline constexpr TIntRange ColumnCountRange{3, 1000};
inline constexpr TIntRange LineSpaceRange{0, 20};
