// Settings in the running program: the Settings command opens the options window, applying it
// changes every open editor at once, new windows take the settings, and a damaged settings file
// starts the program with defaults.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "app/Documents.h"
#include "MainWindowTestProfile.h"
#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/VelEditorView.h"
#include "app/qt/fEditor.h"
#include "app/qt/fOptionEditorColor.h"
#include "app/qt/fOptions.h"
#include "app/qt/fQuorEditMain.h"
#include "search/qt/fFind.h"
#include "view/qt/fSyntaxEdit.h"
#include "view/qt/QtColors.h"
#include "view/qt/VelEditorWidget.h"

// Drives the main window the way a user would, through its named actions and the options window's
// named child widgets, then checks the editor widgets, the status bar text and the settings file
// on disk. The profile is installed once in initTestCase and reset before every test in init, so
// each test starts from the same settings. WithOptions is the shared path: it queues a timer
// callback before triggering the Settings action, because the options window is modal and the
// trigger call does not return until OK closes it. EditorOf reaches an editor by document index,
// in the order the documents were opened.
class SettingsApplyTest : public QObject {
  Q_OBJECT
  TMainWindowTestProfile m_profile;

  std::string Work(const char* name) { return (m_profile.Work.path() + "/" + name).toStdString(); }
  static void Write(const std::string& path, const std::string& text) {
    // Binary mode with truncation leaves exactly the bytes of text in the file, with no
    // line-ending translation and nothing left over from an earlier test.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  static TVelEditorWidget& EditorOf(TfrmQuorEditMain& w, size_t index) {
    TDocument& doc = *w.Documents().Items()[index];
    // Assumes every document window's editor widget is a TVelEditorView.
    return dynamic_cast<TVelEditorView*>(w.WindowOf(doc)->EditorWidget())->EditorWidget();
  }
  // Runs change on the options window once it is open, then presses OK.
  void WithOptions(TfrmQuorEditMain& w, const std::function<void(TfrmOptions&)>& change) {
    bool ran = false;
    // The callback runs inside the modal loop that trigger starts. A failing QVERIFY here returns
    // only from the lambda, so ran stays false and the check after trigger fails the test instead.
    QTimer::singleShot(100, this, [&] {
      auto* options = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
      QVERIFY(options);
      change(*options);
      ran = true;
      options->findChild<QPushButton*>("btnOK")->click();
    });
    w.findChild<QAction*>("actSetting")->trigger();
    QVERIFY(ran);
  }
  // Whether a column guide is drawn at column col of the first row.
  static bool GuideAt(TVelEditorWidget& e, int col) {
    const QImage image = e.viewport()->grab().toImage();
    const QRect text = e.TextRect();
    // For example, with the text area starting at x 30 and characters 8 pixels wide, column 10 is
    // sampled at x 110.
    const int x = text.left() + col * e.CharWidth();
    // The sample is taken halfway down the first row and compared with the gutter colour resolved
    // through the widget's palette, which is the colour the guide is expected to be drawn in.
    return image.pixelColor(x, text.top() + e.RowHeight() / 2) == TColorToQColor(e.Presentation().GutterColor, e.palette());
  }

 private slots:
  void initTestCase() { m_profile.Install(); }

  void init() { m_profile.Reset(); }

  void applyChangesEveryOpenEditorAtOnce() {
    Write(Work("a.c"), "int a;\n");
    Write(Work("b.txt"), "text\n");
    TfrmQuorEditMain w({Work("a.c"), Work("b.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditorWidget& a = EditorOf(w, 0);
    TVelEditorWidget& b = EditorOf(w, 1);
    QVERIFY(a.Syntax());  // a new settings file colours documents
    // Marking the document as having its own font means applying the options later must leave this
    // font alone, which the checks after the options window confirm.
    b.SetEditorFont("DejaVu Sans Mono", 14);
    w.Documents().Items()[1]->FontChanged = true;
    // Baseline from a new settings file: no line numbers and a tab size of 2, so the later checks
    // prove the options window changed them.
    QVERIFY(!a.Editor().HasOption(aeoShowLineNo));
    QCOMPARE(a.Editor().TabSize(), 2);

    WithOptions(w, [](TfrmOptions& o) {
      o.findChild<QCheckBox*>("chkShowLineNo")->setChecked(true);
      o.findChild<QSpinBox*>("spTabSize")->setValue(7);
      o.findChild<QSpinBox*>("spGutterWidth")->setValue(50);
      o.findChild<QLineEdit*>("txtColumnIndicator")->setText("10");
      // The colour page is a separate page object, reached through Page rather than by child name.
      auto* colors = qobject_cast<TfrmOptionEditorColor*>(o.Page(opEditorColor));
      colors->SetItemColor(0, clBlue);
      colors->SetSampleFont("Noto Sans Mono CJK KR", 12, false, false);
    });
    // The same checks run for both editors, so a setting that reached only the active document
    // would fail here.
    for (TVelEditorWidget* e : {&a, &b}) {
      QVERIFY(e->Editor().HasOption(aeoShowLineNo));
      QCOMPARE(e->Editor().TabSize(), 7);
      QCOMPARE(e->Presentation().GutterWidth, 50);
      QCOMPARE(e->Presentation().Color, clBlue);
      // Setting the indicator to 10 must draw a guide at column 10 and not at column 11.
      QVERIFY(GuideAt(*e, 10));
      QVERIFY(!GuideAt(*e, 11));
    }
    QCOMPARE(a.Presentation().FontName, std::string("Noto Sans Mono CJK KR"));
    QCOMPARE(b.Presentation().FontName, std::string("DejaVu Sans Mono"));  // the document's own font stays
    QCOMPARE(b.Presentation().FontSize, 14);
    QVERIFY(a.Syntax());

    // Hiding the guides and switching highlighting off reach every document as well.
    WithOptions(w, [](TfrmOptions& o) {
      o.findChild<QCheckBox*>("chkShowColumnIndicator")->setChecked(false);
      o.findChild<QCheckBox*>("chkHighlightSyntax")->setChecked(false);
    });
    for (TVelEditorWidget* e : {&a, &b}) QVERIFY(!GuideAt(*e, 10));
    QVERIFY(!a.Syntax());
    QVERIFY(!a.Editor().HasOption(aeoHighlightSyntax));
  }

  // Settings stored by the window are what the next start of the program uses.
  void newWindowsAndTheNextStartTakeTheSettings() {
    {
      TfrmQuorEditMain w({});
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      WithOptions(w, [](TfrmOptions& o) {
        o.findChild<QSpinBox*>("spIndentSize")->setValue(6);
        o.findChild<QCheckBox*>("chkSmartHome")->setChecked(true);
        o.findChild<QComboBox*>("cbDefaultLineBreakStyle")->setCurrentIndex(1);
        o.findChild<QComboBox*>("cbDefaultEncoding")->setCurrentIndex(4);
        o.findChild<QCheckBox*>("chkMaximizeEditor")->setChecked(false);
      });
      w.findChild<QAction*>("actNewFile")->trigger();
      QCOMPARE(EditorOf(w, 0).Editor().IndentSize(), 6);
      QVERIFY(!EditorOf(w, 0).Editor().HasOption(aeoSmartHome));
      QVERIFY(w.close());
    }
    // A second main window is built only after the first has closed, so it can only see the
    // changes through the settings file.
    TfrmQuorEditMain again({});
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.findChild<QAction*>("actNewFile")->trigger();
    QCOMPARE(EditorOf(again, 0).Editor().IndentSize(), 6);
    // Status field 8 shows encoding and line break; the choices made above are expected to read
    // U8-UNIX.
    QCOMPARE(again.StatusText(8), QStringLiteral("U8-UNIX"));
    // With maximizing turned off, the document window's frame must open unmaximized.
    QVERIFY(!again.WindowOf(*again.Documents().Items()[0])->parentWidget()->isMaximized());
  }

  // Dialogs keep their placement (the find dialogs centre themselves, so theirs is the size); the
  // options window centres itself and sizes itself to its pages each time instead.
  void dialogsKeepTheirPlacement() {
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const TVelDataFolders folders = TVelDataFolders::Default();
    {
      TfrmSyntaxEdit edit(folders, &w);
      edit.show();
      QVERIFY(QTest::qWaitForWindowExposed(&edit));
      // The placement is set while the dialog is shown; hiding it is what the file checks below
      // expect to have stored it.
      edit.setGeometry(60, 70, 640, 560);
      edit.hide();
      TfrmFind find(&w);
      find.show();
      find.resize(700, 420);
      find.hide();
    }
    // The settings file is read directly, not through the program, to see what was stored.
    TVelIniFile ini(QuorEdit().IniFileName);
    QCOMPARE(ini.ReadInteger("frmSyntaxEdit_State", "Left", 0), 60);
    QCOMPARE(ini.ReadInteger("frmSyntaxEdit_State", "Height", 0), 560);
    QCOMPARE(ini.ReadString("frmSyntaxEdit_State", "Saved", ""), std::string("1"));
    TfrmSyntaxEdit edit(folders, &w);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCOMPARE(edit.geometry(), QRect(60, 70, 640, 560));
    TfrmFind find(&w);
    find.show();
    QCOMPARE(find.size(), QSize(700, 420));
    // Opening the options window and pressing OK with no change must still leave no placement
    // section for it.
    WithOptions(w, [](TfrmOptions&) {});
    QVERIFY(!ini.SectionExists("frmOptions_State"));
  }

  void damagedSettingsFileStartsWithDefaults_data() {
    QTest::addColumn<QByteArray>("content");
    // A fixed seed makes the junk bytes the same on every run.
    std::mt19937 random(7);
    QByteArray junk(4096, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    QTest::newRow("binary junk") << junk;
    // Per the check below, the first value in the first section wins, giving a tab size of 3.
    QTest::newRow("duplicate keys") << QByteArray("[Editor Settings]\nTabSize=3\nTabSize=9\n[Editor Settings]\nTabSize=5\n");
    QTest::newRow("no sections") << QByteArray("TabSize=9\nOptions=[aeoShowLineNo]\n");
    QTest::newRow("out of range")
        << QByteArray("[Editor Settings]\nTabSize=0\nGutterWidth=99999\nColumnCount=-1\nLineSpace=x\n"
                      "[General]\nDefaultLineBreakStyle=9\nDefaultEncoding=0\nLargeFileSize=-4\n");
    // Empty content marks this row; the test body writes the real file.
    QTest::newRow("huge") << QByteArray();  // written below: larger than any settings file
  }
  void damagedSettingsFileStartsWithDefaults() {
    QFETCH(QByteArray, content);
    const std::string ini = m_profile.Home.filePath("QUOREDIT.INI").toStdString();
    const bool huge = content.isEmpty();
    if (huge) {
      std::ofstream out(ini, std::ios::binary);
      out << "[Editor Settings]\nTabSize=9\n";
      const std::string line(4095, 'j');
      // The bound is inclusive, so n runs MaxFileSize / 4096 + 1 times with 4096 bytes each; if
      // MaxFileSize were 8192, three lines give 12288 bytes plus the header, more than the limit.
      for (long long n = 0; n <= TVelIniFile::MaxFileSize / 4096; ++n) out << line << '\n';
    } else {
      Write(ini, content.toStdString());
    }
    {
      TfrmQuorEditMain w({});
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      w.findChild<QAction*>("actNewFile")->trigger();
      TVelEditorWidget& e = EditorOf(w, 0);
      const bool duplicates = QTest::currentDataTag() == QByteArray("duplicate keys");
      // Every damaged file must leave defaults except the duplicate-keys case, where the first tab
      // size value is kept.
      QCOMPARE(e.Editor().TabSize(), duplicates ? 3 : 2);
      QCOMPARE(e.Presentation().GutterWidth, 30);
      QCOMPARE(e.Editor().ColumnCount(), 80);
      QCOMPARE(e.Presentation().LineSpace, 0);
      // ANSI-DOS is the default encoding and line break shown in status field 8.
      QCOMPARE(w.StatusText(8), QStringLiteral("ANSI-DOS"));
      QVERIFY(w.close());
    }
    if (huge) {
      // The oversized file is kept aside; the program's settings start afresh.
      QVERIFY(std::filesystem::file_size(ini + ".damaged") > static_cast<uintmax_t>(TVelIniFile::MaxFileSize));
      QVERIFY(std::filesystem::file_size(ini) < 100000);
      // Removed so the copy cannot affect later rows.
      std::filesystem::remove(ini + ".damaged");
    }
    // What the program wrote reads back as the same file.
    TVelIniFile written(ini);
    const std::string before = [&] {
      std::ifstream in(ini, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Writing back the value that was read, or the literal default when the key is absent, through
    // a fresh object must reproduce the file byte for byte.
    TVelIniFile(ini).WriteString("General", "LastProject", written.ReadString("General", "LastProject", "<none>"));
    std::ifstream in(ini, std::ios::binary);
    QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), before);
  }
};

// QTEST_MAIN supplies main with a QApplication and runs each private slot, with the data rows for
// the damaged-file test.
QTEST_MAIN(SettingsApplyTest)
#include "SettingsApplyTest.moc"
