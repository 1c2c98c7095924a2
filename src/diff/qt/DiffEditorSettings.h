// The editor look and behaviour of [Editor Settings] in the settings file, applied to one
// editor of the compare window; the window's own difference colours and current-line rule
// come on top.
#pragma once

class TVelEditorWidget;
class TVelIniFile;

// Reads the keys as the editor's documents read them (same defaults, ranges and text forms),
// so both programs show a file alike.
void LoadDiffEditorSettings(TVelEditorWidget& widget, const TVelIniFile& ini);
