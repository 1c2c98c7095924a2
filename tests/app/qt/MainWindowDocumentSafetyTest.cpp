// Paths through the main window that protect documents and reach their features: find and
// replace in files with open documents, the NUL question, links, macro playback that Esc stops,
// and the change notifier.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/QuorEdit.h"
#include "app/ShellMessages.h"
#include "app/VelEditorDocument.h"
#include "app/VelIniFile.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/VelEditorView.h"
#include "app/qt/fEditor.h"
#include "app/qt/fQuorEditMain.h"
#include "search/qt/fFindInFiles.h"
#include "text/CodePage.h"
#include "view/qt/VelEditorWidget.h"

// Receives the links the program hands to the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

class MainWindowDocumentSafetyTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;

  std::string Work(const std::string& name) { return (m_work.path() + "/").toStdString() + name; }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static TVelEditor& Ed(TDocument& doc) { return dynamic_cast<TVelEditorDocument&>(doc.Editor()).Editor(); }
  static TVelEditorWidget* Widget(TfrmQuorEditMain& w, TDocument& doc) {
    auto* view = dynamic_cast<TVelEditorView*>(w.WindowOf(doc)->EditorWidget());
    return view ? &view->EditorWidget() : nullptr;
  }
  static void Run(TfrmQuorEditMain& w, const char* action) {
    w.Commands().IdleUpdate();
    QAction* a = w.findChild<QAction*>(action);
    QVERIFY2(a && a->isEnabled(), action);
    a->trigger();
  }
  // Answers every modal window that comes up, in turn, until the test (or its phase) ends: the
  // find-in-files dialog by `fill`, each message box by its first button (its text is kept).
  QStringList m_boxes;
  std::unique_ptr<QObject> m_scope;  // what answers questions lives as long as one test
  void AnswerModals(std::function<void(TfrmFindInFiles&)> fill) {
    auto* timer = new QTimer(m_scope.get());
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this, [this, fill] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<TfrmFindInFiles*>(modal)) {
        fill(*dialog);
        dialog->btnOK->click();
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        m_boxes << box->text();
        box->buttons().first()->click();
      }
    });
    timer->start();
  }

 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    CodePage::SetAnsi(949);
  }
  void init() {
    QFile::remove(m_home.path() + "/QUOREDIT.INI");
    QuorEdit() = TQuorEdit();
    m_boxes.clear();
    m_scope = std::make_unique<QObject>();
  }
  void cleanup() { m_scope.reset(); }

  // Find in the open documents searches their current text and "output to a new editor" opens
  // the listing as a result document, whose double click leads back to the match.
  void findInOpenDocumentsListsUnsavedTextInANewDocument() {
    Write(Work("open1.txt"), "nothing\n\n");
    TfrmQuorEditMain w({Work("open1.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TDocument& doc = *w.Documents().Items()[0];
    Ed(doc).SetCaretXY({0, 1});
    Ed(doc).InsertChar("the needle");  // unsaved
    AnswerModals([](TfrmFindInFiles& d) {
      d.cbFindText->setEditText("needle");
      d.rbOpenFiles->setChecked(true);
      d.chkToNewEditor->setChecked(true);
    });
    Run(w, "actFindInFiles");
    QTRY_COMPARE(w.Documents().Items().size(), size_t(2));
    TDocument& result = *w.Documents().Items()[1];
    QVERIFY(result.IsResultDocument);
    TVelEditor& listing = Ed(result);
    int hit = -1;
    for (int i = 0; i < listing.LineCount(); ++i)
      if (std::string(listing.Lines()[i]) == "\t(5, 2) : 6 : the needle") hit = i;
    QVERIFY2(hit > 0, CodePage::Ansi().ToUtf8(listing.Lines().GetTextStr()).c_str());
    QCOMPARE(QString::fromStdString(std::string(listing.Lines()[hit - 1])), QString::fromStdString(Work("open1.txt")));
    // A double click on the line opens (here: activates) the file at the match.
    listing.SetCaretXY({3, hit});
    emit Widget(w, result)->editorDoubleClicked();
    QCOMPARE(w.Documents().Active(), &doc);
    QCOMPARE(Ed(doc).CaretY(), 1);
    QCOMPARE(Ed(doc).CaretX(), 4);
    doc.Editor().SetModified(false);
    result.Editor().SetModified(false);
  }

  // Replace in files leaves a file alone on disk while it is open with unsaved changes; other
  // files are replaced, and replacing in the open documents changes them in memory only.
  void replaceInFilesLeavesDocumentsWithUnsavedChangesAlone() {
    QDir(m_work.path()).mkpath("tree");
    const std::string edited = Work("tree/edited.txt"), other = Work("tree/other.txt");
    Write(edited, "foo\n");
    Write(other, "foo\n");
    TfrmQuorEditMain w({edited});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TDocument& doc = *w.Documents().Items()[0];
    Ed(doc).SetCaretXY({3, 0});
    Ed(doc).InsertChar(" bar");  // "foo bar", unsaved
    AnswerModals([this](TfrmFindInFiles& d) {
      d.cbFindText->setEditText("foo");
      d.cbReplaceText->setEditText("qux");
      d.rbDirectory->setChecked(true);
      d.cbDirectory->setEditText(QString::fromStdString(Work("tree")));
      d.cbFileMask->setEditText("*.txt");
    });
    Run(w, "actReplaceInFiles");  // returns once the run and its closing message are done
    QCOMPARE(QString::fromStdString(Read(other)), QStringLiteral("qux\n"));
    QCOMPARE(QString::fromStdString(Read(edited)), QStringLiteral("foo\n"));
    QCOMPARE(QString::fromStdString(std::string(Ed(doc).Lines()[0])), QStringLiteral("foo bar"));
    QVERIFY(m_boxes.join('\n').contains(QString::fromStdString(edited)));  // the user is told

    // The open-documents target: the document changes (undoably), the file does not.
    m_boxes.clear();
    m_scope = std::make_unique<QObject>();
    AnswerModals([](TfrmFindInFiles& d) {
      d.cbFindText->setEditText("foo");
      d.cbReplaceText->setEditText("qux");
      d.rbOpenFiles->setChecked(true);
    });
    Run(w, "actReplaceInFiles");
    QCOMPARE(QString::fromStdString(std::string(Ed(doc).Lines()[0])), QStringLiteral("qux bar"));
    QCOMPARE(QString::fromStdString(Read(edited)), QStringLiteral("foo\n"));
    Ed(doc).Undo();
    QCOMPARE(QString::fromStdString(std::string(Ed(doc).Lines()[0])), QStringLiteral("foo bar"));
    doc.Editor().SetModified(false);
  }

  // A file with NUL bytes asks before they become blanks; "No" keeps them.
  void nulBytesAreAskedAbout() {
    Write(Work("nul.bin"), std::string("a\0b\n", 4));
    QString asked;
    QTimer::singleShot(50, this, [&asked] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      asked = box->text();
      box->button(QMessageBox::No)->click();
    });
    TfrmQuorEditMain w({Work("nul.bin")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(asked, QString::fromStdString(ShellMessage(77)));
    QCOMPARE(std::string(Ed(*w.Documents().Items()[0]).Lines()[0]), std::string("a\0b", 3));
  }

  // Ctrl+click on a link: web and mail addresses go to the desktop, a file link opens here.
  void clickedLinksOpen() {
    Write(Work("link.txt"), "x\n");
    Write(Work("target.txt"), "target\n");
    TfrmQuorEditMain w({Work("link.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    TVelEditorWidget* editor = Widget(w, *w.Documents().Items()[0]);
    emit editor->hyperLinkClicked("http://www.example.com/a");
    emit editor->hyperLinkClicked("mailto:someone@example.com");
    emit editor->hyperLinkClicked(QUrl::fromLocalFile(QString::fromStdString(Work("target.txt"))).toString());
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("mailto");
    QCOMPARE(catcher.urls, (QList<QUrl>{QUrl("http://www.example.com/a"), QUrl("mailto:someone@example.com")}));
    QCOMPARE(w.Documents().Items().size(), size_t(2));
    QCOMPARE(QString::fromStdString(w.Documents().Active()->FileName()), QString::fromStdString(Work("target.txt")));
  }

  // A macro played a hundred thousand times stops at Esc, and the status bar shows its progress.
  void escapeStopsAPlayingMacro() {
    Write(Work("macro.txt"), "\n");
    TfrmQuorEditMain w({Work("macro.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TDocument& doc = *w.Documents().Items()[0];
    TVelEditorWidget* editor = Widget(w, doc);
    editor->setFocus();
    Run(w, "actRecordMacro");
    QTest::keyClicks(editor, "ab");
    Run(w, "actRecordMacro");
    QString progress;
    QTimer::singleShot(50, this, [] {
      auto* box = QApplication::activeModalWidget();
      QVERIFY(box);
      auto* edit = box->findChild<QLineEdit*>();
      QVERIFY(edit);
      edit->setText("100000");
      QTest::keyClick(edit, Qt::Key_Return);
    });
    // Esc once the playing shows its progress.
    auto* watch = new QTimer(m_scope.get());
    watch->setInterval(20);
    connect(watch, &QTimer::timeout, this, [&w, &progress, editor, watch] {
      if (w.StatusText(12).isEmpty()) return;
      progress = w.StatusText(12);
      watch->stop();
      QTest::keyClick(editor, Qt::Key_Escape);
    });
    watch->start();
    Run(w, "actRunMacroMulti");
    const int typed = static_cast<int>(std::string(Ed(doc).Lines()[0]).size());
    QVERIFY2(typed > 2 && typed < 2 + 2 * 100000, qPrintable(QString::number(typed)));
    QVERIFY2(progress.contains("100000"), qPrintable(progress));
    QCOMPARE(w.StatusText(12), QString());
    doc.Editor().SetModified(false);
  }

  // On a fresh profile (no MonitorFile key) a change by another program is noticed through the
  // change notifier and asked about; an atomic save (new file renamed over the old) as well.
  void changesByOtherProgramsAreAskedAbout() {
    const std::string name = Work("watched.txt");
    Write(name, "first\n");
    TfrmQuorEditMain w({name});
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));  // questions come only to the active application
    TDocument& doc = *w.Documents().Items()[0];
    auto answerYes = [this] {
      auto* timer = new QTimer(m_scope.get());
      timer->setInterval(20);
      connect(timer, &QTimer::timeout, this, [this, timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          m_boxes << box->text();
          box->button(QMessageBox::Yes)->click();
          timer->deleteLater();
        }
      });
      timer->start();
    };
    answerYes();
    Write(name, "second\n");  // written in place
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(std::string(Ed(doc).Lines()[0])), QStringLiteral("second"), 10000);
    QCOMPARE(m_boxes, QStringList{QString::fromStdString(ShellMessage(23, name))});
    answerYes();
    Write(name + ".tmp", "third\n");  // a new file renamed over the old one
    QVERIFY(std::rename((name + ".tmp").c_str(), name.c_str()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(std::string(Ed(doc).Lines()[0])), QStringLiteral("third"), 10000);
    QCOMPARE(m_boxes.size(), 2);
    // Our own save is no change by another program.
    Ed(doc).InsertChar("!");
    QVERIFY(w.Documents().Save(doc));
    QTest::qWait(400);
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(QString::fromStdString(Read(name)), QStringLiteral("!third\n"));
  }
};

QTEST_MAIN(MainWindowDocumentSafetyTest)
#include "MainWindowDocumentSafetyTest.moc"
