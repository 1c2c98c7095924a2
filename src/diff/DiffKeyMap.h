// The key map of the compare window's two editors: the editor's default bindings without
// Shift+Tab, plus the window's own editing keys.
#pragma once

class TVelEditorShortCut;

void LoadDiffShortCuts(TVelEditorShortCut& keyMap);
