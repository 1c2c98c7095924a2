/*
 * Checks how a tool's output lines become jump targets. ParseToolMessageLine matches a line
 * against the tool's FileRegExpr using the given TVelRegExpr and takes the file, line and column
 * from numbered sub-expressions, passing the file name to a search callback. The fixture sets code
 * page 949 and a callback that answers "/found/<name>", so each result shows whether the callback
 * ran. FindToolMessageLine steps between message lines, and SearchToolFile and FindProgramOnPath
 * look for files in folders and for programs on the path.
 */
#include "tools/ToolMessages.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../extensions/TempDir.h"
#include "text/CodePage.h"
#include "text/VelRegExpr.h"
#include "tools/VelEditorTools.h"

namespace {

// Sub-expression number 0 means that value is not taken; the cases show the column then defaults
// to 1.
TVelToolItem Tool(const std::string& expression, int file, int line, int column) {
  TVelToolItem tool;
  tool.FileRegExpr = expression;
  tool.SubExprNoForFile = file;
  tool.SubExprNoForLine = line;
  tool.SubExprNoForColumn = column;
  return tool;
}

class ToolMessagesTest : public ::testing::Test {
 protected:
  // The output lines in the Korean test are code-page 949 bytes, so the ANSI page is set before
  // each test.
  void SetUp() override { CodePage::SetAnsi(949); }
  // Every name is "found" as /found/<name>.
  TToolMessage Parse(std::string_view line, const TVelToolItem* tool) {
    return ParseToolMessageLine(line, tool, engine, [](const std::string& name) { return "/found/" + name; });
  }
  // One engine is shared by all calls in a test; the bad-expression test reads its ErrorCode after
  // a failed compile.
  TVelRegExpr engine;
};

TEST_F(ToolMessagesTest, SubExpressionsGiveFileLineAndColumn) {
  struct Case {
    const char* line;
    TVelToolItem tool;
    bool isMessage;
    std::string file;
    int lineNo, column;
  };
  const Case cases[] = {
      {"main.c(12): error", Tool("^(.+)\\((\\d+)\\)", 1, 2, 0), true, "/found/main.c", 12, 1},
      {"a.c:3:14: error: x", Tool("^([^:]+):(\\d+):(\\d+):", 1, 2, 3), true, "/found/a.c", 3, 14},
      // numbers beyond the sub-expressions, or text that is no number
      {"a.c:3:14: error", Tool("^([^:]+):(\\d+):(\\d+):", 4, 9, 7), true, "", 0, 1},
      {"a.c:x:14: error", Tool("^([^:]+):(\\w+):", 1, 2, 0), true, "/found/a.c", 0, 1},
      {"note: nothing here", Tool("^([^:]+):(\\d+):", 1, 2, 0), false, "", 0, 1},
      {"a.c:3:", Tool("", 1, 2, 0), false, "", 0, 1},
  };
  for (const Case& k : cases) {
    const TToolMessage m = Parse(k.line, &k.tool);
    EXPECT_EQ(m.IsMessage, k.isMessage) << k.line;
    EXPECT_EQ(m.FileName, k.file) << k.line;
    EXPECT_EQ(m.Line, k.lineNo) << k.line;
    EXPECT_EQ(m.Column, k.column) << k.line;
  }
  // A null tool gives no message.
  EXPECT_FALSE(Parse("a.c:1:", nullptr).IsMessage);
}

TEST_F(ToolMessagesTest, KoreanFileNamesAndBadExpressions) {
  // output lines are code-page bytes; the file name reaches the search as UTF-8
  std::string seen;
  const TVelToolItem tool = Tool("^(.+):(\\d+):", 1, 2, 0);
  // The line is first converted from UTF-8 to CP949, so the name must be converted back before it
  // reaches the callback; the callback stores the name in seen and returns it.
  const TToolMessage m = ParseToolMessageLine(CodePage::Ansi().FromUtf8("한글.c:5: 오류"), &tool, engine,
                                              [&](const std::string& name) { return seen = name; });
  EXPECT_EQ(seen, "한글.c");
  EXPECT_EQ(m.Line, 5);
  const TVelToolItem bad = Tool("^(unclosed", 1, 0, 0);
  // An expression that does not compile gives no message and leaves a nonzero error code in the
  // engine.
  EXPECT_FALSE(Parse("unclosed", &bad).IsMessage);
  EXPECT_NE(engine.ErrorCode(), 0);
}

TEST_F(ToolMessagesTest, NextAndPreviousMessageLines) {
  const std::vector<bool> message = {false, true, false, false, true, false};
  auto is = [&](int i) { return static_cast<bool>(message[static_cast<size_t>(i)]); };
  // The search starts after the given line and returns -1 when no message lies further in that
  // direction; it does not wrap around.
  EXPECT_EQ(FindToolMessageLine(6, 0, true, is), 1);
  EXPECT_EQ(FindToolMessageLine(6, 1, true, is), 4);
  EXPECT_EQ(FindToolMessageLine(6, 4, true, is), -1);
  EXPECT_EQ(FindToolMessageLine(6, 5, false, is), 4);
  EXPECT_EQ(FindToolMessageLine(6, 4, false, is), 1);
  EXPECT_EQ(FindToolMessageLine(6, 1, false, is), -1);
  EXPECT_EQ(FindToolMessageLine(6, -1, true, is), 1);  // from above the first line
}

TEST_F(ToolMessagesTest, FilesAreFoundInTheFoldersInOrder) {
  testutil::TempDir a, b;
  std::ofstream((b / "x.c").string()) << "";
  std::ofstream((a / "y.c").string()) << "";
  // An empty folder entry is allowed. x.c exists only in b and y.c only in a, so each lookup must
  // go on past folders that lack the file.
  const std::vector<std::string> folders = {"", a.Path().string(), b.Path().string()};
  EXPECT_EQ(SearchToolFile("x.c", folders), (b / "x.c").string());
  // The result names a's y.c without the leading "./".
  EXPECT_EQ(SearchToolFile("./y.c", folders), (a / "y.c").string());
  EXPECT_EQ(SearchToolFile("z.c", folders), "");
  // An absolute name that exists comes back as it is, even with no folders.
  EXPECT_EQ(SearchToolFile((b / "x.c").string(), {}), (b / "x.c").string());
  // An absolute name that does not exist gives an empty string.
  EXPECT_EQ(SearchToolFile((b / "none.c").string(), folders), "");
  // This check depends on sh being on PATH where the tests run.
  EXPECT_EQ(FindProgramOnPath("sh").empty(), false);
  EXPECT_EQ(FindProgramOnPath("no-such-program-here"), "");
}

}  // namespace
