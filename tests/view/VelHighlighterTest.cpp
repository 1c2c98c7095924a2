#include "view/VelHighlighter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "SyntaxTestUtil.h"
#include "text/VelEditorStrings.h"

namespace {

struct Doc {
  TVelEditorStrings lines;
  TVelSyntax syntax;
  TVelHighlighter hl{lines, syntax, 4};
  explicit Doc(const std::vector<std::string>& text) {
    testutil::MakeCLike(syntax);
    for (const auto& l : text) lines.Add(l);
  }
  // Paints lines first..last the way the editor does: start state, then each row in order.
  void Paint(int first, int last) {
    TVelScanState st = hl.StartState(first);
    for (int i = first; i <= last && i < lines.Count(); ++i) st = hl.ScanLine(i, st);
  }
};

std::vector<std::string> Filler(int count, const std::string& text = "int x = 1;") {
  return std::vector<std::string>(count, text);
}

}  // namespace

TEST(VelHighlighter, StoresEndStatePerLineAndEmptyLinesPassItOn) {
  Doc d({"a /* b", "", "c */ d", "e"});
  d.Paint(0, 3);
  EXPECT_EQ(d.hl.StoredState(0), (TVelScanState{true, 1}));
  EXPECT_EQ(d.hl.StoredState(1), (TVelScanState{true, 1}));
  EXPECT_EQ(d.hl.StoredState(2), (TVelScanState{false, 0}));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(d.lines.GetParsed(i));
  // Tabs are expanded before scanning, so run offsets are display columns.
  d.lines.SetStrings(3, "\tint");
  d.hl.ScanLine(3, {});
  ASSERT_EQ(d.syntax.Tokens().size(), 2u);
  EXPECT_EQ(d.syntax.Tokens()[1].Start, 4);
  EXPECT_EQ(d.syntax.Tokens()[1].Text, "int");
}

TEST(VelHighlighter, JumpScansOnlyTheLinesBetweenTheLastParsedLineAndTheTarget) {
  std::vector<std::string> text = Filler(1100);
  text[10] = "/* open";
  Doc d(text);
  d.Paint(0, 39);
  d.hl.ResetCounter();
  const TVelScanState st = d.hl.StartState(1000);
  EXPECT_EQ(d.hl.ScannedLines(), 960);  // lines 40..999, once
  EXPECT_EQ(st, (TVelScanState{true, 1}));
  d.hl.ResetCounter();
  d.hl.StartState(1000);
  EXPECT_EQ(d.hl.ScannedLines(), 0);  // line 999 is parsed now
  // From nothing painted: scans from line 0.
  Doc fresh(Filler(50));
  fresh.hl.StartState(30);
  EXPECT_EQ(fresh.hl.ScannedLines(), 30);
  EXPECT_EQ(fresh.hl.StartState(0), TVelScanState{});
  EXPECT_EQ(fresh.hl.StartState(5000), TVelScanState{});
}

// A jump passes most lines on without tokenising them; the states it stores must be the
// ones a scan of every line gives, whatever the delimiters look like.
TEST(VelHighlighter, JumpStoresTheStatesAScanOfEveryLineGives) {
  struct Case {
    const char* name;
    const char* start1;
    const char* end1;
    const char* start2;
    const char* end2;
  };
  const Case cases[] = {
      {"C", "/*", "*/", "", ""},
      {"two pairs with no byte in common", "{", "}", "(*", "*)"},
      {"a blank inside, which tab expansion can make", "< !", "! >", "", ""},
      {"the second pair only", "", "", "<!--", "-->"},
  };
  const std::vector<std::string> kinds = {"int a; // /* in a line comment",
                                          "s = \"/* in a string\";",
                                          "a /* b",
                                          "c */ d",
                                          "",
                                          "ab<\t! x",  // the tab is one blank here: "ab< ! x"
                                          "p < ! q",
                                          "! > y",
                                          "{ x",
                                          "} y (* z",
                                          "*) w",
                                          "plain text",
                                          "2*3/4 + (a)",
                                          "\t\tindented",
                                          "/**/ /*",
                                          "*/*/",
                                          "{ { } }",
                                          "< ! < ! ! >",
                                          "<!-- x",
                                          "y --> z"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> text;
    unsigned seed = 7;
    for (int i = 0; i < 3000; ++i) {
      seed = seed * 1103515245u + 12345u;
      text.push_back(kinds[(seed >> 16) % kinds.size()]);
    }
    Doc d(text), fresh(text), reference(text);
    for (Doc* doc : {&d, &fresh, &reference}) {
      doc->syntax.SetBlockCommentStart1(c.start1);
      doc->syntax.SetBlockCommentEnd1(c.end1);
      doc->syntax.SetBlockCommentStart2(c.start2);
      doc->syntax.SetBlockCommentEnd2(c.end2);
      doc->syntax.Rebuild();
    }
    std::vector<TVelScanState> expected;
    TVelScanState st;
    for (const std::string& line : text) expected.push_back(st = reference.hl.ScanText(line, st));
    const auto inComment = std::count_if(expected.begin(), expected.end(), [](const TVelScanState& e) { return e.InComment; });
    ASSERT_GT(inComment, 100);  // the mix really opens and closes comments
    ASSERT_LT(inComment, 2900);
    d.Paint(0, 9);
    EXPECT_EQ(d.hl.StartState(2999), expected[2998]);
    for (int i = 0; i < 2999; ++i) {
      ASSERT_TRUE(d.lines.GetParsed(i)) << i;
      ASSERT_EQ(d.hl.StoredState(i), expected[static_cast<size_t>(i)]) << "line " << i << ": " << text[static_cast<size_t>(i)];
    }
    for (int line : {1, 500, 2999}) EXPECT_EQ(fresh.hl.PeekStartState(line), expected[static_cast<size_t>(line - 1)]);
  }
}

TEST(VelHighlighter, PeekStartStateLeavesAttributesAlone) {
  Doc d({"/* a", "b", "c"});
  EXPECT_EQ(d.hl.PeekStartState(2), (TVelScanState{true, 1}));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(d.lines.GetParsed(i));
}

TEST(VelHighlighter, EditRescansOnlyAsFarAsTheStateChanges) {
  Doc d(Filler(200));
  d.Paint(0, 199);
  d.hl.ResetCounter();
  // An edit that keeps the end state: only the line itself.
  d.lines.SetStrings(50, "int y = 2;");
  EXPECT_EQ(d.hl.LinesChanged(50, 50), 50);
  EXPECT_EQ(d.hl.ScannedLines(), 1);

  // Opening a comment: every following parsed line changes state.
  d.hl.ResetCounter();
  d.lines.SetStrings(100, "int y; /* open");
  EXPECT_EQ(d.hl.LinesChanged(100, 100), 199);
  EXPECT_EQ(d.hl.ScannedLines(), 100);
  EXPECT_EQ(d.hl.StoredState(199), (TVelScanState{true, 1}));

  // Closing it again: everything below changes back.
  d.hl.ResetCounter();
  d.lines.SetStrings(120, "*/ int z;");
  EXPECT_EQ(d.hl.LinesChanged(120, 120), 199);
  EXPECT_EQ(d.hl.StoredState(130), TVelScanState{});

  // Removing the opener of a closed comment: the scan stops at the closer's line, where the
  // state agrees with what was stored before.
  d.hl.ResetCounter();
  d.lines.SetStrings(100, "int y;");
  EXPECT_EQ(d.hl.LinesChanged(100, 100), 120);
  EXPECT_EQ(d.hl.ScannedLines(), 21);
  EXPECT_EQ(d.hl.StoredState(110), TVelScanState{});
  // Stored states are what a full scan from the top gives.
  Doc check(std::vector<std::string>(200, ""));
  for (int i = 0; i < 200; ++i) check.lines.SetStrings(i, d.lines.Strings(i));
  check.Paint(0, 199);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(check.hl.StoredState(i), d.hl.StoredState(i)) << i;
}

TEST(VelHighlighter, InsertedAndDeletedLinesAreRescannedWithTheirNewNeighbours) {
  Doc d(Filler(30));
  d.Paint(0, 29);
  d.lines.Insert(5, "/* opened");
  d.lines.Insert(6, "still inside");
  d.hl.ResetCounter();
  d.hl.LinesChanged(5, 6);
  EXPECT_EQ(d.hl.StoredState(31), (TVelScanState{true, 1}));
  EXPECT_EQ(d.hl.ScannedLines(), 27);
  // Deleting the opener: the line now at 5 gets the state of line 4 as its start.
  d.lines.DeleteLines(5, 1);
  d.hl.ResetCounter();
  d.hl.LinesChanged(5, 4);
  EXPECT_EQ(d.hl.StoredState(5), TVelScanState{});
  EXPECT_EQ(d.hl.StoredState(30), TVelScanState{});
}

TEST(VelHighlighter, ChangesBelowThePaintedRegionWaitForPainting) {
  Doc d(Filler(100));
  d.Paint(0, 20);
  d.lines.SetStrings(60, "/* x");
  d.hl.ResetCounter();
  EXPECT_EQ(d.hl.LinesChanged(60, 60), 59);
  EXPECT_EQ(d.hl.ScannedLines(), 0);
  EXPECT_FALSE(d.lines.GetParsed(60));
  EXPECT_EQ(d.hl.StartState(61), (TVelScanState{true, 1}));
}
