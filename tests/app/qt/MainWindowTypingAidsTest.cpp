// Auto-correct and code templates in the main window: keys typed into a document's editor,
// Ctrl+J through the key map, in Wansung and Johab documents, with the shipped lists.
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/VelIniFile.h"
#include "app/qt/fQuorEditMain.h"
#include "extensions/qt/VelCodeTemplatesForm.h"
#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "view/qt/VelEditorWidget.h"

class MainWindowTypingAidsTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;

  std::string Work(const char* name) { return (m_work.path() + "/" + name).toStdString(); }
  static TVelEditor& Ed(TfrmQuorEditMain& w) {
    return dynamic_cast<TVelEditorDocument&>(w.Documents().Items()[0]->Editor()).Editor();
  }
  // A line as Unicode, whatever the document's Hangul code.
  static QString Line(TVelEditor& ed, int i) {
    std::string bytes(ed.Lines()[i]);
    if (ed.HanguelCodeType() == aectJohab) ConvertHangulCodeInPlace(bytes, ToWansung);
    return QString::fromStdString(CodePage::Ansi().ToUtf8(bytes));
  }
  // Characters as a keyboard delivers them, Hangul included (one key event each).
  static void Type(QWidget* editor, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, c == ' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(editor, &press);
    }
  }

 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
  }

  void typedWordsAreCorrectedAndTemplatesExpand_data() {
    QTest::addColumn<bool>("johab");
    QTest::newRow("Wansung") << false;
    QTest::newRow("Johab") << true;
  }
  void typedWordsAreCorrectedAndTemplatesExpand() {
    QFETCH(bool, johab);
    QFile::remove(m_home.path() + "/QUOREDIT.INI");
    QuorEdit() = TQuorEdit();
    {
      TVelIniFile ini((m_home.path() + "/QUOREDIT.INI").toStdString());
      ini.WriteBool("General", "AlwaysLoadByJoHab", johab);
      ini.WriteBool("General", "BeepOnAutoCorrect", false);
    }
    std::ofstream(Work("t.c"), std::ios::binary) << CodePage::Ansi().FromUtf8("int main(void) {\n    x; // 한글\n}\n");
    TfrmQuorEditMain w({Work("t.c")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    QCOMPARE(ed.HanguelCodeType(), johab ? aectJohab : aectWansung);
    auto* editor = w.findChild<TVelEditorWidget*>();
    editor->setFocus();
    ed.SetCaretXY({static_cast<int>(ed.Lines()[1].size()), 1});

    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "teh ");
    QCOMPARE(Line(ed, 2), QStringLiteral("    the "));
    ed.Undo();  // the correction alone
    QCOMPARE(Line(ed, 2), QStringLiteral("    teh "));
    ed.Redo();
    Type(editor, QStringLiteral("구지 "));
    QCOMPARE(Line(ed, 2), QStringLiteral("    the 굳이 "));

    // Ctrl+J comes from the shipped key map; "if" comes from the shipped C templates.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "IF");
    QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(Line(ed, 3), QStringLiteral("    if () {"));
    QCOMPARE(Line(ed, 4), QStringLiteral("        "));
    QCOMPARE(Line(ed, 5), QStringLiteral("    }"));
    QCOMPARE(ed.CaretXY(), (TVelPoint{8, 3}));
    ed.Undo();
    QCOMPARE(Line(ed, 3), QStringLiteral("    IF"));
    QCOMPARE(ed.CaretXY(), (TVelPoint{6, 3}));

    // No name before the caret: the chooser opens, and Enter inserts its chosen template.
    QTest::keyClick(editor, Qt::Key_Backspace);  // the name, selected again by the undo
    QCOMPARE(Line(ed, 3), QStringLiteral("    "));
    QCOMPARE(ed.CaretXY(), (TVelPoint{4, 3}));
    QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
    auto* chooser = w.findChild<TCodeTemplatesForm*>();
    QVERIFY(chooser && chooser->Showing());
    chooser->List()->keyboardSearch(QStringLiteral("while"));
    QTest::keyClick(chooser->List(), Qt::Key_Return);
    QVERIFY(!chooser->Showing());
    QCOMPARE(Line(ed, 3), QStringLiteral("    while (|) {").remove('|'));
    QCOMPARE(ed.CaretXY(), (TVelPoint{11, 3}));
    ed.SetModified(false);
  }
};

QTEST_MAIN(MainWindowTypingAidsTest)
#include "MainWindowTypingAidsTest.moc"
