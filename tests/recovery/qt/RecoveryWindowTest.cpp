// The recovery window in the main window: what it lists and previews (in Korean), what each
// button does, and the status-bar warning when recovery files cannot be written.
#include <signal.h>

#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "../../diff/qt/RunningPrograms.h"
#include "../RecoveryTestSupport.h"
#include "RecoveryTestEditor.h"
#include "app/MainStatusPanels.h"
#include "app/QuorEditUtils.h"
#include "app/qt/fOptionRecovery.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryMessages.h"
#include "recovery/qt/RecoveryDriver.h"
#include "text/CodePage.h"
#include "text/HangulCode.h"

namespace {

// Answers every question the document list could ask without showing anything: save-changes
// prompts get daNo, yes/no questions get true, messages and warnings are dropped, and no save name
// is chosen, so LeaveRecoveryFiles can run with no window.
class NoQuestions : public TDocumentUi {
 public:
  TDocAnswer AskSaveChanges(const std::string&, bool) override { return daNo; }
  bool AskYesNo(TDocQuestion, const std::string&) override { return true; }
  void ShowMessageNo(int, const std::string&) override {}
  void ShowWarningText(const std::string&) override {}
  std::string ChooseSaveName(const std::string&) override { return {}; }
};

// Answers the next message box with the given button once it shows; records its text.
void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* text = nullptr) {
  // A message box is modal and appears only after the caller goes on into the code under test, so
  // the answer comes from a heap timer polling every 25 ms on the event loop. After the first
  // visible box it deletes itself; while no box shows it keeps polling.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, button, text] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        poll->deleteLater();
        if (text) *text = box->text();
        // If the box has no button of the requested kind, rejecting it still closes it, so a modal
        // box cannot hold the test.
        if (QAbstractButton* b = box->button(button)) b->click();
        else box->reject();
        return;
      }
  });
  poll->start(25);
}

// Text of one column of a top-level row; row must be a valid index, since the item is used without
// a check.
QString Row(const TfrmRecovery& window, int row, int column) { return window.lvFiles->topLevelItem(row)->text(column); }

// Matches rows by the ending of column 0, so a document can be found by its file name and the
// untitled one by its extension; gives -1 when no row matches.
int RowNamed(const TfrmRecovery& window, const QString& tail) {
  for (int row = 0; row < window.lvFiles->topLevelItemCount(); ++row)
    if (Row(window, row, 0).endsWith(tail)) return row;
  return -1;
}

}  // namespace

// m_home holds the settings file and the recovery folder, m_work the documents, and m_runtime
// serves as XDG_RUNTIME_DIR.
class RecoveryWindowTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;

  std::string Work(const char* name) const { return (m_work.path() + "/" + name).toStdString(); }
  // The folder the keeper below writes to and init empties before each test.
  QString Folder() const { return m_home.path() + "/recovery"; }

  // An editor that ended with these documents unsaved: a CP949 file, a Johab one, an untitled
  // one; and a damaged file beside them.
  void LeaveRecoveryFiles() {
    const CodePage& cp = CodePage::Ansi();
    // On disk notes.txt has only its first line; the second line exists only in the editor, so
    // only the recovery file can bring it back.
    WriteBytes(Work("notes.txt"), cp.FromUtf8("메모 첫 줄\r\n"));
    // johab.txt starts as plain ASCII; the Hangul line added below is converted to Johab and the
    // editor is switched to Johab, so the window has to decode it by the document's code type.
    WriteBytes(Work("johab.txt"), "plain\r\n");
    // A local TQuorEdit pointed at the test settings file, so the keeper and document list here do
    // not use the global state.
    TQuorEdit state;
    state.IniFileName = (m_home.path() + "/QUOREDIT.INI").toStdString();
    NoQuestions ui;
    TDocumentList docs(state, ui);
    TRecoveryKeeper keeper(docs, Folder().toStdString());
    TDocument& notes = *docs.OpenDocument(Work("notes.txt"));
    notes.Editor().Lines().Add(cp.FromUtf8("잃어버릴 뻔한 둘째 줄"));
    TDocument& johab = *docs.OpenDocument(Work("johab.txt"));
    johab.Editor().SetHanguelCodeType(aectJohab);
    johab.Editor().Lines().Add(ConvertHangulCode(cp.FromUtf8("조합형 한글"), ToJohab));
    TDocument& untitled = *docs.NewFile();
    untitled.Editor().Lines().Add("untitled text");
    // All three are marked modified explicitly, so the keeper treats each as unsaved.
    for (TDocument* d : {&notes, &johab, &untitled}) d->Editor().SetModified(true);
    // The keeper is driven with explicit time points from its own clock instead of real waiting,
    // so writing the files takes no wall-clock time.
    const auto t0 = TRecoveryKeeper::Clock::now();
    keeper.Step(t0);
    keeper.Step(t0 + std::chrono::seconds(5));
    keeper.Settle(t0 + std::chrono::seconds(5));
    // A hand-written recovery file with only a header and a name: the window must list it as
    // incomplete and refuse to restore it.
    WriteBytes((Folder() + "/0_dead-1.qer").toStdString(), "QuorEdit recovery 1\nName=/x\n");
  }

 private slots:
  // Settings and runtime files go to the temporary folders for the whole run.
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
  }
  // Runs before each test: old recovery files are removed so they do not show up in the next
  // window, and the settings file is rewritten.
  void init() {
    QDir(Folder()).removeRecursively();
    // The window is checked in Korean, whatever the machine's language.
    WriteBytes((m_home.path() + "/QUOREDIT.INI").toStdString(), "[General]\nPreferredLanguage=0\n");
    // Resets the global application state so settings loaded by an earlier test do not carry over.
    QuorEdit() = TQuorEdit();
  }

  void listsPreviewsAndRestoresInKorean() {
    LeaveRecoveryFiles();
    QStringList headers, states, sizes;
    QString notesPreview, johabPreview, compareTip;
    bool unreadableRestorable = true, unreadableDiscardable = false;
    // The callback runs when the main window shows the recovery window; results are copied out and
    // compared afterwards, because a failed check inside a lambda only returns from the lambda.
    WhenRecoveryWindowShows([&](TfrmRecovery& r) {
      for (int c = 0; c < 4; ++c) headers << r.lvFiles->headerItem()->text(c);
      for (int row = 0; row < r.lvFiles->topLevelItemCount(); ++row) {
        states << Row(r, row, 3);
        sizes << Row(r, row, 2);
      }
      // Selecting a row is what fills the preview and sets the buttons, so every read follows a
      // setCurrentItem.
      r.lvFiles->setCurrentItem(r.lvFiles->topLevelItem(RowNamed(r, QStringLiteral("notes.txt"))));
      notesPreview = r.memPreview->toPlainText();
      compareTip = r.btnCompare->toolTip();
      r.lvFiles->setCurrentItem(r.lvFiles->topLevelItem(RowNamed(r, QStringLiteral("johab.txt"))));
      johabPreview = r.memPreview->toPlainText();
      r.lvFiles->setCurrentItem(r.lvFiles->topLevelItem(RowNamed(r, QStringLiteral("0_dead-1.qer"))));
      unreadableRestorable = r.btnRestore->isEnabled();
      unreadableDiscardable = r.btnDiscard->isEnabled();
      // Only notes.txt is restored; closing leaves the other files for the next start.
      r.lvFiles->setCurrentItem(r.lvFiles->topLevelItem(RowNamed(r, QStringLiteral("notes.txt"))));
      QVERIFY(r.RestoreSelected());
      r.btnClose->click();  // the rest waits for the next start
    });
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Waits until the callback has run, which happens in the event loop after show.
    QTRY_COMPARE(headers.size(), 4);
    QCOMPARE(headers, (QStringList{QStringLiteral("문서"), QStringLiteral("저장 시각"), QStringLiteral("크기"), QStringLiteral("상태")}));
    QCOMPARE(states.count(QStringLiteral("복구할 수 있음")), 3);
    QCOMPARE(states.count(QStringLiteral("읽을 수 없음: 복구 파일이 완전하지 않습니다")), 1);
    // The 13 characters of the text plus the two bytes of CRLF give 15, so the size column counts
    // the bytes as saved.
    QVERIFY(sizes.contains(QStringLiteral("15 바이트")));  // "untitled text\r\n"
    // The preview shows Unicode with plain line feeds, though the file holds ANSI bytes with CRLF.
    QCOMPARE(notesPreview, QStringLiteral("메모 첫 줄\n잃어버릴 뻔한 둘째 줄\n"));
    // The Johab line comes back as the same Hangul, so the preview decodes by the document's code
    // type.
    QCOMPARE(johabPreview, QStringLiteral("plain\n조합형 한글\n"));
    // With no CompareProgram set by this test, the Compare button's tooltip carries the message
    // about the missing program.
    QCOMPARE(compareTip, QString::fromStdString(GetMsg(MsgRecoveryNoCompareProgram)));
    QVERIFY(!unreadableRestorable);
    QVERIFY(unreadableDiscardable);

    // Only the restored document is open; it keeps the original file name, stays modified, and its
    // window title ends with '*'.
    QTRY_COMPARE(w.Documents().Items().size(), size_t{1});
    TDocument& restored = *w.Documents().Items()[0];
    QCOMPARE(restored.FileName(), Work("notes.txt"));
    QVERIFY(restored.Editor().Modified());
    QVERIFY(w.WindowOf(restored)->windowTitle().endsWith('*'));
    // Lines()[1] is the line that only the recovery file had.
    QCOMPARE(QString::fromStdString(CodePage::Ansi().ToUtf8(VelEditorOf(restored).Lines()[1])),
             QStringLiteral("잃어버릴 뻔한 둘째 줄"));
    // Leaves no unsaved document behind when w is destroyed.
    restored.Editor().SetModified(false);
  }

  void discardAsksAndCompareStartsTheProgramWithBothFiles() {
    LeaveRecoveryFiles();
    const QString program = QStringLiteral(QE_QUORDIFF);
    QString question;
    int left = -1;
    bool compared = false;
    WhenRecoveryWindowShows([&](TfrmRecovery& r) {
      r.lvFiles->setCurrentItem(r.lvFiles->topLevelItem(RowNamed(r, QStringLiteral("notes.txt"))));
      QVERIFY(r.btnCompare->isEnabled());
      // The result is checked only after the window closes; the started program is looked for
      // further down.
      compared = r.CompareSelected();
      // The untitled document is found by its extension; with no file on disk it has nothing to
      // compare against.
      r.lvFiles->setCurrentItem(r.lvFiles->topLevelItem(RowNamed(r, QStringLiteral(".TXT"))));
      QVERIFY2(!r.btnCompare->isEnabled(), "an untitled document has no file on disk");
      // The first discard is answered No and must fail; the second, answered Yes, removes the row.
      AnswerNextMessageBox(QMessageBox::No, &question);
      QVERIFY(!r.DiscardSelected());
      AnswerNextMessageBox(QMessageBox::Yes);
      QVERIFY(r.DiscardSelected());
      left = r.lvFiles->topLevelItemCount();
      r.btnClose->click();
    });
    TfrmQuorEditMain w({});
    // Set before show, because the recovery window and its callback appear once the main window
    // shows.
    w.Recovery()->CompareProgram = program;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Four rows minus the one discarded leaves 3.
    QTRY_COMPARE(left, 3);
    QVERIFY(compared);
    QVERIFY(question.contains(QStringLiteral("버리시겠습니까")));
    // The real compare program runs with the file on disk on the left, the recovered text on
    // the right, in the bytes saving the restored document would write.
    QList<TRunningProgram> started;
    // Waits up to 10 s for the program among the running processes, then sends SIGTERM to every
    // instance so none outlives the test; the arguments come from the first one.
    QVERIFY(QTest::qWaitFor([&] { return !(started = RunningPrograms(program)).isEmpty(); }, 10000));
    for (const TRunningProgram& s : started) ::kill(s.pid, SIGTERM);
    const QStringList args = started.first().arguments;
    QCOMPARE(args.size(), 2);
    QCOMPARE(args.value(0), QString::fromStdString(Work("notes.txt")));
    QVERIFY(args.value(1).endsWith(QStringLiteral("/notes.txt")));
    // The right-hand file holds ANSI bytes with CRLF line ends, the bytes that saving the restored
    // document would write.
    QCOMPARE(QString::fromStdString(ReadBytes(args.value(1).toStdString())),
             QString::fromStdString(CodePage::Ansi().FromUtf8("메모 첫 줄\r\n잃어버릴 뻔한 둘째 줄\r\n")));
    QCOMPARE(RecoveryFilesIn(Folder()).size(), size_t{3});  // the discarded one is gone
    // Waits up to 5 s for the terminated processes to be gone.
    QVERIFY(QTest::qWaitFor([&] { return RunningPrograms(program).isEmpty(); }, 5000));
  }

  void fullDiskShowsOneQuietWarning() {
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The document is created through the window's own action, so it belongs to w and its editor
    // widget can take key clicks.
    w.findChild<QAction*>(QStringLiteral("actNewFile"))->trigger();
    TDocument& doc = *w.Documents().Items()[0];
    QWidget* editor = w.WindowOf(doc)->EditorWidget()->Widget();
    {
      // The 2000 typed characters exceed the 1024 given to FileSizeLimit, so this document's
      // recovery write fails while the block lasts.
      FileSizeLimit full(1024);
      QTest::keyClicks(editor, QString(2000, 'x'));
      // Only the text before the first '(' is compared, so the argument filled into the message
      // does not matter.
      const QString warning = QString::fromStdString(GetMsg(MsgRecoveryWriteFailed, std::string("x")));
      const QString start = warning.left(warning.indexOf('('));
      // The warning goes to the last status panel; it may take up to 15 s to appear.
      QTRY_VERIFY_WITH_TIMEOUT(w.StatusText(MainStatusPanelCount - 1).startsWith(start), 15000);
    }
    // A failed recovery write leaves the document alone: all 2000 characters are there and it is
    // still modified.
    QCOMPARE(QString::fromStdString(std::string(VelEditorOf(doc).Lines()[0])), QString(2000, 'x'));
    QVERIFY(doc.Editor().Modified());
    doc.Editor().SetModified(false);
  }

  // The options page writes the two keys, and applying the options hands them to the keeper.
  void optionsPageSwitchesRecoveryOff() {
    TfrmQuorEditMain w({});
    // Recovery starts enabled by default.
    QCOMPARE(w.Recovery()->Keeper()->Settings().Enabled, true);
    TfrmOptionRecovery page(QuorEdit().IniFileName);
    page.LoadSettings();
    auto* enabled = page.findChild<QCheckBox*>(QStringLiteral("chkAutoRecover"));
    auto* interval = page.findChild<QSpinBox*>(QStringLiteral("spnAutoRecoverInterval"));
    QVERIFY(enabled && interval);
    QVERIFY(enabled->isChecked());
    // The default interval is 30 seconds.
    QCOMPARE(interval->value(), 30);
    enabled->setChecked(false);
    interval->setValue(90);
    // Unchecking recovery disables the interval box; the 90 set just before is still saved.
    QVERIFY(!interval->isEnabled());
    // SaveSettings writes the settings file and ApplySettings hands the values to the keeper; both
    // are needed for the change to reach it.
    page.SaveSettings();
    w.ApplySettings();
    QCOMPARE(w.Recovery()->Keeper()->Settings().Enabled, false);
    QCOMPARE(w.Recovery()->Keeper()->Settings().IntervalSeconds, 90);
  }
};

QTEST_MAIN(RecoveryWindowTest)
#include "RecoveryWindowTest.moc"
