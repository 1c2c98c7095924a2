// The side pane inside the main window: project groups through the main window's commands,
// the explorer following real file changes, the ASCII table and the template list inserting into
// a document.
#include <QAction>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "MainWindowTestProfile.h"
#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/SupportExplorer.h"
#include "app/qt/SupportProject.h"
#include "app/qt/SupportTemplates.h"
#include "app/qt/fQuorEditMain.h"
#include "app/qt/fSupport.h"

// m_profile is installed once in initTestCase and reset in init before each test function, and its
// Work directory is where every test writes its files.
class SidePaneTest : public QObject {
  Q_OBJECT
  TMainWindowTestProfile m_profile;

  // Joins the profile's Work path and a relative name with '/'; document file names are compared
  // against these same strings, so both sides must be built this way.
  std::string Work(const std::string& name) { return m_profile.Work.path().toStdString() + "/" + name; }
  // Reads in binary mode so the "\r\n" line ends of group files come back untouched for
  // byte-for-byte comparison.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // IdleUpdate runs first so the action's enabled state matches the window's current state;
  // QVERIFY2 then fails with the action name when it is missing or disabled, and returns only from
  // Run.
  static void Run(TfrmQuorEditMain& w, const char* action) {
    w.Commands().IdleUpdate();
    QAction* a = w.findChild<QAction*>(action);
    QVERIFY2(a && a->isEnabled(), action);
    a->trigger();
  }
  // Searches every level of the tree for an exact match on column 0 and returns the first hit, or
  // nullptr when nothing matches.
  static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text) {
    const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
  }

 private slots:
  void initTestCase() { m_profile.Install(); }
  void init() { m_profile.Reset(); }

  // The group file holds category lines, each followed by tab-indented paths relative to the
  // group's folder, with CRLF line ends.
  void projectGroupSavedClosedAndReopenedIsTheSame() {
    std::filesystem::create_directories(Work("src"));
    std::ofstream(Work("src/main.c")) << "int main;\n";
    std::ofstream(Work("src/b.h")) << "\n";
    const std::string group = Work("g.qpj");
    // Two categories: Docs, with a path outside the work folder, and Sources, holding src/main.c.
    const std::string text = "Docs\r\n\t../elsewhere/r.txt\r\nSources\r\n\tsrc/main.c\r\n";
    std::ofstream(group, std::ios::binary) << text;

    // The group name becomes the project group and b.h opens as the active document, which is the
    // file the add command puts into the group later.
    TfrmQuorEditMain w({group, Work("src/b.h")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(QuorEdit().ProjectGroupFileName, group);
    TfrmSupport* pane = w.SidePane();
    QCOMPARE(pane->CurrentPage(), int(TfrmSupport::PageProject));
    QTreeWidget* tree = pane->Project().Tree();
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("g.qpj"));

    // Without a focused node below the top the add commands are off.
    w.Commands().IdleUpdate();
    QVERIFY(!w.findChild<QAction*>("actAddActiveFileToProject")->isEnabled());
    QVERIFY(w.findChild<QAction*>("actSaveProjectGroup")->isEnabled());
    // Selecting a category below the top node enables the add command, and the added file goes
    // under that category.
    tree->setCurrentItem(Find(tree, "Sources"));
    Run(w, "actAddActiveFileToProject");  // saved at once, sorted
    // The save runs without any save command; b.h sorts before main.c, and Docs with its outside
    // path is written back unchanged.
    QCOMPARE(Read(group), std::string("Docs\r\n\t../elsewhere/r.txt\r\nSources\r\n\tsrc/b.h\r\n\tsrc/main.c\r\n"));

    // Opening a file node opens the document.
    tree->setCurrentItem(Find(tree, "main.c"));
    pane->Project().OpenProjectNode();
    // Two documents: b.h, opened at start, and main.c, opened from its node.
    QCOMPARE(w.Documents().Items().size(), size_t(2));
    QCOMPARE(w.Documents().Active()->FileName(), Work("src/main.c"));

    // These bytes, taken after the add, are what the save after reopening must reproduce.
    const std::string saved = Read(group);
    Run(w, "actCloseProjectGroup");
    QVERIFY(QuorEdit().ProjectGroupFileName.empty());
    QCOMPARE(tree->topLevelItemCount(), 0);
    w.Commands().IdleUpdate();
    QVERIFY(!w.findChild<QAction*>("actSaveProjectGroup")->isEnabled());
    // Closing puts the group at the front of the project recent list.
    QCOMPARE(w.Commands().ProjectMru().Items().front(), group);

    // Reopened from the recent list: the same tree, and saving writes the same bytes.
    pane->Project().LoadProjectGroup(group);
    // Column 1 of a file node shows its folder relative to the group file.
    QCOMPARE(Find(tree, "b.h")->text(1), QStringLiteral("src/"));
    QVERIFY(pane->Project().SaveProjectGroup(Work("copy.qpj")));
    // The copy lies in the same folder as the original, so the relative paths it writes are the
    // same bytes.
    QCOMPARE(Read(Work("copy.qpj")), saved);
    QCOMPARE(QuorEdit().ProjectGroupFileName, Work("copy.qpj"));
  }

  // A dropped group file opens as the group; other dropped files open as documents.
  void aDroppedGroupFileOpensAsTheGroup() {
    // x.txt is never created, yet its node appears in the tree.
    const std::string group = Work("dropped.qpj");
    std::ofstream(group, std::ios::binary) << "Cat\r\n\tx.txt\r\n";
    std::ofstream(Work("plain.txt")) << "p\n";
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Both URLs arrive in one call: the group goes to the side pane and plain.txt becomes the only
    // document.
    w.OpenDroppedNames({QUrl::fromLocalFile(QString::fromStdString(group)),
                        QUrl::fromLocalFile(QString::fromStdString(Work("plain.txt")))});
    QCOMPARE(QuorEdit().ProjectGroupFileName, group);
    QCOMPARE(w.SidePane()->CurrentPage(), int(TfrmSupport::PageProject));
    QVERIFY(Find(w.SidePane()->Project().Tree(), "x.txt"));
    QCOMPARE(w.Documents().Items().size(), size_t(1));
    QCOMPARE(w.Documents().Active()->FileName(), Work("plain.txt"));
  }

  void aSaveThatFailsKeepsTheGroupName() {
    const std::string group = Work("keep.qpj");
    std::ofstream(group, std::ios::binary) << "A\r\n";
    TfrmQuorEditMain w({group});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    std::string shown;
    // Replacing ShowError captures the message instead of showing it, so no dialog blocks the
    // test.
    w.SidePane()->Project().ShowError = [&](const std::string& m) { shown = m; };
    // The target folder does not exist, so the save returns false.
    QVERIFY(!w.SidePane()->Project().SaveProjectGroup(Work("missing/folder/x.qpj")));
    QVERIFY(!shown.empty());
    QCOMPARE(QuorEdit().ProjectGroupFileName, group);
  }

  void explorerFollowsCreationAndDeletion() {
    const std::string dir = Work("live");
    std::filesystem::create_directories(dir);
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TSupportExplorer& explorer = w.SidePane()->Explorer();
    QVERIFY(explorer.GoToFolder(dir));
    QListWidget* files = explorer.FileList();
    QCOMPARE(files->count(), 0);
    std::ofstream(dir + "/new.txt") << "x";
    // QTRY_COMPARE keeps processing events until its timeout, since the explorer hears of file
    // changes asynchronously.
    QTRY_COMPARE(files->count(), 1);
    QCOMPARE(files->item(0)->text(), QStringLiteral("new.txt"));
    std::filesystem::rename(dir + "/new.txt", dir + "/renamed.txt");
    // While the rename is seen, the list may briefly hold zero or two entries; the comparison
    // yields an empty string unless there is exactly one entry.
    QTRY_COMPARE(files->count() == 1 ? files->item(0)->text() : QString(), QStringLiteral("renamed.txt"));
    std::filesystem::create_directory(dir + "/sub");
    // MatchEndsWith allows the folder entry's text to carry anything before "sub".
    QTRY_VERIFY(!explorer.FolderList()->findItems("sub", Qt::MatchEndsWith).isEmpty());
    std::filesystem::remove(dir + "/renamed.txt");
    QTRY_COMPARE(files->count(), 0);
    // The folder shown goes away: the explorer moves up.
    QVERIFY(explorer.GoToFolder(dir + "/sub"));
    // Removing the folder being shown sends the explorer to its parent, dir.
    std::filesystem::remove(dir + "/sub");
    QTRY_COMPARE(QString::fromStdString(explorer.Folder()), QString::fromStdString(dir));
    // The history keeps both folders.
    QVERIFY(explorer.History().Folders().size() >= 2);
  }

  void asciiTableInsertsTheByteAsOneUndoStep() {
    std::ofstream(Work("a.txt")) << "xy\n";
    TfrmQuorEditMain w({Work("a.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget* table = w.SidePane()->AsciiTable();
    // One row per byte value; column 1 shows two hex digits ("09") and column 3 shows a name for
    // control bytes such as TAB, empty for 127.
    QCOMPARE(table->rowCount(), 256);
    QCOMPARE(table->item(9, 1)->text(), QStringLiteral("09"));
    QCOMPARE(table->item(9, 3)->text(), QStringLiteral("TAB"));
    QCOMPARE(table->item(127, 3)->text(), QString());
    Run(w, "actViewAsciiTablePage");
    QCOMPARE(w.SidePane()->CurrentPage(), int(TfrmSupport::PageAscii));
    TVelEditor& ed = dynamic_cast<TVelEditorDocument&>(w.Documents().Active()->Editor()).Editor();
    ed.SetCaretXY({1, 0});
    // Row 65 is the byte 'A', inserted at the caret to give "xAy"; the single Undo removes it
    // whole.
    emit table->cellDoubleClicked(65, 0);
    QCOMPARE(QString::fromStdString(std::string(ed.Lines()[0])), QStringLiteral("xAy"));
    ed.Undo();
    QCOMPARE(QString::fromStdString(std::string(ed.Lines()[0])), QStringLiteral("xy"));
  }

  // The page lists the active document's templates, reads the file again when it is rewritten,
  // finds the last template by its first letters and inserts on Enter; no document, no rows.
  void templatePageFollowsTheActiveDocument() {
    // Each line holds <N> name, an optional <D> description and <C> code, where '|' marks the
    // caret; sorted by name the rows are fori, if, while.
    const std::string cdt = Work("t.cdt");
    std::ofstream(cdt, std::ios::binary) << "<N>while</N><D>loop</D><C>while (|) {}</C>\r\n"
                                             "<N>if</N><C>if (|)</C>\r\n<N>fori</N><D>for</D><C>for</C>\r\n";
    std::ofstream(Work("t.c")) << "\n";
    TfrmQuorEditMain w({Work("t.c")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // TemplateFile is set directly on the active document, and the page reads it when it is shown.
    w.Documents().Active()->TemplateFile = cdt;
    Run(w, "actViewTemplatesPage");
    QCOMPARE(w.SidePane()->CurrentPage(), int(TfrmSupport::PageTemplates));
    TSupportTemplates& list = w.SidePane()->Templates();
    QCOMPARE(list.RowCount(), 3);
    QAbstractItemModel* model = list.model();
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("while"));
    QCOMPARE(model->index(2, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("loop"));
    // The if template has no <D>, so its tool tip ends with the code after ":\n".
    QVERIFY(model->index(1, 0).data(Qt::ToolTipRole).toString().endsWith(QStringLiteral(":\nif (|)")));

    list.setCurrentIndex(model->index(0, 0));
    // Searching "W" from row 0 lands on row 2, while.
    list.keyboardSearch(QStringLiteral("W"));
    QCOMPARE(list.currentIndex().row(), 2);
    QTest::keyClick(&list, Qt::Key_Return);
    TVelEditor& ed = dynamic_cast<TVelEditorDocument&>(w.Documents().Active()->Editor()).Editor();
    QCOMPARE(QString::fromStdString(std::string(ed.Lines()[0])), QStringLiteral("while () {}"));
    // Enter inserts the code without '|' and puts the caret there: "while (" is 7 characters, so
    // CaretX is 7.
    QCOMPARE(ed.CaretX(), 7);

    std::ofstream(cdt, std::ios::binary | std::ios::app) << "<N>do</N><C>do</C>\r\n";
    // Moving the time stamp 2 s forward makes the rewrite visible even where the file system's
    // time resolution would hide it; the next IdleUpdate rereads the file, and "do" sorts first.
    std::filesystem::last_write_time(cdt, std::filesystem::last_write_time(cdt) + std::chrono::seconds(2));
    w.Commands().IdleUpdate();
    QCOMPARE(list.RowCount(), 4);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("do"));

    // Clearing the modified flag lets actCloseFile close the document without asking to save.
    w.Documents().Active()->Editor().SetModified(false);
    Run(w, "actCloseFile");
    QVERIFY(w.Documents().Items().empty());
    w.Commands().IdleUpdate();
    // With no document left, the next idle update empties the list.
    QCOMPARE(list.RowCount(), 0);
  }
};

QTEST_MAIN(SidePaneTest)
#include "SidePaneTest.moc"
