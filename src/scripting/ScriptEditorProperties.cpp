// The editor's properties as scripts read and write them.
#include "scripting/ScriptEditorApi.h"
#include "scripting/ScriptStandardLibrary.h"

namespace {

// Clamps the 64-bit argument to the int range before narrowing, as the procedures do.
int I(const TScriptCall& c, int i) { return static_cast<int>(std::clamp<int64_t>(c.Int(i), INT32_MIN, INT32_MAX)); }

using TGetter = std::function<void(TScriptCall&, TVelEditor&)>;

// Wraps each non-null handler so it runs against the model of the script object's target and then
// calls NoteUndoList. A null handler stays null, which is how LineCount, Position, SelectAvail and
// the other getter-only properties get no setter.
void Prop(TScriptLibrary& lib, TScriptClass* ed, const char* decl, TGetter get, TGetter set) {
  auto wrap = [](TGetter fn) -> TScriptNative {
    if (!fn) return nullptr;
    return [fn = std::move(fn)](TScriptCall& c) {
      TScriptEditorObject& self = EditorSelf(c);
      // The model is looked up on each call rather than captured, so one registration serves every
      // editor object a script uses.
      fn(c, self.Target()->Model());
      // NoteUndoList runs after reads as well as writes.
      self.NoteUndoList();
    };
  };
  lib.AddProperty(ed, decl, wrap(std::move(get)), wrap(std::move(set)));
}

}  // namespace

void AddEditorProperties(TScriptLibrary& lib, TScriptClass* ed) {
  Prop(lib, ed, "property BlockMode : TVelBlockMode", [](TScriptCall& c, TVelEditor& e) { c.Result = int64_t{e.BlockMode()}; },
       [](TScriptCall& c, TVelEditor& e) { e.SetBlockMode(c.Int(0) == 0 ? abmColumn : abmLine); });
  Prop(lib, ed, "property CaretX : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.CaretX(); },
       [](TScriptCall& c, TVelEditor& e) { e.SetCaretX(I(c, 0)); });
  Prop(lib, ed, "property CaretY : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.CaretY(); },
       [](TScriptCall& c, TVelEditor& e) { e.SetCaretY(I(c, 0)); });
  Prop(lib, ed, "property ColumnCount : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.ColumnCount(); },
       [](TScriptCall& c, TVelEditor& e) { e.SetColumnCount(I(c, 0)); });
  Prop(lib, ed, "property EditMode : TVelEditMode", [](TScriptCall& c, TVelEditor& e) { c.Result = int64_t{e.EditMode()}; },
       [](TScriptCall& c, TVelEditor& e) { e.SetEditMode(c.Int(0) == 0 ? aemInsert : aemOverwrite); });
  // The file name field only: no load, no rename.
  Prop(lib, ed, "property FileName : string", [](TScriptCall& c, TVelEditor& e) { c.Result = FileNameToScript(e.FileName()); },
       [](TScriptCall& c, TVelEditor& e) { e.SetFileName(ScriptToFileName(c.Str(0))); });
  Prop(lib, ed, "property IndentSize : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.IndentSize(); },
       [](TScriptCall& c, TVelEditor& e) { e.SetIndentSize(I(c, 0)); });
  Prop(lib, ed, "property LineCount : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.LineCount(); }, nullptr);
  Prop(lib, ed, "property Modified : Boolean", [](TScriptCall& c, TVelEditor& e) { c.Result = e.Modified(); },
       [](TScriptCall& c, TVelEditor& e) { e.SetModified(c.Bool(0)); });
  Prop(lib, ed, "property Position : TPoint",
       [](TScriptCall& c, TVelEditor& e) {
         const TVelUserPos p = e.Position();
         // The position becomes a point with the column as X and the line number as Y.
         c.Result = MakePoint(p.Column, p.LineNo);
       },
       nullptr);
  Prop(lib, ed, "property SelectAvail : Boolean", [](TScriptCall& c, TVelEditor& e) { c.Result = e.SelectAvail(); }, nullptr);
  Prop(lib, ed, "property SelEnd : TPoint", [](TScriptCall& c, TVelEditor& e) { c.Result = ScriptPointValue(e.SelEnd()); },
       [](TScriptCall& c, TVelEditor& e) { e.SetSelEnd(ScriptPoint(c.Arg(0))); });
  Prop(lib, ed, "property SelStart : TPoint", [](TScriptCall& c, TVelEditor& e) { c.Result = ScriptPointValue(e.SelStart()); },
       [](TScriptCall& c, TVelEditor& e) { e.SetSelStart(ScriptPoint(c.Arg(0))); });
  // Reading the selected text is always allowed, but a write is silently ignored when CanEdit is
  // false.
  Prop(lib, ed, "property SelText : string", [](TScriptCall& c, TVelEditor& e) { c.Result = e.SelText(); },
       [](TScriptCall& c, TVelEditor& e) {
         if (e.CanEdit()) e.SetSelText(c.Str(0));
       });
  Prop(lib, ed, "property TabSize : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.TabSize(); },
       [](TScriptCall& c, TVelEditor& e) { e.SetTabSize(I(c, 0)); });
  Prop(lib, ed, "property TopLine : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.TopLine(); },
       [](TScriptCall& c, TVelEditor& e) { e.SetTopLine(I(c, 0)); });
  Prop(lib, ed, "property Selecting : Boolean", [](TScriptCall& c, TVelEditor& e) { c.Result = e.Selecting(); },
       [](TScriptCall& c, TVelEditor& e) { e.SetSelecting(c.Bool(0)); });
}
