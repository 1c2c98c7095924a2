/*
 * Connects scripts to the editor. TScriptModelEditor builds a fresh TVelEditorExportCommands for
 * each copy or save, using a presentation copied at construction. TScriptSession registers the
 * editor API in its engine when constructed; Run then binds the Editor, Self and Application
 * globals and executes the compiled script.
 */
#include "scripting/ScriptSession.h"

#include "view/VelEditorExportCommands.h"
#include "view/VelSyntax.h"

// The presentation is copied, and a null look gives the default presentation.
TScriptModelEditor::TScriptModelEditor(TVelEditor& editor, TVelSyntax* syntax, const TVelEditorPresentation* look)
    : m_editor(editor), m_syntax(syntax), m_look(look ? *look : TVelEditorPresentation()) {}

std::string TScriptModelEditor::LineComment() const {
  // Empty unless a syntax is set and syntax highlighting is on.
  return m_syntax && m_editor.HasOption(aeoHighlightSyntax) ? m_syntax->LineComment1() : std::string();
}

void TScriptModelEditor::CopyAsHTML(const std::string& header, const std::string& footer) {
  // Does nothing when the editor has no clipboard.
  if (IVelClipboard* clipboard = m_editor.Clipboard())
    TVelEditorExportCommands(m_editor, m_syntax, m_look).CopyAsHTML(*clipboard, header, footer);
}

void TScriptModelEditor::CopyAsRTF() {
  TVelEditorExportCommands(m_editor, m_syntax, m_look).CopyAsRTF([this](std::string_view rtf) {
    // When an OnRtf handler is set, it takes the RTF in place of the clipboard.
    if (OnRtf) OnRtf(rtf);
    else if (IVelClipboard* clipboard = m_editor.Clipboard()) clipboard->SetText(rtf, false);
  });
}

void TScriptModelEditor::SaveAsHTML(const std::string& fileName, const std::string& header, const std::string& footer) {
  TVelEditorExportCommands(m_editor, m_syntax, m_look).SaveAsHTML(fileName, header, footer);
}

void TScriptModelEditor::SaveAsRTF(const std::string& fileName) {
  TVelEditorExportCommands(m_editor, m_syntax, m_look).SaveAsRTF(fileName);
}

TScriptSession::TScriptSession() { AddEditorApi(m_engine.Library()); }

bool TScriptSession::Run() {
  // Returns false without running anything when no script is compiled.
  if (!m_engine.Compiled()) return false;
  const TScriptLibrary& lib = m_engine.Library();
  // The editor object is made even when there is no editor, because BeginRun and EndRun are called
  // on it either way; the script then sees a null Editor.
  auto editor = std::make_shared<TScriptEditorObject>(lib.FindClass("TVelEditor"), m_editor);
  m_engine.SetVariable("Editor", m_editor ? TScriptObjectPtr(editor) : TScriptObjectPtr());
  m_engine.SetVariable("Self", m_form ? TScriptObjectPtr(std::make_shared<TScriptFormObject>(lib.FindClass("TForm"), m_form))
                                      : TScriptObjectPtr());
  m_engine.SetVariable("Application",
                       m_app ? TScriptObjectPtr(std::make_shared<TScriptApplicationObject>(lib.FindClass("TApplication"), m_app))
                             : TScriptObjectPtr());
  editor->BeginRun();
  const bool ok = m_engine.Execute();
  editor->EndRun();
  return ok;
}
