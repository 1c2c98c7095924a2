/*
 * Loads and stores the editor settings section for a widget on screen, keeping the widget's syntax
 * definition on the same font as the editor. Loading reads into a copy of the widget's
 * presentation, optionally puts the old font fields back, then sets the presentation, refreshes
 * the syntax fonts and metrics and repaints everything.
 */
#include "app/qt/EditorSettingsQt.h"

#include "app/EditorSettings.h"
#include "app/VelIniFile.h"
#include "view/VelSyntax.h"
#include "view/qt/QtColors.h"
#include "view/qt/VelEditorWidget.h"

TVelSyntaxFont SyntaxFontOf(const TVelEditorPresentation& look) {
  TVelSyntaxFont font;
  font.Name = look.FontName;
  font.Size = look.FontSize;
  font.Charset = look.FontCharset;
  font.Style = look.FontStyle;
  return font;
}

void SyntaxFollowsEditorFont(TVelEditorWidget& widget) {
  // Metrics are updated even when the widget has no syntax definition.
  if (TVelSyntax* syntax = widget.Syntax()) syntax->AssignFont(SyntaxFontOf(widget.Presentation()));
  widget.UpdateMetrics();
}

void LoadEditorSettings(TVelEditorWidget& widget, const TVelIniFile& ini, bool keepFont) {
  const TVelEditorPresentation before = widget.Presentation();
  TVelEditorPresentation look = before;
  LoadEditorSettings(ini, EditorSettingsSection, widget.Editor(), look);
  // Name, size, style, charset and pitch come back from before the load; every other presentation
  // key keeps the file's value.
  if (keepFont) {
    look.FontName = before.FontName;
    look.FontSize = before.FontSize;
    look.FontStyle = before.FontStyle;
    look.FontCharset = before.FontCharset;
    look.FontPitch = before.FontPitch;
  }
  widget.SetPresentation(look);
  SyntaxFollowsEditorFont(widget);
  widget.InvalidateAll();
}

void SaveEditorSettings(const TVelEditorWidget& widget, TVelIniFile& ini) {
  const QPalette palette = widget.palette();
  // Each colour is resolved against a copy of the widget's palette taken once before writing.
  SaveEditorSettings(ini, EditorSettingsSection, widget.Editor(), widget.Presentation(),
                     [&palette](TColor c) { return QColorToTColor(TColorToQColor(c, palette)); });
}
