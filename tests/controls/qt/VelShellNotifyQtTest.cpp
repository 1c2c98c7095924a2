/*
 * Checks TVelShellNotifyQt, which runs the watcher inside a Qt event loop. Callbacks arrive on the
 * application thread while QTRY_COMPARE spins the loop, and a file kept open is reported by a
 * timer after the update delay. A handler may also switch the component off from inside its own
 * notification and on again later.
 */
#include "controls/qt/VelShellNotifyQt.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fstream>

class VelShellNotifyQtTest : public QObject {
  Q_OBJECT

 private slots:
  void EventsArriveOnTheUiThread() {
    QTemporaryDir dir;
    TVelShellNotifyQt notify;
    QStringList events;
    bool onUiThread = true;
    notify.OnCreate = [&](TVelShellNotify*, const std::string& p) {
      // Stays true only if every create notification ran on the application's thread.
      onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
      events << "Create " + QString::fromStdString(p);
    };
    notify.OnRename = [&](TVelShellNotify*, const std::string& a, const std::string& b) {
      events << "Rename " + QString::fromStdString(a) + " " + QString::fromStdString(b);
    };
    notify.OnUpdate = [&](TVelShellNotify*, const std::string& p) { events << "Update " + QString::fromStdString(p); };
    notify.SetUpdateDelay(50);
    notify.SetRootFolder(artCustomPath);
    notify.SetPath(dir.path().toStdString());
    notify.SetActive(true);

    const QString a = dir.filePath("a"), b = dir.filePath("b");
    std::ofstream(a.toStdString()) << "";
    // QTRY_COMPARE spins the event loop, which is where the notifier delivers its events.
    QTRY_COMPARE(events, QStringList{"Create " + a});
    QFile::rename(a, b);
    QTRY_COMPARE(events, (QStringList{"Create " + a, "Rename " + a + " " + b}));
    QVERIFY(onUiThread);

    // a file written and kept open is reported by the timer
    events.clear();
    // The stream stays open; only the timer can report this write.
    std::ofstream log(b.toStdString(), std::ios::app);
    log << "line" << std::flush;
    QTRY_COMPARE(events, QStringList{"Update " + b});
  }

  void HandlerMaySwitchTheComponentOff() {
    QTemporaryDir dir;
    TVelShellNotifyQt notify;
    int creates = 0;
    notify.OnCreate = [&](TVelShellNotify* sender, const std::string&) {
      ++creates;
      sender->SetActive(false);  // from inside the notifier's own signal
    };
    notify.SetRootFolder(artCustomPath);
    notify.SetPath(dir.path().toStdString());
    notify.SetActive(true);
    std::ofstream(dir.filePath("x").toStdString()) << "";
    std::ofstream(dir.filePath("y").toStdString()) << "";
    // "y" is written after "x", but the component switched itself off on the first create. Waiting
    // 200 ms gives any late event time to show up.
    QTRY_COMPARE(creates, 1);
    QTest::qWait(200);
    QCOMPARE(creates, 1);
    // Switched off, the notifier has no descriptor open.
    QCOMPARE(notify.FileDescriptor(), -1);

    notify.SetActive(true);  // and on again
    std::ofstream(dir.filePath("z").toStdString()) << "";
    QTRY_COMPARE(creates, 2);
  }
};

QTEST_GUILESS_MAIN(VelShellNotifyQtTest)
#include "VelShellNotifyQtTest.moc"
