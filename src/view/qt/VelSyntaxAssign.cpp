/*
 * Looks up a definition by file name and gives the widget a non-owning pointer to it, so a null
 * result leaves the widget without a definition and switches highlighting off.
 */
#include "view/qt/VelSyntaxAssign.h"

#include "view/VelDataFolders.h"
#include "view/VelSyntax.h"
#include "view/VelSyntaxMap.h"
#include "view/qt/VelEditorWidget.h"

std::unique_ptr<TVelSyntax> AssignSyntaxFor(TVelEditorWidget& widget, std::string_view fileName,
                                            const TVelKeyValueSettings& settings) {
  std::unique_ptr<TVelSyntax> syntax = TVelSyntaxMap::DefinitionFor(fileName, settings, TVelDataFolders::Default());
  widget.SetSyntax(syntax.get());
  widget.Editor().SetOption(aeoHighlightSyntax, syntax != nullptr);
  return syntax;
}
