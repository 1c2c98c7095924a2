/*
 * Checks ComputeMainIdleUpdate, which turns a TMainIdleState snapshot of the editor into a
 * TMainIdleResult that is read by action name. Each action gets an Enabled flag and a Checked
 * value of 1, 0 or -1, and the result also carries a few standalone flags and a caption message
 * number. Small factory functions build states that stack on one another: no document, a document
 * with clipboard text, a line selection, a column selection and a read-only document. Each test
 * builds a fresh state and calls the function once per state, so no test relies on shared state or
 * call order.
 */
#include "app/MainIdleUpdate.h"

#include "app/MainActionList.h"

#include <gtest/gtest.h>

namespace {

// A value-initialised state stands for no open document; every other factory starts from
// Document(), so its fields carry over.
TMainIdleState NoDocument() { return {}; }
// One open document with clipboard text is the baseline editing state; ClipboardHasText is set so
// that paste is enabled in the rows below.
TMainIdleState Document() {
  TMainIdleState s;
  s.DocumentCount = 1;
  s.ClipboardHasText = true;
  return s;
}
TMainIdleState Selection() {
  TMainIdleState s = Document();
  s.HasSelection = true;
  return s;
}
// Builds on Selection(), so HasSelection is also set; block mode turns the selection into a column
// selection.
TMainIdleState ColumnSelection() {
  TMainIdleState s = Selection();
  s.ColumnBlockMode = true;
  return s;
}
TMainIdleState ReadOnly() {
  TMainIdleState s = Document();
  s.ReadOnly = true;
  return s;
}

}  // namespace

// Table-driven: each row names a factory, an action and the expected Enabled flag, and the state
// label is printed only to identify a failing row.
TEST(MainIdleUpdate, EnablingTable) {
  struct Case {
    const char* state;
    // A function pointer rather than a stored state, so each row builds its own state from
    // scratch.
    TMainIdleState (*make)();
    const char* action;
    bool enabled;
  };
  const Case cases[] = {
      // No document: navigation, find, insert and every editing command are off.
      {"none", NoDocument, "actGoToLineNumber", false},
      {"none", NoDocument, "actFind", false},
      {"none", NoDocument, "actFindAll", false},
      {"none", NoDocument, "actInsertDate", false},
      {"none", NoDocument, "actInsertFile", false},
      {"none", NoDocument, "actInsertEsc", false},
      {"none", NoDocument, "actInsertAutoNumber", false},
      {"none", NoDocument, "actInsertSpecialChar", false},
      {"none", NoDocument, "actPasteFromClipboard", false},
      {"none", NoDocument, "actSaveFile", false},
      {"none", NoDocument, "actUndo", false},
      {"none", NoDocument, "actPrint", false},
      {"none", NoDocument, "actHanJaToHangul", false},
      {"none", NoDocument, "actCloseAll", false},
      {"none", NoDocument, "actFullScreen", false},
      {"none", NoDocument, "actReloadByJoHab", false},
      // Always available.
      {"none", NoDocument, "actNewFile", true},
      {"none", NoDocument, "actOpenFile", true},
      {"none", NoDocument, "actExit", true},
      {"none", NoDocument, "actSetting", true},
      {"none", NoDocument, "actFindInFiles", true},
      {"none", NoDocument, "actNewProjectGroup", true},
      // Key-mapping names never run.
      {"none", NoDocument, "actDeleteWord", false},
      {"doc", Document, "actDeleteLine", false},
      {"doc", Document, "actShowCodeTemplates", false},
      // A document without a selection.
      {"doc", Document, "actGoToLineNumber", true},
      {"doc", Document, "actInsertDate", true},
      {"doc", Document, "actInsertAutoNumber", true},
      {"doc", Document, "actInsertSpecialChar", true},
      {"doc", Document, "actPasteFromClipboard", true},
      {"doc", Document, "actCopyToClipboard", false},
      {"doc", Document, "actCutToClipboard", false},
      {"doc", Document, "actUpperCase", false},
      {"doc", Document, "actAddLineComment", false},
      {"doc", Document, "actIndent", false},
      {"doc", Document, "actSaveFile", false},  // not modified
      {"doc", Document, "actUndo", false},
      {"doc", Document, "actViewWithWeb", false},
      {"doc", Document, "actRunMacro", false},
      {"doc", Document, "actPrint", true},
      {"doc", Document, "actRecordMacro", true},
      {"doc", Document, "actJoinLines", false},
      // With a line selection.
      {"sel", Selection, "actCopyToClipboard", true},
      {"sel", Selection, "actAppendToClipboard", true},
      {"sel", Selection, "actCutToClipboard", true},
      {"sel", Selection, "actCopyAsHTML", true},
      {"sel", Selection, "actCapitalize", true},
      {"sel", Selection, "actWrapToNewLine", true},
      {"sel", Selection, "actUnindent", true},
      {"sel", Selection, "actRemoveLineComment", true},
      {"sel", Selection, "actJoinLines", true},
      {"sel", Selection, "actFillBlock", false},
      {"sel", Selection, "actSumSelectedBlock", false},
      // With a column selection.
      {"col", ColumnSelection, "actFillBlock", true},
      {"col", ColumnSelection, "actSumSelectedBlock", true},
      {"col", ColumnSelection, "actAverageSelectedBlock", true},
      {"col", ColumnSelection, "actJoinLines", false},
      {"col", ColumnSelection, "actInsertAutoNumber", false},
      // A read-only document: editing commands refuse inside the editor; the menu stays as is.
      {"ro", ReadOnly, "actReadOnly", true},
      {"ro", ReadOnly, "actPasteFromClipboard", true},
      {"ro", ReadOnly, "actSaveAs", true},
  };
  // The function is called anew for every row and its result is indexed by the action's name, so
  // names that never run, such as key-mapping entries, are looked up like any other.
  for (const Case& c : cases) {
    TMainIdleResult r = ComputeMainIdleUpdate(c.make());
    EXPECT_EQ(r[c.action].Enabled, c.enabled) << c.state << " " << c.action;
  }
}

// Checked is 1 for on and 0 for off; -1 marks actions the idle update leaves alone, as the
// lock-toolbar and explorer-page rows show.
TEST(MainIdleUpdate, CheckMarks) {
  TMainIdleState s = ReadOnly();
  s.WordWrap = true;
  s.ColumnBlockMode = true;
  s.MacroRecording = true;
  TMainIdleResult r = ComputeMainIdleUpdate(s);
  EXPECT_EQ(r["actReadOnly"].Checked, 1);
  EXPECT_EQ(r["actWordWrap"].Checked, 1);
  EXPECT_EQ(r["actToggleBlockMode"].Checked, 1);
  EXPECT_EQ(r["actRecordMacro"].Checked, 1);
  // With a document open, the record-macro caption message number is 15 while recording and 95
  // when not.
  EXPECT_EQ(r.RecordMacroCaptionMsg, 15);
  EXPECT_EQ(r["actLockToolbar"].Checked, -1);  // its own state, not the idle update's
  EXPECT_EQ(r["actViewExplorerPage"].Checked, -1);

  r = ComputeMainIdleUpdate(Document());
  EXPECT_EQ(r["actReadOnly"].Checked, 0);
  EXPECT_EQ(r["actWordWrap"].Checked, 0);
  EXPECT_EQ(r.RecordMacroCaptionMsg, 95);

  // Recording without a document still leaves the record check mark off, and with no document the
  // status panels are flagged for clearing.
  s = NoDocument();
  s.MacroRecording = true;
  r = ComputeMainIdleUpdate(s);
  EXPECT_EQ(r["actRecordMacro"].Checked, 0);
  EXPECT_TRUE(r.ClearStatusPanels);
  EXPECT_FALSE(ComputeMainIdleUpdate(Document()).ClearStatusPanels);
}

TEST(MainIdleUpdate, ConditionalRules) {
  TMainIdleState s = Document();
  // Without clipboard text, paste is off even though a document is open.
  s.ClipboardHasText = false;
  EXPECT_FALSE(ComputeMainIdleUpdate(s)["actPasteFromClipboard"].Enabled);
  s.CopyLineOption = true;  // copy the caret line without a selection
  EXPECT_TRUE(ComputeMainIdleUpdate(s)["actCopyToClipboard"].Enabled);
  EXPECT_FALSE(ComputeMainIdleUpdate(s)["actCutToClipboard"].Enabled);
  // Modified enables save and CanUndo enables undo, while redo stays off because nothing in this
  // state enables it.
  s.Modified = s.CanUndo = true;
  EXPECT_TRUE(ComputeMainIdleUpdate(s)["actSaveFile"].Enabled);
  EXPECT_TRUE(ComputeMainIdleUpdate(s)["actUndo"].Enabled);
  EXPECT_FALSE(ComputeMainIdleUpdate(s)["actRedo"].Enabled);
  // The extension test ignores case, so all three spellings enable the web view, while .xhtml does
  // not match.
  for (const char* ext : {".html", ".HTM", ".Html"}) {
    s.FileExtension = ext;
    EXPECT_TRUE(ComputeMainIdleUpdate(s)["actViewWithWeb"].Enabled) << ext;
  }
  s.FileExtension = ".xhtml";
  EXPECT_FALSE(ComputeMainIdleUpdate(s)["actViewWithWeb"].Enabled);
  // LanguageIndex 1 turns off special-character insertion for the same document.
  s.LanguageIndex = 1;
  EXPECT_FALSE(ComputeMainIdleUpdate(s)["actInsertSpecialChar"].Enabled);

  // Three recorded steps enable running, multi-running and saving the macro; starting a recording
  // then disables running it.
  s.MacroSteps = 3;
  TMainIdleResult r = ComputeMainIdleUpdate(s);
  EXPECT_TRUE(r["actRunMacro"].Enabled);
  EXPECT_TRUE(r["actRunMacroMulti"].Enabled);
  EXPECT_TRUE(r.SaveMacroEnabled);
  s.MacroRecording = true;
  EXPECT_FALSE(ComputeMainIdleUpdate(s)["actRunMacro"].Enabled);

  // Full screen with no document disables exit, macro loading and the line-break items.
  s = NoDocument();
  s.FullScreen = true;
  EXPECT_FALSE(ComputeMainIdleUpdate(s).ExitEnabled);
  EXPECT_FALSE(ComputeMainIdleUpdate(s).LoadMacroEnabled);
  EXPECT_FALSE(ComputeMainIdleUpdate(s).LineBreakItemsEnabled);
}

// Each row gives project open (p), a node below the top level (n) and open documents (d), then the
// expected flags. Save, new category and close need only an open project. Add and remove also need
// the node, and adding the active or all open files needs documents as well.
TEST(MainIdleUpdate, ProjectRules) {
  struct Case {
    bool p, n, d;
    bool save, add, addActive, addOpen;
  };
  const Case cases[] = {
      {false, false, true, false, false, false, false},
      {true, false, true, true, false, false, false},
      {true, true, false, true, true, false, false},
      {true, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    TMainIdleState s;
    s.ProjectOpen = c.p;
    s.ProjectNodeBelowTop = c.n;
    // d maps to two open documents or none.
    s.DocumentCount = c.d ? 2 : 0;
    TMainIdleResult r = ComputeMainIdleUpdate(s);
    SCOPED_TRACE(testing::Message() << c.p << c.n << c.d);
    EXPECT_EQ(r["actSaveProjectGroup"].Enabled, c.save);
    EXPECT_EQ(r["actNewCategory"].Enabled, c.save);
    EXPECT_EQ(r["actCloseProjectGroup"].Enabled, c.save);
    EXPECT_EQ(r["actAddToProject"].Enabled, c.add);
    EXPECT_EQ(r["actRemoveFromProject"].Enabled, c.add);
    EXPECT_EQ(r["actAddActiveFileToProject"].Enabled, c.addActive);
    EXPECT_EQ(r["actAddOpenFilesToProject"].Enabled, c.addOpen);
    // Opening a project group is enabled in every row.
    EXPECT_TRUE(r["actOpenProjectGroup"].Enabled);
  }
}
