/*
 * Serves each open document's lines straight from its editor and runs replacements through the
 * full editor when the document has one.
 */
#include "app/DocumentSearchSource.h"

#include "app/VelEditorDocument.h"

const TVelEditorStrings& TDocumentSearchSource::DocumentLines(int index) const {
  return Doc(index).Editor().Lines();
}

int TDocumentSearchSource::ReplaceInDocument(int index, const std::string& findText, const std::string& replaceText,
                                             TVelFindOptions options) {
  // Any other editor reports 0 replacements.
  auto* vel = dynamic_cast<TVelEditorDocument*>(&Doc(index).Editor());
  if (!vel) return 0;
  TVelEditor& editor = vel->Editor();
  editor.SelectNone();
  editor.SetCaretXY({0, 0});
  return editor.ReplaceAll(findText, replaceText, options, aersEntire);
}

