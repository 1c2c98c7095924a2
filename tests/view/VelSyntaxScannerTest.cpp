#include <gtest/gtest.h>

#include "SyntaxTestUtil.h"
#include "view/VelSyntax.h"

using testutil::Picture;

namespace {

struct Scan {
  std::string picture;
  bool inComment;
  int depth;
};

Scan ScanOne(TVelSyntax& s, const std::string& line, bool inComment = false, int depth = 0) {
  s.ParseLine(line, inComment, depth);
  std::string concatenated;
  for (const auto& r : s.Tokens()) concatenated += r.Text;
  EXPECT_EQ(concatenated, line) << "runs must give the line back";
  return {Picture(s.Tokens()), inComment, depth};
}

}  // namespace

TEST(VelSyntaxScanner, CommentAcrossLinesKeepsStateInTwoValues) {
  TVelSyntax s;
  testutil::MakeCLike(s);
  Scan a = ScanOne(s, "a /* b");
  EXPECT_EQ(a.picture, "a|- ~  |- ~ /*|C ~  b|C");
  EXPECT_TRUE(a.inComment);
  EXPECT_EQ(a.depth, 1);
  Scan b = ScanOne(s, "c */ d", a.inComment, a.depth);
  EXPECT_EQ(b.picture, "c |C ~ */|C ~  |- ~ d|-");
  EXPECT_FALSE(b.inComment);
  EXPECT_EQ(b.depth, 0);
}

TEST(VelSyntaxScanner, TokenRules) {
  struct Case {
    const char* line;
    const char* picture;
  };
  const Case cases[] = {
      // a second opener inside a comment is comment text; the first closer ends it
      {"/* x /* y */ z", "/*|C ~  x /* y |C ~ */|C ~  |- ~ z|-"},
      // a closer outside any comment looks normal and changes nothing
      {"a */ b", "a|- ~  |- ~ */|- ~  |- ~ b|-"},
      // two strings joined by a plus, each with both quotes
      {"\"ab\"+\"c\"", "\"ab\"|S ~ +|O ~ \"c\"|S"},
      // unclosed string runs to the end of the line, no escape character
      {"x = \"a\\\"b", "x|- ~  |- ~ =|O ~  |- ~ \"a\\\"|S ~ b|-"},
      {"0x1F", "0x1F|N"},
      {"0xZ", "0xZ|-"},  // the text "0x" and the word 'Z' share a look
      {"a 0x", "a|- ~  |- ~ 0x|-"},
      {"1.2.3 1e5", "1.2.3|N ~  |- ~ 1|N ~ e5|-"},
      {"// a /* b", "// a /* b|C"},
      {"int x;", "int|K1 ~  |- ~ x|- ~ ;|O"},
      {"#include <a.h>", "#include|K3 ~  |- ~ <|O ~ a.h|- ~ >|O"},
      // operator runs match only as a whole
      {"a+=b", "a|- ~ +=|- ~ b|-"},
      {"a==b", "a|- ~ ==|O ~ b|-"},
      // brackets are their own tokens
      {"f(x)[1]", "f|- ~ (|- ~ x|- ~ )[|- ~ 1|N ~ ]|-"},
      // blanks and tabs are one space run
      {" \t x", " \t |- ~ x|-"},
      // words keep '_' and digits; Hangul bytes stay inside words
      {"my_var2 \xB0\xA1\xB3\xAA_x", "my_var2|- ~  |- ~ \xB0\xA1\xB3\xAA_x|-"},
      // an operator run stops where a comment opener begins
      {"a=//x", "a|- ~ =|O ~ //x|C"},
      {"a=/*x*/b", "a|- ~ =|O ~ /*|C ~ x|C ~ */|C ~ b|-"},
  };
  TVelSyntax s;
  testutil::MakeCLike(s);
  for (const Case& c : cases) {
    Scan r = ScanOne(s, c.line);
    EXPECT_EQ(r.picture, c.picture) << c.line;
    EXPECT_FALSE(r.inComment) << c.line;
  }
}

TEST(VelSyntaxScanner, UnclosedStringEndsAtLineEnd) {
  TVelSyntax s;
  testutil::MakeCLike(s);
  Scan r = ScanOne(s, "s = \"open /* not a comment");
  EXPECT_EQ(r.picture, "s|- ~  |- ~ =|O ~  |- ~ \"open /* not a comment|S");
  EXPECT_FALSE(r.inComment);
}

TEST(VelSyntaxScanner, EmptyLinePassesStateThrough) {
  TVelSyntax s;
  testutil::MakeCLike(s);
  bool inComment = true;
  int depth = 1;
  s.ParseLine("", inComment, depth);
  EXPECT_TRUE(s.Tokens().empty());
  EXPECT_TRUE(inComment);
  EXPECT_EQ(depth, 1);
}

TEST(VelSyntaxScanner, StoredDepthNeedsAsManyClosersAndNeverWraps) {
  TVelSyntax s;
  testutil::MakeCLike(s);
  Scan r = ScanOne(s, "a */ b */ c", true, 2);
  EXPECT_EQ(r.picture, "a |C ~ */|C ~  b |C ~ */|C ~  |- ~ c|-");
  EXPECT_FALSE(r.inComment);
  EXPECT_EQ(r.depth, 0);
  // In a comment with depth 0 (set from outside) a closer ends it instead of wrapping to 255.
  r = ScanOne(s, "x */ y", true, 0);
  EXPECT_FALSE(r.inComment);
  EXPECT_EQ(r.depth, 0);
  EXPECT_EQ(r.picture, "x |C ~ */|C ~  |- ~ y|-");
  // A negative depth given by a caller counts as 0.
  r = ScanOne(s, "/* a", false, -5);
  EXPECT_EQ(r.depth, 1);
}

TEST(VelSyntaxScanner, EitherCloserEndsEitherCommentAndCloser1IsSearchedFirst) {
  TVelSyntax s;
  s.SetBlockCommentStart1("{");
  s.SetBlockCommentEnd1("}");
  s.SetBlockCommentStart2("(*");
  s.SetBlockCommentEnd2("*)");
  s.Rebuild();
  Scan r = ScanOne(s, "{ a *) b } c");
  EXPECT_EQ(r.picture, "{|C ~  a *) b |C ~ }|C ~  |- ~ c|-");
  r = ScanOne(s, "(* a *) b");
  EXPECT_EQ(r.picture, "(*|C ~  a |C ~ *)|C ~  |- ~ b|-");
}

TEST(VelSyntaxScanner, LongStringCharNeverMatchesAndDelimiterRunsSkipSpecials) {
  TVelSyntax s;
  s.SetStringChar("''");
  s.Rebuild();
  EXPECT_EQ(ScanOne(s, "'a'").picture, "'a'|-");
  // Without operators, a run of plain delimiters is one text token that stops at '.'.
  TVelSyntax d;
  EXPECT_EQ(ScanOne(d, "a!?.b").picture, "a!?.b|-");
  d.SetKeyword(1, {"!?"});
  EXPECT_EQ(ScanOne(d, "a!?.b").picture, "a|- ~ !?|K1 ~ .b|-");
}

TEST(VelSyntaxScanner, NextTokenReportsKindTextAndPosition) {
  TVelSyntax s;
  testutil::MakeCLike(s);
  struct Step {
    TVelTokenKind kind;
    const char* text;
  };
  const Step steps[] = {{stkText, "x"}, {stkSpace, " "}, {stkOperator, "="}, {stkSpace, " "},
                        {stkNumber, "0x1f"}, {stkBracket, "("}, {stkStringQuote, "\""}, {stkText, "s"},
                        {stkStringQuote, "\""}, {stkCommentStart, "/*"}};
  const std::string line = "x = 0x1f(\"s\"/*";
  int pos = 1;
  for (const Step& st : steps) {
    EXPECT_EQ(s.NextToken(line, pos), st.kind) << st.text;
    EXPECT_EQ(s.TokenText(), st.text);
  }
  EXPECT_EQ(pos, static_cast<int>(line.size()) + 1);
}

TEST(VelSyntaxScanner, MergesNeighboursOfSameLookAndKind) {
  TVelSyntax s;
  testutil::MakeCLike(s);
  // ")(" are two bracket tokens with the default look: one run
  Scan r = ScanOne(s, "f)(");
  ASSERT_EQ(s.Tokens().size(), 2u);
  EXPECT_EQ(r.picture, "f|- ~ )(|-");
  EXPECT_EQ(s.Tokens()[1].Kind, stkBracket);
  EXPECT_EQ(s.Tokens()[1].Start, 1);
}
