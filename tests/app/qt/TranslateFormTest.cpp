/*
 * Tests TranslateForm, ApplyLanguageLine, InstallFormTranslation and the GetMsgQ message catalogue
 * against a small sample window and against language files. Each test builds a TVelMultiLanguage
 * through Languages, picks a language with LoadLanguage(index), then either applies it to a form
 * directly with TranslateForm or installs it so that loading a language relabels windows already
 * shown. The sample window's object names are what the language lines address, and
 * ApplyLanguageLine is checked line by line for the paths it accepts and refuses. Messages are
 * looked up through whatever catalogue SetMessageCatalogue last received.
 */
#include "app/qt/TranslateForm.h"
#include "app/qt/GetMsgQt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

// A window with a few labelled widgets, named as the class library names them.
class TfrmSample : public QMainWindow {
  Q_OBJECT

 public:
  // Built-in captions are Korean; the untranslated test compares against them directly.
  TfrmSample() {
    setWindowTitle("예제");
    auto* menu = menuBar()->addMenu("파일(&F)");
    menu->setObjectName("mnuFile");
    auto* find = new QAction("찾기", this);
    find->setObjectName("actFind");
    menu->addAction(find);

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget;
    page->setObjectName("tabGeneral");
    tabs->addTab(page, "일반");
    auto* layout = new QVBoxLayout(page);
    // Names each widget and puts it in the tab page's layout.
    auto add = [&](QWidget* w, const char* name) {
      w->setObjectName(name);
      layout->addWidget(w);
    };
    add(new QLabel("이름"), "lblName");
    add(new QLineEdit, "txtName");
    auto* kinds = new QComboBox;
    kinds->addItems({"a", "b", "c"});
    // Index 1 is chosen so the test can check that replacing the items keeps the choice.
    kinds->setCurrentIndex(1);
    add(kinds, "cboKind");
    add(new QPlainTextEdit, "memNotes");
    add(new QGroupBox("옵션"), "grpOptions");
    // A titleless group of two radio buttons; the test reads the second button's text.
    auto* radios = new QGroupBox;
    auto* radioLayout = new QVBoxLayout(radios);
    radioLayout->addWidget(new QRadioButton("1", radios));
    radioLayout->addWidget(new QRadioButton("2", radios));
    add(radios, "rgOptions");
    add(new QPushButton("확인"), "btnOK");
    setCentralWidget(tabs);
  }
  // Finds a child by type and object name, or nullptr.
  template <typename T>
  T* Get(const char* name) {
    return findChild<T*>(name);
  }
};

class TranslateFormTest : public QObject {
  Q_OBJECT

  static TVelMultiLanguage Languages(const QString& folder) {
    // Each call builds a new catalogue configured with the editor languages and reading from
    // folder.
    TVelMultiLanguage lang;
    lang.ConfigureEditorLanguages();
    lang.SetLanguageFolder(folder.toStdString());
    return lang;
  }

 private slots:
  void TranslatesToEachLanguage_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("firstItem");
    QTest::addColumn<QString>("secondRadio");
    // Columns: language index, then the expected window title, OK button text, first combo item
    // and second radio text; even index 0 changes the title from "예제", so the Korean file is
    // applied too.
    QTest::newRow("KOR") << 0 << "예제 창" << "확인" << "텍스트" << "대/소문자 구분(&C)";
    QTest::newRow("ENU") << 1 << "Sample Window" << "OK" << "Text" << "&Match case";
    QTest::newRow("JPN") << 2 << "サンプル ウィンドウ" << "OK" << "テキスト" << "大文字と小文字を区別(&C)";
    QTest::newRow("CHS") << 3 << "示例窗口" << "确定" << "文本" << "区分大小写(&C)";
    QTest::newRow("CHT") << 4 << "範例視窗" << "確定" << "文字" << "大小寫須相符(&C)";
  }

  void TranslatesToEachLanguage() {
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, button);
    QFETCH(QString, firstItem);
    QFETCH(QString, secondRadio);
    TVelMultiLanguage lang = Languages(QE_TEST_DIR "/qt/fixtures");
    lang.LoadLanguage(index);
    TfrmSample form;
    TranslateForm(&form, lang);

    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(form.Get<QPushButton>("btnOK")->text(), button);
    QCOMPARE(form.Get<QComboBox>("cboKind")->count(), 3);
    QCOMPARE(form.Get<QComboBox>("cboKind")->itemText(0), firstItem);
    QCOMPARE(form.Get<QComboBox>("cboKind")->currentIndex(), 1);  // the choice survives
    QCOMPARE(form.Get<QGroupBox>("rgOptions")->findChildren<QRadioButton*>().at(1)->text(), secondRadio);
    // The notes field receives two lines of text.
    QCOMPARE(form.Get<QPlainTextEdit>("memNotes")->blockCount(), 2);
    // The menu title either keeps a "(&F)" suffix or becomes "&File".
    QVERIFY(form.Get<QMenu>("mnuFile")->title().contains("(&F)") || form.Get<QMenu>("mnuFile")->title() == "&File");
    QVERIFY(!form.Get<QLineEdit>("txtName")->placeholderText().isEmpty());
    auto* tabs = qobject_cast<QTabWidget*>(form.centralWidget());
    // Every language except Korean replaces the tab text.
    QVERIFY(tabs->tabText(0) != "일반" || index == 0);
    const QAction* find = form.Get<QAction>("actFind");
    QVERIFY(!find->toolTip().contains('|'));  // "short|long" splits into tool tip and status tip
    QVERIFY(!find->statusTip().isEmpty() && find->statusTip() != find->toolTip());
    // The label gets this font family in every language row.
    QCOMPARE(form.Get<QLabel>("lblName")->font().family(), QString("Noto Sans CJK KR"));

    // lines naming no component, a non-object middle part or a property outside the texts
    QVERIFY(form.Get<QPushButton>("btnOK")->isEnabled());
    QVERIFY(form.Get<QPushButton>("btnOK")->property("Color").isNull());
    QVERIFY(form.findChild<QPushButton*>("z") == nullptr);

    // a picture for a person to look at; the check on pixels comes with the real windows
    form.resize(360, 420);
    form.grab().save(QDir::temp().filePath(QString("qe-translate-%1.png").arg(index)));
  }

  // ApplyLanguageLine returns false for an unknown component, a property path with too many parts,
  // an empty part, a non-numeric size and a property outside the text properties.
  void PathRules() {
    TfrmSample form;
    QVERIFY(!ApplyLanguageLine(&form, "noSuchComp.Caption", "x"));
    QVERIFY(!ApplyLanguageLine(&form, "btnOK.Caption.Color", "x"));
    QVERIFY(!ApplyLanguageLine(&form, "btnOK..Caption", "x"));
    QVERIFY(!ApplyLanguageLine(&form, "btnOK.Font.Size", "huge"));
    QVERIFY(!ApplyLanguageLine(&form, "btnOK.Flat", "true"));
    // None of the refused lines leaves a dynamic property behind.
    QVERIFY(form.Get<QPushButton>("btnOK")->dynamicPropertyNames().isEmpty());
    QVERIFY(ApplyLanguageLine(&form, "BTNOK.caption", "OK"));  // names ignore case, as the files expect
    QCOMPARE(form.Get<QPushButton>("btnOK")->text(), QString("OK"));
    QVERIFY(ApplyLanguageLine(&form, "lblName.Caption", "이름(&N) && 별명:"));
    // With no buddy, "&N" loses its mark and "&&" becomes "&".
    QCOMPARE(form.Get<QLabel>("lblName")->text(), QString("이름(N) & 별명:"));  // no buddy to take the key
    form.Get<QLabel>("lblName")->setBuddy(form.Get<QLineEdit>("txtName"));
    // With a buddy, the label keeps "&N" as its mnemonic.
    QVERIFY(ApplyLanguageLine(&form, "lblName.Caption", "이름(&N):"));
    QCOMPARE(form.Get<QLabel>("lblName")->text(), QString("이름(&N):"));
    QVERIFY(ApplyLanguageLine(&form, "lblName.Caption", "<a href='x'>link</a>"));
    // The label stays in plain text, so markup from a language file is shown as typed.
    QCOMPARE(form.Get<QLabel>("lblName")->textFormat(), Qt::PlainText);  // no markup from a file
    QVERIFY(ApplyLanguageLine(&form, "btnOK.Font.Size", "14"));
    QCOMPARE(form.Get<QPushButton>("btnOK")->font().pointSize(), 14);
    QVERIFY(ApplyLanguageLine(&form, "grpOptions.Hint", "도움말"));
    QCOMPARE(form.Get<QGroupBox>("grpOptions")->toolTip(), QString("도움말"));
  }

  void LoadingReLabelsOpenWindowsAndMissingFilesKeepThem() {
    TVelMultiLanguage lang = Languages(QE_TEST_DIR "/qt/fixtures");
    // Once installed, LoadLanguage relabels the shown window without another TranslateForm call.
    InstallFormTranslation(lang);
    TfrmSample form;
    form.show();
    lang.LoadLanguage(1);
    QCOMPARE(form.windowTitle(), QString("Sample Window"));
    lang.LoadLanguage(2);
    QCOMPARE(form.windowTitle(), QString("サンプル ウィンドウ"));

    QTemporaryDir empty;
    // An empty folder has no language files: loading does nothing, and the captions stay.
    TVelMultiLanguage none = Languages(empty.path());
    InstallFormTranslation(none);
    TfrmSample untouched;
    none.LoadLanguage(0);
    TranslateForm(&untouched, none);
    QCOMPARE(untouched.windowTitle(), QString("예제"));  // built-in captions stay
    QCOMPARE(untouched.Get<QMenu>("mnuFile")->title(), QString("파일(&F)"));
  }

  void MessagesForWidgets() {
    TVelMultiLanguage lang = Languages(QE_SOURCE_DIR "/data/Languages");
    lang.LoadLanguage(0);
    SetMessageCatalogue(&lang);
    QCOMPARE(GetMsgQ(79, QString("메모.txt")), QString("'메모.txt' 파일을 찾을 수 없습니다."));
    QCOMPARE(GetMsgQ(52, QString("a.txt"), 3), QString("'a.txt' 인쇄 중... (3 페이지)"));
    QCOMPARE(GetMsgQ(13), QString("확인"));
    lang.LoadLanguage(1);
    // The arguments are (2, 5, "1.2 ms"), but the English text uses them out of call order, "5
    // matches in 2 files".
    QCOMPARE(GetMsgQ(58, 2, 5, QString("1.2 ms")), QString("5 matches in 2 files (1.2 ms)"));
    // Without a catalogue, GetMsgQ returns an empty string.
    SetMessageCatalogue(nullptr);
    QCOMPARE(GetMsgQ(13), QString());
  }

  void ShippedFilesLabelTheMainWindow() {
    for (int index = 0; index < 5; ++index) {
      TVelMultiLanguage lang = Languages(QE_SOURCE_DIR "/data/Languages");
      lang.LoadLanguage(index);
      QMainWindow main;
      // formClass names the main window's class, and every shipped file titles it QuorEdit.
      main.setProperty("formClass", "TfrmQuorEditMain");
      TranslateForm(&main, lang);
      QCOMPARE(main.windowTitle(), QString("QuorEdit"));
    }
  }
};

QTEST_MAIN(TranslateFormTest)
#include "TranslateFormTest.moc"
