// The property saver on real Qt controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "app/VelIniFile.h"
#include "app/qt/VelPropSaverQt.h"

class VelPropSaverQtTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void controlsRoundTripThroughTheSettingsFile() {
    std::string ini = (m_dir.path() + "/QUOREDIT.INI").toStdString();
    QMainWindow window;
    window.setObjectName("frmSample");
    auto* check = new QCheckBox(&window);
    check->setObjectName("chkMonitorFile");
    auto* combo = new QComboBox(&window);
    combo->setObjectName("cmbFind");
    auto* splitter = new QSplitter(&window);
    splitter->setObjectName("splMain");
    splitter->addWidget(new QLabel("a"));
    splitter->addWidget(new QLabel("b"));
    splitter->resize(300, 100);
    window.setCentralWidget(splitter);
    auto* bar = new QToolBar("bar", &window);
    bar->setObjectName("tbMain");
    window.addToolBar(bar);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    TQtPropertyOwner owner(&window);
    TVelPropSaver saver(owner);
    saver.INIFileName = ini;
    // Each entry is component;property;section;key;default; the last two name a missing control
    // and a missing property, and neither ever writes a key.
    saver.PropList = {"chkMonitorFile;Checked;General;MonitorFile;True", "cmbFind;Items;Find;History;",
                      "splMain;Sizes;Sample;Split;", "frmSample;State;Sample;Docks;",
                      "frmSample;Caption;Sample;Caption;Sample", "nothere;Checked;General;X;True",
                      "chkMonitorFile;NoSuchProperty;General;Y;1"};
    saver.LoadProperties();
    // No settings file exists yet, so Checked takes its default of True.
    QVERIFY(check->isChecked());  // missing key: the entry's default
    QCOMPARE(window.windowTitle(), QStringLiteral("Sample"));

    check->setChecked(false);
    combo->addItems({"first", "둘째"});
    splitter->setSizes({100, 200});
    // The splitter may adjust requested sizes, so the real sizes are read back for the later
    // comparison.
    QList<int> sizes = splitter->sizes();
    bar->hide();
    saver.SaveProperties();
    TVelIniFile file(ini);
    QCOMPARE(file.ReadString("General", "MonitorFile", ""), std::string("False"));
    QVERIFY(!file.ValueExists("General", "X"));
    QVERIFY(!file.ValueExists("General", "Y"));

    // Everything changes after the save, so the next load visibly restores the saved values.
    check->setChecked(true);
    combo->clear();
    splitter->setSizes({250, 50});
    bar->show();
    saver.LoadProperties();
    QVERIFY(!check->isChecked());
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("둘째"));
    QCOMPARE(splitter->sizes(), sizes);
    // The window's State entry brings back the hidden toolbar.
    QVERIFY(bar->isHidden());
  }
};

QTEST_MAIN(VelPropSaverQtTest)
#include "VelPropSaverQtTest.moc"
