// The find, replace and expression-test dialogs and their flow against the editor model.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "search/SearchHistory.h"
#include "search/SearchMessages.h"
#include "search/VelEditorFindDocument.h"
#include "search/qt/FindReplaceFlow.h"
#include "search/qt/SearchResultsModel.h"
#include "search/qt/fFind.h"
#include "search/qt/fReplace.h"
#include "search/qt/fResults.h"
#include "search/qt/fSearchResult.h"
#include "search/qt/fTestRegExpr.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"

// Drives the find, replace, find-all and expression-test dialogs through TFindReplaceFlow, against
// an in-memory editor and settings store, with no user. Each test installs an OnDialogOpened
// callback that fills the opened dialog and presses its buttons. It then checks the editor
// selection, the stored settings, and the warnings and questions the flow raised. The Fixture
// replaces the flow's document, warning and yes/no hooks, so messages are recorded instead of
// shown and every question gets the answer field.
class FindReplaceDialogsTest : public QObject {
  Q_OBJECT

  struct Fixture {
    // Members are built in declaration order, so main, results, settings and editor exist before
    // doc and flow take them as parent, store or wrapped editor.
    QWidget main;
    TfrmResults results{&main};
    TMemorySearchSettings settings;
    TVelEditor editor;
    TVelEditorFindDocument doc{editor, "/d/문서.txt"};
    TFindReplaceFlow flow{&main, &results, &settings};
    QStringList warnings, questions;
    // What every AskYesNo returns; true lets the flow go on, as a click on Yes would.
    bool answer = true;
    Fixture() {
      // Three lines, counted from 0: "alpha beta", "gamma beta beta", "delta", so beta occurs
      // three times.
      editor.SetText("alpha beta\ngamma beta beta\ndelta\n");
      // The hooks capture this; Fixture holds a QWidget, so it can be neither copied nor moved and
      // the pointer stays valid.
      flow.ActiveDocument = [this] { return &doc; };
      flow.ShowWarning = [this](QWidget*, const QString& t) { warnings << t; };
      flow.AskYesNo = [this](const QString& t) {
        questions << t;
        return answer;
      };
    }
    // The find dialog with this text and these check boxes, confirmed.
    void FindWith(const QString& text, std::function<void(TfrmFind&)> setup = nullptr) {
      // text and setup are captured by value, so the callback outlives this call; setup runs
      // before OK, so the check boxes are set when the dialog is confirmed.
      flow.OnDialogOpened = [=](QDialog& d) {
        auto& find = static_cast<TfrmFind&>(d);
        find.SetFindText(text);
        if (setup) setup(find);
        find.btnOK->click();
      };
    }
  };

 private slots:
  // Set once before any test, so the Korean texts convert the same way in every test.
  void initTestCase() { CodePage::SetAnsi(949); }

  void findRemembersAndReports() {
    Fixture f;
    // Match case on, which the stored options below record as [afoMatchCase] and MatchCase True.
    f.FindWith("beta", [](TfrmFind& d) { d.chkMatchCase->setChecked(true); });
    f.flow.ActFind();
    QCOMPARE(f.editor.SelText(), std::string("beta"));
    QCOMPARE(f.doc.LastFoundText, std::string("beta"));
    QCOMPARE(f.settings.ReadString("Find", "LastFindOptions", ""), std::string("[afoMatchCase]"));
    QCOMPARE(f.settings.ReadString("Find", "History", ""), std::string("beta"));
    QCOMPARE(f.settings.ReadString("Find", "MatchCase", ""), std::string("True"));

    // A text that is absent gives one warning quoting it and clears the remembered found text.
    f.FindWith("없는말");
    f.flow.ActFind();
    QCOMPARE(f.warnings, QStringList{QStringLiteral("'없는말' 문자열을 찾을 수 없습니다.")});
    QVERIFY(f.doc.LastFoundText.empty());

    // sixteen different texts leave the fifteen newest, newest first
    for (int i = 1; i <= 16; ++i) {
      f.FindWith(QStringLiteral("t%1").arg(i));
      f.flow.ActFind();
    }
    auto history = BarTextToList(f.settings.ReadString("Find", "History", ""));
    // More than fifteen distinct texts were searched; the list keeps fifteen, the newest, t16, in
    // front.
    QCOMPARE(history.size(), size_t(15));
    QCOMPARE(history.front(), std::string("t16"));

    // a new flow starts with the stored options
    TFindReplaceFlow again(&f.main, &f.results, &f.settings);
    again.LoadState();
    QVERIFY(again.Controller().LastFindOptions == TVelFindOptions{afoMatchCase});  // the box stayed checked
  }

  void findNextAsksAtTheEndAndGoesOnFromTheTop() {
    Fixture f;
    f.flow.ActFindNext();  // nothing remembered, nothing selected: nothing happens
    QVERIFY(f.questions.isEmpty());
    f.FindWith("delta");
    f.flow.ActFind();
    QCOMPARE(f.editor.BlockBegin().Line, 2);
    // The selection collapses to the caret after delta, so the search for alpha starts past its
    // only match and reaches the end.
    f.flow.Controller().LastFindText = "alpha";
    f.editor.SetSelStart(f.editor.CaretXY());
    f.flow.ActFindNext();
    // Reaching the end asks once with message 19; the Fixture answers yes, so the search restarts
    // at the top.
    QCOMPARE(f.questions.size(), 1);
    QVERIFY(f.questions[0].contains(QString::fromStdString(SearchMsg(19))));
    QCOMPARE(f.editor.BlockBegin().Line, 0);  // "yes" searched again from the top
    QCOMPARE(f.editor.SelText(), std::string("alpha"));
  }

  void autoFillFromTheSelectionUnlessSwitchedOff() {
    Fixture f;
    // Positions read {column, line}: columns 6 to 10 of "gamma beta beta" hold the first beta,
    // which fills the find box.
    f.editor.SetSelStart({6, 1});
    f.editor.SetCaretXY({10, 1});
    f.editor.SetSelEnd({10, 1});
    QString seen;
    f.flow.OnDialogOpened = [&](QDialog& d) {
      seen = static_cast<TfrmFind&>(d).cbFindText->currentText();
      d.reject();
    };
    f.flow.ActFind();
    QCOMPARE(seen, QStringLiteral("beta"));
    // With the option off, the next ActFind reads the settings again and offers the stored
    // LastFindText.
    f.settings.WriteString("General", "AutoFillFindStr", "false");
    f.settings.WriteString("Find", "LastFindText", "remembered");
    f.flow.ActFind();
    QCOMPARE(seen, QStringLiteral("remembered"));
  }

  void replaceDialogButtons() {
    Fixture f;
    f.editor.SetCaretXY({0, 1});
    f.flow.OnDialogOpened = [&](QDialog& d) {
      auto& r = static_cast<TfrmReplace&>(d);
      QCOMPARE(TfrmReplace::Current(), &r);
      QVERIFY(r.rbFromCursor->isChecked());  // no selection
      QVERIFY(!r.btnReplace->isEnabled());
      r.cbFindText->setCurrentText("beta");
      r.cbReplaceText->setCurrentText("B");
      r.btnFind->click();
      QVERIFY(r.btnReplace->isEnabled());
      QCOMPARE(f.editor.BlockBegin().Line, 1);
      r.btnReplace->click();  // replaces the match and selects the next
      QCOMPARE(f.editor.Lines()[1], std::string_view("gamma B beta"));
      r.btnReplaceAll->click();  // from the cursor, the selected match included
    };
    f.flow.ActReplace();
    QCOMPARE(f.editor.Lines()[0], std::string_view("alpha beta"));
    QCOMPARE(f.editor.Lines()[1], std::string_view("gamma B B"));
    QVERIFY(!TfrmReplace::Current());
    QCOMPARE(f.settings.ReadString("Replace", "FindHistory", ""), std::string("beta"));
    QCOMPARE(f.settings.ReadString("Replace", "ReplaceHistory", ""), std::string("B"));

    // not found: message 18 and the replace button off
    f.flow.OnDialogOpened = [&](QDialog& d) {
      auto& r = static_cast<TfrmReplace&>(d);
      r.cbFindText->setCurrentText("zeta");
      r.btnFind->click();
      QVERIFY(!r.btnReplace->isEnabled());
      r.btnClose->click();
    };
    f.flow.ActReplace();
    // Exactly one warning, so the first replace run raised none.
    QCOMPARE(f.warnings, QStringList{QStringLiteral("'zeta' 문자열을 찾을 수 없습니다.")});
  }

  void findAllListsEveryMatch() {
    Fixture f;
    QCOMPARE(f.flow.FindAll("beta", {}), 3);
    TfrmSearchResult* page = f.results.CurrentSearchResultPage();
    QVERIFY(page);
    QCOMPARE(page->Model()->GroupCount(), 1);
    QCOMPARE(page->Model()->Group(0).Count(), 3);
    // MatchPos counts from 1: the third match starts at index 11 of "gamma beta beta" and is
    // reported as 12.
    QCOMPARE(page->Model()->Group(0).Items(2).MatchPos, 12);
    QVERIFY(page->Title().startsWith(QStringLiteral("1개 파일, 3개 찾음 (")));

    f.FindWith("omega");
    f.flow.ActFindAll();
    QCOMPARE(f.warnings.size(), 1);
    f.flow.ActFindOccurenceOf("omega");  // no message
    QCOMPARE(f.warnings.size(), 1);
    f.flow.ActFindOccurenceOf("bet");  // whole words only
    // The page taken above now shows the whole-word search, which found nothing.
    QCOMPARE(page->Model()->GroupCount(), 0);

    f.FindWith("(", [](TfrmFind& d) { d.chkRegularExpression->setChecked(true); });
    f.flow.ActFindAll();
    QCOMPARE(f.warnings.size(), 3);  // the expression error once, then "not found"
    QVERIFY(f.warnings[1].startsWith(QStringLiteral("RegExpr Compilation Error : ")));
  }

  void regularExpressionTestWindow() {
    TfrmTestRegExpr window;
    window.txtExpression->setText("([a-z]+)([0-9]+)");
    window.txtInput->setText("abc123");
    window.btnRun->click();
    QCOMPARE(window.memResult->toPlainText(),
             QStringLiteral("Match 0 : abc123\nSub-Expr Match 1 : abc\nSub-Expr Match 2 : 123"));
    window.txtExpression->setText("(");
    window.btnRun->click();
    QVERIFY(window.memResult->toPlainText().startsWith(QStringLiteral("ERROR : ")));
    window.txtExpression->setText("[0-9]+");
    // exec blocks in a modal loop, so the Apply click is queued to fire inside it and accept the
    // dialog.
    QTimer::singleShot(0, window.btnApply, &QPushButton::click);
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QCOMPARE(window.Expression(), QStringLiteral("[0-9]+"));
  }
};

QTEST_MAIN(FindReplaceDialogsTest)
#include "FindReplaceDialogsTest.moc"
