// The main window and its document windows, driven offscreen.
#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QUrl>
#include <QTimer>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "MainWindowTestProfile.h"
#include "app/QuorEdit.h"
#include "app/ShellMessages.h"
#include "app/SingleInstance.h"
#include "app/VelMultiLanguage.h"
#include "app/VelIniFile.h"
#include "app/qt/InstanceListener.h"
#include "app/qt/fEditor.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/fQuorEditMain.h"

class fQuorEditMainTest : public QObject {
  Q_OBJECT
  TMainWindowTestProfile m_profile;

  // Joins name onto the profile's work folder; Work("a.txt") gives "<work folder>/a.txt" as a
  // std::string. That is an absolute path the window can open.
  std::string Work(const char* name) { return (m_profile.Work.path() + "/" + name).toStdString(); }
  // The temporary stream creates or truncates the file and is closed at the end of the statement.
  // The text is therefore on disk before any window reads it.
  void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  // Collects the caption of each file selector action in order, one per open document.
  QStringList ButtonLabels(TfrmQuorEditMain& w) {
    QStringList labels;
    for (QAction* a : w.FileSelector()->actions()) labels << a->text();
    return labels;
  }

 private slots:
  // Runs once before all slots; the profile then serves every slot of this class.
  void initTestCase() { m_profile.Install(); }

  // Runs before each slot. The slots build windows with no arguments and expect no documents but
  // their own, so state left by an earlier slot must not carry over.
  void init() { m_profile.Reset(); }

  void startupOpensArgumentsAndBindsMissingNames() {
    Write(Work("a&b.txt"), "one\ntwo\nthree\n");
    TfrmQuorEditMain w({Work("a&b.txt") + "/L:2/C:2", Work("new.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto& docs = w.Documents().Items();
    QCOMPARE(docs.size(), size_t(2));
    QCOMPARE(docs[0]->Editor().CaretY(), 1);
    QVERIFY(docs[1]->IsNamed);  // Save writes there without a dialog
    // Qt treats a single '&' in an action's text as a mnemonic marker, so the file name "a&b.txt"
    // must show with a doubled ampersand.
    QCOMPARE(ButtonLabels(w), QStringList({"a&&b.txt", "new.txt"}));
    QCOMPARE(w.findChild<QMdiArea*>()->subWindowList().size(), 2);
    QCOMPARE(w.StatusText(8), QStringLiteral("ANSI-DOS"));  // the active, new document: DefaultLineBreakStyle
  }

  void newFilesCountUpAndClosingRemovesTheirWindows() {
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Two untitled documents; the second's generated name ends in "2.TXT".
    w.findChild<QAction*>("actNewFile")->trigger();
    w.findChild<QAction*>("actNewFile")->trigger();
    auto& docs = w.Documents().Items();
    QCOMPARE(docs.size(), size_t(2));
    QVERIFY(QString::fromStdString(docs[1]->FileName()).endsWith("2.TXT"));
    // Closing a sub-window the way the user does (its close box).
    QMdiSubWindow* sub = w.findChild<QMdiArea*>()->subWindowList().first();
    // The document list shrinks at once. The sub-window count is polled with QTRY_COMPARE, so the
    // MDI area may finish removing the window later in the event loop.
    sub->close();
    QCOMPARE(docs.size(), size_t(1));
    QTRY_COMPARE(w.findChild<QMdiArea*>()->subWindowList().size(), 1);
    // No document is modified, so close-all asks nothing. The document list, the MDI area and the
    // file selector all end up empty.
    w.findChild<QAction*>("actCloseAll")->trigger();
    QVERIFY(docs.empty());
    QTRY_COMPARE(w.findChild<QMdiArea*>()->subWindowList().size(), 0);
    QVERIFY(w.FileSelector()->actions().isEmpty());
  }

  void closingStoresLastFilesAndTheNextStartReopensThem() {
    Write(Work("keep.txt"), "k\n");
    {
      // The inner scope destroys this window before the next one is built, as between two runs of
      // the program.
      TfrmQuorEditMain w({Work("keep.txt")});
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      w.findChild<QAction*>("actNewFile")->trigger();  // untitled: not remembered
      // close() returns true when the window accepts closing; the checks below read what it stored
      // while closing.
      QVERIFY(w.close());
    }
    // Only the named file is stored under "Last Files", under key "0"; the untitled one is left
    // out, so the section has exactly one entry.
    TVelIniFile ini(QuorEdit().IniFileName);
    QCOMPARE(ini.ReadString("Last Files", "0", ""), Work("keep.txt"));
    QCOMPARE(ini.ReadSection("Last Files").size(), size_t(1));
    QCOMPARE(ini.ReadString("MainWindow", "Saved", ""), std::string("1"));
    // Built with no arguments, the window reopens the files stored by the previous one.
    TfrmQuorEditMain again({});
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.Documents().Items().size(), size_t(1));
    QCOMPARE(again.Documents().Items()[0]->FileName(), Work("keep.txt"));
  }

  // Presses the button with this caption on the next message box that opens.
  void AnswerNextBox(const QString& caption) {
    // Must be armed before the action that opens the box, because that action blocks in the box's
    // own event loop. The timer then fires inside that loop, about 50 ms later.
    QTimer::singleShot(50, this, [caption] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == QString(caption).remove('&')) return b->click();
      QFAIL(qPrintable("no button " + caption));
    });
  }

  void closeAllWithYesToAllSavesEveryDocument() {
    std::vector<std::string> names = {Work("c1.txt"), Work("c2.txt"), Work("c3.txt")};
    for (const auto& n : names) Write(n, "old\n");
    TfrmQuorEditMain w(names);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Every document gets new text and is flagged modified, so close-all has to ask about each
    // one.
    for (const auto& d : w.Documents().Items()) {
      d->Editor().Lines().SetStrings(0, "new");
      d->Editor().SetModified(true);
    }
    // The caption comes from the shell message catalogue, so the answer follows the interface
    // language rather than a fixed English text.
    AnswerNextBox(QString::fromStdString(ShellMessage(409)));
    // Blocks in the question box until the timer presses the button.
    w.findChild<QAction*>("actCloseAll")->trigger();
    QVERIFY(w.Documents().Items().empty());
    // One answer must have saved all three files: each now starts with "new".
    for (const auto& n : names) {
      std::ifstream in(n);
      std::string line;
      std::getline(in, line);
      QCOMPARE(QString::fromStdString(line), QStringLiteral("new"));
    }
  }

  void readOnlyDocumentIsNotSavedWhenTheQuestionIsDeclined() {
    Write(Work("ro.txt"), "old\n");
    TfrmQuorEditMain w({Work("ro.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TDocument& doc = *w.Documents().Items()[0];
    doc.Editor().Lines().SetStrings(0, "new");
    doc.Editor().SetModified(true);
    // Read-only is set after the edit, so the document is both modified and read-only when Save
    // runs.
    doc.Editor().SetReadOnly(true);
    w.Commands().IdleUpdate();  // Save is enabled once the idle update sees the change
    // Return presses whatever button the box has as its default, which is the behaviour being
    // checked.
    QTimer::singleShot(50, this, [] {
      // The default answer must keep the file: Return presses it.
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      QTest::keyClick(box, Qt::Key_Return);
    });
    w.findChild<QAction*>("actSaveFile")->trigger();
    std::ifstream in(Work("ro.txt"));
    std::string line;
    std::getline(in, line);
    QCOMPARE(QString::fromStdString(line), QStringLiteral("old"));
    // The declined save leaves the document modified.
    QVERIFY(doc.Editor().Modified());
    // Cleared so that destroying the window at the end of the slot does not meet a modified
    // document.
    doc.Editor().SetModified(false);
  }

  void windowCyclingFollowsTheFileSelector() {
    std::vector<std::string> names = {Work("w1.txt"), Work("w2.txt"), Work("w3.txt")};
    for (const auto& n : names) Write(n, "w\n");
    TfrmQuorEditMain w(names);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto& docs = w.Documents().Items();
    // The window starts with the last opened document active, so "next" wraps to the first.
    w.findChild<QAction*>("actNextWindow")->trigger();  // from the last: wraps to the first
    QCOMPARE(w.Documents().Active(), docs[0].get());
    // Ctrl+Tab pressed inside the editor widget moves on like actNextWindow.
    QTest::keyClick(w.WindowOf(*docs[0])->EditorWidget()->Widget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w.Documents().Active(), docs[1].get());
    // From docs[1], one step back reaches docs[0] and a second wraps to docs[2].
    w.findChild<QAction*>("actPrevWindow")->trigger();
    w.findChild<QAction*>("actPrevWindow")->trigger();
    QCOMPARE(w.Documents().Active(), docs[2].get());
    // The selector's checked button follows the active document.
    QVERIFY(w.FileSelector()->actions()[2]->isChecked());
    QCOMPARE(w.StatusText(3), QString::fromStdString(GetMsg(41, 1)));
  }

  void droppedFilesOpenAndMissingOnesAreReported() {
    Write(Work("drop.txt"), "d\n");
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString shown;
    // Runs inside the message box's loop, which opens while OpenDroppedNames is still running. The
    // captured text is therefore set before the checks below.
    QTimer::singleShot(50, this, [&shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      shown = box->text();
      box->accept();
    });
    // Only the existing file opens; the missing one is named in the single message box.
    w.OpenDroppedNames({QUrl::fromLocalFile(QString::fromStdString(Work("drop.txt"))),
                        QUrl::fromLocalFile(QString::fromStdString(Work("gone.txt")))});
    QCOMPARE(w.Documents().Items().size(), size_t(1));
    QCOMPARE(w.Documents().Items()[0]->FileName(), Work("drop.txt"));
    QVERIFY(shown.contains(QString::fromStdString(Work("gone.txt"))));
  }

  void secondStartHandsItsFileToTheRunningWindow() {
    Write(Work("fwd.txt"), "x\n");
    // Claiming the instance folder first makes this process act as the running instance that a
    // second start forwards to.
    std::string folder = InstanceFolder();
    auto server = TInstanceServer::Claim(folder);
    QVERIFY(server);
    TfrmQuorEditMain w({});
    // Parented to the window, so the window deletes the listener.
    auto* listener = new TInstanceListener(std::move(server), &w);
    connect(listener, &TInstanceListener::wakeRequested, &w, &TfrmQuorEditMain::WakeUp);
    connect(listener, &TInstanceListener::argumentReceived, &w, &TfrmQuorEditMain::ReceiveArgument);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    std::string relative = "fwd.txt";
    std::string sender = m_profile.Work.path().toStdString();
    // The child process plays the second start. It hands its argument over and reports success
    // through its exit code.
    pid_t pid = fork();
    if (pid == 0) {
      // "fwd.txt" is made absolute against the sender's folder, the work folder, which is the path
      // the window is expected to open.
      auto start = StartSingleInstance({AbsoluteArgument(relative, sender)}, false, folder);
      // _exit ends the child without running the test framework's destructors and exit handlers,
      // which belong to the parent.
      _exit(start.forwarded ? 0 : 1);
    }
    // QTRY_COMPARE spins the event loop, letting the listener receive and open the forwarded file.
    QTRY_COMPARE(w.Documents().Items().size(), size_t(1));
    QCOMPARE(w.Documents().Items()[0]->FileName(), Work("fwd.txt"));
    int status = 0;
    // Reaps the child; a non-zero status means the argument was not forwarded.
    waitpid(pid, &status, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
};

QTEST_MAIN(fQuorEditMainTest)
#include "fQuorEditMainTest.moc"
