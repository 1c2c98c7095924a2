// The editor as scripts see it: the class TVelEditor with its functions, procedures and
// properties, the editor's enumeration and set types, and the Self and Application objects.
// Each member calls the editor operation of the same name through IScriptEditor, so tests run
// it on a bare editor model and the program on a document's editor.
#pragma once

#include <string>

#include "scripting/ScriptLibrary.h"
#include "text/VelEditor.h"

// What Editor reaches: the document's editor model, plus what lies beyond the model.
class IScriptEditor {
 public:
  virtual ~IScriptEditor() = default;
  // False once the document went away during the run (its window was closed meanwhile):
  // the script then gets an error instead of reaching a freed editor.
  virtual bool Alive() const { return true; }
  virtual TVelEditor& Model() = 0;
  // The comment text AddLineComment and RemoveLineComment use: the syntax's first line
  // comment while highlighting is on, else empty (which refuses).
  virtual std::string LineComment() const = 0;
  // Texts are ANSI; file names UTF-8. Errors raise EFileError.
  virtual void CopyAsHTML(const std::string& header, const std::string& footer) = 0;
  virtual void CopyAsRTF() = 0;
  virtual void SaveAsHTML(const std::string& fileName, const std::string& header, const std::string& footer) = 0;
  virtual void SaveAsRTF(const std::string& fileName) = 0;
};

// The window behind Self (the script window, or the main window when run from the menu).
class IScriptForm {
 public:
  virtual ~IScriptForm() = default;
  virtual std::string Caption() const = 0;  // ANSI
  virtual void SetCaption(const std::string& caption) = 0;
  virtual TVelRect Bounds() const = 0;
};

// The application behind Application.
class IScriptApplication {
 public:
  virtual ~IScriptApplication() = default;
  virtual std::string Title() const = 0;  // ANSI
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::string ExeName() const = 0;  // ANSI
};

// Editor: its target, the update brackets the script left open, and where the script's
// changes to the undo list begin (they become one step when the run ends).
class TScriptEditorObject : public TScriptObject {
 public:
  TScriptEditorObject(const TScriptClass* cls, IScriptEditor* target) : TScriptObject(cls), m_target(target) {}
  void Free() override {}  // the program owns the editor
  IScriptEditor* Target() const { return m_target && m_target->Alive() ? m_target : nullptr; }
  void BeginRun();
  void EndRun();
  // After each call: an undo, a load or a clear may have shortened the list.
  void NoteUndoList();
  void CountUpdate(int delta) { m_updates += delta; }
  int Updates() const { return m_updates; }

 private:
  IScriptEditor* m_target;
  int m_undoBase = 0;
  int m_updates = 0;
};

class TScriptFormObject : public TScriptObject {
 public:
  TScriptFormObject(const TScriptClass* cls, IScriptForm* form) : TScriptObject(cls), Form(form) {}
  void Free() override {}
  IScriptForm* Form;
};

class TScriptApplicationObject : public TScriptObject {
 public:
  TScriptApplicationObject(const TScriptClass* cls, IScriptApplication* app) : TScriptObject(cls), App(app) {}
  void Free() override {}
  IScriptApplication* App;
};

// Declares the types, the classes with their members and the variables Editor, Self and
// Application.
void AddEditorApi(TScriptLibrary& lib);
// Members of TVelEditor, by kind (ScriptEditorFunctions.cpp, ScriptEditorProcedures.cpp,
// ScriptEditorProperties.cpp).
void AddEditorFunctions(TScriptLibrary& lib, TScriptClass* editor);
void AddEditorProcedures(TScriptLibrary& lib, TScriptClass* editor);
void AddEditorProperties(TScriptLibrary& lib, TScriptClass* editor);

// Registers an editor member whose body works on the model; failures of the model become
// script exceptions and the undo bookkeeping follows every call.
using TEditorMember = std::function<void(TScriptCall&, TVelEditor&)>;
void AddEditorMethod(TScriptLibrary& lib, TScriptClass* editor, const char* declaration, TEditorMember fn);
TScriptEditorObject& EditorSelf(TScriptCall& call);
// Conversions between the script's TPoint and the model's positions.
TVelPoint ScriptPoint(const TScriptValue& point);
TScriptValue ScriptPointValue(TVelPoint p);
