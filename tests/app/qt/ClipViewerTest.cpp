// The clipboard viewer records text another program puts on the clipboard. Needs a real X
// display (xvfb-run) and xclip; skipped elsewhere.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "app/QuorEdit.h"
#include "app/qt/fClipViewer.h"

class ClipViewerTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home;

  static void SetByOtherProcess(const QByteArray& utf8) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    QVERIFY(xclip.waitForStarted());
    xclip.write(utf8);
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished(5000));  // xclip stays in the background serving the text
  }

 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display (run under xvfb-run)");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) QSKIP("xclip is not installed");
  }

  void koreanTextFromAnotherProgramIsRecorded() {
    QuorEdit() = TQuorEdit();
    TfrmClipViewer viewer(nullptr);
    QTreeWidget* list = viewer.List();
    SetByOtherProcess(QStringLiteral("한글 클립보드\n둘째 줄").toUtf8());
    QTRY_COMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(viewer.EntryText(0), QStringLiteral("한글 클립보드\n둘째 줄"));
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("한글 클립보드"));
    // Size in the ANSI code page: 9 Hangul syllables of two bytes, 2 blanks and a line break.
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("21 B"));

    // The same text twice gives two entries; with "new first" the newest is at the top.
    viewer.findChild<QAction*>("mnuInsertFirst")->setChecked(true);
    SetByOtherProcess("second");
    QTRY_COMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(viewer.EntryText(0), QStringLiteral("second"));
    SetByOtherProcess("second");
    QTRY_COMPARE(list->topLevelItemCount(), 3);
    // An empty text adds nothing.
    QApplication::clipboard()->setText(QString());
    QTest::qWait(200);
    QCOMPARE(list->topLevelItemCount(), 3);
  }
};

QTEST_MAIN(ClipViewerTest)
#include "ClipViewerTest.moc"
