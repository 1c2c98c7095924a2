// The editor is killed (SIGKILL) with unsaved edits in a CP949, a UTF-16 and an untitled
// document; the next start offers them back and restores all three byte for byte.
//
// The killed editor is this program run again as an editor session ("--editor-session"): the
// same main window, documents and recovery keeper as quoredit, with edits typed through the
// editor widgets' key and input-method events.
#include <signal.h>

#include <QAction>
#include <QInputMethodEvent>
#include <QProcess>
#include <cstdio>

#include "RecoveryTestEditor.h"
#include "text/CodePage.h"

namespace {

const QString SessionOption = QStringLiteral("--editor-session");

std::string Cp949(const char* utf8) { return CodePage::Ansi().FromUtf8(utf8); }

std::string Utf16Le(const QString& text) {
  std::string bytes("\xFF\xFE", 2);
  for (QChar c : text) {
    bytes += static_cast<char>(c.unicode() & 0xFF);
    bytes += static_cast<char>(c.unicode() >> 8);
  }
  return bytes;
}

void TypeInto(TfrmQuorEditMain& w, TDocument& doc, const QString& keys, const QString& composed) {
  QWidget* editor = w.WindowOf(doc)->EditorWidget()->Widget();
  editor->setFocus();
  VelEditorOf(doc).SetCaretXY({0, 1});
  QTest::keyClicks(editor, keys);
  QInputMethodEvent commit;
  commit.setCommitString(composed);
  QApplication::sendEvent(editor, &commit);
  QTest::keyClick(editor, Qt::Key_Return);
}

// The editor session: opens the two files, makes a new document, types into all three, waits
// until the recovery files are current, writes what saving each would write, says "ready" and
// waits to be killed.
int RunEditorSession(const QStringList& args) {
  const QString home = args.value(0);
  TfrmQuorEditMain w({args.value(1).toStdString(), args.value(2).toStdString()});
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return 2;
  w.findChild<QAction*>(QStringLiteral("actNewFile"))->trigger();
  const auto& docs = w.Documents().Items();
  if (docs.size() != 3) return 3;
  TypeInto(w, *docs[0], QStringLiteral("edited "), QStringLiteral("한글 수정"));
  TypeInto(w, *docs[1], QStringLiteral("wide "), QStringLiteral("유니코드 편집"));
  TypeInto(w, *docs[2], QStringLiteral("untitled "), QStringLiteral("새 문서"));
  if (!WaitForCurrentRecoveryFiles(w, home + QStringLiteral("/recovery"))) return 4;
  for (size_t i = 0; i < docs.size(); ++i)
    WriteBytes((home + "/expected-" + QString::number(i)).toStdString(), docs[i]->Editor().Lines().EncodeText());
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) QTest::qWait(1000);
}

}  // namespace

class CrashRecoveryTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;

 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
  }

  void killedEditorsDocumentsComeBackByteForByte() {
    const std::string cp949 = (m_work.path() + "/wansung.txt").toStdString();
    const std::string utf16 = (m_work.path() + "/unicode.txt").toStdString();
    WriteBytes(cp949, Cp949("첫째 줄\r\n둘째 줄\r\n"));
    WriteBytes(utf16, Utf16Le(QStringLiteral("유니코드 첫 줄\r\n끝\r\n")));

    QProcess editor;
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.start(QCoreApplication::applicationFilePath(),
                 {SessionOption, m_home.path(), QString::fromStdString(cp949), QString::fromStdString(utf16)});
    QVERIFY(editor.waitForStarted());
    QByteArray said;
    while (!said.contains("ready\n") && editor.waitForReadyRead(60000)) said += editor.readAllStandardOutput();
    QVERIFY2(said.contains("ready\n"), said.constData());
    ::kill(static_cast<pid_t>(editor.processId()), SIGKILL);
    QVERIFY(editor.waitForFinished());
    QCOMPARE(editor.exitStatus(), QProcess::CrashExit);
    QCOMPARE(RecoveryFilesIn(m_home.path() + "/recovery").size(), size_t{3});
    const std::string expected[] = {ReadBytes((m_home.path() + "/expected-0").toStdString()),
                                    ReadBytes((m_home.path() + "/expected-1").toStdString()),
                                    ReadBytes((m_home.path() + "/expected-2").toStdString())};
    QVERIFY(expected[1].substr(0, 2) == "\xFF\xFE");

    // The next start: the recovery window lists the three, and "restore all" brings them back.
    QuorEdit() = TQuorEdit();
    int listed = 0;
    WhenRecoveryWindowShows([&](TfrmRecovery& window) {
      listed = window.lvFiles->topLevelItemCount();
      window.btnRestoreAll->click();
    });
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(listed, 3);
    QTRY_COMPARE(w.Documents().Items().size(), size_t{3});
    TDocument* wansung = w.Documents().FindDocument(cp949);
    TDocument* unicode = w.Documents().FindDocument(utf16);
    TDocument* untitled = nullptr;
    for (const auto& d : w.Documents().Items())
      if (!d->IsNamed) untitled = d.get();
    QVERIFY(wansung && unicode && untitled);
    for (TDocument* doc : {wansung, unicode, untitled}) QVERIFY(doc->Editor().Modified());
    QCOMPARE(untitled->Editor().Lines().EncodeText(), expected[2]);
    // Saving writes what saving the lost documents would have written.
    QVERIFY(w.Documents().Save(*wansung));
    QVERIFY(w.Documents().Save(*unicode));
    QCOMPARE(ReadBytes(cp949), expected[0]);
    QCOMPARE(ReadBytes(utf16), expected[1]);
    QVERIFY(ReadBytes(cp949).find(Cp949("한글 수정")) != std::string::npos);
    untitled->Editor().SetModified(false);
  }
};

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1 && args[1] == SessionOption) return RunEditorSession(args.mid(2));
  CrashRecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "CrashRecoveryTest.moc"
