/*
 * Computes, from one snapshot of main-window state, the enabled and checked state of every main
 * action plus a few non-action items, without touching any window. Action indices are resolved by
 * name once and then reused; an unknown name throws on the first pass. Each pass resets all
 * states, then applies project rules, then document-count rules, then either the per-document
 * rules or the no-document switch-offs, and finally disables key-map-only actions. Because later
 * steps overwrite earlier ones, the order of these steps decides the result.
 */
#include "app/MainIdleUpdate.h"

#include "app/MainActionList.h"

#include <array>
#include <initializer_list>

namespace {

// Action indices resolved once; the rules run on every idle pass.
struct TRuleIndices {
  // Groups of actions that share one condition are kept as lists. The single ints are actions with
  // their own rule.
  std::vector<int> whenProject, whenProjectNode, whenDocument, noDocumentOff, keyMapOnly;
  int addActiveFile, addOpenFiles, insertSpecialChar, insertAutoNumber;
  int copy, append, cut, copyRtf, copyHtml, upper, lower, invert, capitalize, wrapToNewLine, indent, unindent;
  int addComment, removeComment, paste, save, wordWrap, blockMode, undo, redo, fillBlock, sum, average;
  int joinLines, viewWithWeb, readOnly, runMacro, runMacroMulti, recordMacro;
};

// This throws as soon as any listed name is not in the table, so a renamed action fails on the
// first idle pass.
std::vector<int> Indices(std::initializer_list<const char*> names) {
  std::vector<int> out;
  for (const char* name : names) out.push_back(MainActionIndex(name));
  return out;
}

const TRuleIndices& Rules() {
  // The lambda runs once, on the first call; later passes only read the stored indices.
  static const TRuleIndices r = [] {
    TRuleIndices x;
    x.whenProject = Indices({"actSaveProjectGroup", "actNewCategory", "actCloseProjectGroup"});
    x.whenProjectNode = Indices({"actAddToProject", "actRemoveFromProject"});
    x.whenDocument = Indices({
        "actGoToLineNumber", "actSaveAll", "actFind", "actSelectAll", "actWordWrap", "actToggleBlockMode",
        "actInsertFile", "actInsertDate", "actInsertTime", "actInsertDateTime", "actInsertPageBreak",
        "actInsertEsc", "actCascadeChild", "actTileHorz", "actTileVert", "actAlignLeft", "actAlignCenter",
        "actAlignRight", "actExportToRTF", "actExportToHTML", "actCloseFile", "actCloseAll", "actFindNext",
        "actFindPrev", "actReplace", "actSaveAs", "actTrimSpace", "actSort", "actTabToSpace", "actNextBrace",
        "actPrevBrace", "actReadOnly", "actRecordMacro", "actSaveToFTP", "actInsertColumn", "actDeleteColumn",
        "actHanJaToHangul", "actRemoveDuplicatedLines", "actSpacesToTab", "actBeginningSpacesToTab",
        "actUniCodeToANSI", "actANSIToUniCode", "actRemoveEmptyLines", "actSetBookmark", "actNextBookmark",
        "actPrevBookmark", "actClearBookmark", "actChangeEditorFont", "actReload", "actReloadByANSI",
        "actReloadByUnicodeLE", "actReloadByUnicodeBE", "actReloadByUTF8", "actReloadByWanSung",
        "actReloadByJoHab", "actConvertToANSI", "actConvertToUnicodeLE", "actConvertToUnicodeBE",
        "actConvertToUTF8", "actConvertToWanSung", "actConvertToJoHab", "actFindAll", "actFullScreen"});
    x.noDocumentOff = Indices({
        "actCopyToClipboard", "actAppendToClipboard", "actCopyAsRTF", "actCopyAsHTML", "actCutToClipboard",
        "actPasteFromClipboard", "actSaveFile", "actUpperCase", "actLowerCase", "actInvertCase", "actCapitalize",
        "actUndo", "actRedo", "actFillBlock", "actJoinLines", "actViewWithWeb", "actWrapToNewLine", "actIndent",
        "actUnindent", "actAddLineComment", "actRemoveLineComment", "actRunMacro", "actRunMacroMulti",
        "actAverageSelectedBlock", "actSumSelectedBlock", "actPrintPreview", "actPrint", "actPrintAll"});
    // These are collected by flag rather than by name, so any new row flagged key-map-only is
    // covered automatically.
    for (size_t i = 0; i < MainActionDefs().size(); ++i)
      if (MainActionDefs()[i].KeyMapOnly()) x.keyMapOnly.push_back(static_cast<int>(i));
    auto I = [](const char* name) { return MainActionIndex(name); };
    x.addActiveFile = I("actAddActiveFileToProject");
    x.addOpenFiles = I("actAddOpenFilesToProject");
    x.insertSpecialChar = I("actInsertSpecialChar");
    x.insertAutoNumber = I("actInsertAutoNumber");
    x.copy = I("actCopyToClipboard");
    x.append = I("actAppendToClipboard");
    x.cut = I("actCutToClipboard");
    x.copyRtf = I("actCopyAsRTF");
    x.copyHtml = I("actCopyAsHTML");
    x.upper = I("actUpperCase");
    x.lower = I("actLowerCase");
    x.invert = I("actInvertCase");
    x.capitalize = I("actCapitalize");
    x.wrapToNewLine = I("actWrapToNewLine");
    x.indent = I("actIndent");
    x.unindent = I("actUnindent");
    x.addComment = I("actAddLineComment");
    x.removeComment = I("actRemoveLineComment");
    x.paste = I("actPasteFromClipboard");
    x.save = I("actSaveFile");
    x.wordWrap = I("actWordWrap");
    x.blockMode = I("actToggleBlockMode");
    x.undo = I("actUndo");
    x.redo = I("actRedo");
    x.fillBlock = I("actFillBlock");
    x.sum = I("actSumSelectedBlock");
    x.average = I("actAverageSelectedBlock");
    x.joinLines = I("actJoinLines");
    x.viewWithWeb = I("actViewWithWeb");
    x.readOnly = I("actReadOnly");
    x.runMacro = I("actRunMacro");
    x.runMacroMulti = I("actRunMacroMulti");
    x.recordMacro = I("actRecordMacro");
    return x;
  }();
  return r;
}

// This is only called when a document is open, and it overwrites some states set earlier in the
// pass.
void ApplyDocumentRules(const TMainIdleState& s, const TRuleIndices& r, std::vector<TActionState>& a) {
  auto enable = [&a](int index, bool on) { a[static_cast<size_t>(index)].Enabled = on; };
  // Checked is stored as 1 or 0.
  auto check = [&a](int index, bool on) { a[static_cast<size_t>(index)].Checked = on ? 1 : 0; };
  const bool sel = s.HasSelection;
  // Copy and append also work without a selection when the copy-line option is on; the other
  // selection commands do not.
  for (int i : {r.copy, r.append}) enable(i, sel || s.CopyLineOption);
  for (int i : {r.cut, r.copyRtf, r.copyHtml, r.upper, r.lower, r.invert, r.capitalize, r.wrapToNewLine, r.indent,
                r.unindent, r.addComment, r.removeComment})
    enable(i, sel);
  enable(r.paste, s.ClipboardHasText);
  enable(r.save, s.Modified);
  check(r.wordWrap, s.WordWrap);
  // This overrides the document-count enable set earlier, so inside column block mode
  // auto-numbering is off even with a document open.
  enable(r.insertAutoNumber, !s.ColumnBlockMode);
  check(r.blockMode, s.ColumnBlockMode);
  enable(r.undo, s.CanUndo);
  enable(r.redo, s.CanRedo);
  // Fill, sum and average need a selection in column block mode, while joining lines needs one
  // outside it.
  for (int i : {r.fillBlock, r.sum, r.average}) enable(i, sel && s.ColumnBlockMode);
  enable(r.joinLines, sel && !s.ColumnBlockMode);
  // Only .htm and .html extensions, in any case, allow viewing in a web browser.
  enable(r.viewWithWeb, IsHtmlExtension(s.FileExtension));
  check(r.readOnly, s.ReadOnly);
  // Running a macro needs at least one recorded step and no recording in progress.
  for (int i : {r.runMacro, r.runMacroMulti}) enable(i, s.MacroSteps > 0 && !s.MacroRecording);
  check(r.recordMacro, s.MacroRecording);
}

}  // namespace

// Only ASCII letters are upper-cased. The extension must include its dot, so "html" without a dot
// returns false.
bool IsHtmlExtension(std::string_view extension) {
  std::string upper(extension);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper == ".HTM" || upper == ".HTML";
}

void ComputeMainIdleUpdate(const TMainIdleState& s, TMainIdleResult& result) {
  const TRuleIndices& r = Rules();
  auto& a = result.Actions;
  // Resizing to the full table and resetting every entry means no state carries over from an
  // earlier pass.
  a.assign(MainActionDefs().size(), TActionState{});
  const bool d = s.DocumentCount > 0, p = s.ProjectOpen, n = s.ProjectNodeBelowTop;

  for (int i : r.whenProject) a[static_cast<size_t>(i)].Enabled = p;
  for (int i : r.whenProjectNode) a[static_cast<size_t>(i)].Enabled = p && n;
  // The menu item and the action are one object here, so the item's stricter rule wins.
  a[static_cast<size_t>(r.addOpenFiles)].Enabled = p && n && d;
  a[static_cast<size_t>(r.addActiveFile)].Enabled = p && n && d;
  for (int i : r.whenDocument) a[static_cast<size_t>(i)].Enabled = d;
  // Inserting special characters is offered only for language index 0.
  a[static_cast<size_t>(r.insertSpecialChar)].Enabled = d && s.LanguageIndex == 0;
  // With a document open, ApplyDocumentRules can overwrite this again depending on column block
  // mode.
  a[static_cast<size_t>(r.insertAutoNumber)].Enabled = d;

  if (d) {
    ApplyDocumentRules(s, r, a);
  } else {
    // Without a document the per-document rules are skipped, so these are switched off directly
    // and recording is shown unchecked.
    for (int i : r.noDocumentOff) a[static_cast<size_t>(i)].Enabled = false;
    a[static_cast<size_t>(r.recordMacro)].Checked = 0;
  }
  // This runs last so that no earlier rule can enable an action that exists only for key mapping.
  for (int i : r.keyMapOnly) a[static_cast<size_t>(i)].Enabled = false;

  result.LoadMacroEnabled = d;
  result.SaveMacroEnabled = s.MacroSteps > 0;
  result.LineBreakItemsEnabled = d;
  result.ClipViewerInsertEnabled = d;
  result.ExitEnabled = !s.FullScreen;
  result.ClearStatusPanels = !d;
  // Message 15 is chosen only while recording in an open document; every other case uses 95.
  result.RecordMacroCaptionMsg = d && s.MacroRecording ? 15 : 95;
}

// A convenience overload that returns a new result instead of filling one in.
TMainIdleResult ComputeMainIdleUpdate(const TMainIdleState& state) {
  TMainIdleResult result;
  ComputeMainIdleUpdate(state, result);
  return result;
}

// An unknown name throws logic_error. On a result that was never computed, at() throws
// out_of_range because Actions is empty.
const TActionState& TMainIdleResult::operator[](std::string_view actionName) const {
  return Actions.at(static_cast<size_t>(MainActionIndex(actionName)));
}
