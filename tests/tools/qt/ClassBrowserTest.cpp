// The function list page against the real universal-ctags and generator scripts written here.
#include <QCheckBox>
#include <QProcess>
#include <QSpinBox>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "tools/CtagsTags.h"
#include "tools/qt/ClassBrowserPage.h"
#include "tools/qt/fCTAGSOptions.h"
#include "controls/qt/fContainer.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

using Entries = QList<QPair<QString, int>>;

Entries Listed(const TClassBrowserPage& page) {
  Entries out;
  for (const TClassBrowserNode& n : page.Entries()) out << qMakePair(QString::fromStdString(n.Name), n.Line);
  return out;
}

// What ctags itself lists for the file, read from its standard output.
Entries CtagsOwn(const std::string& file) {
  QProcess ctags;
  ctags.start("/usr/bin/ctags", {"-n", "-f", "-", QString::fromStdString(file)});
  ctags.waitForFinished(30000);
  const QByteArray out = ctags.readAllStandardOutput();
  Entries entries;
  for (const TClassBrowserNode& n : ParseTagFile(std::string_view(out.constData(), static_cast<size_t>(out.size()))))
    entries << qMakePair(QString::fromStdString(n.Name), n.Line);
  return entries;
}

const char* const CSource =
    "#include <stdio.h>\n"
    "struct point { int x, y; };\n"
    "static int helper(int x)\n{\n  return x * 2;\n}\n"
    "#define TWICE(a) helper(a)\n"
    "int main(void)\n{\n  printf(\"%d\\n\", TWICE(3));\n  return 0;\n}\n";
const char* const PySource =
    "import os\n\nclass Shape:\n    def area(self):\n        return 0\n\n"
    "def main():\n    print(Shape().area())\n\nLIMIT = 3\n";
const char* const JavaSource =
    "package demo;\n\npublic class Hello {\n    private int count;\n"
    "    public static void main(String[] args) {\n        System.out.println(\"hi\");\n    }\n"
    "    interface Greeter { void greet(); }\n}\n";

}  // namespace

class ClassBrowserTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_dir;
  TVelMultiLanguage m_lang;
  std::unique_ptr<TClassBrowserPage> m_page;
  std::string m_active;
  std::vector<int> m_gotoLines;
  int m_documents = 1;

  void NewPage(const std::string& executable) {
    TVelIniFile(QuorEdit().IniFileName).WriteString("CTAGS", "Executable", executable);
    m_page = std::make_unique<TClassBrowserPage>();
    m_page->DocumentCount = [this] { return m_documents; };
    m_page->ActiveFileName = [this] { return m_active; };
    m_page->GoToLine = [this](int line) { m_gotoLines.push_back(line); };
  }
  bool Refreshed(const std::string& file) {
    m_active = file;
    QSignalSpy built(m_page.get(), &TClassBrowserPage::ListBuilt);
    m_page->Refresh();
    return built.count() > 0 || built.wait(30000);
  }
  // A generator that logs each run and writes the sample tag file to its "-f" argument.
  std::string FakeGenerator(const std::string& extra = "") {
    return Write(m_dir, "fake-ctags.sh",
                 "#!/bin/sh\necho \"$4\" >> '" + (m_dir.path() + "/runs.log").toStdString() + "'\n" + extra +
                     "printf '!_TAG_FILE_FORMAT\\t2\\n!_TAG_PROGRAM_NAME\\tfake\\n\\nmain\\ta.c\\t12;\"\\tf\\n' > \"$3\"\n",
                 true);
  }
  int Runs() {
    QFile log(m_dir.path() + "/runs.log");
    return log.open(QIODevice::ReadOnly) ? static_cast<int>(log.readAll().count('\n')) : 0;
  }

 private slots:
  void initTestCase() { SetUpProgram(m_home, m_lang); }
  void cleanupTestCase() { SetMessageCatalogue(nullptr); }
  void init() {
    QFile::remove(QString::fromStdString(QuorEdit().IniFileName));
    QFile::remove(m_dir.path() + "/runs.log");
    m_gotoLines.clear();
    m_documents = 1;
  }
  void cleanup() { m_page.reset(); }

  // Done when: the list of a C, Python and Java file is what ctags lists for them.
  void listMatchesCtagsForCPythonAndJava_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("C") << "sample.c" << CSource << "helper:3 main:8 point:2 TWICE:7";
    QTest::newRow("Python") << "sample.py" << PySource << "Shape:3 area:4 main:7";
    QTest::newRow("Java") << "Hello.java" << JavaSource << "Hello:3 main:5 count:4 Greeter:8";
  }
  void listMatchesCtagsForCPythonAndJava() {
    QFETCH(QString, name);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    const std::string file = Write(m_dir, name, source.toStdString());
    NewPage("/usr/bin/ctags");
    QVERIFY(Refreshed(file));
    const Entries listed = Listed(*m_page);
    QCOMPARE(listed, CtagsOwn(file));
    for (const QString& pair : expected.split(' '))
      QVERIFY2(listed.contains(qMakePair(pair.section(':', 0, 0), pair.section(':', 1).toInt())), qPrintable(pair));
    // nothing is left beside the document
    QCOMPARE(QDir(m_dir.path()).entryList({"*.tag"}, QDir::Files), QStringList());
    // choosing an entry goes to its line
    int row = 0;
    while (row < listed.size() && listed[row].first != "main") ++row;
    QVERIFY(row < listed.size());
    m_page->List()->setCurrentIndex(m_page->List()->model()->index(row, 0));
    QTest::keyClick(m_page->List(), Qt::Key_Return);
    QCOMPARE(m_gotoLines, std::vector<int>{listed[row].second});
  }

  void filesOfTheUserAreNeverTouched() {
    // a file of the tag file's name beside the document, and a document that is itself ".tag"
    const std::string source = Write(m_dir, "keep.c", "int keep(void) { return 1; }\n");
    const std::string own = Write(m_dir, "keep.tag", "the user's own notes\n");
    const std::string tagDoc = Write(m_dir, "notes.tag", "int in_tag(void) { return 2; }\n");
    NewPage("/usr/bin/ctags");
    QVERIFY(Refreshed(source));
    QVERIFY(Refreshed(tagDoc));
    QFile a(QString::fromStdString(own)), b(QString::fromStdString(tagDoc));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("the user's own notes\n"));
    QCOMPARE(b.readAll(), QByteArray("int in_tag(void) { return 2; }\n"));
    // a name that looks like an option is still a file name
    const std::string dash = Write(m_dir, "-R.c", "int dash(void) { return 3; }\n");
    QVERIFY(Refreshed(dash));
    QCOMPARE(Listed(*m_page), (Entries{{"dash", 1}}));
  }

  void generatorRulesOfTheList() {
    // no generator: the list empties and nothing runs
    NewPage("");
    const std::string source = Write(m_dir, "a.c", "int a;\n");
    m_active = source;
    m_page->Refresh();
    QVERIFY(!m_page->Building());
    QVERIFY(m_page->Entries().empty());

    // the sample tag file: headers and an empty line skipped, one entry
    NewPage(FakeGenerator());
    QVERIFY(Refreshed(source));
    QCOMPARE(Listed(*m_page), (Entries{{"main", 12}}));
    // going to a line beyond the end is the editor's business: the page asks for line 12
    m_page->List()->setCurrentIndex(m_page->List()->model()->index(0, 0));
    m_page->GoToFunction();
    QCOMPARE(m_gotoLines, std::vector<int>{12});
    QCOMPARE(m_page->FocusedFunctionName(), std::string("main"));
    m_documents = 0;
    QCOMPARE(m_page->FocusedFunctionName(), std::string());

    // a document without a file keeps the entries of the one before
    m_documents = 1;
    m_active = (m_dir.path() + "/unsaved.c").toStdString();
    m_page->Refresh();
    QCOMPARE(Listed(*m_page), (Entries{{"main", 12}}));
  }

  void rebuildsFollowTheLastDocumentAfterTheDelay() {
    const std::string a = Write(m_dir, "one.c", "int one;\n"), b = Write(m_dir, "two.c", "int two;\n");
    NewPage(FakeGenerator());
    m_page->RefreshTimer().setInterval(150);
    QSignalSpy built(m_page.get(), &TClassBrowserPage::ListBuilt);
    m_page->SetFunctionListFile(a);
    m_page->SetFunctionListFile(b);
    m_page->SetFunctionListFile(a);
    QVERIFY(built.wait(5000));
    QTest::qWait(400);
    QCOMPARE(Runs(), 1);
    QFile log(m_dir.path() + "/runs.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().trimmed(), QByteArray::fromStdString(a));
    m_page->SetFunctionListFile(a);  // the same file: no rebuild
    QTest::qWait(400);
    QCOMPARE(Runs(), 1);
    // with no document open the timer waits
    m_documents = 0;
    m_page->SetFunctionListFile(b);
    QTest::qWait(400);
    QCOMPARE(Runs(), 1);
    QVERIFY(m_page->RefreshTimer().isActive());
  }

  void aSlowGeneratorCanBeStopped() {
    const std::string source = Write(m_dir, "slow.c", "int slow;\n");
    // Other programs may leave their own working folders in the shared temporary folder.
    const QStringList before = QDir(QDir::tempPath()).entryList({"quoredit-ctags-*"}, QDir::Dirs);
    NewPage(FakeGenerator("sleep 60\n"));
    m_active = source;
    m_page->show();
    m_page->Refresh();
    QVERIFY(m_page->Building());
    auto* stop = m_page->findChild<QPushButton*>();
    QTRY_VERIFY(stop->isVisible());  // a run that takes a while shows that it can be stopped
    stop->click();
    QVERIFY(!m_page->Building());
    QVERIFY(m_page->Entries().empty());  // no tag file was written: the list keeps what it had
    QCOMPARE(QDir(QDir::tempPath()).entryList({"quoredit-ctags-*"}, QDir::Dirs), before);
  }

  void optionsDialogTakesOverWhatChanged() {
    const std::string source = Write(m_dir, "opt.c", "int opt;\n");
    NewPage(FakeGenerator());
    QVERIFY(Refreshed(source));
    auto answer = [this](std::function<void(TfrmCTAGSOptions&)> change, bool ok) {
      QTimer::singleShot(50, this, [change, ok] {
        auto* container = qobject_cast<TfrmContainer*>(QApplication::activeModalWidget());
        QVERIFY(container);
        QCOMPARE(container->windowTitle(), QStringLiteral("CTAGS 옵션"));
        change(*static_cast<TfrmCTAGSOptions*>(container->Page()));
        (ok ? container->btnOK : container->btnCancel)->click();
      });
      m_page->ShowOptions();
    };
    answer([](TfrmCTAGSOptions&) {}, true);  // OK without a change: neither rebuilt nor cleared
    QCOMPARE(Runs(), 1);
    QCOMPARE(m_page->Entries().size(), size_t{1});
    answer([](TfrmCTAGSOptions& p) { p.chkActive->setChecked(false); }, false);  // cancel
    QVERIFY(m_page->Settings().Active);
    answer([](TfrmCTAGSOptions& p) { p.chkActive->setChecked(false); }, true);  // off: cleared at once
    QVERIFY(m_page->Entries().empty());
    QCOMPARE(TVelIniFile(QuorEdit().IniFileName).ReadString("CTAGS", "Active", ""), std::string("0"));
    QSignalSpy built(m_page.get(), &TClassBrowserPage::ListBuilt);
    answer([](TfrmCTAGSOptions& p) {
      p.chkActive->setChecked(true);
      p.seDelay->setValue(700);
    }, true);  // on: rebuilt at once
    QVERIFY(built.count() > 0 || built.wait(5000));
    QCOMPARE(m_page->Entries().size(), size_t{1});
    QCOMPARE(m_page->RefreshTimer().interval(), 700);
  }
};

QTEST_MAIN(ClassBrowserTest)
#include "ClassBrowserTest.moc"
