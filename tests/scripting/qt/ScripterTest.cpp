// The script window: compiling, running against the target editor, errors and going to them,
// stepping and break points, stopping an endless script, and the window's title.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "scripting/qt/fScripter.h"
#include "search/SearchHistory.h"
#include "text/CodePage.h"
#include "view/qt/VelEditorWidget.h"

class ScripterTest : public QObject {
  Q_OBJECT

 private:
  // Replaces the script editor's text and sets its modified flag.
  void SetScript(TfrmScripter& w, const char* text) {
    w.ScriptEditor()->Editor().SetText(text);
    w.ScriptEditor()->Editor().SetModified(true);
  }
  // Joins the lines with '|' so a whole document compares as one string; for example, lines one
  // and two give "one|two".
  QString Lines(TVelEditor& ed) {
    QStringList lines;
    for (int i = 0; i < ed.LineCount(); ++i) lines << QString::fromStdString(ed.LineString(i));
    return lines.join('|');
  }

  TMemorySearchSettings m_settings;

 private slots:
  void initTestCase() { CodePage::SetAnsi(949); }

  // The window's starting script compiles and runs without touching the target: the line stays and
  // no undo step is left.
  void templateCompilesAndRunsWithoutEffect() {
    TVelEditorWidget target;
    target.Editor().SetLines({"keep"});
    TfrmScripter w(&target, &m_settings);
    QVERIFY(w.CompileScript());
    QCOMPARE(w.OutputPane()->toPlainText(), QStringLiteral("Compiled Successfully"));
    w.RunScript();
    QCOMPARE(Lines(target.Editor()), QStringLiteral("keep"));
    QVERIFY(!target.Editor().CanUndo());
    QCOMPARE(w.windowTitle(), QStringLiteral("Scripter"));
  }

  void runChangesTheTargetAsOneStepAndWritesTheDebugPane() {
    TVelEditorWidget target;
    target.Editor().SetLines({"one", "two"});
    TfrmScripter w(&target, &m_settings);
    SetScript(w, "begin\n  DebugOutput('a');\n  DebugOutput('a');\n  Editor.SelectAll;\n"
                 "  Editor.SelText := 'x';\n  Editor.InsertNewLine;\n  Editor.SelText := 'y';\nend.");
    w.RunScript();
    // Two DebugOutput('a') calls give "aa", so no separator is added between outputs.
    QCOMPARE(w.DebugPane()->toPlainText(), QStringLiteral("aa"));
    QCOMPARE(Lines(target.Editor()), QStringLiteral("x|y"));
    // One Undo brings back both original lines, so everything the script did to the target is a
    // single undo step.
    target.Editor().Undo();
    QCOMPARE(Lines(target.Editor()), QStringLiteral("one|two"));
    QVERIFY(!w.Running());
  }

  void compileErrorsLeadToTheirPlace() {
    TVelEditorWidget target;
    TfrmScripter w(&target, &m_settings);
    SetScript(w, "var\n  x: Integer;\nbegin\n\tx := 1; y := 2;\nend.");
    QVERIFY(!w.CompileScript());
    const QString output = w.OutputPane()->toPlainText();
    QVERIFY2(output.contains(QStringLiteral("untitled(4:10): Unknown identifier 'y'")), qPrintable(output));
    QTextCursor cursor(w.OutputPane()->document());
    w.OutputPane()->setTextCursor(cursor);
    // With the cursor at the start of the output pane, GoToError takes the place from the message
    // there.
    w.GoToError(w.OutputPane());
    // Byte 10 of the line: the tab before it takes two columns in the script editor.
    QCOMPARE(w.ScriptEditor()->Editor().CaretY(), 3);
    // Row 4 becomes 0-based caret row 3. Byte 10 of "\tx := 1; y := 2;" is the y, after the tab
    // and the eight bytes of "x := 1; ".
    QCOMPARE(w.ScriptEditor()->Editor().CaretX(), 10);
  }

  void runtimeErrorsAreWrittenWithTheirPlace() {
    TVelEditorWidget target;
    TfrmScripter w(&target, &m_settings);
    // Dividing by a variable set to zero compiles cleanly and fails only at run time, so the
    // message has the run-time form.
    SetScript(w, "var n: Integer;\nbegin\n  n := 0;\n  n := 1 div n;\nend.");
    w.RunScript();
    const QString output = w.OutputPane()->toPlainText();
    QVERIFY2(output.endsWith(QStringLiteral("Runtime Error: EDivByZero: Division by zero at [4:8] bytecode pos:0:2")),
             qPrintable(output));
    QTextCursor cursor(w.OutputPane()->document());
    cursor.movePosition(QTextCursor::End);
    w.OutputPane()->setTextCursor(cursor);
    w.GoToError(w.OutputPane());  // "[4:8]" is no "(row:col):" place
    QCOMPARE(w.ScriptEditor()->Editor().CaretY(), 0);
  }

  void stepIntoPausesOnEachLineAndMarksIt() {
    TVelEditorWidget target;
    TfrmScripter w(&target, &m_settings);
    SetScript(w, "var n: Integer;\nbegin\n  n := 1;\n  n := n + 1;\n  DebugOutput(IntToStr(n));\nend.");
    QList<int> rows, marks;
    connect(&w, &TfrmScripter::paused, this, [&](int row) {
      rows << row;
      marks << w.MarkedLine();
      QVERIFY(w.Paused());
      QCOMPARE(w.ScriptEditor()->Editor().CaretY(), row - 1);
      // The next step is queued on a zero timer so it starts after this handler returns. The first
      // pause steps over; the second runs to the end, where DebugOutput writes 2.
      QTimer::singleShot(0, &w, [&] { rows.size() < 2 ? w.StepOver() : w.RunScript(); });
    });
    w.StepInto();
    QCOMPARE(rows, (QList<int>{3, 4}));
    QCOMPARE(marks, (QList<int>{2, 3}));
    // Once the run ends, no line stays marked.
    QCOMPARE(w.MarkedLine(), -1);
    QCOMPARE(w.DebugPane()->toPlainText(), QStringLiteral("2"));
  }

  void breakpointPausesAndResetEndsTheRun() {
    TVelEditorWidget target;
    target.Editor().SetLines({"before"});
    TfrmScripter w(&target, &m_settings);
    SetScript(w, "begin\n  DebugOutput('x');\n  Editor.SelectAll;\n  Editor.SelText := 'after';\nend.");
    // Caret row 2 (0-based) is "  Editor.SelectAll;", which the pause reports as row 3.
    w.ScriptEditor()->Editor().SetCaretY(2);
    w.ToggleBreakpoint();
    QVERIFY(w.ScriptEditor()->Editor().Lines().GetBreakPoint(2));
    int pauses = 0;
    connect(&w, &TfrmScripter::paused, this, [&](int row) {
      ++pauses;
      QCOMPARE(row, 3);
      QVERIFY(w.Action(QStringLiteral("actReset"))->isEnabled());
      // Reset while paused ends the run before SelectAll, so only the x was written and the target
      // keeps "before".
      QTimer::singleShot(0, &w, [&] { w.ResetScript(); });
    });
    w.RunScript();
    QCOMPARE(pauses, 1);
    QVERIFY(!w.Running());
    QCOMPARE(w.DebugPane()->toPlainText(), QStringLiteral("x"));
    QCOMPARE(Lines(target.Editor()), QStringLiteral("before"));
    // Reset is enabled during the pause and disabled once the run has ended.
    QVERIFY(!w.Action(QStringLiteral("actReset"))->isEnabled());
  }

  void resetStopsAnEndlessScript() {
    TVelEditorWidget target;
    TfrmScripter w(&target, &m_settings);
    SetScript(w, "var i: Integer;\nbegin\n  while True do Inc(i);\nend.");
    // The timer fires 300 ms into the endless loop, before RunScript has returned. While the run
    // lasts, Pause is enabled and Compile is not.
    QTimer::singleShot(300, &w, [&] {
      QVERIFY(w.Running());
      QVERIFY(w.Action(QStringLiteral("actPause"))->isEnabled());
      QVERIFY(!w.Action(QStringLiteral("actCompile"))->isEnabled());
      w.ResetScript();
    });
    w.RunScript();
    QVERIFY(!w.Running());
    // Ending a run by reset writes no run-time error.
    QVERIFY(!w.OutputPane()->toPlainText().contains(QStringLiteral("Runtime Error")));
  }

  void titleFollowsFileAndChanges() {
    TVelEditorWidget target;
    TfrmScripter w(&target, &m_settings);
    // A file name in the system temporary folder, unique to this process.
    const QString file = QDir::temp().filePath(QStringLiteral("qe-scripter-%1.qsc").arg(QCoreApplication::applicationPid()));
    QVERIFY(w.SaveScriptTo(file));
    w.IdleUpdate();
    QCOMPARE(w.windowTitle(), QStringLiteral("Scripter - ") + file);
    QVERIFY(!w.Action(QStringLiteral("actSave"))->isEnabled());
    w.ScriptEditor()->Editor().InsertChar("x");
    w.IdleUpdate();
    // An unsaved change adds " * " to the title and enables Save.
    QCOMPARE(w.windowTitle(), QStringLiteral("Scripter - ") + file + QStringLiteral(" * "));
    QVERIFY(w.Action(QStringLiteral("actSave"))->isEnabled());
    QStringList asked;
    // Every yes/no question is recorded and answered no.
    w.AskYesNo = [&](const QString& text) {
      asked << text;
      return false;
    };
    w.NewScript();
    QCOMPARE(asked.size(), 1);
    // NewScript asks once about the modified script, naming its file. The no answer drops the
    // change, and the title loses the file name.
    QVERIFY(asked[0].contains(file));
    w.IdleUpdate();
    QCOMPARE(w.windowTitle(), QStringLiteral("Scripter"));
    QVERIFY(w.OpenScriptFile(file));
    // The file was saved before the x was typed, so it still starts with the starting script's
    // first line.
    QCOMPARE(w.ScriptEditor()->Editor().LineString(0), std::string("//@@ Author="));
    QFile::remove(file);
  }

  void withoutATargetNothingCompilesOrRuns() {
    // Without a target editor, compiling fails and running writes nothing to the output.
    TfrmScripter w(nullptr, &m_settings);
    QVERIFY(!w.CompileScript());
    w.RunScript();
    QVERIFY(w.OutputPane()->toPlainText().isEmpty());
  }
};

QTEST_MAIN(ScripterTest)
#include "ScripterTest.moc"
