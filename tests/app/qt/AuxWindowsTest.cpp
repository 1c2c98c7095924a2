// Fill block, auto number and special characters through the main window's commands: settings
// kept in the INI file, and each run undone in one step.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>

#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/VelIniFile.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/fClipViewer.h"
#include "app/qt/fQuorEditMain.h"
#include "app/qt/fSpecialChar.h"
#include "text/HangulCode.h"

// Each test opens a real main window on a file in m_work. QUOREDIT_HOME and XDG_RUNTIME_DIR point
// at temporary folders, so the INI and recovery copies are removed with the test.
class AuxWindowsTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;

  std::string Work(const char* name) { return (m_work.path() + "/" + name).toStdString(); }
  static TVelEditor& Ed(TfrmQuorEditMain& w) {
    // The dynamic_cast to a reference throws if the active document is not an editor document.
    // Active() assumes the window has an open document.
    return dynamic_cast<TVelEditorDocument&>(w.Documents().Active()->Editor()).Editor();
  }
  static std::string Text(TVelEditor& ed) {
    std::string out;
    // A line break follows every line, so a document of one empty line reads as "\n", which is
    // what the undo checks expect.
    for (int i = 0; i < ed.Lines().Count(); ++i) out += std::string(ed.Lines()[i]) + "\n";
    return out;
  }
  // Runs the action; fill sets the modal window's fields before it is accepted.
  static void RunDialog(TfrmQuorEditMain& w, const char* action, std::function<void(QDialog*)> fill) {
    // The zero-delay timer fires inside the modal dialog's own event loop once trigger() opens it.
    // fill then runs on the live dialog and accepts it. A QVERIFY failing inside the lambda only
    // leaves the lambda.
    QTimer::singleShot(0, [fill] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      fill(dialog);
      dialog->accept();
    });
    // Actions are enabled or disabled on idle updates, so they are refreshed before isEnabled is
    // checked.
    w.Commands().IdleUpdate();
    QAction* a = w.findChild<QAction*>(action);
    QVERIFY2(a && a->isEnabled(), action);
    a->trigger();
  }

 private slots:
  void initTestCase() {
    // Set before any window exists, so every window in this run reads and writes its INI under
    // m_home.
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
  }
  // A window closed with unsaved changes leaves recovery copies the next window would offer.
  void init() { QDir(m_home.path() + "/recovery").removeRecursively(); }

  void autoNumberIsOneUndoStepAndRemembersItsSettings() {
    // An empty file gives a document of a single empty line.
    std::ofstream(Work("n.txt")) << "";
    TfrmQuorEditMain w({Work("n.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    // Start 5, step -2 and count 3 give 5, 3, 1. The three lines go in before the original empty
    // line, which is why the text ends in "\n\n".
    RunDialog(w, "actInsertAutoNumber", [](QDialog* d) {
      d->findChild<QLineEdit*>("edFormat")->setText("item %d");
      d->findChild<QDoubleSpinBox*>("edStartNo")->setValue(5);
      d->findChild<QDoubleSpinBox*>("edDiff")->setValue(-2);
      d->findChild<QSpinBox*>("edCount")->setValue(3);
    });
    QCOMPARE(QString::fromStdString(Text(ed)), QStringLiteral("item 5\nitem 3\nitem 1\n\n"));
    // A single Undo removes all three numbers, so the whole run is one undo step.
    ed.Undo();
    QCOMPARE(QString::fromStdString(Text(ed)), QStringLiteral("\n"));
    // The dialog's fields are written to the INI when it is accepted, ready for the next run.
    TVelIniFile ini(QuorEdit().IniFileName);
    QCOMPARE(QString::fromStdString(ini.ReadString("AutoIncNumber", "Format", "")), QStringLiteral("item %d"));
    QCOMPARE(ini.ReadInteger("AutoIncNumber", "Count", 0), 3);
  }

  void fillBlockIsOneUndoStep() {
    std::ofstream(Work("f.txt")) << "abcd\nefgh\nijkl\n";
    TfrmQuorEditMain w({Work("f.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    ed.SetBlockMode(abmColumn);
    ed.SetSelStart({1, 0});
    ed.SetSelEnd({3, 2});
    RunDialog(w, "actFillBlock", [](QDialog* d) {
      d->findChild<QLineEdit*>("edFillStr")->setText("*");
      d->findChild<QRadioButton*>("rbFillAll")->setChecked(true);
      d->findChild<QCheckBox*>("cbOverwrite")->setChecked(true);
    });
    QCOMPARE(QString::fromStdString(Text(ed)), QStringLiteral("a**d\ne**h\ni**l\n"));
    ed.Undo();
    QCOMPARE(QString::fromStdString(Text(ed)), QStringLiteral("abcd\nefgh\nijkl\n"));
    QVERIFY(TVelIniFile(QuorEdit().IniFileName).ReadBool("FillBlock", "Overwrite", false));
  }

  void clipViewerInsertIsOnlyEnabledWithADocument() {
    // Opened with no files, so the viewer's Insert must start disabled.
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* viewer = w.findChild<TfrmClipViewer*>();
    QVERIFY(viewer);
    w.Commands().IdleUpdate();
    QVERIFY(!viewer->InsertAction()->isEnabled());
    w.findChild<QAction*>("actNewFile")->trigger();
    w.Commands().IdleUpdate();
    // Creating a document and refreshing on idle is what enables Insert.
    QVERIFY(viewer->InsertAction()->isEnabled());
  }

  // Inserting leaves the window open; Page Down/Up change the group within the twelve; a Johab
  // document gets the Johab form; the group and cell are remembered.
  void specialCharactersGoInInTheDocumentsHangulCode() {
    std::ofstream(Work("s.txt")) << "ab\n";
    // The command is there only while the user interface is Korean.
    TVelIniFile(m_home.path().toStdString() + "/QUOREDIT.INI").WriteInteger("General", "PreferredLanguage", 0);
    TfrmQuorEditMain w({Work("s.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    // The caret sits between "a" and "b", so each insert lands there.
    ed.SetCaretXY({1, 0});
    RunDialog(w, "actInsertSpecialChar", [](QDialog* d) {
      auto* form = qobject_cast<TfrmSpecialChar*>(d);
      QVERIFY(form);
      QTableWidget* grid = form->Grid();
      // 96 cells per group. Cells up to (5,15) are addressed below, so the grid is 6 rows of 16.
      QCOMPARE(grid->rowCount() * grid->columnCount(), 96);
      QCOMPARE(form->Group(), 0);
      QTest::keyClick(grid, Qt::Key_PageUp);  // not before the first group
      QCOMPARE(form->Group(), 0);
      // Three Page Down steps reach group 3, whose first cell is ㄱ.
      for (int i = 0; i < 3; ++i) QTest::keyClick(grid, Qt::Key_PageDown);
      QCOMPARE(d->findChild<QComboBox*>("cbGroup")->currentText(), QStringLiteral("한글자모"));
      QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("ㄱ"));
      QVERIFY(grid->item(5, 14)->text().isEmpty() && grid->item(5, 15)->text().isEmpty());
      grid->setCurrentCell(0, 0);
      QCOMPARE(d->findChild<QLabel*>("pnZoom")->text(), QStringLiteral("ㄱ"));
      // Insert puts the current cell into the document and leaves the window open for more.
      d->findChild<QPushButton*>("btnInsert")->click();
      QVERIFY(d->isVisible());
      // Return on an empty cell inserts nothing. Return on (0,1) then inserts that cell after the
      // first one.
      grid->setCurrentCell(5, 15);  // an empty cell inserts nothing
      QTest::keyClick(grid, Qt::Key_Return);
      grid->setCurrentCell(0, 1);
      QTest::keyClick(grid, Qt::Key_Return);
      // Twenty Page Down presses stop at group 11, the last of the twelve.
      for (int i = 0; i < 20; ++i) QTest::keyClick(grid, Qt::Key_PageDown);
      QCOMPARE(form->Group(), 11);
      // The group is set back to 3 before accepting, so Index 3 is stored along with the current
      // cell, column 1 row 0.
      form->SetGroup(3);
    });
    // The two inserted cells sit between "a" and "b" in the order they went in.
    QCOMPARE(Text(ed), std::string("a\xA4\xA1\xA4\xA2" "b\n"));
    // Undo removes only the second insert, so each insertion is its own undo step.
    ed.Undo();
    QCOMPARE(Text(ed), std::string("a\xA4\xA1" "b\n"));
    TVelIniFile ini(QuorEdit().IniFileName);
    QCOMPARE(ini.ReadInteger("Special Char", "Index", -1), 3);
    QCOMPARE(ini.ReadInteger("Special Char", "Column", -1), 1);
    QCOMPARE(ini.ReadInteger("Special Char", "Row", -1), 0);

    // Changing the Hangul code type converts the existing text as well. The earlier insert and the
    // new one at x=0 both end up in Johab form.
    ed.SetHanguelCodeType(aectJohab);
    ed.SetCaretXY({0, 0});
    RunDialog(w, "actInsertSpecialChar", [](QDialog* d) {
      auto* form = qobject_cast<TfrmSpecialChar*>(d);
      QCOMPARE(form->Group(), 3);  // where the last run left it
      form->Grid()->setCurrentCell(0, 0);
      d->findChild<QPushButton*>("btnInsert")->click();
    });
    const std::string johab = ConvertHangulCode("\xA4\xA1", ToJohab);
    // Guards the final comparison: if conversion left these bytes unchanged, the check could not
    // tell the two forms apart.
    QVERIFY(johab != "\xA4\xA1");
    QCOMPARE(std::string(ed.Lines()[0]), johab + "a" + johab + "b");
  }
};

QTEST_MAIN(AuxWindowsTest)
#include "AuxWindowsTest.moc"
