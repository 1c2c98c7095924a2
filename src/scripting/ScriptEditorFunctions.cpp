// The editor's functions as scripts call them.
#include "scripting/ScriptEditorApi.h"
#include "scripting/ScriptStandardLibrary.h"

namespace {

// Clamps a 64-bit script integer to int32. For example, 5000000000 becomes 2147483647.
int I(const TScriptCall& c, int i) { return static_cast<int>(std::clamp<int64_t>(c.Int(i), INT32_MIN, INT32_MAX)); }

TVelFindOptions FindOptions(const TScriptSet& set) {
  // Reads only set positions 0 to 7. TVelFindOption's five members occupy positions 0 to 4.
  uint64_t bits = 0;
  for (size_t b = 0; b < 8; ++b)
    if (set.test(b)) bits |= uint64_t{1} << b;
  return TVelFindOptions::FromBits(bits);
}

TScriptSet ScriptSet(uint64_t bits) {
  TScriptSet set;
  // Converts back, setting one set position per bit, up to bit 63.
  for (size_t b = 0; b < 64; ++b)
    if (bits & (uint64_t{1} << b)) set.set(b);
  return set;
}

using TLineFlagReader = bool (TVelEditorStrings::*)(int) const;

}  // namespace

void AddEditorFunctions(TScriptLibrary& lib, TScriptClass* ed) {
  // Each member is registered through AddEditorMethod, so every call gets the editor checks and
  // undo bookkeeping.
  auto add = [&](const char* decl, TEditorMember fn) { AddEditorMethod(lib, ed, decl, std::move(fn)); };
  add("function CanRedo : Boolean", [](TScriptCall& c, TVelEditor& e) { c.Result = e.CanRedo(); });
  add("function CanUndo : Boolean", [](TScriptCall& c, TVelEditor& e) { c.Result = e.CanUndo(); });
  add("function CurLine : string", [](TScriptCall& c, TVelEditor& e) { c.Result = e.CurLine(); });
  add("function ExpandedCurLine : string", [](TScriptCall& c, TVelEditor& e) { c.Result = e.ExpandedCurLine(); });
  add("function ExpandedCurLineLength : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.ExpandedCurLineLength(); });
  add("function ExpandedLine(const AIndex : Integer) : string",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.ExpandedLine(I(c, 0)); });
  add("function ExpandedLineLength(const AIndex : Integer) : Integer",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.ExpandedLineLength(I(c, 0)); });
  add("function ExpandedLineWithCompositionString(const AIndex : Integer) : string",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.ExpandedLineWithCompositionString(I(c, 0)); });
  add("function Find(const AFindText : string; var Options : TVelFindOptions) : boolean", [](TScriptCall& c, TVelEditor& e) {
    // Options is a var parameter. It is read into a model value, which Find may change, and then
    // written back to the script variable.
    TVelFindOptions options = FindOptions(c.Set(1));
    c.Result = e.Find(c.Str(0), options);
    c.Var(1) = ScriptSet(options.Bits());
  });
  add("function GetActualPos(const AIndex, APos : Integer) : Integer",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.GetActualPos(I(c, 0), I(c, 1)); });
  add("function GetActualPosInStr(const Str : string; APos : Integer) : Integer",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.GetActualPosInStr(c.Str(0), I(c, 1)); });
  add("function GetBookmarkStr : string", [](TScriptCall& c, TVelEditor& e) { c.Result = e.GetBookmarkStr(); });
  add("function GetExpandedPosInStr(const Str : string; APos : Integer) : Integer",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.GetExpandedPosInStr(c.Str(0), I(c, 1)); });
  add("function GetHexCode : String", [](TScriptCall& c, TVelEditor& e) { c.Result = e.GetHexCode(); });
  add("function IsLineVisible(const AIndex : Integer) : boolean",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.IsLineVisible(I(c, 0)); });
  add("function LineString(const AIndex : Integer) : string",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.LineString(I(c, 0)); });
  add("function NextBookmark : Boolean", [](TScriptCall& c, TVelEditor& e) { c.Result = e.NextBookmark(); });
  add("function PrevBookmark : Boolean", [](TScriptCall& c, TVelEditor& e) { c.Result = e.PrevBookmark(); });
  add("function ReplaceAll(const AFindText, AReplaceText : string; const Options : TVelFindOptions; "
      "const Scope : TVelEditorReplaceScope) : Integer",
      [](TScriptCall& c, TVelEditor& e) {
        // The scope is clamped to 0..2, the three members of TVelEditorReplaceScope.
        c.Result = e.ReplaceAll(c.Str(0), c.Str(1), FindOptions(c.Set(2)),
                                static_cast<TVelEditorReplaceScope>(std::clamp<int64_t>(c.Int(3), 0, 2)));
      });
  add("function VisibleCols : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.VisibleCols(); });
  add("function VisibleLines : Integer", [](TScriptCall& c, TVelEditor& e) { c.Result = e.VisibleLines(); });
  add("function CalcSelectedColumnBlockAverage : Double",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.CalcSelectedColumnBlockAverage(); });
  add("function CalcSelectedColumnBlockSum : Double",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.CalcSelectedColumnBlockSum(); });
  add("function GetBlockCommentDepth(const Index : Integer) : Byte",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.Lines().GetBlockCommentDepth(I(c, 0)); });
  add("function GetBookmarkNo(const Index : Integer) : Integer",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.Lines().GetBookmarkNo(I(c, 0)); });
  // Each entry pairs a declaration with a bool reader of TVelEditorStrings that takes a line
  // index.
  const std::pair<const char*, TLineFlagReader> flags[] = {
      {"function GetBreaked(const Index : Integer) : Boolean", &TVelEditorStrings::GetBreaked},
      {"function GetBreakPoint(const Index : Integer) : Boolean", &TVelEditorStrings::GetBreakPoint},
      {"function GetHasError(const Index : Integer) : Boolean", &TVelEditorStrings::GetHasError},
      {"function GetHasHyperLink(const Index : Integer) : Boolean", &TVelEditorStrings::GetHasHyperLink},
      {"function GetInComment(const Index : Integer) : Boolean", &TVelEditorStrings::GetInComment},
      {"function GetLock(const Index : Integer) : Boolean", &TVelEditorStrings::GetLock},
      {"function GetModified(const Index : Integer) : Boolean", &TVelEditorStrings::GetModified},
      {"function GetParsed(const Index : Integer) : Boolean", &TVelEditorStrings::GetParsed},
  };
  for (const auto& [decl, reader] : flags) {
    TLineFlagReader read = reader;
    // The member pointer is copied into the capture, so each registered function keeps its own
    // reader.
    add(decl, [read](TScriptCall& c, TVelEditor& e) { c.Result = (e.Lines().*read)(I(c, 0)); });
  }
  add("function GetEditRect : TRect", [](TScriptCall& c, TVelEditor& e) {
    const TVelRect r = e.GetEditRect();
    // Converted field by field into the script's TRect.
    c.Result = MakeRect(r.Left, r.Top, r.Right, r.Bottom);
  });
  add("function GetLineAt(APoint : TPoint) : Integer", [](TScriptCall& c, TVelEditor& e) {
    const TVelPoint p = ScriptPoint(c.Arg(0));
    // The script point is rebuilt as a braced pair for GetLineAt.
    c.Result = e.GetLineAt({p.Col, p.Line});
  });
  add("function GetPixelPosFromPoint(const APoint : TPoint) : TPoint", [](TScriptCall& c, TVelEditor& e) {
    // The model's pixel position comes back as X and Y in a script TPoint.
    const TVelPixel p = e.GetPixelPosFromPoint(ScriptPoint(c.Arg(0)));
    c.Result = MakePoint(p.X, p.Y);
  });
  // Positions go through ScriptPoint, so missing point items count as 0.
  add("function GetWordAt(Pos : TPoint) : string",
      [](TScriptCall& c, TVelEditor& e) { c.Result = e.GetWordAt(ScriptPoint(c.Arg(0))); });
  add("function GetWordEnd(Pos : TPoint) : TPoint",
      [](TScriptCall& c, TVelEditor& e) { c.Result = ScriptPointValue(e.GetWordEnd(ScriptPoint(c.Arg(0)))); });
  add("function GetWordStart(Pos : TPoint) : TPoint",
      [](TScriptCall& c, TVelEditor& e) { c.Result = ScriptPointValue(e.GetWordStart(ScriptPoint(c.Arg(0)))); });
}
