// The small windows of the main window's commands: the clipboard viewer, special characters,
// fill block and auto number.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "app/qt/fAutoNumber.h"
#include "app/qt/fClipViewer.h"
#include "app/qt/fFillBlock.h"
#include "app/qt/fQuorEditMain.h"
#include "app/qt/fSpecialChar.h"
#include "app/qt/TranslateForm.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "text/HangulCode.h"
#include "text/VelEditor.h"
#include "view/qt/QtAnsi.h"
#include "view/qt/VelEditorWidget.h"

// Each handler that writes into the document first checks ActiveVelEditor and does nothing without
// a Vel editor document. The clip viewer is built once here, with the main window as its parent,
// and every later use reuses that same window.
void TfrmQuorEditMain::InstallAuxWindowCommands() {
  TMainActions& a = m_commands->Actions();
  // Created now so it records every clip from the start; shown on demand.
  auto* clips = new TfrmClipViewer(this);
  clips->InsertIntoDocument = [this](const QString& text) { return InsertTypedText(QStringToAnsi(text)); };
  // The idle pass enables the viewer's insert action only while at least one document is open;
  // otherwise InsertTypedText would have no editor and return false.
  m_commands->AddIdleHandler([this, clips] { clips->InsertAction()->setEnabled(!m_documents.Items().empty()); });
  a.SetHandler("actViewClipViewer", [this, clips] {
    // Translation and column titles are redone on every show, so a language chosen since the last
    // show takes effect in the already existing window.
    TranslateForm(clips, m_multiLang);
    clips->SetColumnTitles();
    clips->show();
    clips->raise();
  });
  a.SetHandler("actInsertSpecialChar", [this] {
    if (!ActiveVelEditor()) return;
    TfrmSpecialChar form(this);
    TranslateForm(&form, m_multiLang);
    // Each chosen character goes through InsertTypedText, so it replaces the selection and is
    // converted to Johab when the document uses that code.
    form.InsertChar = [this](const std::string& code) { InsertTypedText(code); };
    form.LoadSettings();
    CenterForm(&form, this);
    form.exec();
  });
  a.SetHandler("actInsertAutoNumber", [this] {
    if (!ActiveVelEditor()) return;
    TfrmAutoNumber form(this);
    TranslateForm(&form, m_multiLang);
    CenterForm(&form, this);
    if (form.exec() != QDialog::Accepted) return;
    form.SaveSettings();
    // The editor is looked up again after the modal dialog returns, because the dialog's event
    // loop can let the active document change or close in the meantime.
    TVelEditor* ed = ActiveVelEditor();
    if (!ed) return;
    // The wait cursor is restored on both the normal and the exception path; an error from the
    // insertion is reported as a warning instead of escaping the handler.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      ed->InsertAutoNumber(QStringToAnsi(QString::fromStdString(form.Format())), form.StartNo(), form.Diff(),
                           form.Count());
    } catch (const std::exception& e) {
      QApplication::restoreOverrideCursor();
      ShowWarningText(e.what());
      return;
    }
    QApplication::restoreOverrideCursor();
  });
  a.SetHandler("actFillBlock", [this] {
    TVelEditor* ed = ActiveVelEditor();
    // Filling needs a selection in column block mode; with a stream or line selection, or none,
    // the command silently does nothing and no dialog appears.
    if (!ed || !ed->SelectAvail() || ed->BlockMode() != abmColumn) return;
    TfrmFillBlock form(this);
    TranslateForm(&form, m_multiLang);
    CenterForm(&form, this);
    if (form.exec() != QDialog::Accepted) return;
    form.SaveSettings();
    try {
      ed->FillBlock(QStringToAnsi(form.FillText()), form.Options(), form.StartNumber(), form.Diff());
    } catch (const std::exception& e) {
      ShowWarningText(e.what());
    }
  });
}

// The bytes arrive in ANSI form. Focus moves to the editor widget first, so typing continues there
// after a click in a tool window.
bool TfrmQuorEditMain::InsertTypedText(std::string bytes) {
  TVelEditor* ed = ActiveVelEditor();
  if (!ed) return false;
  if (TVelEditorWidget* w = ActiveEditorWidget()) w->setFocus();
  // A Johab document stores Johab bytes, so the text is converted in place before it replaces the
  // selection; other documents get the bytes unchanged.
  if (ed->HanguelCodeType() == aectJohab) ConvertHangulCodeInPlace(bytes, ToJohab);
  ed->SetSelText(bytes);
  return true;
}
