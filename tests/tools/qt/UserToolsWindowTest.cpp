// The user tools and the function list as the main window offers them: the tool's menu entry
// runs gcc into an output tab, the next-error command opens the file at the error, and the
// function list follows the documents and jumps into them.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/fQuorEditMain.h"
#include "app/qt/fSupport.h"
#include "tools/VelEditorTools.h"
#include "tools/qt/ClassBrowserPage.h"
#include "tools/qt/UserTools.h"
#include "ToolTestSupport.h"

using namespace tooltest;

class UserToolsWindowTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;

  static TVelEditor& Active(TfrmQuorEditMain& w) {
    return dynamic_cast<TVelEditorDocument&>(w.Documents().Active()->Editor()).Editor();
  }
  static void Run(TfrmQuorEditMain& w, const char* action) {
    w.Commands().IdleUpdate();
    QAction* a = w.findChild<QAction*>(action);
    QVERIFY2(a && a->isEnabled(), action);
    a->trigger();
  }

 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    QuorEdit() = TQuorEdit();
    TVelEditorTools tools;
    TVelToolItem& gcc = tools.Tools().Add();
    gcc.Title = "GCC 검사";
    gcc.Command = "/usr/bin/gcc";
    gcc.Parameters = "-fsyntax-only %N%";
    gcc.WorkDir = "%P%";
    gcc.FileRegExpr = "^([^:]+):(\\d+):(\\d+): error";
    gcc.SubExprNoForFile = 1;
    gcc.SubExprNoForLine = 2;
    gcc.SubExprNoForColumn = 3;
    tools.SaveToFile(m_home.path().toStdString() + "/usertools.qut");
  }

  void toolRunsFromItsMenuEntryAndStepsToTheError() {
    const std::string source = Write(m_work, "broken.c", "int main(void)\n{\n  return undeclared;\n}\n");
    TfrmQuorEditMain w({source});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QMenu* menu = w.findChild<QMenu*>("mnuUserTools");
    QVERIFY(menu);
    emit menu->aboutToShow();  // the list refresh of the menu must leave the tools alone
    QAction* entry = w.findChild<QAction*>("UserTool0");
    QVERIFY(entry && menu->actions().contains(entry));
    QCOMPARE(entry->text(), QStringLiteral("GCC 검사"));
    QToolBar* bar = w.findChild<QToolBar*>("tbUserTools");
    QVERIFY(bar->isVisible() && bar->actions().contains(entry));

    entry->trigger();
    auto* tab = w.findChild<TfrmToolOutput*>();
    QVERIFY(tab);
    QVERIFY(WaitForRun(tab));
    QVERIFY2(Text(tab).contains("broken.c:3:10: error"), qPrintable(Text(tab)));
    QVERIFY(w.findChild<QDockWidget*>("dockResults")->isVisible());

    // right after the run the next error is the first one
    Active(w).SetCaretXY({0, 0});
    Run(w, "actNextError");
    QCOMPARE(Active(w).Position().LineNo, 3);
    QCOMPARE(Active(w).Position().Column, 10);
  }

  void functionListFollowsTheDocuments() {
    const std::string first = Write(m_work, "first.c", "static int alpha(void)\n{\n  return 1;\n}\n\nint main(void) { return alpha(); }\n");
    const std::string second = Write(m_work, "second.py", "def beta():\n    pass\n");
    TfrmQuorEditMain w({first});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TClassBrowserPage& page = w.ClassBrowser();
    if (page.Settings().Executable.empty()) QSKIP("universal-ctags is not installed");
    Run(w, "actViewClassBrowserPage");
    // the function list is a page of the side pane
    QCOMPARE(w.SidePane()->CurrentPage(), int(TfrmSupport::PageClassBrowser));
    QVERIFY(page.isVisible());

    QTRY_COMPARE(page.Entries().size(), size_t{2});  // after the delay, for the active document
    QCOMPARE(page.Entries()[0].Name, std::string("alpha"));
    page.List()->setCurrentIndex(page.List()->model()->index(1, 0));
    Run(w, "actGoToFunction");
    QCOMPARE(Active(w).CaretY(), 5);

    // an edit shows once it is saved, after the delay
    Active(w).SetCaretXY({0, 0});
    Active(w).InsertText("int gamma(void) { return 3; }\n", false);
    QCOMPARE(page.Entries().size(), size_t{2});
    Run(w, "actSaveFile");
    QTRY_COMPARE(page.Entries().size(), size_t{3});
    QCOMPARE(page.Entries()[0].Name, std::string("alpha"));
    QCOMPARE(page.Entries()[0].Line, 2);

    w.Documents().OpenDocument(second);  // another document: the list follows it
    QTRY_COMPARE(page.FunctionListFile(), second);
    QTRY_VERIFY(!page.Entries().empty() && page.Entries()[0].Name == "beta");
    Run(w, "actCloseFile");  // closing a document empties the list
    QVERIFY(page.Entries().empty());
  }
};

QTEST_MAIN(UserToolsWindowTest)
#include "UserToolsWindowTest.moc"
