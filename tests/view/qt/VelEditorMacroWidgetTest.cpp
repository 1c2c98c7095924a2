// A macro recorded from keys and Korean composition in one editor widget plays back in another.
#include <QInputMethodEvent>
#include <QtTest>

#include "extensions/VelEditorCommander.h"
#include "extensions/VelEditorMacro.h"
#include "text/CodePage.h"
#include "view/qt/VelEditorWidget.h"

class VelEditorMacroWidgetTest : public QObject {
  Q_OBJECT

  static void Compose(TVelEditorWidget& w, const char* preeditUtf8, const char* commitUtf8) {
    // A preedit event starts a composition and the commit event after it ends the composition with
    // the final text, both sent straight to the widget.
    QInputMethodEvent pre(QString::fromUtf8(preeditUtf8), {});
    QApplication::sendEvent(&w, &pre);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8(commitUtf8));
    QApplication::sendEvent(&w, &commit);
  }

 private slots:
  void initTestCase() { CodePage::SetAnsi(949); }

  void recordedTypingCompositionAndMovesReplayInAnotherEditor() {
    TVelEditorMacro macro;
    TVelEditorWidget source;
    source.SetMacro(&macro);
    source.resize(500, 200);
    source.show();
    source.setFocus();
    source.Commander().StartMacroRecording();
    QTest::keyClicks(&source, "ab");
    Compose(source, "\xE3\x85\x8E", "\xED\x95\x9C");  // ㅎ composed, 한 committed
    Compose(source, "\xEA\xB8", "\xEA\xB8\x80.");     // 글. (two typing actions)
    QTest::keyClick(&source, Qt::Key_Left);
    QTest::keyClick(&source, Qt::Key_Backspace);      // deletes 글
    QTest::keyClick(&source, Qt::Key_Return);
    QTest::keyClicks(&source, "z");
    source.Commander().StopMacroRecording();
    // Left puts the caret before '.', Backspace removes the second syllable, and Return moves '.'
    // to a new line, where "z" is then typed in front of it.
    const std::string expected0 = "ab\xC7\xD1";
    QCOMPARE(source.Editor().LineString(0), expected0);
    QCOMPARE(source.Editor().LineString(1), std::string("z."));

    TVelEditorWidget target;
    target.SetMacro(&macro);
    // PlayMacro returns how many runs it made. The target never had focus or was shown, so replay
    // does not depend on either.
    QCOMPARE(target.Commander().PlayMacro(1), 1);
    QCOMPARE(target.Editor().LineString(0), expected0);
    QCOMPARE(target.Editor().LineString(1), std::string("z."));

    TVelEditorWidget thrice;
    thrice.SetMacro(&macro);
    QCOMPARE(thrice.Commander().PlayMacro(3), 3);
    QCOMPARE(thrice.Editor().LineCount(), 4);
    // Each run goes on from where the previous one left the caret.
    QCOMPARE(thrice.Editor().LineString(1), std::string("zab\xC7\xD1"));
    QCOMPARE(thrice.Editor().LineString(3), std::string("z..."));
  }
};

QTEST_MAIN(VelEditorMacroWidgetTest)
#include "VelEditorMacroWidgetTest.moc"
