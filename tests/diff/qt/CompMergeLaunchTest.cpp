// The editor's "compare and merge" command starts the real quordiff program beside it with the
// names of its documents: both of exactly two, else the active one, none without documents.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fstream>
#include <sstream>

#include "app/QuorEdit.h"
#include "app/qt/fQuorEditMain.h"

namespace {

struct Started {
  int pid = 0;
  QStringList arguments;
};

// The processes running `program`, with their arguments.
QList<Started> Running(const QString& program) {
  QList<Started> found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const int pid = entry.toInt(&number);
    if (!number) continue;
    std::ifstream in("/proc/" + entry.toStdString() + "/cmdline", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    QStringList argv = QString::fromUtf8(QByteArray::fromStdString(ss.str())).split(QChar(0));
    if (!argv.isEmpty() && argv.last().isEmpty()) argv.removeLast();
    if (argv.isEmpty() || argv.first() != program) continue;
    argv.removeFirst();
    found.append({pid, argv});
  }
  return found;
}

}  // namespace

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
    QList<Started> started;
    if (!QTest::qWaitFor([&] { return !(started = Running(m_program)).isEmpty(); }, 10000)) return {QStringLiteral("none")};
    for (const Started& s : started) ::kill(s.pid, SIGTERM);
    (void)QTest::qWaitFor([&] { return Running(m_program).isEmpty(); }, 5000);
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
    QVERIFY(Running(m_program).isEmpty());
  }
};

QTEST_MAIN(CompMergeLaunchTest)
#include "CompMergeLaunchTest.moc"
