/*
 * Registers the editor API with the script library: the editor's enum and set types, a class chain
 * ending in TVelEditor, TForm and TApplication, and the Editor, Self and Application variables.
 * The editor object tracks its undo base: BeginRun records the undo count, each editor call lowers
 * the base if the list shrank, and EndRun closes open update brackets and links the records since
 * the base. Editor methods pass through AddEditorMethod, which checks that a target exists and
 * turns model file and format errors into script exceptions.
 */
#include "scripting/ScriptEditorApi.h"

#include "scripting/ScriptStandardLibrary.h"
#include "text/FileIO.h"
#include "text/VelEditorTransformTypes.h"

void TScriptEditorObject::BeginRun() {
  // Without a target the base is 0.
  m_undoBase = Target() ? Target()->Model().UndoList().Count() : 0;
  m_updates = 0;
}

void TScriptEditorObject::NoteUndoList() {
  // Keeps the lowest count seen. For example, base 10 after the script undoes 3 becomes 7, so
  // linking starts at 7.
  if (Target()) m_undoBase = std::min(m_undoBase, Target()->Model().UndoList().Count());
}

void TScriptEditorObject::EndRun() {
  if (!Target()) return;
  TVelEditor& ed = Target()->Model();
  // An update bracket the script left open would keep the editor from repainting.
  for (; m_updates > 0; --m_updates) ed.EndUpdate();
  // Catches a shrink made by the script's last call before linking.
  NoteUndoList();
  ed.LinkUndoRecordsSince(m_undoBase);
}

TScriptEditorObject& EditorSelf(TScriptCall& call) {
  auto& self = ScriptSelf<TScriptEditorObject>(call);
  // A missing or closed document raises EAccessViolation.
  if (!self.Target()) call.Ctx.Raise("EAccessViolation", "There is no editor: no document is open");
  return self;
}

void AddEditorMethod(TScriptLibrary& lib, TScriptClass* editor, const char* declaration, TEditorMember fn) {
  // Both error paths and the success path note the undo list. Exceptions of other types pass
  // through without the note.
  lib.AddMethod(editor, declaration, [fn = std::move(fn)](TScriptCall& c) {
    TScriptEditorObject& self = EditorSelf(c);
    try {
      fn(c, self.Target()->Model());
    } catch (const EFileError& e) {
      self.NoteUndoList();
      c.Ctx.Raise("EInOutError", e.what());
    } catch (const EVelFormatError& e) {
      self.NoteUndoList();
      c.Ctx.Raise("EConvertError", e.what());
    }
    self.NoteUndoList();
  });
}

TVelPoint ScriptPoint(const TScriptValue& point) {
  const TScriptArray& items = point.Items();
  // Missing items read as 0, so a one-item point gives (x, 0).
  auto at = [&](size_t i) { return i < items.size() ? static_cast<int>(items[i].Int()) : 0; };
  return {at(0), at(1)};
}

TScriptValue ScriptPointValue(TVelPoint p) { return MakePoint(p.Col, p.Line); }

namespace {

template <typename T>
T& HostSelf(TScriptCall& c) {
  return ScriptSelf<T>(c);
}

void AddTypes(TScriptLibrary& lib) {
  const TScriptType* findOption = lib.AddEnum("TVelFindOption", {"afoMatchCase", "afoWholeWord", "afoBackward", "afoEntire", "afoRegular"});
  lib.AddSet("TVelFindOptions", findOption);
  lib.AddEnum("TVelEditorReplaceScope", {"aersEntire", "aersFromCursor", "aersSelectedBlock"});
  lib.AddEnum("TVelEditorSortScope", {"aessEntire", "aessFromCursor", "aessSelectedBlock"});
  lib.AddEnum("TVelTextConvertType", {"atctUpper", "atctLower", "atctInvert", "atctCapitalize"});
  lib.AddEnum("TVelInsertPos", {"afpTop", "afpCurrent", "afpEnd"});
  lib.AddEnum("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  const TScriptType* fill = lib.AddEnum(
      "TVelFillBlockOption", {"afboLeftAlign", "afboRightALign", "afboFillAll", "afboUseAutoInc", "afboIncDecOnly", "afboOverwrite"});
  lib.AddSet("TVelFillBlockOptions", fill);
  lib.AddEnum("TVelBlockMode", {"abmColumn", "abmLine"});
  lib.AddEnum("TVelEditMode", {"aemInsert", "aemOverwrite"});
}

void AddFormClasses(TScriptLibrary& lib) {
  TScriptClass* form = lib.AddClass("TForm", "TScrollingWinControl");
  lib.AddProperty(
      form, "property Caption : string", [](TScriptCall& c) { c.Result = HostSelf<TScriptFormObject>(c).Form->Caption(); },
      [](TScriptCall& c) { HostSelf<TScriptFormObject>(c).Form->SetCaption(c.Str(0)); });
  const std::pair<const char*, int TVelRect::*> bounds[] = {{"property Left : Integer", &TVelRect::Left},
                                                             {"property Top : Integer", &TVelRect::Top}};
  // Each property gets its own lambda, which captures one pointer-to-member and reads that field
  // of Bounds.
  for (const auto& [decl, member] : bounds) {
    auto field = member;
    lib.AddProperty(form, decl, [field](TScriptCall& c) { c.Result = HostSelf<TScriptFormObject>(c).Form->Bounds().*field; }, nullptr);
  }
  lib.AddProperty(form, "property Width : Integer",
                  [](TScriptCall& c) { c.Result = HostSelf<TScriptFormObject>(c).Form->Bounds().Width(); }, nullptr);
  lib.AddProperty(form, "property Height : Integer",
                  [](TScriptCall& c) { c.Result = HostSelf<TScriptFormObject>(c).Form->Bounds().Height(); }, nullptr);

  TScriptClass* app = lib.AddClass("TApplication", "TComponent");
  lib.AddProperty(
      app, "property Title : string", [](TScriptCall& c) { c.Result = HostSelf<TScriptApplicationObject>(c).App->Title(); },
      [](TScriptCall& c) { HostSelf<TScriptApplicationObject>(c).App->SetTitle(c.Str(0)); });
  lib.AddProperty(app, "property ExeName : string",
                  [](TScriptCall& c) { c.Result = HostSelf<TScriptApplicationObject>(c).App->ExeName(); }, nullptr);
  // Resets only Ctx.Tick to 0.
  lib.AddMethod(app, "procedure ProcessMessages", [](TScriptCall& c) { c.Ctx.Tick = 0; });
}

}  // namespace

void AddEditorApi(TScriptLibrary& lib) {
  // Order matters: AddClass names an existing parent, so base classes precede TVelEditor and
  // TScrollingWinControl precedes TForm. The variables look up TForm and TApplication by name, so
  // they come last.
  AddTypes(lib);
  lib.AddClass("TComponent", "TPersistent");
  lib.AddClass("TControl", "TComponent");
  lib.AddClass("TWinControl", "TControl");
  lib.AddClass("TCustomControl", "TWinControl");
  lib.AddClass("TScrollingWinControl", "TWinControl");
  TScriptClass* editor = lib.AddClass("TVelEditor", "TCustomControl");
  AddEditorFunctions(lib, editor);
  AddEditorProcedures(lib, editor);
  AddEditorProperties(lib, editor);
  AddFormClasses(lib);
  lib.AddVariable("Editor", editor->Type());
  lib.AddVariable("Self", lib.FindType("TForm"));
  lib.AddVariable("Application", lib.FindType("TApplication"));
}
