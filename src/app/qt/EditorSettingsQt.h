// [Editor Settings] for an editor on screen: the model, its look and its syntax's font together.
#pragma once

#include <string>

#include "view/VelEditorPresentation.h"
#include "view/VelSyntax.h"

class TVelEditorWidget;
class TVelIniFile;

// The editor's font as its syntax definition takes it.
TVelSyntaxFont SyntaxFontOf(const TVelEditorPresentation& look);
// The style fonts of the widget's syntax definition (if any) follow the editor's font; after
// loading the settings and after choosing a definition.
void SyntaxFollowsEditorFont(TVelEditorWidget& widget);

// LoadSettings: every key, then the syntax definition gets the editor's font. keepFont: the
// document's own font (chosen by the user for it) stays.
void LoadEditorSettings(TVelEditorWidget& widget, const TVelIniFile& ini, bool keepFont = false);
// SaveSettings: system colours are written as the desktop shows them now.
void SaveEditorSettings(const TVelEditorWidget& widget, TVelIniFile& ini);
