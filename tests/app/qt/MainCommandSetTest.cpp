/*
 * Checks the main window's command set on a bare QMainWindow: the actions, menus, recent-file
 * lists, main toolbar and status bar must appear as named children, and idle updates, toolbar
 * locking, full screen and language switching must change them as the assertions expect. Each test
 * builds its own Fixture. The set reads the fixture's state through the state provider on every
 * IdleUpdate, so a test edits f.state and then calls IdleUpdate to see the effect. Texts from the
 * message source read as "M", the number and the argument, so message 95 with an empty argument
 * shows as "M95".
 */
#include "app/MainActionList.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "controls/qt/MainStatusBar.h"
#include "app/qt/MainToolBars.h"
#include "app/qt/TranslateForm.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

class MainCommandSetTest : public QObject {
  Q_OBJECT

 private:
  // Holds a window with a command set created on it. The state provider captures this, so a
  // Fixture has to stay where it was built and must not be copied.
  struct Fixture {
    QMainWindow window;
    TMainCommandSet* set;
    TMainIdleState state;
    Fixture() : set(new TMainCommandSet(&window)) {
      window.setProperty("formClass", "TfrmQuorEditMain");
      // The lambda returns state by value at each call, so changes made after construction are
      // seen on the next IdleUpdate.
      set->SetStateProvider([this] { return state; });
      // For example, n = 43 with an empty arg yields "M43", which is what the status bar test
      // expects in panel 5.
      set->SetMessageSource([](int n, const std::string& arg) {
        std::string text = "M";
        text += std::to_string(n);
        text += arg;
        return text;
      });
    }
    // Searches the whole child tree by object name and returns null when no action has that name.
    QAction* Act(const char* name) { return window.findChild<QAction*>(name); }
  };

 private slots:
  // Every entry of MainActionDefs must exist with its caption and with its tag stored as the
  // action's data. The spot checks below cover built-in shortcuts, an action that starts disabled,
  // and two view pages sharing one exclusive group.
  void EveryActionIsAChildByName() {
    Fixture f;
    for (const TMainActionDef& def : MainActionDefs()) {
      QAction* action = f.Act(def.Name);
      QVERIFY2(action, def.Name);
      QCOMPARE(action->text(), QString::fromUtf8(def.Caption));
      QCOMPARE(action->data().toInt(), def.Tag);
    }
    QCOMPARE(f.Act("actEvaluateSelectedBlock")->shortcut(), QKeySequence("Ctrl+E"));
    QCOMPARE(f.Act("actJustPrevWindow")->shortcut(), QKeySequence("Alt+F6"));
    QVERIFY(!f.Act("actDeleteWord")->isEnabled());
    QVERIFY(f.Act("actViewExplorerPage")->actionGroup()->isExclusive());
    QCOMPARE(f.Act("actViewExplorerPage")->actionGroup(), f.Act("actViewClassBrowserPage")->actionGroup());
  }

  // Ten top menus, first File and last Help. The reload submenu opens with a disabled label item
  // before actReload. The editor's context menu is its own named QMenu.
  void MenuBarFollowsTheTree() {
    Fixture f;
    const QList<QAction*> tops = f.window.menuBar()->actions();
    QCOMPARE(tops.size(), 10);
    QCOMPARE(tops[0]->text(), QString("파일(&F)"));
    QCOMPARE(tops[9]->text(), QString("도움말(&H)"));
    QMenu* reload = f.window.findChild<QMenu*>("mnuReload");
    QVERIFY(reload);
    const QList<QAction*> items = reload->actions();
    QCOMPARE(items[0]->text(), QString("문자셋"));
    QVERIFY(!items[0]->isEnabled());
    QCOMPARE(items[1]->objectName(), QString("actReload"));
    QCOMPARE(f.set->Menus().Item("mnuHelpContents")->shortcut(), QKeySequence(Qt::Key_F1));
    QMenu* editorMenu = f.window.findChild<QMenu*>("EditorMenu");
    QVERIFY(editorMenu);
    QCOMPARE(editorMenu->actions()[0]->objectName(), QString("mnuEditorClose"));
  }

  // The list shows the newest entry first, so c.txt, added last, is "&1". A literal & in a path is
  // doubled so Qt shows it instead of taking it as a mnemonic, yet triggering the entry hands the
  // opener the path as it was added.
  void RecentListsFillTheirMenus() {
    Fixture f;
    std::string opened;
    f.set->SetFileOpener([&opened](const std::string& name) { opened = name; });
    f.set->FileMru().Add("/tmp/a & b.txt");
    f.set->FileMru().Add("/tmp/c.txt");
    f.set->Menus().RefreshList("mruFile");
    auto entries = f.set->Menus().ListActions("mruFile");
    QCOMPARE(static_cast<int>(entries.size()), 2);
    QCOMPARE(entries[0]->text(), QString("&1 /tmp/c.txt"));
    QCOMPARE(entries[1]->text(), QString("&2 /tmp/a && b.txt"));
    entries[1]->trigger();
    QCOMPARE(opened, std::string("/tmp/a & b.txt"));
    f.set->Menus().Item("mnuClearRecentFiles")->trigger();
    QCOMPARE(f.set->FileMru().Count(), 0);
  }

  // The layout is a comma-separated list of names. An unknown name becomes a separator, so the
  // layout read back says Separator where NoSuchAction stood.
  void ToolbarFromStoredLayout() {
    Fixture f;
    f.set->BuildMainToolBar("actNewFile,Separator,NoSuchAction,actFind");
    QToolBar* tb = f.window.findChild<QToolBar*>("tbMain");
    QVERIFY(tb);
    const QList<QAction*> items = tb->actions();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0]->objectName(), QString("actNewFile"));
    QVERIFY(items[1]->isSeparator());
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3]->objectName(), QString("actFind"));
    // actNewFile gets a split button whose drop-down is mnuFileNew, while actFind gets a plain
    // button.
    QToolButton* newFile = f.set->ToolBars().ButtonOf("actNewFile");
    QVERIFY(newFile && newFile->menu());
    QCOMPARE(newFile->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(newFile->menu()->objectName(), QString("mnuFileNew"));
    QVERIFY(!f.set->ToolBars().ButtonOf("actFind")->menu());
    QCOMPARE(f.set->ToolBars().MainToolBarLayout(), std::string("actNewFile,Separator,Separator,actFind"));

    // An empty layout falls back to DefaultMainToolbarLayout. The loop then reads tb again, so
    // rebuilding must refill the same tbMain toolbar.
    f.set->BuildMainToolBar("");
    QCOMPARE(f.set->ToolBars().MainToolBarLayout(), std::string(DefaultMainToolbarLayout));
    QVERIFY(f.set->ToolBars().ButtonOf("actOpenFile")->menu());
    for (QAction* a : tb->actions())
      if (!a->isSeparator()) QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
  }

  // Handlers are set first so that only the state rule decides. With no document, find, go-to-line
  // and paste stay off even with a handler, and the record caption is message 95.
  void IdleUpdateEnablesAndChecks() {
    Fixture f;
    for (const char* name : {"actFind", "actGoToLineNumber", "actPasteFromClipboard", "actReadOnly", "actRecordMacro"})
      f.set->Actions().SetHandler(name, [] {});
    f.set->Menus().SetItemHandler("mnuLoadMacro", [] {});
    f.set->IdleUpdate();
    QVERIFY(!f.Act("actFind")->isEnabled());
    QVERIFY(!f.Act("actGoToLineNumber")->isEnabled());
    QVERIFY(!f.Act("actPasteFromClipboard")->isEnabled());
    QVERIFY(!f.set->Menus().Item("mnuLoadMacro")->isEnabled());
    QCOMPARE(f.Act("actRecordMacro")->text(), QString("M95"));
    // One document, read-only and recording check both toggles and switch the record caption to
    // message 15. Paste still waits for clipboard text.
    f.state.DocumentCount = 1;
    f.state.ReadOnly = true;
    f.state.MacroRecording = true;
    f.set->IdleUpdate();
    QVERIFY(f.Act("actFind")->isEnabled());
    QVERIFY(f.Act("actReadOnly")->isChecked());
    QVERIFY(f.Act("actRecordMacro")->isChecked());
    QCOMPARE(f.Act("actRecordMacro")->text(), QString("M15"));
    QVERIFY(!f.Act("actPasteFromClipboard")->isEnabled());
    f.state.ClipboardHasText = true;
    f.set->IdleUpdate();
    QVERIFY(f.Act("actPasteFromClipboard")->isEnabled());

    // A command whose rule allows it is enabled only once it has a handler, and at once then.
    QVERIFY(!f.Act("actSelectAll")->isEnabled());
    QVERIFY(!f.set->Menus().Item("mnuPrinterSetup")->isEnabled());
    f.set->Actions().SetHandler("actSelectAll", [] {});
    f.set->Menus().SetItemHandler("mnuPrinterSetup", [] {});
    QVERIFY(f.Act("actSelectAll")->isEnabled());
    QVERIFY(f.set->Menus().Item("mnuPrinterSetup")->isEnabled());
    // Dropping the document disables actSelectAll again on the next idle pass even though its
    // handler remains.
    f.state.DocumentCount = 0;
    f.set->IdleUpdate();
    QVERIFY(!f.Act("actSelectAll")->isEnabled());
  }

  // The panel created as SB is the window's own status bar. CAPS shows its label before any
  // update.
  void StatusBarPanels() {
    Fixture f;
    auto* sb = f.window.findChild<TMainStatusBar*>("SB");
    QVERIFY(sb);
    QCOMPARE(f.window.statusBar(), sb);
    QCOMPARE(sb->PanelText(CapsPanel), QString("CAPS"));
    QCOMPARE(sb->Panel(1)->minimumWidth(), 70);
    QCOMPARE(sb->Panel(11)->minimumWidth(), 32);
    TStatusState s;
    s.HasDocument = true;
    s.CaretX = 3;
    s.CaretY = 4;
    s.Overwrite = true;
    // Panels follow the status provider only while a document is open. Here caret X 3 lands in
    // panel 0, and panel 5 shows message 43 in bold for the overwrite state set here.
    f.state.DocumentCount = 1;
    f.set->SetStatusProvider([&s] { return s; });
    f.set->IdleUpdate();
    QCOMPARE(sb->PanelText(0), QString("3"));
    QCOMPARE(sb->PanelText(5), QString("M43"));
    QVERIFY(sb->Panel(5)->styleSheet().contains("bold"));
    // With no document, panel 0 empties even though the provider still reports HasDocument, and
    // the CAPS label stays.
    f.state.DocumentCount = 0;
    f.set->IdleUpdate();
    QCOMPARE(sb->PanelText(0), QString());
    QCOMPARE(sb->PanelText(CapsPanel), QString("CAPS"));
    sb->ShowCaps(true);
    QCOMPARE(sb->CapsState(), 1);
  }

  // The window is shown so that the isHidden checks reflect real hiding and unhiding.
  void LockFullScreenAndRestore() {
    Fixture f;
    auto* tbFile = new QToolBar(&f.window);
    tbFile->setObjectName("tbFile");
    f.window.addToolBar(tbFile);
    // A toolbar created by the test is handed over, so lock and full screen act on it as well.
    f.set->ToolBars().SetFileToolBar(tbFile);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    // The first trigger locks both the main and the file toolbar. A second trigger unlocks them.
    f.Act("actLockToolbar")->trigger();
    QVERIFY(f.Act("actLockToolbar")->isChecked());
    QVERIFY(!f.set->ToolBars().MainToolBar()->isMovable());
    QVERIFY(!tbFile->isMovable());
    f.Act("actLockToolbar")->trigger();
    QVERIFY(f.set->ToolBars().MainToolBar()->isMovable());

    struct Case {
      int documents;
      bool fileBarHidden;
    };
    // The file toolbar hides in full screen only with one document: 1 gives hidden, 2 gives shown.
    // Restore brings everything back, leaves the user toolbar as hidden as it was before, and
    // clears the full-screen window state.
    for (Case c : {Case{1, true}, Case{2, false}}) {
      f.state.DocumentCount = c.documents;
      f.Act("actFullScreen")->trigger();
      QVERIFY(f.set->ToolBars().FullScreen());
      QVERIFY(f.window.menuBar()->isHidden());
      QVERIFY(f.window.statusBar()->isHidden());
      QCOMPARE(tbFile->isHidden(), c.fileBarHidden);
      QVERIFY(!f.Act("actExit")->isEnabled());
      f.Act("actRestoreFullScreen")->trigger();
      QVERIFY(!f.set->ToolBars().FullScreen());
      QVERIFY(!f.window.menuBar()->isHidden());
      QVERIFY(!f.window.statusBar()->isHidden());
      QVERIFY(!tbFile->isHidden());
      QVERIFY(f.set->ToolBars().UserToolBar()->isHidden());  // hidden before, hidden after
      QVERIFY(f.Act("actExit")->isEnabled());
      QVERIFY(!(f.window.windowState() & Qt::WindowFullScreen));
    }
  }

  // Loads language 1 from the source tree's language folder and translates the window.
  // RestoreBuiltInTexts must then bring back the built-in captions of actions, menu titles and
  // label items alike.
  void LanguageFileRelabelsAndKoreanComesBack() {
    Fixture f;
    TVelMultiLanguage lang;
    lang.ConfigureEditorLanguages();
    lang.SetLanguageFolder(QE_SOURCE_DIR "/data/Languages");
    lang.LoadLanguage(1);
    QVERIFY(lang.CanTranslate());
    TranslateForm(&f.window, lang);
    QCOMPARE(f.Act("actOpenFile")->text(), QString("&Open"));
    QCOMPARE(f.window.findChild<QMenu*>("mnuFile")->title(), QString("&File"));
    QCOMPARE(f.set->Menus().Item("mnuReloadLabel1")->text(), QString("Character Set"));
    f.set->RestoreBuiltInTexts();
    QCOMPARE(f.Act("actOpenFile")->text(), QString("열기(&O)"));
    QCOMPARE(f.window.findChild<QMenu*>("mnuFile")->title(), QString("파일(&F)"));
    QCOMPARE(f.set->Menus().Item("mnuReloadLabel1")->text(), QString("문자셋"));
  }
};

QTEST_MAIN(MainCommandSetTest)
#include "MainCommandSetTest.moc"
