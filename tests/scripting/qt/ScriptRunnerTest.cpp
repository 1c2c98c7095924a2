// Scripts run from the menu: output, errors, and the stop window that ends an endless script.
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "scripting/qt/ScriptRunner.h"
#include "scripting/qt/fScriptProgress.h"
#include "text/CodePage.h"
#include "view/qt/VelEditorWidget.h"

class ScriptRunnerTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  // Writes the text byte for byte into the temporary folder and returns the full path. The unnamed
  // stream closes at the end of the statement, so the file is complete before Run opens it.
  std::string Script(const char* name, const char* text) {
    const std::string path = m_dir.filePath(QLatin1String(name)).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private slots:
  void initTestCase() { CodePage::SetAnsi(949); }

  void outputAndErrorsGoToTheOutput() {
    QWidget window;
    TVelEditorWidget editor;
    editor.Editor().SetLines({"x"});
    TScriptMenuRunner runner(&window);
    std::string out;
    auto sink = [&](const std::string& text) { out += text; };
    QVERIFY(runner.Run(Script("ok.qsc", "begin DebugOutput(Editor.LineString(0) + '!'); end."), editor, sink));
    QCOMPARE(out, std::string("x!"));
    out.clear();
    QVERIFY(!runner.Run(Script("bad.qsc", "begin\n  Editor.Foo;\nend."), editor, sink));
    // Row 2 is "  Editor.Foo;". The two blanks, "Editor" and the dot fill columns 1 to 9, so
    // column 10 is the F of Foo.
    QVERIFY2(out.find("(2:10): Unknown identifier 'Foo'") != std::string::npos, out.c_str());
    out.clear();
    QVERIFY(!runner.Run(Script("raise.qsc", "begin\n  raise Exception.Create('no');\nend."), editor, sink));
    // A run-time error arrives in one piece ending in CR LF. Here [2:3] is the r of raise, after
    // the two leading blanks.
    QCOMPARE(out, std::string("Runtime Error: Exception: no at [2:3] bytecode pos:0:1\r\n"));
    out.clear();
    QVERIFY(!runner.Run(m_dir.filePath(QStringLiteral("missing.qsc")).toStdString(), editor, sink));
    QVERIFY(!out.empty());
  }

  void theStopWindowEndsAnEndlessScript() {
    QWidget window;
    TVelEditorWidget editor;
    TScriptMenuRunner runner(&window);
    // With the delay cut to 50 ms, the progress window opens while the endless loop is still
    // running.
    runner.ProgressDelayMs = 50;
    int shown = 0;
    connect(&runner, &TScriptMenuRunner::progressShown, this, [&](TfrmScriptProgress* progress) {
      ++shown;
      QVERIFY(progress->isModal());
      QVERIFY(runner.Running());
      // Stop is clicked from inside the signal while the script runs. Run must then return false,
      // with the window shown once and nothing written.
      progress->StopButton()->click();
    });
    std::string out;
    QVERIFY(!runner.Run(Script("loop.qsc", "var i: Integer; begin while True do Inc(i); end."), editor,
                        [&](const std::string& text) { out += text; }));
    QCOMPARE(shown, 1);
    QVERIFY(!runner.Running());
    QVERIFY(out.empty());
  }

  void closingTheDocumentEndsTheScript() {
    QWidget window;
    auto* editor = new TVelEditorWidget;
    TScriptMenuRunner runner(&window);
    runner.ProgressDelayMs = 50;
    // The editor is deleted while its script runs. Run must still come back false, and the raw
    // pointer is not freed again afterwards.
    connect(&runner, &TScriptMenuRunner::progressShown, this, [&] { delete editor; });
    QVERIFY(!runner.Run(Script("edit.qsc", "begin while True do Editor.SelectAll; end."), *editor, [](const std::string&) {}));
  }
};

QTEST_MAIN(ScriptRunnerTest)
#include "ScriptRunnerTest.moc"
