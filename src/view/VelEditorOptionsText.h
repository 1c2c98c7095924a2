// The editor options as the settings file keeps them: the set form "[aeoAutoIndent,aeoUseSpace]".
#pragma once

#include <string>

#include "text/VelEditorTypes.h"

// The options a document editor starts with when the settings file has none: the control's own
// defaults plus syntax colouring, which every document window wants as long as a definition
// matches its file.
constexpr TVelEditorOptions DocumentEditorOptions = DefaultEditorOptions + aeoHighlightSyntax;

const char* EditorOptionName(TVelEditorOption option);
// "[" + the names of the set members in bit order, joined by "," + "]".
std::string EditorOptionsToText(TVelEditorOptions options);
// Every option whose name occurs anywhere in the text (case-sensitive) is in the set;
// brackets and commas are not parsed.
TVelEditorOptions EditorOptionsFromText(const std::string& text);
