/*
 * Checks the find and replace controller against an editor document holding the lines "alpha
 * beta", "gamma beta beta" and "delta", and also checks the option-text conversion and the
 * regular-expression test listing. The controller keeps the last find text and options between
 * calls, and the document records the last found text, so each test's calls build on the earlier
 * ones in order. Positions handed to the editor are {column, line} pairs counted from 0.
 */
#include "search/FindController.h"

#include <gtest/gtest.h>

#include "search/VelEditorFindDocument.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelRegExpr.h"

namespace {

class FindControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CodePage::SetAnsi(949);
    editor.SetText("alpha beta\ngamma beta beta\ndelta\n");
  }
  TVelEditor editor;
  TVelEditorFindDocument doc{editor, "/d/t.txt"};
  TFindController find;
};

TEST_F(FindControllerTest, FindNextUsesAOneLineSelectionElseTheRememberedText) {
  EXPECT_EQ(find.FindAgain(doc, false), afoNothing);  // nothing remembered, nothing selected

  editor.SetSelStart({6, 0});
  editor.SetCaretXY({10, 0});
  editor.SetSelEnd({10, 0});  // "beta" on line 0, the caret after it
  ASSERT_EQ(editor.SelText(), "beta");
  EXPECT_EQ(find.FindAgain(doc, false), afoFound);
  EXPECT_EQ(find.LastFindText, "beta");
  EXPECT_EQ(editor.BlockBegin().Line, 1);
  EXPECT_EQ(doc.LastFoundText, "beta");

  // a selection over two lines keeps the remembered text
  find.LastFindText = "delta";
  editor.SetSelStart({0, 0});
  editor.SetSelEnd({2, 1});
  EXPECT_EQ(find.FindAgain(doc, false), afoFound);
  EXPECT_EQ(find.LastFindText, "delta");
  EXPECT_EQ(editor.BlockBegin().Line, 2);
}

TEST_F(FindControllerTest, FindPreviousAtTheTopAsksThenGoesOnFromTheEnd) {
  EXPECT_EQ(find.Find(doc, "gamma", {}), afoFound);
  editor.SetCaretXY({0, 0});
  editor.SetSelStart({0, 0});
  // Searching backward from the very start finds nothing before it, returns afoNotFoundAsk instead
  // of wrapping, and clears the last found text.
  EXPECT_EQ(find.FindAgain(doc, true), afoNotFoundAsk);
  EXPECT_TRUE(find.LastFindOptions.Contains(afoBackward));
  EXPECT_TRUE(doc.LastFoundText.empty());
  EXPECT_TRUE(find.FindFromEdge(doc, true));
  EXPECT_EQ(editor.BlockBegin().Line, 1);
  EXPECT_EQ(doc.LastFoundText, "gamma");

  EXPECT_EQ(find.Find(doc, "missing", {afoMatchCase}), afoNotFound);
  EXPECT_TRUE(doc.LastFoundText.empty());
  EXPECT_EQ(find.LastFindText, "missing");
}

TEST_F(FindControllerTest, ReplaceAllFromTheCursorIncludesTheMatchTheDialogFound) {
  editor.SetCaretXY({0, 1});
  EXPECT_EQ(find.ReplaceDialogFind(doc, "beta", {}), afoFound);
  EXPECT_TRUE(find.MatchSelected);
  EXPECT_EQ(find.ReplaceDialogReplaceAll(doc, "beta", "B", aersFromCursor, {}), 2);
  EXPECT_EQ(editor.Lines()[0], "alpha beta");
  EXPECT_EQ(editor.Lines()[1], "gamma B B");
  EXPECT_FALSE(find.MatchSelected);
}

TEST_F(FindControllerTest, ReplaceReplacesTheSelectionThenFindsTheNext) {
  editor.SetCaretXY({0, 1});
  ASSERT_EQ(find.ReplaceDialogFind(doc, "beta", {}), afoFound);
  // Replace changes the selected match and selects the next one. The second call changes that last
  // one and reports afoNotFound.
  EXPECT_EQ(find.ReplaceDialogReplace(doc, "beta", "X", {}), afoFound);
  EXPECT_EQ(editor.Lines()[1], "gamma X beta");
  EXPECT_EQ(editor.SelText(), "beta");
  EXPECT_EQ(find.ReplaceDialogReplace(doc, "beta", "X", {}), afoNotFound);
  EXPECT_EQ(editor.Lines()[1], "gamma X X");
  EXPECT_FALSE(find.MatchSelected);
}

TEST_F(FindControllerTest, FindAllListsEveryMatchAndReportsABadExpressionOnce) {
  TFindAllResult r = FindAllInDocument(doc.DocumentName(), editor.Lines(), "beta", {});
  ASSERT_TRUE(r.Group);
  EXPECT_EQ(r.Count, 3);
  ASSERT_EQ(r.Group->Count(), 3);
  EXPECT_EQ(r.Group->Items(1).LineNo, 2);
  EXPECT_EQ(r.Group->Items(1).MatchPos, 7);
  EXPECT_EQ(r.Group->Items(2).MatchPos, 12);  // twice on one line: two results
  EXPECT_EQ(r.Group->FileLineCount(), editor.Lines().Count());

  r = FindAllInDocument("x", editor.Lines(), "(beta", {afoRegular});
  // A bad expression gives Count -1, an error text and no group. An empty find text gives 0.
  EXPECT_EQ(r.Count, -1);
  EXPECT_EQ(r.ErrorText.rfind("RegExpr Compilation Error : ", 0), 0u);
  EXPECT_FALSE(r.Group);
  EXPECT_EQ(FindAllInDocument("x", editor.Lines(), "", {}).Count, 0);
}

TEST(FindOptionsTextTest, SetFormBothWays) {
  struct Case {
    TVelFindOptions options;
    std::string text;
  };
  // The text form lists options in one fixed order, whatever order the set was written in.
  const Case cases[] = {
      {{}, "[]"},
      {{afoMatchCase, afoWholeWord}, "[afoMatchCase,afoWholeWord]"},
      {{afoRegular, afoBackward}, "[afoBackward,afoRegular]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindOptionsToText(c.options), c.text);
    EXPECT_EQ(FindOptionsFromText(c.text), c.options) << c.text;
  }
}

TEST(RegExprTestLinesTest, MatchSubExpressionsAndErrors) {
  TVelRegExpr engine;
  // The first line is the whole match, then each sub-expression in order. A bad expression gives
  // one ERROR line; no match or an empty expression gives none.
  EXPECT_EQ(RegExprTestLines(engine, "([a-z]+)([0-9]+)", "abc123"),
            (std::vector<std::string>{"Match 0 : abc123", "Sub-Expr Match 1 : abc", "Sub-Expr Match 2 : 123"}));
  std::vector<std::string> error = RegExprTestLines(engine, "(", "x");
  ASSERT_EQ(error.size(), 1u);
  EXPECT_EQ(error[0].rfind("ERROR : ", 0), 0u);
  EXPECT_TRUE(RegExprTestLines(engine, "z", "abc").empty());
  EXPECT_TRUE(RegExprTestLines(engine, "", "abc").empty());
}

}  // namespace
