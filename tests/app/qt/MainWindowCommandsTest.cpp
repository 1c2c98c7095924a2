// Commands of the main window run against real documents, offscreen.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <fstream>

#include "MainWindowTestProfile.h"
#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/VelIniFile.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "controls/qt/MainStatusBar.h"
#include "app/qt/fQuorEditMain.h"
#include "app/qt/fSortOptions.h"
#include "text/CodePage.h"
#include "view/qt/VelEditorWidget.h"
#include "app/VelMultiLanguage.h"

// Drives the real main window offscreen: each test writes files to the profile's work folder,
// opens them, triggers commands by name and checks the editor text, caret, selection, settings
// file and widget states.
class MainWindowCommandsTest : public QObject {
  Q_OBJECT
  TMainWindowTestProfile m_profile;

  // Builds a path inside the profile's temporary work folder.
  std::string Work(const char* name) { return (m_profile.Work.path() + "/" + name).toStdString(); }
  // Binary mode keeps the given bytes and line breaks exactly as written.
  void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // The dynamic_cast throws std::bad_cast if document i is not a TVelEditorDocument.
  static TVelEditor& Ed(TfrmQuorEditMain& w, size_t i = 0) {
    return dynamic_cast<TVelEditorDocument&>(w.Documents().Items()[i]->Editor()).Editor();
  }
  // QVERIFY2 failing here records the failure and returns from Run only, so the calling test goes
  // on past a missing or disabled action.
  static void Run(TfrmQuorEditMain& w, const char* action) {
    w.Commands().IdleUpdate();  // as the event loop would before the user gets to the menu
    QAction* a = w.findChild<QAction*>(action);
    QVERIFY2(a, action);
    QVERIFY2(a->isEnabled(), action);
    a->trigger();
  }

 private slots:
  // The profile is installed once; Reset before each test keeps settings and recent files from one
  // test out of the next.
  void initTestCase() { m_profile.Install(); }
  void init() { m_profile.Reset(); }

  // With no file open, the menu bar has ten menus and the default toolbar layout yields twenty
  // items. A new document then enables go-to-line on the next idle update.
  void menusToolbarAndStatusBarAreInstalled() {
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.menuBar()->actions().size(), 10);
    QToolBar* tb = w.findChild<QToolBar*>("tbMain");
    QVERIFY(tb);
    QCOMPARE(tb->actions().size(), 20);
    QVERIFY(w.findChild<TMainStatusBar*>("SB"));
    w.Commands().IdleUpdate();
    QVERIFY(!w.findChild<QAction*>("actFind")->isEnabled());
    QVERIFY(!w.findChild<QAction*>("actGoToLineNumber")->isEnabled());
    Run(w, "actNewFile");
    w.Commands().IdleUpdate();
    QVERIFY(w.findChild<QAction*>("actGoToLineNumber")->isEnabled());
  }

  // The file is stored in the ANSI code page, and lines are converted back to UTF-8 before
  // comparing. Without a selection the whole document is converted, the caret stays at (3, 1), and
  // one undo restores both changed lines.
  void hanjaToHangulIsOneUndoStep() {
    const CodePage& cp = CodePage::Ansi();
    Write(Work("hanja.txt"), cp.FromUtf8("大韓民國 만세\n둘째 줄 漢字\n셋째\n"));
    TfrmQuorEditMain w({Work("hanja.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    ed.SetCaretXY({3, 1});
    Run(w, "actHanJaToHangul");
    QCOMPARE(QString::fromStdString(cp.ToUtf8(ed.Lines()[0])), QStringLiteral("대한민국 만세"));
    QCOMPARE(QString::fromStdString(cp.ToUtf8(ed.Lines()[1])), QStringLiteral("둘째 줄 한자"));
    QCOMPARE(ed.CaretY(), 1);
    QCOMPARE(ed.CaretX(), 3);
    QVERIFY(ed.Modified());
    Run(w, "actUndo");
    QCOMPARE(QString::fromStdString(cp.ToUtf8(ed.Lines()[0])), QStringLiteral("大韓民國 만세"));
    QCOMPARE(QString::fromStdString(cp.ToUtf8(ed.Lines()[1])), QStringLiteral("둘째 줄 漢字"));
    QCOMPARE(ed.LineCount(), 3);

    // With a selection only its lines, whole, are converted.
    ed.SetSelStart({2, 1});
    ed.SetSelEnd({1, 2});
    Run(w, "actHanJaToHangul");
    QCOMPARE(QString::fromStdString(cp.ToUtf8(ed.Lines()[0])), QStringLiteral("大韓民國 만세"));
    QCOMPARE(QString::fromStdString(cp.ToUtf8(ed.Lines()[1])), QStringLiteral("둘째 줄 한자"));
    QVERIFY(ed.SelectAvail());
    // The modified flag is cleared so the window is torn down with an unmodified document.
    w.Documents().Items()[0]->Editor().SetModified(false);
  }

  // "1,000 * 2" is accepted with its thousands separator, and " = 2000" is appended. The caret
  // ends at 16, the length of the new line, and the selection is gone.
  void evaluateInsertsTheValueOrRestoresTheSelection() {
    Write(Work("calc.txt"), "1,000 * 2\n2 +\n");
    TfrmQuorEditMain w({Work("calc.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    ed.SetSelStart({0, 0});
    ed.SetSelEnd({9, 0});
    Run(w, "actEvaluateSelectedBlock");
    QCOMPARE(std::string(ed.Lines()[0]), std::string("1,000 * 2 = 2000"));
    QCOMPARE(ed.CaretX(), 16);
    QVERIFY(!ed.SelectAvail());

    // "2 +" cannot be evaluated, so a modal box appears. The timer is armed before Run because
    // trigger blocks in that box's event loop, and pressing Return there lets Run return with the
    // line unchanged and the selection restored.
    ed.SetSelStart({0, 1});
    ed.SetSelEnd({3, 1});
    QTimer::singleShot(50, this, [] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      QTest::keyClick(box, Qt::Key_Return);
    });
    Run(w, "actEvaluateSelectedBlock");
    QCOMPARE(std::string(ed.Lines()[1]), std::string("2 +"));
    QVERIFY(ed.SelectAvail());
    QCOMPARE(ed.SelText(), std::string("2 +"));
    w.Documents().Items()[0]->Editor().SetModified(false);
  }

  // The window lives in its own block so that it is closed and destroyed before the settings file
  // is read for the recent-files entry.
  void recentFilesPersistAndConversionsChangeTheDocument() {
    Write(Work("r1.txt"), "a\n");
    {
      TfrmQuorEditMain w({Work("r1.txt")});
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QCOMPARE(w.Commands().FileMru().Items().front(), Work("r1.txt"));
      QMenu* convert = w.findChild<QMenu*>("mnuConvert");
      QVERIFY(convert);
      // The Unix item is a menu item rather than an action, so it is triggered directly after an
      // idle update.
      w.Commands().IdleUpdate();
      w.findChild<QAction*>("mnuConvertUnix")->trigger();
      TDocument& doc = *w.Documents().Items()[0];
      QCOMPARE(doc.Editor().Lines().LineBreakStyle(), albUnix);
      Run(w, "actConvertToUTF8");
      QCOMPARE(doc.Editor().Lines().Encoding(), ateUTF8);
      QVERIFY(doc.Editor().Modified());
      // Status panel 8 combines the new encoding and line-break style.
      QCOMPARE(w.StatusText(8), QStringLiteral("U8-UNIX"));
      doc.Editor().SetModified(false);
      w.close();
    }
    TVelIniFile ini(QuorEdit().IniFileName);
    QCOMPARE(QString::fromStdString(ini.ReadString("MRU Items", "MRU_FILE1", "")), QString::fromStdString(Work("r1.txt")));
  }

  // The go-to-line box takes "3", and the caret lands on row 2. A bookmark set there is found
  // again from (0, 0).
  void bookmarksGoToLineAndReadOnly() {
    Write(Work("b.txt"), "1\n2\n3\n4\n");
    TfrmQuorEditMain w({Work("b.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    QTimer::singleShot(50, this, [] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      auto* edit = box->findChild<QLineEdit*>();
      QVERIFY(edit);
      edit->setText("3");
      QTest::keyClick(edit, Qt::Key_Return);
    });
    Run(w, "actGoToLineNumber");
    QCOMPARE(ed.CaretY(), 2);
    Run(w, "actSetBookmark");
    ed.SetCaretXY({0, 0});
    Run(w, "actNextBookmark");
    QCOMPARE(ed.CaretY(), 2);
    // After the clear, next bookmark finds none and opens a box that the timer closes with Return.
    Run(w, "actClearBookmark");
    QTimer::singleShot(50, this, [] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);  // message 74: no bookmark
      QTest::keyClick(box, Qt::Key_Return);
    });
    Run(w, "actNextBookmark");
    Run(w, "actReadOnly");
    w.Commands().IdleUpdate();
    QVERIFY(w.findChild<QAction*>("actReadOnly")->isChecked());
  }
  // Ctrl+E, sent to the editor widget, must reach the calculator action through its shortcut.
  void keysReachActionsAndMacrosReplay() {
    Write(Work("k.txt"), "3 * 4\nx\n");
    TfrmQuorEditMain w({Work("k.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    auto* editor = w.findChild<TVelEditorWidget*>();
    QVERIFY(editor);
    editor->setFocus();
    ed.SetSelStart({0, 0});
    ed.SetSelEnd({5, 0});
    w.Commands().IdleUpdate();
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);  // built-in shortcut of the calculator
    QCOMPARE(std::string(ed.Lines()[0]), std::string("3 * 4 = 12"));
    QCOMPARE(w.findChild<QAction*>("actSaveFile")->shortcut(), QKeySequence("Ctrl+S"));  // from default.qkm

    ed.SetCaretXY({0, 1});
    Run(w, "actRecordMacro");
    QCOMPARE(w.findChild<QAction*>("actRecordMacro")->text(), QString::fromStdString(GetMsg(15)));
    QTest::keyClicks(editor, "ab");
    Run(w, "actRecordMacro");
    QCOMPARE(std::string(ed.Lines()[1]), std::string("abx"));
    w.Commands().IdleUpdate();
    QVERIFY(w.findChild<QAction*>("actRunMacro")->isEnabled());
    Run(w, "actRunMacro");
    QCOMPARE(std::string(ed.Lines()[1]), std::string("ababx"));
    w.Documents().Items()[0]->Editor().SetModified(false);
  }
  void transformationsRunOnTheActiveDocument() {
    Write(Work("t.cpp"), "abc def\nint x;\n");
    TfrmQuorEditMain w({Work("t.cpp")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    ed.SetSelStart({0, 0});
    ed.SetSelEnd({3, 0});
    Run(w, "actUpperCase");
    QCOMPARE(std::string(ed.Lines()[0]), std::string("ABC def"));
    ed.SetSelStart({0, 1});
    ed.SetSelEnd({3, 1});
    Run(w, "actAddLineComment");
    QCOMPARE(std::string(ed.Lines()[1]).substr(0, 2), std::string("//"));
    Run(w, "actUndo");
    QCOMPARE(std::string(ed.Lines()[1]), std::string("int x;"));
    w.Documents().Items()[0]->Editor().SetModified(false);
  }
  void findOpensTheDialogAndSelectsTheMatch() {
    Write(Work("f.txt"), "alpha\nbeta gamma\n");
    TfrmQuorEditMain w({Work("f.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    QTimer::singleShot(100, this, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog);
      auto* text = dialog->findChild<QComboBox*>();
      QVERIFY(text);
      text->setEditText("gamma");
      QTest::keyClick(dialog, Qt::Key_Return);
    });
    Run(w, "actFind");
    QCOMPARE(ed.SelText(), std::string("gamma"));
    QCOMPARE(ed.CaretY(), 1);
  }
  // Every command a user can reach does its job or is disabled: with a document open (the
  // state that enables the most), no enabled action or menu item is without a handler.
  void everyEnabledCommandHasAHandler() {
    Write(Work("walk.txt"), "text\n");
    TfrmQuorEditMain w({Work("walk.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Selecting all text enables the selection-dependent commands as well.
    Ed(w).SelectAll();
    w.Commands().IdleUpdate();
    TMainActions& actions = w.Commands().Actions();
    QStringList idle;
    for (int i = 0; i < actions.Count(); ++i) {
      QAction* a = actions.Action(i);
      if (a->isEnabled() && !actions.HasHandler(a->objectName().toStdString())) idle << a->objectName();
    }
    // Offending names are joined and compared with an empty string, so a failure prints the names.
    QCOMPARE(idle.join(' '), QString());
    QStringList items;
    for (const std::string& name : w.Commands().Menus().EnabledItemsWithoutHandler()) items << QString::fromStdString(name);
    QCOMPARE(items.join(' '), QString());
    // Their shortcuts reach nothing either: Ctrl+P (print) and Alt+F7 / Alt+F8 (tool errors) wait
    // for their features.
    for (const char* name : {"actPrint", "actPrevError", "actNextError"})
      QVERIFY2(w.findChild<QAction*>(name)->isEnabled() == actions.HasHandler(name), name);
  }

  // actSort asks its options first; they decide the order and are kept for the next time.
  void sortAsksForItsOptionsAndKeepsThem() {
    Write(Work("sort.txt"), "canto\nc-anto\ncane\n");
    TfrmQuorEditMain w({Work("sort.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    // Each call arms a check of the next sort dialog: it verifies the stored string-sort choice
    // and the scope offered, then accepts with the given choice.
    auto answer = [this](bool stringSort, bool expectStringSort) {
      QTimer::singleShot(100, this, [=] {
        auto* dialog = qobject_cast<TfrmSortOptions*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->chkStringSort->isChecked(), expectStringSort);
        // No selection: the stored block choice would sort nothing, the window offers the document.
        QVERIFY(!dialog->rbScopeSelectedBlock->isEnabled());
        QVERIFY(dialog->rbScopeEntire->isChecked());
        dialog->rbScopeEntire->setChecked(true);
        dialog->chkMatchCase->setChecked(false);
        dialog->chkStringSort->setChecked(stringSort);
        dialog->accept();
      });
    };
    auto lines = [&ed] {
      QStringList l;
      for (int i = 0; i < 3; ++i) l << QString::fromStdString(std::string(ed.Lines()[i]));
      return l.join(' ');
    };
    answer(false, true);  // a fresh profile: string sort on
    Run(w, "actSort");
    QCOMPARE(lines(), QStringLiteral("cane c-anto canto"));  // a word sort keeps c-anto with canto
    // The choices are already in the settings file while the window is still open, just after the
    // dialog is accepted.
    TVelIniFile ini(QuorEdit().IniFileName);
    QCOMPARE(QString::fromStdString(ini.ReadString("SortOptions", "StringSort", "")), QStringLiteral("False"));
    QCOMPARE(QString::fromStdString(ini.ReadString("SortOptions", "ScopeEntire", "")), QStringLiteral("True"));
    // The second run expects the false choice stored by the first.
    answer(true, false);
    Run(w, "actSort");
    QCOMPARE(lines(), QStringLiteral("c-anto cane canto"));  // a string sort puts the hyphen first
    Run(w, "actUndo");
    QCOMPARE(lines(), QStringLiteral("cane c-anto canto"));
    // With a selection the block choice is there again; cancelling sorts nothing.
    ed.SelectAll();
    // Rejecting the dialog must leave the lines as the first sort left them.
    QTimer::singleShot(100, this, [] {
      auto* dialog = qobject_cast<TfrmSortOptions*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      QVERIFY(dialog->rbScopeSelectedBlock->isEnabled());
      dialog->reject();
    });
    Run(w, "actSort");
    QCOMPARE(lines(), QStringLiteral("cane c-anto canto"));
    w.Documents().Items()[0]->Editor().SetModified(false);
  }

  // Runs with no document open. seen is set inside the timer, which fires while the modal dialog
  // runs, before Run returns, so it proves the dialog appeared before Escape closed it.
  void findInFilesDialogOpensAndCancels() {
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool seen = false;
    QTimer::singleShot(100, this, [&seen] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog);
      seen = true;
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Run(w, "actFindInFiles");
    QVERIFY(seen);
  }
};

QTEST_MAIN(MainWindowCommandsTest)
#include "MainWindowCommandsTest.moc"
