// User tools against real child processes: gcc, sh scripts written here, captured into output
// tabs of a real results window.
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include "app/QuorEdit.h"
#include "search/qt/fResults.h"
#include "tools/ToolMessages.h"
#include "tools/qt/UserTools.h"
#include "view/qt/VelEditorWidget.h"
#include "printing/qt/VelPrintFlow.h"
#include "tools/qt/fToolOutput.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

// The main window's part: a document, saving, and the jumps it was asked for.
class TRecordingHost : public IUserToolsHost {
 public:
  // ToolContext returns this unchanged on each run, so a test sets it before running a tool.
  TToolContext Context;
  // Counts SaveActiveDocument calls only; SaveAllDocuments is not counted.
  int Saves = 0;
  // When set, both save calls report failure.
  bool SaveFails = false;
  struct Jump {
    std::string File;
    int Line, Column;
  };
  // Records each OpenMessageFile call in order, so tests can check the file, line and column of
  // every jump.
  std::vector<Jump> Jumps;

  TToolContext ToolContext() override { return Context; }
  bool SaveActiveDocument() override {
    ++Saves;
    return !SaveFails;
  }
  bool SaveAllDocuments() override { return !SaveFails; }
  void OpenMessageFile(const std::string& fileName, int line, int column) override {
    Jumps.push_back({fileName, line, column});
  }
};

// A process that is gone or only waits to be reaped.
bool Alive(const QString& pid) {
  // A missing /proc entry means the process is gone.
  QFile stat("/proc/" + pid + "/stat");
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QString text = QString::fromLatin1(stat.readAll());
  // The state letter follows ") " after the command name, which may itself contain ")" and blanks,
  // so the search uses the last ")". State "Z" is a process waiting to be reaped and counts as not
  // alive.
  return !text.mid(text.lastIndexOf(')') + 2, 1).startsWith('Z');
}

// Groups 1, 2 and 3 are file, line and column; the optional group 4 lets "fatal error" lines match
// too.
const char* const GccError = "^([^:]+):(\\d+):(\\d+): (fatal )?error";

}  // namespace

class UserToolsTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_dir;
  TVelMultiLanguage m_lang;
  // Parent of the results window; it is dropped after each test, so every test starts with no
  // output tabs.
  std::unique_ptr<QWidget> m_window;
  TfrmResults* m_results = nullptr;
  TRecordingHost m_host;
  // Created in init from the host and results window, and reset in cleanup before the window.
  std::unique_ptr<TUserTools> m_tools;

  TVelToolItem& AddTool(const std::string& command, const std::string& parameters) {
    // Appends to the tool list; RunLast runs the last tool, so each test adds the tool it is about
    // to run.
    TVelToolItem& t = m_tools->EditorTools().Tools().Add();
    t.Title = "tool";
    t.Command = command;
    t.Parameters = parameters;
    return t;
  }
  TfrmToolOutput* RunLast() {
    // A refused run may leave no output tab, so the tab is checked for null before waiting.
    m_tools->RunTool(m_tools->EditorTools().Count() - 1);
    TfrmToolOutput* tab = m_tools->LatestOutput();
    if (tab) WaitForRun(tab);
    return tab;
  }
  // CurrentDir is the test process's folder, so %D% expands to a real directory.
  TToolContext Document(const std::string& path) {
    TToolContext c;
    c.HasDocument = true;
    c.FileName = path;
    c.CurrentDir = QDir::currentPath().toStdString();
    c.CaretCol = c.CaretRow = 1;
    return c;
  }

 private slots:
  void initTestCase() { SetUpProgram(m_home, m_lang); }
  void cleanupTestCase() { SetMessageCatalogue(nullptr); }
  void init() {
    m_window = std::make_unique<QWidget>();
    m_results = new TfrmResults(m_window.get());
    // Resetting the host clears Saves, Jumps and SaveFails left by the previous test.
    m_host = TRecordingHost();
    m_tools = std::make_unique<TUserTools>(m_host, m_window.get(), m_results);
  }
  void cleanup() {
    // The tools are reset before the window, whose child is the results window the tools were
    // given.
    m_tools.reset();
    m_window.reset();
  }

  // Done when: gcc's output is listed and the error line is stepped to.
  void gccErrorsAreListedAndSteppedTo() {
    const std::string source = Write(m_dir, "broken.c", "int main(void)\n{\n  return undeclared;\n}\nint f(void) { return x; }\n");
    m_host.Context = Document(source);
    // %N% is the bare name, which works because WorkDir %P% runs gcc in the source's folder.
    TVelToolItem& gcc = AddTool("/usr/bin/gcc", "-fsyntax-only %N%");
    gcc.WorkDir = "%P%";
    gcc.FileRegExpr = GccError;
    gcc.SubExprNoForFile = 1;
    gcc.SubExprNoForLine = 2;
    gcc.SubExprNoForColumn = 3;
    TfrmToolOutput* tab = RunLast();
    QVERIFY(tab);
    const QString text = Text(tab);
    QVERIFY2(text.contains("broken.c:3:10: error: "), qPrintable(text));
    QVERIFY2(text.contains("broken.c:5:22: error: "), qPrintable(text));
    // The header quotes the command line after expansion, which holds the bare name, not the path.
    QVERIFY(text.startsWith(QString(80, '-') + "\n실행: /usr/bin/gcc -fsyntax-only broken.c\n"));
    QVERIFY(text.contains("종료 코드: 1\n실행을 마쳤습니다."));
    // SaveActiveFirst is on by default, so one active-document save comes before the run.
    QCOMPARE(m_host.Saves, 1);

    // right after the run the caret follows the output, and the next error is the first one
    m_tools->NextError();
    // The jump uses the full source path, although the output line names only "broken.c".
    QCOMPARE(m_host.Jumps.size(), size_t{1});
    QCOMPARE(QString::fromStdString(m_host.Jumps[0].File), QString::fromStdString(source));
    QCOMPARE(m_host.Jumps[0].Line, 3);
    QCOMPARE(m_host.Jumps[0].Column, 10);
    // The output tab's caret marks the current message, and the next search starts from it.
    const int first = tab->Model().CaretY();
    m_tools->NextError();
    QCOMPARE(m_host.Jumps.back().Line, 5);
    QVERIFY(tab->Model().CaretY() > first);
    // At the last message NextError neither wraps around nor jumps.
    m_tools->NextError();  // no message below: nothing happens
    QCOMPARE(m_host.Jumps.size(), size_t{2});
    m_tools->PrevError();
    QCOMPARE(m_host.Jumps.back().Line, 3);
    // PrevError returns the caret to the line of the first error.
    QCOMPARE(tab->Model().CaretY(), first);
    // Enter (or a double click) on a message line jumps too
    QTest::keyClick(tab->Editor(), Qt::Key_Return);
    // Enter on the current line, the first error, adds a fourth jump.
    QCOMPARE(m_host.Jumps.size(), size_t{4});
  }

  // Done when: a file named "a;touch pwned.c" compiles without creating "pwned".
  void fileNamesNeverChangeTheCommand() {
    // Names containing ";", command substitution, back-quotes, quote marks and a leading dash must
    // each reach gcc as one argument.
    const QString names[] = {"a;touch pwned.c", "b $(touch pwned2).c", "c `touch pwned3`.c", "d \"q\" 'r'.c",
                             "-e x.c"};
    for (const QString& name : names) {
      const std::string source = Write(m_dir, name, "int f(void) { return 0; }\n");
      m_host.Context = Document(source);
      // gcc without a path is found on PATH; the object name is built from %P% and %n%, so
      // "a;touch pwned.c" gives "a;touch pwned.o".
      TVelToolItem& gcc = AddTool("gcc", "-c %F% -o %P%%n%.o");
      gcc.WorkDir = "%P%";
      TfrmToolOutput* tab = RunLast();
      QVERIFY(tab);
      // Exit code 0 shows that gcc accepted each name as one file.
      QVERIFY2(Text(tab).contains("종료 코드: 0"), qPrintable(Text(tab)));
      const QString object = m_dir.path() + "/" + name.section('.', 0, 0) + ".o";
      QVERIFY2(QFileInfo::exists(object), qPrintable(object));
    }
    // None of the embedded commands ran, neither in the test folder nor in the test process's
    // working folder.
    for (const char* pwned : {"pwned", "pwned2", "pwned3", "pwned.c"}) {
      QVERIFY2(!QFileInfo::exists(m_dir.path() + "/" + pwned), pwned);
      QVERIFY2(!QFileInfo::exists(QDir::currentPath() + "/" + pwned), pwned);
    }
  }

  void inputIsClosedAndAnEndlessToolCanBeStopped() {
    // a tool that reads its input gets the end of it at once
    const std::string reader = Write(m_dir, "reader.sh", "#!/bin/sh\ncat\necho read-done\n", true);
    AddTool(reader, "");
    TfrmToolOutput* tab = RunLast();
    QVERIFY(Text(tab).contains("read-done"));

    // one that never ends (with a child of its own) stops when asked, the child with it
    const std::string pidFile = (m_dir.path() + "/child.pid").toStdString();
    const std::string endless =
        Write(m_dir, "endless.sh", "#!/bin/sh\nsleep 1000 &\necho $! > '" + pidFile + "'\necho started\nwait\n", true);
    AddTool(endless, "");
    m_tools->RunTool(m_tools->EditorTools().Count() - 1);
    tab = m_tools->LatestOutput();
    // Polls until "started" is shown, so the tool is surely running before Stop is triggered.
    QTRY_VERIFY(Text(tab).contains("started"));
    QVERIFY(tab->Running());
    QVERIFY(tab->actStop->isEnabled());
    tab->actStop->trigger();
    QVERIFY(WaitForRun(tab, 5000));
    // GetMsg(140) is the same catalogue message that ToolOutputTrailer(-1, true) contains.
    QVERIFY(Text(tab).contains(QString::fromStdString(GetMsg(140))));
    QFile pid(QString::fromStdString(pidFile));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const QString child = QString::fromLatin1(pid.readAll()).trimmed();
    // Polled because the child may take a moment to end; a process waiting to be reaped counts as
    // ended.
    QTRY_VERIFY(!Alive(child));
  }

  void outputIsDecodedAndFramed() {
    // CP949 bytes are written into the script, so the output mixes UTF-8 and CP949 lines.
    const std::string cp949 = CodePage::Get(949).FromUtf8("완성형");
    const std::string script = Write(m_dir, "korean.sh",
                                     "#!/bin/sh\nprintf '유니코드 출력\\n'\nprintf '" + cp949 + "\\r\\n'\n"
                                     "printf 'no newline'\nexit 3\n",
                                     true);
    AddTool(script, "");
    TfrmToolOutput* tab = RunLast();
    const QString text = Text(tab);
    // Both encodings end up as the same UTF-8 text, CR LF becomes one line end, and the
    // unterminated last line ends before the trailer's dashes and exit code 3.
    QVERIFY2(text.contains("\n유니코드 출력\n완성형\nno newline\n" + QString(80, '-') + "\n종료 코드: 3\n"), qPrintable(text));
    // A tab that holds a run's output is no longer Fresh.
    QVERIFY(!tab->Fresh());
  }

  void outputTabsAreChosenAsTheToolSays() {
    const std::string script = Write(m_dir, "hello.sh", "#!/bin/sh\necho hello\n", true);
    TVelToolItem& reuse = AddTool(script, "");
    // With ClearOutput off, the second run appends to the same tab.
    reuse.ClearOutput = false;
    RunLast();
    RunLast();
    QCOMPARE(m_results->Tabs()->count(), 1);
    QCOMPARE(Text(m_tools->LatestOutput()).count("\nhello\n"), 2);  // not cleared

    TVelToolItem& fresh = AddTool(script, "");
    // NewOutputWindow asks for a tab of its own, so a second tab appears.
    fresh.NewOutputWindow = true;
    RunLast();
    QCOMPARE(m_results->Tabs()->count(), 2);
    TfrmToolOutput* second = m_tools->LatestOutput();
    QCOMPARE(Text(second).count("\nhello\n"), 1);  // cleared, its own tab
    second->actClear->trigger();               // cleared by the user: fresh again, so reused
    QVERIFY(second->Fresh());
    RunLast();
    QCOMPARE(m_results->Tabs()->count(), 2);
    // The fresh tab is reused instead of a third one being made, and Tag holds the index of the
    // tool that last ran in it.
    QCOMPARE(m_tools->LatestOutput()->Tag(), m_tools->EditorTools().Count() - 1);

    // closing a tab whose tool still runs ends that tool
    const std::string slow = Write(m_dir, "slow.sh", "#!/bin/sh\nsleep 30\n", true);
    AddTool(slow, "");
    m_tools->RunTool(m_tools->EditorTools().Count() - 1);
    TfrmToolOutput* running = m_tools->LatestOutput();
    QVERIFY(running->Running());
    // Closing the running tab ends its tool, and LatestOutput no longer returns that tab.
    m_results->ClosePage(m_results->Tabs()->indexOf(running));
    QVERIFY(!m_tools->LatestOutput() || m_tools->LatestOutput() != running);
  }

  void outputPrintsThroughThePrintingSystem() {
    // pdftotext reads the printed PDF back as text.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    AddTool(Write(m_dir, "say.sh", "#!/bin/sh\necho 'printed output line'\n", true), "");
    TfrmToolOutput* tab = RunLast();
    const QString pdf = m_dir.path() + "/output.pdf";
    tab->OnPrintFlow = [pdf](TVelPrintFlow& flow) {
      flow.RunPrintDialog = [&flow, pdf](QPrintDialog&) {
        flow.Printer().setOutputFormat(QPrinter::PdfFormat);
        flow.Printer().setOutputFileName(pdf);
        return static_cast<int>(QDialog::Accepted);
      };
    };
    QVERIFY(tab->actPrint->isEnabled());
    tab->actPrint->trigger();
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains("printed output line"));
  }

  void promptedArgumentsStayWhole() {
    // The script prints each argument in brackets on its own line, which makes the splitting
    // visible.
    const std::string args = Write(m_dir, "args.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n", true);
    // A blank in the file name must survive as one argument through the prompt.
    m_host.Context = Document((m_dir.path() + "/my file.c").toStdString());
    TVelToolItem& tool = AddTool(args, "%N% -x");
    tool.Prompt = true;
    tool.Title = "prompt";
    QString shown;
    // Runs after RunLast has opened the modal prompt, and appends one single-quoted argument to
    // the suggested text.
    QTimer::singleShot(50, this, [&shown] {
      auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      QVERIFY(prompt);
      shown = prompt->textValue();
      prompt->setTextValue(shown + " 'one more'");
      prompt->accept();
    });
    TfrmToolOutput* tab = RunLast();
    // The prompt offers the expanded arguments joined back into text, with "my file.c" quoted so
    // that it splits back into one argument.
    QCOMPARE(shown, QStringLiteral("\"my file.c\" -x"));
    QVERIFY2(Text(tab).contains("\n[my file.c]\n[-x]\n[one more]\n"), qPrintable(Text(tab)));
    // cancelled: nothing runs
    const int tabs = m_results->Tabs()->count();
    // The output is cleared first, so the check below sees only what a run after the cancel would
    // add.
    tab->ClearOutput();
    QTimer::singleShot(50, this, [] {
      if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) prompt->reject();
    });
    m_tools->RunTool(m_tools->EditorTools().Count() - 1);
    QCOMPARE(m_results->Tabs()->count(), tabs);
    QVERIFY(!Text(tab).contains("[-x]"));
  }

  void refusalsAndFailures() {
    QString shown;
    // A command that does not exist is refused with message 65 before anything is saved or any tab
    // opens.
    AddTool("/no/such/program", "");
    // Set up before RunTool, which blocks on the modal box until the timer closes it.
    CloseNextMessageBox(this, &shown);
    m_tools->RunTool(0);
    QCOMPARE(shown, QString::fromStdString(GetMsg(65)));
    QCOMPARE(m_host.Saves, 0);  // nothing saved either
    QVERIFY(!m_tools->LatestOutput());

    // a document that stays unsaved stops the run
    const std::string script = Write(m_dir, "never.sh", "#!/bin/sh\ntouch ran\n", true);
    // WorkDir is the test folder, so a run would create the "ran" file checked below.
    AddTool(script, "").WorkDir = m_dir.path().toStdString();
    m_host.SaveFails = true;
    // Tool 1 is the script; because saving fails, the run stops before the script starts.
    m_tools->RunTool(1);
    QVERIFY(!QFileInfo::exists(m_dir.path() + "/ran"));

    // a program that cannot be started says why in the tab
    m_host.SaveFails = false;
    const std::string plain = Write(m_dir, "plain.txt", "not a program\n");
    AddTool(plain, "");
    // A text file without execute permission cannot be started, yet a tab opens, is not running,
    // and holds five or more lines.
    TfrmToolOutput* tab = RunLast();
    QVERIFY(tab);
    QVERIFY(!tab->Running());
    QVERIFY2(Text(tab).count('\n') >= 5, qPrintable(Text(tab)));
  }

  void toolListFileAndMenu() {
    AddTool("/bin/echo", "hi").Title = "A & B";
    m_tools->EditorTools().Items(0).ShortCut = 0x4000 | 0x78;  // Ctrl+F9
    // Save writes the list to UserToolsFileName() under the test's home folder.
    QVERIFY(m_tools->Save());
    QVERIFY(QFileInfo::exists(QString::fromStdString(UserToolsFileName())));
    QMenu menu;
    QToolBar bar;
    // No place is given for the second slot; after Rebuild the menu and the tool bar each hold one
    // action.
    m_tools->SetPlaces(&menu, nullptr, &bar);
    m_tools->Rebuild();
    QCOMPARE(menu.actions().size(), 1);
    QAction* entry = menu.actions().first();
    // The "&" in the title is doubled in the menu text so it is not read as an accelerator; the
    // tool tip keeps it single and adds the shortcut.
    QCOMPARE(entry->text(), QStringLiteral("A && B"));
    QCOMPARE(entry->toolTip(), QStringLiteral("A & B (Ctrl+F9)"));
    QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+F9")));
    QCOMPARE(bar.actions().size(), 1);
    QVERIFY(!entry->icon().isNull());

    TUserTools again(m_host, m_window.get(), m_results);
    again.SetPlaces(&menu, nullptr, &bar);
    // A second TUserTools that loads the saved file shows that Save and Load keep the title.
    again.Load();
    QCOMPARE(again.EditorTools().Count(), 1);
    QCOMPARE(again.EditorTools().Items(0).Title, std::string("A & B"));
  }
};

QTEST_MAIN(UserToolsTest)
#include "UserToolsTest.moc"
