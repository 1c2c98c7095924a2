// The editor's procedures as scripts call them.
#include "scripting/ScriptEditorApi.h"
#include "scripting/ScriptStandardLibrary.h"

namespace {

// Clamps the script's 64-bit argument to the int range before narrowing, so 5000000000 becomes
// 2147483647 instead of wrapping.
int I(const TScriptCall& c, int i) { return static_cast<int>(std::clamp<int64_t>(c.Int(i), INT32_MIN, INT32_MAX)); }

template <typename E>
E Enum(const TScriptCall& c, int i, int high) {
  // The argument is clamped to 0..high before the cast, so with high 2 a script value of 7 gives
  // member 2 and -1 gives member 0; high must be the enum's last value.
  return static_cast<E>(std::clamp<int64_t>(c.Int(i), 0, high));
}

// Only set members 0 to 7 are copied, each member b becoming bit b, so the set {0, 2} yields bits
// 5 and any higher member is dropped.
TVelFillBlockOptions FillOptions(const TScriptSet& set) {
  uint64_t bits = 0;
  for (size_t b = 0; b < 8; ++b)
    if (set.test(b)) bits |= uint64_t{1} << b;
  return TVelFillBlockOptions::FromBits(bits);
}

using TPlain = void (TVelEditor::*)();
using TLineFlagWriter = void (TVelEditorStrings::*)(int, bool);

// Each table row pairs a script declaration with a parameterless editor method, so adding a
// procedure means adding one row.
void AddPlainProcedures(TScriptLibrary& lib, TScriptClass* ed) {
  const std::pair<const char*, TPlain> plain[] = {
      {"procedure AppendToClipboard", &TVelEditor::AppendToClipboard},
      {"procedure BeginningSpacesToTab", &TVelEditor::BeginningSpacesToTab},
      {"procedure BlockIndent", &TVelEditor::BlockIndent},
      {"procedure BlockUnindent", &TVelEditor::BlockUnindent},
      {"procedure ClearBookmark", &TVelEditor::ClearBookmark},
      {"procedure ClearRedoItem", &TVelEditor::ClearRedoItem},
      {"procedure ClearUndoItem", &TVelEditor::ClearUndoItem},
      {"procedure CopyToClipboard", &TVelEditor::CopyToClipboard},
      {"procedure CutToClipboard", &TVelEditor::CutToClipboard},
      {"procedure InsertPageBreak", &TVelEditor::InsertPageBreak},
      {"procedure JoinLines", &TVelEditor::JoinLines},
      {"procedure PasteFromClipboard", &TVelEditor::PasteFromClipboard},
      {"procedure DeletePrevChar", &TVelEditor::DeletePrevChar},
      {"procedure MoveToBottom", &TVelEditor::MoveToBottom},
      {"procedure DeleteChar", &TVelEditor::DeleteChar},
      {"procedure DeleteToBOL", &TVelEditor::DeleteToBOL},
      {"procedure DeleteToEOL", &TVelEditor::DeleteToEOL},
      {"procedure DeleteLine", &TVelEditor::DeleteLine},
      {"procedure DeleteNextWord", &TVelEditor::DeleteNextWord},
      {"procedure DeletePrevWord", &TVelEditor::DeletePrevWord},
      {"procedure MoveToEOL", &TVelEditor::MoveToEOL},
      {"procedure MoveToBOL", &TVelEditor::MoveToBOL},
      {"procedure InsertNewLine", &TVelEditor::InsertNewLine},
      {"procedure MoveToPrevChar", &TVelEditor::MoveToPrevChar},
      {"procedure MoveToNextLine", &TVelEditor::MoveToNextLine},
      {"procedure MoveToPrevLine", &TVelEditor::MoveToPrevLine},
      {"procedure MoveToBottomOfScreen", &TVelEditor::MoveToBottomOfScreen},
      {"procedure MoveToTopOfScreen", &TVelEditor::MoveToTopOfScreen},
      {"procedure OpenContextFile", &TVelEditor::OpenContextFile},
      {"procedure MoveToNextPage", &TVelEditor::MoveToNextPage},
      {"procedure MoveToPrevPage", &TVelEditor::MoveToPrevPage},
      {"procedure MoveToNextChar", &TVelEditor::MoveToNextChar},
      {"procedure ScrollDown", &TVelEditor::ScrollDown},
      {"procedure ScrollUp", &TVelEditor::ScrollUp},
      {"procedure MoveToTop", &TVelEditor::MoveToTop},
      {"procedure MoveToPrevWord", &TVelEditor::MoveToPrevWord},
      {"procedure MoveToNextWord", &TVelEditor::MoveToNextWord},
      {"procedure Redo", &TVelEditor::Redo},
      {"procedure RemoveDuplicatedLines", &TVelEditor::RemoveDuplicatedLines},
      {"procedure RemoveEmptyLines", &TVelEditor::RemoveEmptyLines},
      {"procedure SelectAll", &TVelEditor::SelectAll},
      {"procedure SelectLine", &TVelEditor::SelectLine},
      {"procedure SelectNone", &TVelEditor::SelectNone},
      {"procedure SelectWord", &TVelEditor::SelectWord},
      {"procedure SpacesToTab", &TVelEditor::SpacesToTab},
      {"procedure TabToSpace", &TVelEditor::TabToSpace},
      {"procedure ToggleBlockMode", &TVelEditor::ToggleBlockMode},
      {"procedure ToggleLock", &TVelEditor::ToggleLock},
      {"procedure TrimTrailingSpace", &TVelEditor::TrimTrailingSpace},
      {"procedure Undo", &TVelEditor::Undo},
      {"procedure WrappedLineToNewLine", &TVelEditor::WrappedLineToNewLine},
  };
  for (const auto& [decl, method] : plain) {
    // The member pointer is copied because a C++17 lambda cannot capture a structured binding.
    TPlain m = method;
    // The call's arguments are ignored; the handler just invokes the stored member on the editor
    // it is given.
    AddEditorMethod(lib, ed, decl, [m](TScriptCall&, TVelEditor& e) { (e.*m)(); });
  }
}

// Registers the per-line attribute writers and the line-level bookmark and lock procedures.
void AddLineAttributeProcedures(TScriptLibrary& lib, TScriptClass* ed) {
  const std::pair<const char*, TLineFlagWriter> flags[] = {
      {"procedure SetBreaked(const Index : Integer; const Breaked : Boolean)", &TVelEditorStrings::SetBreaked},
      {"procedure SetBreakPoint(const Index : Integer; const BreakPoint : Boolean)", &TVelEditorStrings::SetBreakPoint},
      {"procedure SetHasError(const Index : Integer; const HasError : Boolean)", &TVelEditorStrings::SetHasError},
      {"procedure SetHasHyperLink(const Index : Integer; const HasHyperLink : Boolean)", &TVelEditorStrings::SetHasHyperLink},
      {"procedure SetInComment(const Index : Integer; const InComment : Boolean)", &TVelEditorStrings::SetInComment},
      {"procedure SetLock(const Index : Integer; const Lock : Boolean)", &TVelEditorStrings::SetLock},
      {"procedure SetModified(const Index : Integer; const Modified : Boolean)", &TVelEditorStrings::SetModified},
      {"procedure SetParsed(const Index : Integer; const Parsed : Boolean)", &TVelEditorStrings::SetParsed},
  };
  for (const auto& [decl, writer] : flags) {
    TLineFlagWriter write = writer;
    // Each flag write goes through the editor's line list and is followed by InvalidateLine on the
    // same index, so the changed flag is redrawn.
    AddEditorMethod(lib, ed, decl, [write](TScriptCall& c, TVelEditor& e) {
      (e.Lines().*write)(I(c, 0), c.Bool(1));
      e.InvalidateLine(I(c, 0));
    });
  }
  // Depth is only clamped to the int range here, even though the script declares it as a Byte.
  AddEditorMethod(lib, ed, "procedure SetBlockCommentDepth(const Index : Integer; const Depth : Byte)",
                  [](TScriptCall& c, TVelEditor& e) { e.Lines().SetBlockCommentDepth(I(c, 0), I(c, 1)); });
  AddEditorMethod(lib, ed, "procedure SetBookmarkNo(const Index : Integer; const Bookmark : Integer)",
                  [](TScriptCall& c, TVelEditor& e) {
                    // -2 none, -1 unnumbered, 0..9 numbered; anything else is refused.
                    if (c.Int(1) < -2 || c.Int(1) > 9) return;
                    e.Lines().SetBookmarkNo(I(c, 0), I(c, 1));
                    e.InvalidateLine(I(c, 0));
                  });
  // SetBookmark and LockLine call editor methods directly and add no invalidation of their own.
  AddEditorMethod(lib, ed, "procedure SetBookmark(const ALine, AKey : Integer)",
                  [](TScriptCall& c, TVelEditor& e) { e.SetBookmark(I(c, 0), I(c, 1)); });
  AddEditorMethod(lib, ed, "procedure LockLine(const Line : Integer; Lock : Boolean)",
                  [](TScriptCall& c, TVelEditor& e) { e.LockLine(I(c, 0), c.Bool(1)); });
}

void AddDocumentProcedures(TScriptLibrary& lib, TScriptClass* ed) {
  // add is shorthand for registering one handler on ed under its declaration.
  auto add = [&](const char* decl, TEditorMember fn) { AddEditorMethod(lib, ed, decl, std::move(fn)); };
  add("procedure BeginUpdate", [](TScriptCall& c, TVelEditor& e) {
    e.BeginUpdate();
    // The script object counts the brackets this script opened, which is what EndUpdate checks.
    // For example, two BeginUpdate calls followed by three EndUpdate calls count down 2, 1, 0, and
    // the third call returns without reaching the editor.
    EditorSelf(c).CountUpdate(1);
  });
  add("procedure EndUpdate", [](TScriptCall& c, TVelEditor& e) {
    // Only the brackets this script opened: the editor's own stay balanced.
    TScriptEditorObject& self = EditorSelf(c);
    if (self.Updates() <= 0) return;
    self.CountUpdate(-1);
    e.EndUpdate();
  });
  // Clearing is not undoable: a read-only document refuses it like every other change.
  add("procedure Clear", [](TScriptCall&, TVelEditor& e) {
    if (!e.HasOption(aeoReadOnly)) e.Clear();
  });
  // Every file name goes through ScriptToFileName before it reaches the editor, as it does for
  // InsertFile and the export procedures.
  add("procedure LoadFromFile(const FileName : string)",
      [](TScriptCall& c, TVelEditor& e) { e.LoadFromFile(ScriptToFileName(c.Str(0))); });
  add("procedure SaveToFile(const FileName : string)",
      [](TScriptCall& c, TVelEditor& e) { e.SaveToFile(ScriptToFileName(c.Str(0))); });
  add("procedure Reload", [](TScriptCall&, TVelEditor& e) { e.Reload(); });
  add("procedure InsertFile(const FileName : string; const InsertPos : TVelInsertPos)", [](TScriptCall& c, TVelEditor& e) {
    // InsertPos is clamped to 0..2 before it is cast.
    e.InsertFile(ScriptToFileName(c.Str(0)), Enum<TVelInsertPos>(c, 1, 2));
  });
  // The HTML and RTF exports call the script object's target, not the editor argument, which these
  // handlers leave unused.
  add("procedure CopyAsHTML(const Header, Footer : string)",
      [](TScriptCall& c, TVelEditor&) { EditorSelf(c).Target()->CopyAsHTML(c.Str(0), c.Str(1)); });
  add("procedure CopyAsRTF", [](TScriptCall& c, TVelEditor&) { EditorSelf(c).Target()->CopyAsRTF(); });
  add("procedure SaveAsHTML(const FileName: string; const Header, Footer : string)", [](TScriptCall& c, TVelEditor&) {
    EditorSelf(c).Target()->SaveAsHTML(ScriptToFileName(c.Str(0)), c.Str(1), c.Str(2));
  });
  add("procedure SaveAsRTF(const FileName: string)",
      [](TScriptCall& c, TVelEditor&) { EditorSelf(c).Target()->SaveAsRTF(ScriptToFileName(c.Str(0))); });
}

void AddEditingProcedures(TScriptLibrary& lib, TScriptClass* ed) {
  auto add = [&](const char* decl, TEditorMember fn) { AddEditorMethod(lib, ed, decl, std::move(fn)); };
  // The comment marker comes from the target's LineComment(), so adding and removing line comments
  // use the same marker.
  add("procedure AddLineComment",
      [](TScriptCall& c, TVelEditor& e) { e.AddLineComment(EditorSelf(c).Target()->LineComment()); });
  add("procedure RemoveLineComment",
      [](TScriptCall& c, TVelEditor& e) { e.RemoveLineComment(EditorSelf(c).Target()->LineComment()); });
  add("procedure AlignLine(const Alignment : TAlignment)",
      [](TScriptCall& c, TVelEditor& e) { e.AlignLine(Enum<TAlignment>(c, 0, 2)); });
  add("procedure ConvertSelText(const ConvType : TVelTextConvertType)",
      [](TScriptCall& c, TVelEditor& e) { e.ConvertSelText(Enum<TVelTextConvertType>(c, 0, 3)); });
  add("procedure DeleteColumn(const Column : Integer)", [](TScriptCall& c, TVelEditor& e) { e.DeleteColumn(I(c, 0)); });
  add("procedure InsertColumn(const Column : Integer)", [](TScriptCall& c, TVelEditor& e) { e.InsertColumn(I(c, 0)); });
  // The model's DeleteSelection and InsertLineBreak are unrecorded primitives; a script's
  // changes must stay undoable and respect read-only documents and locked lines.
  add("procedure DeleteSelection", [](TScriptCall&, TVelEditor& e) {
    // With no selection, or when the editor refuses edits, nothing happens; otherwise replacing
    // the selection with empty text deletes it through the normal editing path.
    if (e.SelectAvail() && e.CanEdit()) e.SetSelText("");
  });
  add("procedure InsertLineBreak", [](TScriptCall&, TVelEditor& e) { e.InsertNewLine(); });
  add("procedure InsertTab", [](TScriptCall&, TVelEditor& e) { e.InsertTab(); });
  add("procedure FillBlock(const FillStr : string; Options : TVelFillBlockOptions; const StartNumber, Difference : Extended)",
      [](TScriptCall& c, TVelEditor& e) {
        // Both Extended arguments are widened to long double, and the options come from the script
        // set through FillOptions.
        e.FillBlock(c.Str(0), FillOptions(c.Set(1)), static_cast<long double>(c.Float(2)), static_cast<long double>(c.Float(3)));
      });
  add("procedure InsertAutoNumber(const FormatStr : string; const StartNumber, Difference : Extended; const Count: Integer)",
      [](TScriptCall& c, TVelEditor& e) {
        // Count is clamped to the int range by I.
        e.InsertAutoNumber(c.Str(0), static_cast<long double>(c.Float(1)), static_cast<long double>(c.Float(2)), I(c, 3));
      });
  add("procedure GoToBookmark(const AKey : Integer)", [](TScriptCall& c, TVelEditor& e) { e.GoToBookmark(I(c, 0)); });
  add("procedure GoToLine(const ALine : Integer)", [](TScriptCall& c, TVelEditor& e) { e.GoToLine(I(c, 0)); });
  add("procedure GoToPos(const APos : TPoint)", [](TScriptCall& c, TVelEditor& e) {
    const TVelPoint p = ScriptPoint(c.Arg(0));
    // GoToPos takes the line before the column, the reverse of the point's X, Y order.
    e.GoToPos(p.Line, p.Col);  // X is the 0-based column, Y the 1-based line
  });
  add("procedure InvalidateLine(const ALineIndex : Integer)", [](TScriptCall& c, TVelEditor& e) { e.InvalidateLine(I(c, 0)); });
  add("procedure InvalidateLines(const AFromLine, AToLine : Integer)",
      [](TScriptCall& c, TVelEditor& e) { e.InvalidateLines(I(c, 0), I(c, 1)); });
  // InvalidatePos receives the converted point whole, with no reordering of its parts.
  add("procedure InvalidatePos(const Point : TPoint)",
      [](TScriptCall& c, TVelEditor& e) { e.InvalidatePos(ScriptPoint(c.Arg(0))); });
  add("procedure Sort(Scope : TVelEditorSortScope)",
      [](TScriptCall& c, TVelEditor& e) { e.Sort(Enum<TVelEditorSortScope>(c, 0, 2)); });
}

}  // namespace

// Registers the four procedure groups in turn on the same script class ed.
void AddEditorProcedures(TScriptLibrary& lib, TScriptClass* ed) {
  AddPlainProcedures(lib, ed);
  AddLineAttributeProcedures(lib, ed);
  AddDocumentProcedures(lib, ed);
  AddEditingProcedures(lib, ed);
}
