/*
 * Exercises TVelRegExpr directly. SetExpression compiles a pattern, Exec finds the first match,
 * ExecNext walks on from it, and MatchPos, MatchLen and Match read the whole match or a numbered
 * group with 1-based positions. Compile and run-time failures are exposed through ErrorCode,
 * CompilerErrorPos, IsRunTimeError and RegExprErrorMessage. The shared instance from SharedRegExpr
 * is also checked.
 */
#include "text/VelRegExpr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "text/CodePage.h"

namespace {

class RegExprTest : public ::testing::Test {
 protected:
  void SetUp() override { CodePage::SetAnsi(949); }
  TVelRegExpr re;
};

// The three matches are "x=1" at 1 with length 3, then "yy=" with an empty second group (length
// 0), then "zzz=42" starting at 11.
TEST_F(RegExprTest, WalksMatchesAndSubExpressions) {
  ASSERT_TRUE(re.SetExpression("([a-z]+)=([0-9]*)"));
  const std::string text = "x=1, yy=, zzz=42";
  ASSERT_TRUE(re.Exec(text));
  EXPECT_EQ(re.MatchPos(), 1);
  EXPECT_EQ(re.MatchLen(), 3);
  EXPECT_EQ(re.SubExprMatchCount(), 2);
  EXPECT_EQ(re.Match(1), "x");
  ASSERT_TRUE(re.ExecNext());
  EXPECT_EQ(re.Match(), "yy=");
  EXPECT_EQ(re.MatchLen(2), 0);
  ASSERT_TRUE(re.ExecNext());
  EXPECT_EQ(re.MatchPos(), 11);
  EXPECT_EQ(re.Match(2), "42");
  EXPECT_FALSE(re.ExecNext());
  EXPECT_EQ(re.ErrorCode(), 0);
  // A group that took no part has no position.
  ASSERT_TRUE(re.SetExpression("a(x)?b"));
  ASSERT_TRUE(re.Exec("ab"));
  EXPECT_EQ(re.MatchPos(1), -1);
}

TEST_F(RegExprTest, CaseModeAndOffsetKeepLeftContext) {
  // The second argument decides folding: true lets "ABC" match "xabc", false does not.
  ASSERT_TRUE(re.SetExpression("ABC", true));
  EXPECT_TRUE(re.Exec("xabc"));
  ASSERT_TRUE(re.SetExpression("ABC", false));
  EXPECT_FALSE(re.Exec("xabc"));
  // Searching from an offset still sees the text before it.
  ASSERT_TRUE(re.SetExpression("(?<=x)b|^b"));
  // The offset 1 skips the 'x' for matching, but the lookbehind still sees it, so 'b' at 2
  // matches. The 'b' at 4 follows a blank and is not at the start of the text.
  ASSERT_TRUE(re.Exec("xb b", 1));
  EXPECT_EQ(re.MatchPos(), 2);
  EXPECT_FALSE(re.ExecNext());  // the third byte is not at the start of the text
}

TEST_F(RegExprTest, EmptyMatchesStepOverWholeDoubleByteCharacters) {
  ASSERT_TRUE(re.SetExpression("x*"));
  const std::string text = "\xB0\xA1" "a";  // a Hangul syllable, then 'a'
  std::vector<int> starts;
  if (re.Exec(text)) {
    do starts.push_back(re.MatchPos());
    while (re.ExecNext());
  }
  // Empty matches come at 1, 3 and 4. Byte 2 is passed over as the second half of the syllable,
  // and 4 lies just past the end.
  EXPECT_EQ(starts, (std::vector<int>{1, 3, 4}));
}

TEST_F(RegExprTest, CompileErrorHasCodeMessageAndOneBasedPosition) {
  EXPECT_FALSE(re.SetExpression("a(b"));
  EXPECT_GT(re.ErrorCode(), 0);
  EXPECT_FALSE(re.IsRunTimeError());
  EXPECT_EQ(re.CompilerErrorPos(), 4);  // just past the end of the three bytes
  std::string caption, text;
  ASSERT_TRUE(RegExprErrorMessage(re, caption, text));
  EXPECT_EQ(caption, "RegExpr Compilation Error");
  EXPECT_EQ(text, "RegExpr Compilation Error : missing closing parenthesis - Position : 4");
  EXPECT_FALSE(re.Exec("ab"));

  // A reversed range is also a compile error, reported at position 4.
  EXPECT_FALSE(re.SetExpression("[z-a]"));
  EXPECT_EQ(re.CompilerErrorPos(), 4);
  // A good expression clears the error.
  EXPECT_TRUE(re.SetExpression("ok"));
  EXPECT_FALSE(RegExprErrorMessage(re, caption, text));
}

TEST_F(RegExprTest, CatastrophicBacktrackingEndsWithRunTimeError) {
  ASSERT_TRUE(re.SetExpression("(a+)+$"));
  // 5000 'a' characters and a final '!' make the nested quantifier explode; Exec must stop with a
  // run-time error instead.
  const std::string line = std::string(5000, 'a') + "!";
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(re.Exec(line));
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_TRUE(re.IsRunTimeError());
  std::string caption, text;
  ASSERT_TRUE(RegExprErrorMessage(re, caption, text));
  EXPECT_EQ(caption, "RegExpr Error");
  EXPECT_EQ(text, "RegExpr Error : " + TVelRegExpr::ErrorMsg(re.ErrorCode()));
  // Not a timing test: only a guard that the limit, not the exponent, ended the match.
  EXPECT_LT(seconds, 30.0);
  // The same expression matches a line it can match.
  EXPECT_TRUE(re.Exec(std::string(100, 'a')));
  // A successful Exec after the failure resets the error code to 0.
  EXPECT_EQ(re.ErrorCode(), 0);
}

TEST_F(RegExprTest, PatternsOfTheProgramItselfCompileAndMatch) {
  ASSERT_TRUE(re.SetExpression("%[.0-9]*[dux]"));
  // The format pattern accepts "%03d" but not "%.2f", since 'f' is not among d, u or x.
  EXPECT_TRUE(re.Exec("n=%03d"));
  EXPECT_FALSE(re.Exec("%.2f"));
  const char* const link =
      "(([_a-zA-Z\\d\\-\\.]+@([_a-zA-Z\\d\\-]+(\\.[_a-zA-Z\\d\\-]+)+))|((?i)(FTP|HTTP)://"
      "([_a-z\\d\\-]+(\\.[_a-z\\d\\-]+)+)((/[ _a-z\\d\\-\\\\\\.]+)+)*))";
  ASSERT_TRUE(re.SetExpression(link)) << TVelRegExpr::ErrorMsg(re.ErrorCode());
  ASSERT_TRUE(re.Exec("mail john.doe@example.co.kr now"));
  EXPECT_EQ(re.Match(), "john.doe@example.co.kr");
  ASSERT_TRUE(re.Exec("see Http://WWW.Example.COM/Path/a b\\c.html"));
  EXPECT_EQ(re.MatchPos(), 5);
  ASSERT_TRUE(re.SetExpression("[(]([0-9]*):([0-9]*)[)]:"));
  ASSERT_TRUE(re.Exec("Unit1(12:3): unknown name"));
  EXPECT_EQ(re.Match(1), "12");
}

// Every call returns the same object, so all users of SharedRegExpr share one compiled expression.
TEST_F(RegExprTest, SharedEngineIsOneObject) { EXPECT_EQ(&SharedRegExpr(), &SharedRegExpr()); }

}  // namespace
