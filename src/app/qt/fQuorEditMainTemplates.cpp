// Auto-correct and code templates in the main window: the program's one corrector (its list
// file and its [General] keys), and for each document editor the corrector, the template
// expansion of Ctrl+J and the template chooser.
#include <QApplication>

#include "app/AutoCorrectSettings.h"
#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/VelEditorView.h"
#include "app/qt/fEditor.h"
#include "app/qt/fQuorEditMain.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "extensions/VelCodeTemplates.h"
#include "extensions/VelEditorAutoCorrector.h"
#include "extensions/VelEditorCommander.h"
#include "extensions/qt/VelCodeTemplatesForm.h"
#include "text/FileIO.h"
#include "view/VelDataFolders.h"
#include "view/qt/QtAnsi.h"
#include "view/qt/VelEditorWidget.h"

void TfrmQuorEditMain::LoadAutoCorrectList() {
  ProgramAutoCorrector().OnBeep = [] { QApplication::beep(); };
  const TAutoCorrectLoadNote note =
      LoadAutoCorrectSettings(ProgramAutoCorrector(), TVelIniFile(QuorEdit().IniFileName), TVelDataFolders::Default());
  if (!note.Text.empty()) ShowWarning(this, QString::fromStdString(note.Text), QString::fromStdString(note.Caption));
}

void TfrmQuorEditMain::AttachTypingAids(TDocument& doc, TVelEditorWidget& widget) {
  widget.Editor().SetAutoCorrector(&ProgramAutoCorrector());
  TVelCodeTemplates& templates = doc.CodeTemplates();
  TVelEditor* editor = &widget.Editor();
  templates.OnInsertTemplate = [editor](TVelCodeTemplates&, const std::string& code) { editor->InsertCodeTemplate(code); };
  widget.Commander().OnShowCodeTemplates = [this, &doc, &widget](TVelEditor&) { ShowCodeTemplates(doc, widget); };
}

void TfrmQuorEditMain::ShowCodeTemplates(TDocument& doc, TVelEditorWidget& widget) {
  TVelCodeTemplates& templates = doc.CodeTemplates();
  // The chooser's look is an editor setting, read where it is used.
  TVelIniFile ini(QuorEdit().IniFileName);
  templates.SetWidth(ini.ReadInteger("Editor Settings", "CodeTemplatesWidth", 400));
  templates.SetHeight(ini.ReadInteger("Editor Settings", "CodeTemplatesHeight", 100));
  const std::string font = ini.ReadString("Editor Settings", "CodeTemplatesFont", "");
  if (!font.empty()) templates.SetFont(font);
  try {
    if (ExpandCodeTemplate(widget.Editor(), templates)) return;
    if (!m_templatesForm) {
      m_templatesForm = new TCodeTemplatesForm(this);
      connect(m_templatesForm, &TCodeTemplatesForm::closed, this, [this] {
        if (TVelEditorWidget* w = ActiveEditorWidget()) w->setFocus();
      });
    }
    // The caret's cell, whether or not the editor has the focus at this moment.
    const TVelEditor& ed = widget.Editor();
    const TVelRect edit = ed.GetEditRect();
    const QPoint caret(edit.Left + (ed.CaretX() - ed.LeftCol()) * widget.CharWidth(),
                       edit.Top + (ed.CaretY() - ed.TopLine()) * widget.RowHeight());
    const QPoint top = widget.viewport()->mapToGlobal(caret);
    m_templatesForm->Popup(templates, TCodeTemplatesForm::PlaceFor(top, widget.RowHeight(), {templates.Width(), templates.Height()}));
  } catch (const EFileError& e) {
    ShowWarning(this, QString::fromStdString(e.what()), QStringLiteral("QuorEdit"));
  }
}
