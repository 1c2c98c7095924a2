// The compare window driven offscreen: comparing, marking, merging, re-comparing after edits,
// bad files, moving between differences, following scrolls, drops, long comparisons, settings.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QToolButton>
#include <sys/stat.h>

#include "app/EditorSettings.h"
#include "app/VelIniFile.h"
#include "app/qt/TranslateForm.h"
#include "diff/DiffGeometry.h"
#include "diff/qt/VelDiffOverview.h"
#include "view/VelSyntax.h"

#include "DiffWindowTestSupport.h"

namespace {

std::string Text(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) (out += l) += '\n';
  return out;
}

// The background of a line's row, sampled right of any text.
QColor RowColor(TfrmDiff& w, TDiffSide side, int line) {
  TVelEditorWidget& e = w.EditorWidget(side);
  const QImage image = e.viewport()->grab().toImage();
  const int y = e.TextRect().top() + (line - e.Editor().TopLine()) * e.RowHeight() + e.RowHeight() / 2;
  return image.pixelColor(e.TextRect().right() - 3, y);
}

}  // namespace

class fDiffTest : public DiffWindowTestBase {
  Q_OBJECT

 private slots:
  void initTestCase() { SetUpHome(); }
  void init() { ResetSettings(); }

  // Two arguments compare at once; the changed line is coloured on both sides; Ctrl+W merges
  // it to the right; the edit is compared again 400 ms later, without the "identical" box.
  void compareMarkMergeAndRefresh() {
    const QString left = Write("l.txt", Text({"A", "B", "C"}));
    const QString right = Write("r.txt", Text({"A", "X", "C"}));
    ModalAnswers boxes;
    TfrmDiff w({left, right});
    QVERIFY(ShowAndCompare(w));
    QCOMPARE(Marks(w, dsLeft), (std::vector<int>{0, descChanged, 0}));
    QCOMPARE(Marks(w, dsRight), (std::vector<int>{0, descChanged, 0}));
    QCOMPARE(RowColor(w, dsLeft, 1), QColor(255, 248, 179));
    QCOMPARE(RowColor(w, dsRight, 1), QColor(255, 248, 179));
    QCOMPARE(w.StatusText(1), QStringLiteral("0 줄 추가"));
    QCOMPARE(w.StatusText(2), QStringLiteral("0 줄 삭제"));
    QCOMPARE(w.StatusText(3), QStringLiteral("1 줄 변경"));
    QCOMPARE(w.FileField(dsLeft), left);

    Focus(w, dsLeft, 1);
    QAction* mergeRight = w.findChild<QAction*>("actMergeRight");
    QTRY_VERIFY(mergeRight->isEnabled());
    // The menu bar worked from the keyboard takes the focus; the commands still mean the editor.
    w.menuBar()->setFocus();
    QTest::qWait(250);
    QVERIFY(mergeRight->isEnabled());
    w.findChild<QLineEdit*>("txtSrc1")->setFocus();
    QTRY_VERIFY(!mergeRight->isEnabled());
    w.EditorWidget(dsLeft).setFocus();
    QTRY_VERIFY(mergeRight->isEnabled());
    QTest::keyClick(&w.EditorWidget(dsLeft), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(Lines(w, dsRight), QStringList({"A", "B", "C"}));
    QVERIFY(w.Editor(dsRight).Modified());
    QVERIFY(w.RefreshPending());
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE(w.ComparisonsShown(), 2);
    QVERIFY(clock.elapsed() >= 350);
    QVERIFY(w.Counts().Identical());
    QCOMPARE(w.StatusText(3), QStringLiteral("0 줄 변경"));
    QTest::qWait(50);
    QVERIFY2(boxes.Texts.isEmpty(), qPrintable(boxes.Texts.join('|')));
    // One undo step takes the merge back.
    w.EditorWidget(dsRight).setFocus();
    Trigger(w, "actUndo");
    QCOMPARE(Lines(w, dsRight), QStringList({"A", "X", "C"}));
  }

  void typingComparesAgainAfterAPause() {
    TfrmDiff w({Write("l.txt", Text({"one", "two"})), Write("r.txt", Text({"one", "two"}))});
    ModalAnswers boxes;
    QVERIFY(ShowAndCompare(w));
    QCOMPARE(boxes.Texts.size(), 1);  // the explicit comparison of two equal files says so
    Focus(w, dsRight, 1);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClicks(&w.EditorWidget(dsRight), "xy");
    QVERIFY(w.RefreshPending());
    QTRY_COMPARE(w.ComparisonsShown(), 2);
    QVERIFY(clock.elapsed() >= 390);  // not before the pause after the last key
    QCOMPARE(Marks(w, dsRight), (std::vector<int>{0, descChanged}));
    QCOMPARE(boxes.Texts.size(), 1);  // an automatic comparison never shows the box
  }

  void identicalFilesAndMissingOnes() {
    const QString a = Write("a.txt", Text({"same"}));
    const QString b = Write("b.txt", Text({"same"}));
    ModalAnswers boxes;
    TfrmDiff w({a, b});
    QVERIFY(ShowAndCompare(w));
    QTRY_COMPARE(boxes.Texts.size(), 1);
    QCOMPARE(boxes.Texts[0], QStringLiteral("두 파일의 내용이 같습니다."));
    QCOMPARE(boxes.Titles[0], QStringLiteral("QuorDiff"));

    w.SetFileField(dsLeft, Work("gone.txt"));
    Trigger(w, "actCompare");
    QCOMPARE(boxes.Texts.size(), 2);
    QVERIFY(boxes.Texts[1].contains(Work("gone.txt")));
    QCOMPARE(w.ComparisonsShown(), 1);  // nothing compared
  }

  // Files that cannot be compared give a message each; the window goes on.
  void badFilesAreReported() {
    const QString good = Write("good.txt", Text({"x"}));
    const QString binary = Write("prog.bin", std::string("\x7F" "ELF\0\0\1", 7));
    QVERIFY(mkfifo(Work("pipe").toUtf8().constData(), 0600) == 0);
    const QString unreadable = geteuid() == 0 ? QStringLiteral("/proc/self/mem") : Write("locked.txt", "x\n");
    if (geteuid() != 0) chmod(unreadable.toUtf8().constData(), 0);
    ModalAnswers boxes;
    TfrmDiff w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString bad[] = {binary, Work("pipe"), m_work.path(), unreadable, Work("missing.txt")};
    for (const QString& name : bad) {
      w.SetFileField(dsLeft, good);
      w.SetFileField(dsRight, name);
      const qsizetype before = boxes.Texts.size();
      Trigger(w, "actCompare");
      QTRY_COMPARE(boxes.Texts.size(), before + 1);
      QVERIFY2(boxes.Texts.last().contains(name), qPrintable(boxes.Texts.last()));
    }
    QCOMPARE(w.ComparisonsShown(), 0);
    QVERIFY(boxes.Texts[0].contains(QStringLiteral("이진 파일")));
    QVERIFY(boxes.Texts[1].contains(QStringLiteral("일반 파일이 아니")));
    QVERIFY(boxes.Texts[3].contains(QStringLiteral("읽을 수 없")));
  }

  void movingDeletingAndSwapping() {
    TfrmDiff w({Write("l.txt", Text({"a", "b", "c", "d", "e", "f"})),
                Write("r.txt", Text({"a", "B", "c", "d", "e", "f", "g"}))});
    QVERIFY(ShowAndCompare(w));
    Focus(w, dsRight, 0);
    Trigger(w, "actNextDiff");
    QCOMPARE(w.Editor(dsRight).CaretY(), 1);
    Trigger(w, "actNextDiff");
    QCOMPARE(w.Editor(dsRight).CaretY(), 6);
    Trigger(w, "actPrevDiff");
    QCOMPARE(w.Editor(dsRight).CaretY(), 1);
    // The block at the end goes with its line break.
    w.Editor(dsRight).SetCaretXY({0, 6});
    Trigger(w, "actDelete");
    QCOMPARE(Lines(w, dsRight), QStringList({"a", "B", "c", "d", "e", "f"}));
    QTRY_COMPARE(w.ComparisonsShown(), 2);
    QCOMPARE(w.Counts(), (TDiffCounts{0, 0, 1}));

    // Swapping the names swaps additions and deletions (the edit is not kept).
    TfrmDiff s({Write("short.txt", Text({"a"})), Write("long.txt", Text({"a", "b"}))});
    QVERIFY(ShowAndCompare(s));
    QCOMPARE(s.Counts(), (TDiffCounts{1, 0, 0}));
    Trigger(s, "actSwapFiles");
    QTRY_COMPARE(s.ComparisonsShown(), 2);
    QCOMPARE(s.Counts(), (TDiffCounts{0, 1, 0}));
    QCOMPARE(s.FileField(dsLeft), Work("long.txt"));
  }

  // A difference at the very end shows on the overview bar; scrolling one side brings the
  // other's corresponding difference level with it; a click on the bar scrolls there.
  void overviewAndFollowingScrolls() {
    std::string left, right;
    for (int i = 0; i < 400; ++i) {
      const std::string line = "line " + std::to_string(i) + "\n";
      left += line;
      if (i == 200) right += "inserted 1\ninserted 2\ninserted 3\n";
      right += line;
    }
    right += "tail\n";
    TfrmDiff w({Write("l.txt", left), Write("r.txt", right)});
    QVERIFY(ShowAndCompare(w));
    TVelDiffOverview& bar = w.Overview(dsRight);
    QCOMPARE(bar.Runs().back(), (TDiffRun{403, 403, descAddition}));
    const QImage image = bar.grab().toImage();
    QCOMPARE(image.pixelColor(4, OverviewY(403, 404, bar.height())), QColor(177, 202, 147));

    TVelEditor& l = w.Editor(dsLeft);
    TVelEditor& r = w.Editor(dsRight);
    l.SetTopLine(190);  // the hunk at 200 is in view and lines up
    QCOMPARE(r.TopLine(), 190);
    l.SetTopLine(230);  // past it, both move by the same amount
    QCOMPARE(r.TopLine(), 230);
    r.SetTopLine(100);  // from the right, before the insertion
    QCOMPARE(l.TopLine(), 100);
    l.SetLeftCol(3);
    QCOMPARE(r.LeftCol(), 3);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(4, bar.height() / 2));
    QVERIFY(std::abs(r.TopLine() + r.VisibleLines() / 2 - 202) < 6);
  }

  // One file dropped on an editor loads that side; two load both; nothing is compared yet.
  void droppedFiles() {
    TfrmDiff w({Write("l.txt", Text({"1"})), Write("r.txt", Text({"2"}))});
    QVERIFY(ShowAndCompare(w));
    const QString other = Write("other.txt", Text({"1", "3"}));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other)});
    const QPoint overRight = w.EditorWidget(dsRight).mapTo(&w, w.EditorWidget(dsRight).rect().center());
    QDragEnterEvent enter(overRight, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(overRight, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    QCOMPARE(Lines(w, dsRight), QStringList({"1", "3"}));
    QCOMPARE(w.FileField(dsRight), other);
    QCOMPARE(w.EditScripts().Count(), 0);
    QVERIFY(!w.RefreshPending());
    QTest::qWait(500);
    QCOMPARE(w.ComparisonsShown(), 1);

    w.OpenDroppedFiles({QUrl::fromLocalFile(other), QUrl::fromLocalFile(Work("l.txt"))}, QPoint(0, 0));
    QCOMPARE(Lines(w, dsLeft), QStringList({"1", "3"}));
    QCOMPARE(Lines(w, dsRight), QStringList({"1"}));
  }

  // Two very different large texts: the window keeps answering while the comparison runs,
  // shows its progress and stops it on request.
  void longComparisonsRunAsideAndCanBeCancelled() {
    std::string left, right;
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 200000; ++i) {
      left += "token " + std::to_string(next() % 1000) + "\n";
      right += "token " + std::to_string(next() % 1000) + "\n";
    }
    TfrmDiff w({Write("big1.txt", left), Write("big2.txt", right)});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.Comparing());
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    auto* progress = w.findChild<QProgressBar*>("pbCompare");
    QTRY_VERIFY(progress->isVisible());
    // the event loop runs all along (waited for: on a loaded machine the bar may come first)
    QTRY_VERIFY(ticks > 5);
    QVERIFY(w.Comparing());
    w.findChild<QToolButton*>("btnCancelCompare")->click();
    QTRY_VERIFY(!w.Comparing());
    QCOMPARE(w.StatusText(0), QStringLiteral("비교를 취소했습니다."));
    QCOMPARE(w.EditScripts().Count(), 0);
    QVERIFY(!progress->isVisible());
  }

  // Options and recent names are kept in QUOREDIT.INI; the next window starts with them.
  void settingsAndRecentFiles() {
    const QString a = Write("a.txt", Text({"Hello"}));
    const QString b = Write("b.txt", Text({"hello"}));
    {
      TfrmDiff w({a, b});
      QVERIFY(ShowAndCompare(w));
      QCOMPARE(w.Counts().Changes, 1);
      w.findChild<QAction*>("mnuIgnoreCase")->setChecked(true);
      QTRY_COMPARE(w.ComparisonsShown(), 2);
      QVERIFY(w.Counts().Identical());
      QVERIFY(w.close());
    }
    TVelIniFile ini(QuorEdit().IniFileName);
    QCOMPARE(ini.ReadString("CompMerge", "IgnoreCase", ""), std::string("True"));
    QCOMPARE(ini.ReadString("MRU SRC1", "MRU_SRC11", ""), a.toStdString());
    QCOMPARE(ini.ReadString("MRU SRC2", "MRU_SRC21", ""), b.toStdString());
    QVERIFY(ini.ValueExists("CompMerge", "WindowState"));
    TfrmDiff again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.FileField(dsLeft), a);
    QCOMPARE(again.FileField(dsRight), b);
    QVERIFY(again.findChild<QAction*>("mnuIgnoreCase")->isChecked());
    auto* recent = again.findChild<QToolButton*>("btnOpenSrc1")->menu();
    QCOMPARE(recent->actions().size(), 1);
  }

  // [Editor Settings] reads here as the editor's documents read it: the same values, the same
  // fall-backs for damaged ones, the syntax in the editor's font. Only the window's own
  // difference colours and current-line frame differ.
  void editorSettingsReadAsTheEditorReadsThem() {
    {
      TVelIniFile ini(QuorEdit().IniFileName);
      const char* S = EditorSettingsSection;
      ini.WriteInteger(S, "TabSize", 7);
      ini.WriteInteger(S, "IndentSize", 3);
      ini.WriteInteger(S, "ColumnCount", 100);
      ini.WriteInteger(S, "GutterWidth", 5);  // below its range
      ini.WriteString(S, "LineSpace", "two");  // no number
      ini.WriteString(S, "Options", "[aeoAutoIndent,aeoFillCurrentLine,aeoShowGutter,aeoHighlightSyntax]");
      ini.WriteString(S, "BackColor", "102030");
      ini.WriteString(S, "LineNoColor", "12345");  // not six digits
      ini.WriteString(S, "DiffColorAddition", "00ff00");
      ini.WriteString(S, "Font", "129|0|-16|DejaVu Sans Mono|fpDefault|12|[]");
    }
    TVelEditor editor;
    TVelEditorPresentation look;
    LoadEditorSettings(TVelIniFile(QuorEdit().IniFileName), EditorSettingsSection, editor, look);

    const QString pas = Write("a.pas", "begin\nend.\n");
    ModalAnswers boxes;  // the files are identical
    TfrmDiff w({pas, pas});
    QVERIFY(ShowAndCompare(w));
    for (TDiffSide side : {dsLeft, dsRight}) {
      TVelEditorWidget& widget = w.EditorWidget(side);
      const TVelEditor& e = widget.Editor();
      const TVelEditorPresentation& p = widget.Presentation();
      QCOMPARE(e.TabSize(), 7);
      QCOMPARE(e.IndentSize(), editor.IndentSize());
      QCOMPARE(e.ColumnCount(), 100);
      QCOMPARE(p.GutterWidth, look.GutterWidth);
      QCOMPARE(p.LineSpace, look.LineSpace);
      QCOMPARE(p.Color, look.Color);
      QCOMPARE(p.LineNoColor, look.LineNoColor);
      QCOMPARE(p.FontName, std::string("DejaVu Sans Mono"));
      QCOMPARE(p.FontSize, 12);
      QVERIFY(e.HasOption(aeoAutoIndent) && !e.HasOption(aeoShowLineNo));
      QVERIFY(!e.HasOption(aeoFillCurrentLine) && e.HasOption(aeoHighlightCurrentLine));
      QCOMPARE(p.DiffColorAddition, TColor(9685681));
      QVERIFY(widget.Syntax());
      QCOMPARE(widget.Syntax()->BaseFont().Name, std::string("DejaVu Sans Mono"));
      QCOMPARE(widget.Syntax()->BaseFont().Size, 12);
    }
  }

  // Save As writes the side under the new name, shows it in the field and compares the texts
  // as they stand; the old file is left alone.
  void saveAsKeepsTheTextAndTakesTheName() {
    const QString right = Write("r.txt", Text({"a", "b"}));
    TfrmDiff w({Write("l.txt", Text({"a", "b"})), right});
    ModalAnswers boxes;
    QVERIFY(ShowAndCompare(w));
    Focus(w, dsRight, 1);
    QTest::keyClicks(&w.EditorWidget(dsRight), "x");
    const QString copy = Work("copy.txt");
    boxes.Other = [copy](QWidget* dialog) {
      if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
        files->selectFile(copy);
        QMetaObject::invokeMethod(files, "accept");  // as the Save button does
      }
    };
    Trigger(w, "actSaveAs");
    QCOMPARE(Read(copy), Text({"a", "xb"}));
    QCOMPARE(Read(right), Text({"a", "b"}));
    QCOMPARE(w.FileField(dsRight), copy);
    QVERIFY(!w.Editor(dsRight).Modified());
    QTRY_VERIFY(!w.Comparing() && w.ComparisonsShown() >= 2);
    QCOMPARE(Lines(w, dsRight), QStringList({"a", "xb"}));  // not reloaded
    QCOMPARE(w.Counts().Changes, 1);
  }

  // Ctrl+G asks for a line number and goes there.
  void goToLineFromTheKeyMap() {
    TfrmDiff w({Write("l.txt", Text({"1", "2", "3", "4", "5"})), Write("r.txt", Text({"1"}))});
    QVERIFY(ShowAndCompare(w));
    ModalAnswers boxes;
    boxes.Other = [](QWidget* dialog) {
      if (auto* edit = dialog->findChild<QLineEdit*>()) {
        edit->setText("4");
        QTest::keyClick(edit, Qt::Key_Return);
      }
    };
    Focus(w, dsLeft, 0);
    QTest::keyClick(&w.EditorWidget(dsLeft), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(w.Editor(dsLeft).CaretY(), 3);
  }

  // The language files' section of the window names real parts of it, and the Korean one
  // says what the window says when no file is loaded.
  void languageSections() {
    TfrmDiff w;
    TVelMultiLanguage lang;
    lang.ConfigureEditorLanguages();
    lang.SetLanguageFolder(QE_SOURCE_DIR "/data/Languages");
    for (int index = 0; index < 5; ++index) {
      lang.LoadLanguage(index);
      const auto section = lang.ReadSection("TfrmDiff");
      QVERIFY(section.size() > 20);
      for (const auto& [key, value] : section) {
        QVERIFY2(ApplyLanguageLine(&w, key, value), key.c_str());
        if (index == 0 && key.find('.') != std::string::npos) {
          const auto dot = key.find('.');
          QObject* part = w.findChild<QObject*>(QString::fromStdString(key.substr(0, dot)));
          QVERIFY2(part, key.c_str());
          const QString text = part->property("text").isValid() ? part->property("text").toString()
                                                                  : part->property("title").toString();
          if (key.substr(dot + 1) == "Caption") QCOMPARE(text, QString::fromStdString(value));
        }
      }
    }
  }
};

QTEST_MAIN(fDiffTest)
#include "fDiffTest.moc"
