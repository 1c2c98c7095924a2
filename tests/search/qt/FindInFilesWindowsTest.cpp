// The results window, the find-in-files dialog and the whole flow over a real folder tree.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <sys/stat.h>

#include "../SearchTestTree.h"
#include "search/SearchHistory.h"
#include "search/SearchMessages.h"
#include "search/qt/FindInFilesFlow.h"
#include "search/qt/SearchResultsModel.h"
#include "search/qt/fFindInFiles.h"
#include "search/qt/fFindProgress.h"
#include "search/qt/fResults.h"
#include "search/qt/fSearchResult.h"

namespace {

// Builds one file group with a fixed line count of 1000 and adds the results in the given order.
std::unique_ptr<TVelSearchResults> Group(const std::string& name, std::vector<TVelSearchResult> results) {
  auto g = std::make_unique<TVelSearchResults>(name);
  g->SetFileLineCount(1000);
  for (auto& r : results) g->Add(r);
  return g;
}

}  // namespace

class FindInFilesWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before all tests, because every expected byte string assumes code page 949.
  void initTestCase() { CodePage::SetAnsi(949); }

  void resultsWindowPagesAndNavigation() {
    TfrmResults results;
    TMemorySearchSettings settings;
    // Starts with the search page toolbar hidden, so that triggering actToolbar later stores
    // "True".
    settings.WriteBool("ResultsWindow", "SearchResultToolbar", false);
    results.SetSettings(&settings);
    // Output pages come from this factory; an empty widget is enough here.
    results.CreateOutputPage = [] { return new QWidget; };
    results.resize(600, 300);
    results.show();  // the first showing makes an output page (in front) and a search page
    QCOMPARE(results.Tabs()->count(), 2);
    QCOMPARE(results.Tabs()->tabText(0), QStringLiteral("출력 1"));
    QCOMPARE(results.Tabs()->currentIndex(), 0);
    // ShowSearchPage must emit ShowRequested exactly once.
    QSignalSpy shown(&results, &TfrmResults::ShowRequested);
    results.ShowSearchPage();  // activates the search page
    QCOMPARE(shown.count(), 1);
    TfrmSearchResult* first = results.CurrentSearchResultPage();
    QVERIFY(first);
    QCOMPARE(results.Tabs()->currentWidget(), first);
    QVERIFY(!first->ToolbarVisible());
    first->actToolbar->trigger();
    QCOMPARE(settings.ReadString("ResultsWindow", "SearchResultToolbar", ""), std::string("True"));
    // A new search page becomes current and is numbered after the first, giving tab titles 1 and
    // 2.
    TfrmSearchResult* second = results.NewSearchResultPage();
    QCOMPARE(results.CurrentSearchResultPage(), second);
    QCOMPARE(results.Tabs()->tabText(1), QStringLiteral("검색 결과 1"));
    QCOMPARE(results.Tabs()->tabText(2), QStringLiteral("검색 결과 2"));
    // Output pages keep their own numbering, so the new one is "출력 2" at tab 3.
    results.AddOutputPage(new QWidget);
    QCOMPARE(results.Tabs()->tabText(3), QStringLiteral("출력 2"));
    QCOMPARE(results.CurrentSearchResultPage(), second);  // the last search page, not the last tab

    // groups stream in; with "expand all" on they open as they arrive
    std::vector<std::unique_ptr<TVelSearchResults>> batch;
    batch.push_back(Group("/t/b.c", {{Ansi("int 검색어;"), 7, 5, 6}}));
    batch.push_back(Group("/t/A.c", {{"x", 1, 1, 1}, {"yx", 2, 2, 1}}));
    second->Model()->AddGroups(std::move(batch));
    QTreeView* list = second->List();
    QVERIFY(list->isExpanded(second->Model()->index(0, 0)));
    // Groups stay in arrival order until sorted; the row text is the file name with its match
    // count in parentheses.
    QCOMPARE(second->Model()->index(0, 0).data().toString(), QStringLiteral("/t/b.c - (1)"));
    QModelIndex r = second->Model()->index(0, 0, second->Model()->index(0, 0));
    QCOMPARE(r.data(TSearchResultsModel::MatchRole).toString(), QStringLiteral("검색어"));
    // "int " is 4 bytes, so MatchPos 5 and MatchLength 6 select the three double-byte characters
    // as the match and leave "int " as the prefix.
    QCOMPARE(r.data(TSearchResultsModel::PrefixRole).toString(), QStringLiteral("int "));
    // After sorting, "/t/A.c" comes before "/t/b.c", so groups 0 and 1 swap.
    second->Model()->SortGroups();
    QCOMPARE(second->Model()->Group(0).FileName(), std::string("/t/A.c"));

    // Enter on a result row goes to the match: file, 1-based line, 0-based column
    QSignalSpy gotos(&results, &TfrmResults::GotoResult);
    second->ExpandAll();
    list->setCurrentIndex(second->Model()->index(1, 0, second->Model()->index(0, 0)));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(gotos.count(), 1);
    QCOMPARE(gotos[0][0].toString(), QStringLiteral("/t/A.c"));
    QCOMPARE(gotos[0][1].toInt(), 2);
    QCOMPARE(gotos[0][2].toInt(), 1);
    // a double click on a result row does the same; on a group row nothing is sent
    QModelIndex group = second->Model()->index(1, 0);
    list->setCurrentIndex(group);
    // Space collapses the group row and Plus expands it; neither sends GotoResult, so the count
    // stays 1.
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(!list->isExpanded(group));
    QTest::keyClick(list, Qt::Key_Plus);
    QVERIFY(list->isExpanded(group));
    QCOMPARE(gotos.count(), 1);

    QSignalSpy hide(&results, &TfrmResults::HideRequested);
    // Escape in the list asks the window to hide.
    QTest::keyClick(list, Qt::Key_Escape);
    QCOMPARE(hide.count(), 1);

    second->CollapseAll();
    QVERIFY(!list->isExpanded(second->Model()->index(0, 0)));
    QVERIFY(second->actCollapseAll->isChecked());
    second->actClear->trigger();
    QVERIFY(second->IsEmpty());
    // Closing tab 2, the second search page, makes the first search page current again.
    results.ClosePage(2);
    QCOMPARE(results.CurrentSearchResultPage(), first);
  }

  void dialogSettingsHistoriesAndParameters() {
    TMemorySearchSettings settings;
    {
      TfrmFindInFiles dialog(asmFind);
      // With empty settings the dialog falls back to "*.TXT", directory mode, and a disabled
      // replace box in find mode.
      dialog.LoadSettings(settings);
      QCOMPARE(dialog.cbFileMask->currentText(), QStringLiteral("*.TXT"));
      QVERIFY(dialog.rbDirectory->isChecked());
      QVERIFY(!dialog.cbReplaceText->isEnabled());
      QCOMPARE(dialog.btnOK->text(), QStringLiteral("찾기"));
      // Sixteen texts go into the history, then the accepted find text is added on top, so 15
      // remain with "한글 검색" first.
      for (int i = 1; i <= 16; ++i) {
        dialog.SetFindText(QStringLiteral("찾기%1").arg(i));
        dialog.AddTextsToHistories();
      }
      dialog.SetFindText(QStringLiteral("한글 검색"));
      dialog.cbDirectory->setCurrentText(QStringLiteral("/tmp/폴더"));
      dialog.cbFileMask->setCurrentText(QStringLiteral("*.c;*.h"));
      dialog.chkMatchCase->setChecked(true);
      dialog.chkSubDirs->setChecked(true);
      // Encoding index 2 comes back as ateUTF8NoBOM in Parameters.
      dialog.cbEncoding->setCurrentIndex(2);
      dialog.rbOpenFiles->setChecked(true);
      // Choosing open files disables the directory box.
      QVERIFY(!dialog.cbDirectory->isEnabled());
      // Clicks OK once exec's event loop starts, so exec returns Accepted with no user input.
      QTimer::singleShot(0, dialog.btnOK, &QPushButton::click);
      QCOMPARE(dialog.exec(), int(QDialog::Accepted));
      TSearchParameters p = dialog.Parameters();
      // The find text is converted to code page 949 bytes, while the directory stays UTF-8.
      QCOMPARE(p.FindText, Ansi("한글 검색"));
      QCOMPARE(p.Directory, std::string("/tmp/폴더"));
      QVERIFY(p.Options == TVelFindOptions{afoMatchCase});
      QVERIFY(!p.InDirectory);
      QVERIFY(p.IncludeSubDirs);
      QCOMPARE(int(p.Encoding), int(ateUTF8NoBOM));
      dialog.SaveSettings(settings);
    }
    std::vector<std::string> history = BarTextToList(settings.ReadString("FindInFiles", "FindHistory", ""));
    QCOMPARE(history.size(), size_t(15));
    QCOMPARE(history.front(), std::string("한글 검색"));
    QCOMPARE(settings.ReadString("FindInFiles", "FindInOpenFiles", ""), std::string("True"));
    QCOMPARE(settings.ReadString("FindInFiles", "LastFileExtensions", ""), std::string("*.c;*.h"));

    // A replace-mode dialog restores the same choices, enables the replace box and labels the
    // button "바꾸기".
    TfrmFindInFiles again(asmReplace);
    again.LoadSettings(settings);
    QVERIFY(again.rbOpenFiles->isChecked());
    QVERIFY(again.cbReplaceText->isEnabled());
    QCOMPARE(again.cbFindText->currentText(), QStringLiteral("한글 검색"));
    QCOMPARE(again.cbFindText->count(), 15);
    QCOMPARE(again.cbEncoding->currentIndex(), 2);
    QCOMPARE(again.btnOK->text(), QStringLiteral("바꾸기"));
  }

  void findToPageAndToResultDocument() {
    TTempTree tree;
    tree.Write("b/둘.txt", Ansi("없음\r\n검색어 검색어\r\n"));
    tree.Write("a/하나.txt", "검색어\n");  // UTF-8
    tree.Write("a/skip.bin", "검색어\n");
    QWidget main;
    TfrmResults results(&main);
    TFindInFilesFlow flow(&main, &results, nullptr, nullptr);
    QStringList warnings;
    // Warnings are collected here rather than shown, so the test can check them.
    flow.ShowWarning = [&](const QString& t) { warnings << t; };
    TSearchParameters p;
    p.FindText = Ansi("검색어");
    p.Directory = tree.Root();
    p.FileMasks = "*.TXT";
    p.IncludeSubDirs = true;
    flow.Run(p, asmFind);
    TfrmSearchResult* page = results.CurrentSearchResultPage();
    QVERIFY(page);
    QCOMPARE(page->Model()->GroupCount(), 2);
    QCOMPARE(page->Model()->Group(0).FileName(), tree.Path("a/하나.txt"));
    QCOMPARE(page->Model()->Group(1).Items(0).LineNo, 2);
    // Two files, two results: the line with two occurrences counts once, since each result is one
    // line.
    QVERIFY(page->Title().startsWith(QStringLiteral("2개 파일, 2개 찾음 (")));
    QVERIFY(warnings.isEmpty());

    // the same search into a new result document
    p.ToNewEditor = true;
    std::vector<std::string> doc;
    // With ToNewEditor set, the lines go to OnNewResultDocument instead of a page.
    flow.OnNewResultDocument = [&](const std::vector<std::string>& lines) { doc = lines; };
    flow.Run(p, asmFind);
    QVERIFY(doc.size() > 8);
    QCOMPARE(doc[3], Ansi(tree.Path("a/하나.txt")));
    QCOMPARE(doc[4], Ansi("\t(1, 1) : 6 : 검색어"));

    // nothing to try: message 34
    p.FileMasks = "";
    // An empty mask gives no files to try, so exactly one warning, message 34, is expected.
    flow.Run(p, asmFind);
    QCOMPARE(warnings, QStringList{QString::fromStdString(SearchMsg(34))});
  }

  void replaceAsksReadOnlyAndReportsOnce() {
    TTempTree tree;
    tree.Write("r/ro.txt", "alpha beta\n");
    tree.Write("r/rw.txt", "beta\r\nbeta beta\r\n");
    // The file is made read-only for everyone, so the flow must ask before writing it.
    chmod(tree.Path("r/ro.txt").c_str(), 0444);
    QWidget main;
    TfrmResults results(&main);
    TFindInFilesFlow flow(&main, &results, nullptr, nullptr);
    // With BackupMode 1, the old content of rw.txt is expected in rw.BAK.
    flow.BackupMode = 1;
    QStringList info, warnings, errors, questions;
    flow.ShowInformation = [&](const QString& t) { info << t; };
    flow.ShowWarning = [&](const QString& t) { warnings << t; };
    flow.OnProgressCreated = [&](TfrmFindProgress& progress) {
      // Answering yes lets the read-only file be replaced too; the name asked about is recorded.
      progress.AskReadOnly = [&](const QString& name) { questions << name; return true; };
      progress.ShowError = [&](const QString& t) { errors << t; };
    };
    TSearchParameters p;
    p.FindText = "beta";
    p.ReplaceText = "gamma";
    p.Directory = tree.Path("r");
    // Two masks separated by a space.
    p.FileMasks = "*.txt *.TXT";
    flow.Run(p, asmReplace);
    QCOMPARE(questions, QStringList{QString::fromStdString(tree.Path("r/ro.txt"))});
    QCOMPARE(tree.Read("r/ro.txt"), std::string("alpha gamma\n"));
    QCOMPARE(tree.Read("r/rw.txt"), std::string("gamma\r\ngamma gamma\r\n"));
    QCOMPARE(tree.Read("r/rw.BAK"), std::string("beta\r\nbeta beta\r\n"));
    // One information box for the whole run: 2 files, and 1 + 3 = 4 replacements.
    QCOMPARE(info.size(), 1);
    QVERIFY(info[0].startsWith(QStringLiteral("2개 파일에서 4개를 바꿨습니다.")));
    QVERIFY(errors.isEmpty());

    // an invalid expression: one error, no information box, nothing written
    p.FindText = "(gamma";
    p.Options = {afoRegular};
    // "(gamma" does not compile, so there is one error, no new information box and no write.
    flow.Run(p, asmReplace);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].startsWith(QStringLiteral("RegExpr Compilation Error : ")));
    QCOMPARE(info.size(), 1);
    QCOMPARE(tree.Read("r/rw.txt"), std::string("gamma\r\ngamma gamma\r\n"));
  }

  void cancelKeepsWhatWasFound() {
    TTempTree tree;
    // 400 files with 200000 'x's before "needle" keep the search running long enough to be
    // cancelled.
    for (int i = 0; i < 400; ++i)
      tree.Write("many/f" + std::to_string(1000 + i) + ".txt", std::string(200000, 'x') + "\nneedle\n");
    QWidget main;
    TfrmResults results(&main);
    TFindInFilesFlow flow(&main, &results, nullptr, nullptr);
    flow.OnProgressCreated = [&](TfrmFindProgress& progress) {
      // cancel when the first results arrive
      QObject::connect(results.CurrentSearchResultPage()->Model(), &QAbstractItemModel::rowsInserted,
                       progress.btnCancel, &QPushButton::click, Qt::SingleShotConnection);
    };
    TSearchParameters p;
    p.FindText = "needle";
    p.Directory = tree.Path("many");
    p.FileMasks = "*.txt";
    flow.Run(p, asmFind);
    TfrmSearchResult* page = results.CurrentSearchResultPage();
    // Either result is accepted because timing decides whether the cancel lands first. When it
    // does, the title is message 72 and the page holds exactly the groups found.
    if (flow.LastSummary().Cancelled) {
      QCOMPARE(page->Title(), QString::fromStdString(SearchMsg(72)));
      QCOMPARE(page->Model()->GroupCount(), flow.LastSummary().FilesWithMatches);
    } else {
      QCOMPARE(page->Model()->GroupCount(), 400);  // a fast machine finished first
    }
  }
};

// QTEST_MAIN creates the application and runs each private slot as a test.
QTEST_MAIN(FindInFilesWindowsTest)
#include "FindInFilesWindowsTest.moc"
