// The script menu of the main window: registered scripts become entries with their titles and
// shortcuts, run against the active document, and write into the results window's output tab.
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "app/MainMenuTree.h"
#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "app/qt/fQuorEditMain.h"
#include "scripting/ScriptFile.h"
#include "scripting/qt/fScripter.h"
#include "text/CodePage.h"
#include "view/qt/VelEditorWidget.h"

class MainWindowScriptsTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;

  std::string Work(const char* name) { return (m_work.path() + "/" + name).toStdString(); }
  void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // The editor of the first document; each test opens exactly one file.
  static TVelEditor& Ed(TfrmQuorEditMain& w) {
    return dynamic_cast<TVelEditorDocument&>(w.Documents().Items()[0]->Editor()).Editor();
  }
  // Each line is followed by "|", so a single line "aa" reads "aa|". "<no output>" stands in when
  // no widget named edtOutput exists, which makes the comparisons fail visibly.
  static std::string OutputText(TfrmQuorEditMain& w) {
    TVelEditorWidget* output = w.findChild<TVelEditorWidget*>("edtOutput");
    if (!output) return "<no output>";
    std::string text;
    for (int i = 0; i < output->Editor().LineCount(); ++i) text += output->Editor().LineString(i) + "|";
    return text;
  }

 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    CodePage::SetAnsi(949);
  }

  void registeredScriptsRunFromTheMenu() {
    // Resets the in-memory settings so this test does not see what an earlier test left.
    QuorEdit() = TQuorEdit();
    Write(Work("doc.txt"), "alpha\nbeta\n");
    // The "//@@" header lines give the menu entry its title and shortcut. The body upper-cases the
    // whole document and writes 'a' twice to the output.
    Write(Work("upper.qsc"),
          "//@@ Title=Upper\n//@@ ShortCut=Ctrl+Shift+F2\nbegin\n  Editor.SelectAll;\n"
          "  Editor.ConvertSelText(atctUpper);\n  DebugOutput('a');\n  DebugOutput('a');\nend.\n");
    Write(Work("broken.qsc"), "//@@ Title=Broken\nbegin\n  Nothing;\nend.\n");
    // Written into the settings file before the window is built, so the window picks the scripts
    // up when it starts.
    WriteRegisteredScripts(m_home.path().toStdString() + "/QUOREDIT.INI", {Work("upper.qsc"), Work("broken.qsc")});
    TfrmQuorEditMain w({Work("doc.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Entries come in the order of registration, upper.qsc first.
    const std::vector<QAction*> entries = w.Commands().Menus().ListActions(MenuListScripts);
    QCOMPARE(entries.size(), size_t{2});
    QCOMPARE(entries[0]->text(), QStringLiteral("Upper"));
    QCOMPARE(entries[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
    QCOMPARE(entries[0]->toolTip(), QString::fromStdString(Work("upper.qsc")));

    entries[0]->trigger();
    QCOMPARE(Ed(w).LineString(0), std::string("ALPHA"));
    // Two DebugOutput calls give one line "aa", not two lines.
    QCOMPARE(OutputText(w), std::string("aa|"));
    // A single Undo restores the whole document, so the entire script run counts as one undo step.
    Ed(w).Undo();  // the whole run is one step
    QCOMPARE(Ed(w).LineString(0), std::string("alpha"));

    entries[1]->trigger();  // the output tab is emptied, and the error is written there
    const std::string output = OutputText(w);
    QVERIFY2(output.find("(3:3): Unknown identifier 'Nothing'") != std::string::npos, output.c_str());
    // The earlier "aa" must be gone, which proves the output tab was emptied before the second
    // run.
    QVERIFY(output.find("aa") == std::string::npos);
  }

  void editScriptOpensTheScriptWindowForTheActiveDocument() {
    QuorEdit() = TQuorEdit();
    Write(Work("doc2.txt"), "text\n");
    TfrmQuorEditMain w({Work("doc2.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool seen = false;
    // A zero-delay timer still fires inside the modal loop that the trigger below starts, at which
    // point the script window is the active modal widget.
    QTimer::singleShot(0, &w, [&] {
      auto* scripter = qobject_cast<TfrmScripter*>(QApplication::activeModalWidget());
      QVERIFY(scripter);
      seen = true;
      scripter->ScriptEditor()->Editor().SetText("begin Editor.SelectAll; Editor.SelText := 'scripted'; end.");
      scripter->RunScript();
      // Cleared before closing, so closing the window does not ask whether to save the script.
      scripter->ScriptEditor()->Editor().SetModified(false);
      scripter->close();
    });
    w.Commands().IdleUpdate();
    // findChild is not checked for null here, and the action is triggered without an enabled
    // check.
    w.findChild<QAction*>("actEditScript")->trigger();
    QVERIFY(seen);
    QCOMPARE(Ed(w).LineString(0), std::string("scripted"));
  }
};

QTEST_MAIN(MainWindowScriptsTest)
#include "MainWindowScriptsTest.moc"
