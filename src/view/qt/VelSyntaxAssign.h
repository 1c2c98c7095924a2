// Choosing a document's syntax definition by its file name and switching its highlighting.
#pragma once

#include <memory>
#include <string_view>

class TVelEditorWidget;
class TVelKeyValueSettings;
class TVelSyntax;

// Gives the widget the definition that the file name asks for (see TVelSyntaxMap::DefinitionFor)
// and switches highlighting on when there is one, off otherwise. The caller keeps the returned
// definition as long as the widget shows it.
std::unique_ptr<TVelSyntax> AssignSyntaxFor(TVelEditorWidget& widget, std::string_view fileName,
                                            const TVelKeyValueSettings& settings);
