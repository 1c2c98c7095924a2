// Find and ReplaceAll on the editor model: caret and selection after a match, scopes, undo,
// Johab documents and expression errors reported through the editor's message interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelEditor.h"
#include "text/VelFind.h"

namespace {

class RecordingMessages : public IVelMessages {
 public:
  void ShowError(const std::string& text) override { shown.push_back(text); }
  void ShowWarning(const std::string& caption, const std::string& text) override {
    captions.push_back(caption);
    shown.push_back(text);
  }
  void ShowInformation(const std::string& text) override { shown.push_back(text); }
  bool Confirm(const std::string&) override { return false; }
  std::vector<std::string> shown;
  std::vector<std::string> captions;
};

class FindEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CodePage::SetAnsi(949);
    editor.SetMessages(&messages);
  }
  void Load(const std::vector<std::string>& lines) { editor.SetLines(lines); }
  std::vector<std::string> Text() const {
    std::vector<std::string> lines;
    for (int i = 0; i < editor.LineCount(); ++i) lines.push_back(editor.LineString(i));
    return lines;
  }
  // Each line with '+' before it when it continues the line above (a soft break).
  std::vector<std::string> Layout() const {
    std::vector<std::string> lines;
    for (int i = 0; i < editor.LineCount(); ++i)
      lines.push_back((editor.Lines().GetBreaked(i) ? "+" : "") + editor.LineString(i));
    return lines;
  }
  // Anchor, moving end and caret of the current selection.
  void ExpectSelection(TVelPoint anchor, TVelPoint moving, TVelPoint caret) {
    EXPECT_EQ(editor.SelAnchor(), anchor);
    EXPECT_EQ(editor.SelMovingEnd(), moving);
    EXPECT_EQ(editor.CaretXY(), caret);
  }

  TVelEditor editor;
  RecordingMessages messages;
};

TEST_F(FindEditorTest, ForwardMatchesLeaveTheCaretAfterTheMatch) {
  Load({"xab", "ab"});
  TVelFindOptions options;
  ASSERT_TRUE(editor.Find("ab", options));
  ExpectSelection({1, 0}, {3, 0}, {3, 0});
  ASSERT_TRUE(editor.Find("ab", options));
  ExpectSelection({0, 1}, {2, 1}, {2, 1});
  EXPECT_FALSE(editor.Find("ab", options));
  EXPECT_EQ(editor.CaretXY(), (TVelPoint{2, 1}));
  EXPECT_FALSE(editor.SelectAvail());
}

TEST_F(FindEditorTest, BackwardMatchesEndAtOrBeforeTheCaret) {
  Load({"xab", "ab"});
  editor.SetCaretXY({2, 1});
  TVelFindOptions options{afoBackward};
  ASSERT_TRUE(editor.Find("ab", options));  // the match that ends at the caret
  ExpectSelection({2, 1}, {0, 1}, {0, 1});
  ASSERT_TRUE(editor.Find("ab", options));
  ExpectSelection({3, 0}, {1, 0}, {1, 0});
  EXPECT_FALSE(editor.Find("ab", options));

  // The same with an expression: a match right before the caret and one on the last byte of
  // a line above are both found.
  Load({"b b", "xb"});
  editor.SetCaretXY({2, 1});
  options = {afoBackward, afoRegular};
  ASSERT_TRUE(editor.Find("b", options));
  ExpectSelection({2, 1}, {1, 1}, {1, 1});
  ASSERT_TRUE(editor.Find("b", options));
  ExpectSelection({3, 0}, {2, 0}, {2, 0});
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FindEditorTest, EmptyMatchesMoveOn) {
  Load({"ab", "cd", "ef"});
  TVelFindOptions options{afoRegular};
  // Each search starts where the last one stopped, so an empty match there is passed over.
  ASSERT_TRUE(editor.Find("^", options));
  EXPECT_EQ(editor.CaretXY(), (TVelPoint{0, 1}));
  ASSERT_TRUE(editor.Find("^", options));
  EXPECT_EQ(editor.CaretXY(), (TVelPoint{0, 2}));
  EXPECT_FALSE(editor.Find("^", options));
  Load({"ab", "cd"});
  ASSERT_TRUE(editor.Find("$", options));
  EXPECT_EQ(editor.CaretXY(), (TVelPoint{2, 0}));
  ASSERT_TRUE(editor.Find("$", options));
  EXPECT_EQ(editor.CaretXY(), (TVelPoint{2, 1}));
  EXPECT_FALSE(editor.Find("$", options));
  // Within a line an empty match moves on by a whole double-byte character.
  Load({"\xC7\xD1\xB1\xDB"});
  ASSERT_TRUE(editor.Find("q*", options));
  EXPECT_EQ(editor.CaretXY(), (TVelPoint{2, 0}));
  ASSERT_TRUE(editor.Find("q*", options));
  EXPECT_EQ(editor.CaretXY(), (TVelPoint{4, 0}));
  // Backwards the same.
  Load({"ab", "cd"});
  editor.SetCaretXY({2, 1});
  options = {afoRegular, afoBackward};
  ASSERT_TRUE(editor.Find("$", options));
  EXPECT_EQ(editor.CaretXY(), (TVelPoint{2, 0}));
  EXPECT_FALSE(editor.Find("$", options));
  // A real match right before the caret is still found.
  Load({"abb"});
  editor.SetCaretXY({3, 0});
  ASSERT_TRUE(editor.Find("b+", options));
  ExpectSelection({3, 0}, {1, 0}, {1, 0});
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FindEditorTest, WholeWordEntireAndMatchCase) {
  Load({"xab", "ab_c", "AB-c"});
  TVelFindOptions options{afoWholeWord};
  ASSERT_TRUE(editor.Find("ab", options));
  ExpectSelection({0, 2}, {2, 2}, {2, 2});

  options = {afoEntire, afoMatchCase};
  ASSERT_TRUE(editor.Find("ab", options));
  EXPECT_FALSE(options.Contains(afoEntire));  // the next call goes on from the match
  ExpectSelection({1, 0}, {3, 0}, {3, 0});
  ASSERT_TRUE(editor.Find("ab", options));
  EXPECT_EQ(editor.CaretXY(), (TVelPoint{2, 1}));
  EXPECT_FALSE(editor.Find("ab", options));  // 'AB' differs in case

  options = {afoEntire, afoBackward};
  ASSERT_TRUE(editor.Find("ab", options));
  ExpectSelection({2, 2}, {0, 2}, {0, 2});
  EXPECT_FALSE(editor.Find("", options));
}

TEST_F(FindEditorTest, ColumnsCountTabsAndDoubleByteCharacters) {
  editor.SetTabSize(4);
  Load({"\t\xC7\xD1\xB1\xDB ab"});  // tab, two Hangul syllables, blank, 'ab'
  TVelFindOptions options;
  ASSERT_TRUE(editor.Find("ab", options));
  ExpectSelection({9, 0}, {11, 0}, {11, 0});
  options = {afoEntire};
  ASSERT_TRUE(editor.Find("\xB1\xDB", options));
  ExpectSelection({6, 0}, {8, 0}, {8, 0});
}

TEST_F(FindEditorTest, ReplaceAllGoesOnAfterEachInsertion) {
  Load({"aaa", "bab"});
  EXPECT_EQ(editor.ReplaceAll("a", "aa", {}, aersEntire), 4);
  EXPECT_EQ(Text(), (std::vector<std::string>{"aaaaaa", "baab"}));
  EXPECT_TRUE(editor.Modified());
  editor.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"aaa", "bab"}));
  EXPECT_FALSE(editor.CanUndo());
}

TEST_F(FindEditorTest, ReplaceAllUnderWordWrapRewrapsAndUndoesExactly) {
  // Each replaced paragraph is wrapped anew, and undo gives back text and layout.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* find;
    const char* replace;
    TVelEditorReplaceScope scope;
    TVelPoint caret;
    int count;
  } const cases[] = {
      {"longer", {"aaa bbb aaa bbb aaa bbb", "aaa"}, "aaa", "cccccc", aersEntire, {0, 0}, 4},
      {"shorter", {"aaaaaa bbb aaaaaa bbb", "x aaaaaa"}, "aaaaaa", "c", aersEntire, {0, 0}, 3},
      {"from a continuation line", {"aaa bbb aaa bbb aaa bbb", "aaa"}, "bbb", "dddddddd", aersFromCursor,
       {0, 1}, 2},
      {"whole paragraph removed", {"x", "aaa aaa aaa aaa", "y"}, "aaa ?", "", aersEntire, {0, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor.SetWordWrap(false);
    editor.SetColumnCount(10);
    Load(c.lines);
    editor.SetWordWrap(true);
    const std::vector<std::string> before = Layout();
    editor.SetCaretXY(c.caret);
    const TVelFindOptions options = std::string(c.find).find('?') != std::string::npos
                                        ? TVelFindOptions{afoRegular} : TVelFindOptions{};
    EXPECT_EQ(editor.ReplaceAll(c.find, c.replace, options, c.scope), c.count);
    const std::vector<std::string> after = Layout();
    // The same text loaded and wrapped afresh has the same layout.
    std::string joined;
    for (const std::string& line : after) joined += line[0] == '+' ? line.substr(1) : "\n" + line;
    TVelEditor fresh;
    fresh.SetColumnCount(10);
    fresh.SetText(joined.substr(1));
    fresh.SetWordWrap(true);
    std::vector<std::string> freshLayout;
    for (int i = 0; i < fresh.LineCount(); ++i)
      freshLayout.push_back((fresh.Lines().GetBreaked(i) ? "+" : "") + fresh.LineString(i));
    EXPECT_EQ(after, freshLayout);
    editor.Undo();
    EXPECT_EQ(Layout(), before);
    EXPECT_FALSE(editor.CanUndo());
    editor.Redo();
    EXPECT_EQ(Layout(), after);
  }
  // The reported case, line by line.
  editor.SetWordWrap(false);
  Load({"aaa bbb aaa bbb aaa bbb", "aaa"});
  editor.SetWordWrap(true);
  editor.ReplaceAll("aaa", "cccccc", {}, aersEntire);
  EXPECT_EQ(Layout(), (std::vector<std::string>{"cccccc ", "+bbb ", "+cccccc ", "+bbb ", "+cccccc bbb", "cccccc"}));
  editor.Undo();
  EXPECT_EQ(Layout(), (std::vector<std::string>{"aaa bbb ", "+aaa bbb ", "+aaa bbb", "aaa"}));
}

TEST_F(FindEditorTest, ReplaceAllScopes) {
  struct Case {
    const char* name;
    TVelEditorReplaceScope scope;
    TVelBlockMode mode;
    TVelPoint anchor, moving, caret;
    std::vector<std::string> expected;
    int count;
  } const cases[] = {
      {"entire", aersEntire, abmLine, {1, 1}, {1, 1}, {1, 1}, {"bbbb", "bbbb", "bbbb"}, 12},
      {"from cursor", aersFromCursor, abmLine, {2, 1}, {2, 1}, {2, 1}, {"aaaa", "aabb", "bbbb"}, 6},
      {"no selection acts from cursor", aersSelectedBlock, abmLine, {1, 2}, {1, 2}, {1, 2},
       {"aaaa", "aaaa", "abbb"}, 3},
      {"line block", aersSelectedBlock, abmLine, {2, 0}, {1, 2}, {1, 2}, {"aabb", "bbbb", "baaa"}, 7},
      {"column block", aersSelectedBlock, abmColumn, {3, 2}, {1, 0}, {1, 0},
       {"abba", "abba", "abba"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({"aaaa", "aaaa", "aaaa"});
    editor.SetBlockMode(c.mode);
    editor.SetSelStart(c.anchor);
    editor.SetSelEnd(c.moving);
    editor.SetCaretXY(c.caret);
    const int undoBefore = editor.UndoList().Count();
    EXPECT_EQ(editor.ReplaceAll("a", "b", {}, c.scope), c.count);
    EXPECT_EQ(Text(), c.expected);
    // Caret and selection stay; one undo restores every line and the selection.
    EXPECT_EQ(editor.CaretXY(), c.caret);
    EXPECT_EQ(editor.SelAnchor(), c.anchor);
    editor.Undo();
    EXPECT_EQ(Text(), (std::vector<std::string>{"aaaa", "aaaa", "aaaa"}));
    EXPECT_EQ(editor.UndoList().Count(), undoBefore);
    EXPECT_EQ(editor.SelAnchor(), c.anchor);
    EXPECT_EQ(editor.SelMovingEnd(), c.moving);
  }
}

TEST_F(FindEditorTest, ReplaceAllWholeWordAndExpressions) {
  Load({"ab ab_c ab-c xab", "id1 id22 x", "\xC7\xD1\xB1\xDB"});
  EXPECT_EQ(editor.ReplaceAll("AB", "Z", {afoWholeWord}, aersEntire), 2);
  EXPECT_EQ(editor.LineString(0), "Z ab_c Z-c xab");
  EXPECT_EQ(editor.ReplaceAll("id[0-9]+", "$0", {afoRegular}, aersEntire), 2);
  EXPECT_EQ(editor.LineString(1), "$0 $0 x");  // replacement taken literally
  // Empty matches move on by whole characters and never split a syllable.
  EXPECT_EQ(editor.ReplaceAll("q*", "-", {afoRegular}, aersEntire), 15 + 8 + 3);
  EXPECT_EQ(editor.LineString(2), "-\xC7\xD1-\xB1\xDB-");
  // The word test sees the line as replaced so far: once 'ab' became '.', '-x' is a word.
  Load({"ab-x"});
  EXPECT_EQ(editor.ReplaceAll("ab|-x", ".", {afoRegular, afoWholeWord}, aersEntire), 2);
  EXPECT_EQ(editor.LineString(0), "..");
  Load({"x-ab"});
  EXPECT_EQ(editor.ReplaceAll("[x-]", "", {afoRegular}, aersEntire), 2);
  EXPECT_EQ(editor.LineString(0), "ab");
}

TEST_F(FindEditorTest, ReplaceAllRefusals) {
  Load({"aaa", "aaa"});
  editor.SetOption(aeoReadOnly, true);
  EXPECT_EQ(editor.ReplaceAll("a", "b", {}, aersEntire), 0);
  editor.SetOption(aeoReadOnly, false);
  editor.LockLine(0, true);
  EXPECT_EQ(editor.ReplaceAll("a", "b", {}, aersEntire), 0);  // the caret line is locked
  EXPECT_EQ(editor.ReplaceAll("", "b", {}, aersEntire), 0);
  EXPECT_EQ(Text(), (std::vector<std::string>{"aaa", "aaa"}));
  // A locked line elsewhere is left alone.
  editor.SetCaretXY({0, 1});
  EXPECT_EQ(editor.ReplaceAll("a", "b", {}, aersEntire), 3);
  EXPECT_EQ(Text(), (std::vector<std::string>{"aaa", "bbb"}));
  EXPECT_FALSE(editor.CanRedo());
}

TEST_F(FindEditorTest, ExpressionErrorIsReportedOncePerCall) {
  Load(std::vector<std::string>(50, "ab(c"));
  TVelFindOptions options{afoRegular};
  EXPECT_FALSE(editor.Find("b(c", options));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], "RegExpr Compilation Error : missing closing parenthesis - Position : 4");
  EXPECT_EQ(messages.captions, (std::vector<std::string>{"RegExpr Compilation Error"}));
  EXPECT_EQ(editor.ReplaceAll("b(c", "x", {afoRegular}, aersEntire), 0);
  EXPECT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(editor.LineString(0), "ab(c");

  // A pattern that backtracks without end: an error on the first line, one report, no freeze.
  Load(std::vector<std::string>(50, std::string(3000, 'a') + "!"));
  EXPECT_EQ(editor.ReplaceAll("(a+)+$", "x", {afoRegular}, aersEntire), 0);
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown[2].rfind("RegExpr Error : ", 0), 0u) << messages.shown[2];
  EXPECT_EQ(messages.captions[2], "RegExpr Error");
  EXPECT_FALSE(editor.CanUndo());
  options = {afoRegular};
  EXPECT_FALSE(editor.Find("(a+)+$", options));
  EXPECT_EQ(messages.shown.size(), 4u);
}

TEST_F(FindEditorTest, JohabDocumentIsSearchedWithAWansungPattern) {
  const std::string hangul = "\xC7\xD1\xB1\xDB";  // two syllables in Wansung
  Load({"x " + hangul + " y"});
  editor.SetHanguelCodeType(aectJohab);
  ASSERT_NE(editor.LineString(0), "x " + hangul + " y");
  TVelFindOptions options;
  ASSERT_TRUE(editor.Find(hangul, options));
  ExpectSelection({2, 0}, {6, 0}, {6, 0});
  EXPECT_EQ(editor.ReplaceAll(hangul, "\xB0\xA1", {}, aersEntire), 1);
  EXPECT_EQ(editor.LineString(0), "x " + ConvertHangulCode("\xB0\xA1", ToJohab) + " y");
}

}  // namespace
