// Fill block and auto number through the main window's commands: settings kept in the INI
// file, and each run undone in one step.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>

#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/VelIniFile.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/fQuorEditMain.h"

class AuxWindowsTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;

  std::string Work(const char* name) { return (m_work.path() + "/" + name).toStdString(); }
  static TVelEditor& Ed(TfrmQuorEditMain& w) {
    return dynamic_cast<TVelEditorDocument&>(w.Documents().Active()->Editor()).Editor();
  }
  static std::string Text(TVelEditor& ed) {
    std::string out;
    for (int i = 0; i < ed.Lines().Count(); ++i) out += std::string(ed.Lines()[i]) + "\n";
    return out;
  }
  // Runs the action; fill sets the modal window's fields before it is accepted.
  static void RunDialog(TfrmQuorEditMain& w, const char* action, std::function<void(QDialog*)> fill) {
    QTimer::singleShot(0, [fill] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      fill(dialog);
      dialog->accept();
    });
    w.Commands().IdleUpdate();
    QAction* a = w.findChild<QAction*>(action);
    QVERIFY2(a && a->isEnabled(), action);
    a->trigger();
  }

 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
  }

  void autoNumberIsOneUndoStepAndRemembersItsSettings() {
    std::ofstream(Work("n.txt")) << "";
    TfrmQuorEditMain w({Work("n.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = Ed(w);
    RunDialog(w, "actInsertAutoNumber", [](QDialog* d) {
      d->findChild<QLineEdit*>("edFormat")->setText("item %d");
      d->findChild<QDoubleSpinBox*>("edStartNo")->setValue(5);
      d->findChild<QDoubleSpinBox*>("edDiff")->setValue(-2);
      d->findChild<QSpinBox*>("edCount")->setValue(3);
    });
    QCOMPARE(QString::fromStdString(Text(ed)), QStringLiteral("item 5\nitem 3\nitem 1\n\n"));
    ed.Undo();
    QCOMPARE(QString::fromStdString(Text(ed)), QStringLiteral("\n"));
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
};

QTEST_MAIN(AuxWindowsTest)
#include "AuxWindowsTest.moc"
