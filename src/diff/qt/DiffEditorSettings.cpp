#include "diff/qt/DiffEditorSettings.h"

#include "app/qt/EditorSettingsQt.h"
#include "view/qt/VelEditorWidget.h"

namespace {

// The colours every compare window uses, whatever the editor's own settings say.
constexpr TColor DiffColorAddition = 9685681;
constexpr TColor DiffColorDeletion = 14739951;
constexpr TColor DiffColorChanged = 11794687;

}  // namespace

void LoadDiffEditorSettings(TVelEditorWidget& widget, const TVelIniFile& ini) {
  LoadEditorSettings(widget, ini);
  TVelEditorPresentation look = widget.Presentation();
  look.DiffColorAddition = DiffColorAddition;
  look.DiffColorDeletion = DiffColorDeletion;
  look.DiffColorChanged = DiffColorChanged;
  widget.SetPresentation(look);

  // The compare window fills no current line (the difference colours would hide under it) and
  // marks it with a frame instead.
  TVelEditor& editor = widget.Editor();
  editor.BeginUpdate();
  editor.SetOption(aeoFillCurrentLine, false);
  editor.SetOption(aeoHighlightCurrentLine, true);
  editor.EndUpdate();
}
