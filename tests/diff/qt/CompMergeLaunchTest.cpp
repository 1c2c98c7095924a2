// The editor's "compare and merge" command starts the real quordiff program beside it with the
// names of its documents: both of exactly two, else the active one, none without documents.
#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "RunningPrograms.h"
#include "app/QuorEdit.h"
#include "app/qt/fQuorEditMain.h"

class CompMergeLaunchTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;
  QString m_program;  // where the editor looks for the compare program: beside itself

  QString Write(const QString& name) {
    const QString path = m_work.path() + "/" + name;
    std::ofstream(path.toStdString()) << name.toStdString() << '\n';
    return path;
  }

  // Triggers the command and returns the arguments of the program it started.
  QStringList Launch(TfrmQuorEditMain& w) {
    w.findChild<QAction*>(QStringLiteral("actCompMerge"))->trigger();
    QList<TRunningProgram> started;
    if (!QTest::qWaitFor([&] { return !(started = RunningPrograms(m_program)).isEmpty(); }, 10000)) return {QStringLiteral("none")};
    for (const TRunningProgram& s : started) ::kill(s.pid, SIGTERM);
    (void)QTest::qWaitFor([&] { return RunningPrograms(m_program).isEmpty(); }, 5000);
    return started.first().arguments;
  }

 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QuorEdit() = TQuorEdit();
    m_program = QCoreApplication::applicationDirPath() + QStringLiteral("/quordiff");
    QFile::remove(m_program);
    QVERIFY(QFile::link(QStringLiteral(QE_QUORDIFF), m_program));
  }
  void cleanupTestCase() { QFile::remove(m_program); }

  void startsTheCompareProgramWithTheDocumentNames() {
    const QString a = Write("a.txt"), b = Write("b.txt"), c = Write("c.txt");
    TfrmQuorEditMain w({a.toStdString(), b.toStdString()});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(Launch(w), QStringList({a, b}));
    w.Documents().OpenDocument(c.toStdString());
    QCOMPARE(Launch(w), QStringList({c}));  // three documents: the active one
    w.findChild<QAction*>(QStringLiteral("actCloseAll"))->trigger();
    QCOMPARE(Launch(w), QStringList());

    // Without the program beside the editor the command does nothing.
    QFile::remove(m_program);
    w.findChild<QAction*>(QStringLiteral("actCompMerge"))->trigger();
    QTest::qWait(300);
    QVERIFY(RunningPrograms(m_program).isEmpty());
  }
};

QTEST_MAIN(CompMergeLaunchTest)
#include "CompMergeLaunchTest.moc"
