// The editor seen through a script: a run is one undo step, read-only documents and locked
// lines refuse changes, and the update brackets a script leaves open are closed.
#include <gtest/gtest.h>

#include "scripting/ScriptSession.h"
#include "text/CodePage.h"

namespace {

// Each test starts from three lines with the ANSI code page set to 949 and the session bound to
// the editor.
class ScriptEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    CodePage::SetAnsi(949);
    editor.SetLines({"one", "two", "three"});
    session.SetEditor(&target);
    session.Engine().OnDebugOutput = [this](const std::string& text) { out += text; };
  }
  // A compile error is reported as a test failure with its first message, and then Run is skipped.
  bool Run(const std::string& source) {
    if (!session.Compile(source)) {
      ADD_FAILURE() << session.Engine().Messages()[0];
      return false;
    }
    return session.Run();
  }
  // Joins the lines with '|' after each, so an empty line shows as an extra '|'.
  std::string Text() const {
    std::string text;
    for (int i = 0; i < editor.LineCount(); ++i) text += editor.LineString(i) + "|";
    return text;
  }

  TVelEditor editor;
  TScriptModelEditor target{editor};
  TScriptSession session;
  std::string out;
};

TEST_F(ScriptEditor, ARunIsOneUndoStep) {
  editor.SelectAll();
  editor.SetSelText("a\r\nb");
  editor.GoToPos(1, 0);
  // The script adds more than one undo entry, yet a single Undo after it brings back "a|b|", so
  // the whole run is grouped as one step.
  const int before = editor.UndoList().Count();
  EXPECT_TRUE(Run("begin Editor.MoveToEOL; Editor.SelText := 'x'; Editor.InsertNewLine; Editor.SelText := 'y';"
                  " Editor.MoveToBottom; Editor.DeletePrevChar; Editor.Sort(aessEntire); end."));
  EXPECT_EQ(Text(), "|ax|y|");
  EXPECT_GT(editor.UndoList().Count(), before + 1);
  editor.Undo();
  EXPECT_EQ(Text(), "a|b|");
  editor.Redo();
  EXPECT_EQ(Text(), "|ax|y|");
}

TEST_F(ScriptEditor, AFailedRunIsOneUndoStepToo) {
  // The edit made before the exception stays, and one Undo still reverts all of it.
  EXPECT_FALSE(Run("begin Editor.SelectAll; Editor.SelText := 'changed'; raise Exception.Create('late'); end."));
  EXPECT_EQ(Text(), "changed|");
  editor.Undo();
  EXPECT_EQ(Text(), "one|two|three|");
}

TEST_F(ScriptEditor, UndoInsideTheScriptKeepsTheStepTogether) {
  editor.SelectAll();
  editor.SetSelText("base");
  // After the run, one Undo gives the text from before "base": the grouped step undoes the
  // script's edits while the script's own Undo of "base" stays in effect.
  EXPECT_TRUE(Run("begin Editor.Undo; Editor.SelectAll; Editor.SelText := 'A'; Editor.SelText := 'B'; end."));
  EXPECT_EQ(Text(), "AB|");
  editor.Undo();
  EXPECT_EQ(Text(), "one|two|three|");
}

TEST_F(ScriptEditor, ReadOnlyDocumentsAndLockedLinesRefuseChanges) {
  editor.SetOption(aeoReadOnly, true);
  // On a read-only document every edit is ignored, and the run still succeeds.
  EXPECT_TRUE(Run("begin Editor.SelectAll; Editor.SelText := 'x'; Editor.DeleteSelection; Editor.Clear;"
                  " Editor.InsertLineBreak; end."));
  EXPECT_EQ(Text(), "one|two|three|");
  editor.SetOption(aeoReadOnly, false);
  editor.LockLine(1, true);
  // Edits aimed at the locked line leave the text unchanged, again without failing the run.
  EXPECT_TRUE(Run("begin Editor.GoToLine(2); Editor.SelText := 'x'; Editor.InsertLineBreak; Editor.SelStart := Point(0, 1);"
                  " Editor.SelEnd := Point(2, 1); Editor.DeleteSelection; end."));
  EXPECT_EQ(Text(), "one|two|three|");
}

TEST_F(ScriptEditor, UpdateBracketsLeftOpenAreClosed) {
  // Two begins and one end, then an exception: the count still returns to 0.
  EXPECT_FALSE(Run("begin Editor.BeginUpdate; Editor.BeginUpdate; Editor.EndUpdate; raise Exception.Create('x'); end."));
  EXPECT_EQ(editor.UpdateCount(), 0);
  // Extra ends do not push the count below 0.
  EXPECT_TRUE(Run("begin Editor.EndUpdate; Editor.EndUpdate; end."));  // more ends than begins
  EXPECT_EQ(editor.UpdateCount(), 0);
}

TEST_F(ScriptEditor, PositionIsOneMoreThanTheCaret) {
  EXPECT_TRUE(Run("begin Editor.CaretX := 4; Editor.CaretY := 2;"
                  " DebugOutput(IntToStr(Editor.Position.X) + ',' + IntToStr(Editor.Position.Y)); end."));
  // Caret (4, 2) reads back as Position (5, 3), one more on each axis.
  EXPECT_EQ(out, "5,3");
}

TEST_F(ScriptEditor, WithoutAnEditorTheScriptGetsAnError) {
  session.SetEditor(nullptr);
  // With no editor set, using Editor fails at run time with EAccessViolation.
  EXPECT_FALSE(Run("begin Editor.SelectAll; end."));
  ASSERT_NE(session.Engine().RuntimeError(), nullptr);
  EXPECT_EQ(session.Engine().RuntimeError()->ClassName, "EAccessViolation");
}

TEST_F(ScriptEditor, EditorFreeLeavesTheEditorAlone) {
  // Free leaves the editor usable, so LineCount still reads 3.
  EXPECT_TRUE(Run("begin Editor.Free; DebugOutput(IntToStr(Editor.LineCount)); end."));
  EXPECT_EQ(out, "3");
}

}  // namespace
