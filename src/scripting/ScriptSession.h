// One script against one editor: the engine with the editor's API, the objects behind Editor,
// Self and Application, and the grouping of the script's changes into one undo step. Both run
// modes (the script menu and the script window) and the tests go through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "scripting/ScriptEditorApi.h"
#include "scripting/ScriptEngine.h"
#include "view/VelEditorPresentation.h"

class TVelSyntax;

// IScriptEditor over an editor model: exports use the given syntax and look; copies go to the
// editor's clipboard (RTF through OnRtf when set).
class TScriptModelEditor : public IScriptEditor {
 public:
  explicit TScriptModelEditor(TVelEditor& editor, TVelSyntax* syntax = nullptr,
                              const TVelEditorPresentation* look = nullptr);
  TVelEditor& Model() override { return m_editor; }
  std::string LineComment() const override;
  void CopyAsHTML(const std::string& header, const std::string& footer) override;
  void CopyAsRTF() override;
  void SaveAsHTML(const std::string& fileName, const std::string& header, const std::string& footer) override;
  void SaveAsRTF(const std::string& fileName) override;

  std::function<void(std::string_view rtf)> OnRtf;

 private:
  TVelEditor& m_editor;
  TVelSyntax* m_syntax;
  TVelEditorPresentation m_look;
};

class TScriptSession {
 public:
  TScriptSession();
  TScriptEngine& Engine() { return m_engine; }
  void SetEditor(IScriptEditor* editor) { m_editor = editor; }
  void SetForm(IScriptForm* form) { m_form = form; }
  void SetApplication(IScriptApplication* app) { m_app = app; }
  bool Compile(std::string_view source) { return m_engine.Compile(source); }
  // Runs the compiled script; false after a compile failure, a run-time error or a stop.
  bool Run();

 private:
  TScriptEngine m_engine;
  IScriptEditor* m_editor = nullptr;
  IScriptForm* m_form = nullptr;
  IScriptApplication* m_app = nullptr;
};
