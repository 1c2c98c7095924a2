#include "tools/ToolOutput.h"

#include <gtest/gtest.h>

#include "app/VelMultiLanguage.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"

namespace {

class ToolOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CodePage::SetAnsi(949);
    lang.ConfigureEditorLanguages();
    lang.SetLanguageFolder(std::string(QE_SOURCE_DIR) + "/data/Languages/");
    lang.LoadLanguage(0);
    SetMessageCatalogue(&lang);
  }
  void TearDown() override { SetMessageCatalogue(nullptr); }
  static std::string Ansi(const std::string& utf8) { return CodePage::Ansi().FromUtf8(utf8); }

  // Feeds the pieces one after another, taking the text after each, then the end.
  static std::string Decode(const std::vector<std::string>& pieces) {
    TToolOutputDecoder decoder;
    std::string out;
    for (const std::string& piece : pieces) {
      decoder.Feed(piece);
      out += decoder.Take(false) + "|";
    }
    return out + decoder.Take(true);
  }
  TVelMultiLanguage lang;
};

TEST_F(ToolOutputTest, HeaderAndTrailerFrameTheRun) {
  const std::string dashes(80, '-');
  EXPECT_EQ(ToolOutputHeader("/bin/echo hi"), dashes + "\n" + Ansi("실행: /bin/echo hi") + "\n" + dashes + "\n\n");
  EXPECT_EQ(ToolOutputTrailer(3, false),
            "\n" + dashes + "\n" + Ansi("종료 코드: 3") + "\n" + Ansi("실행을 마쳤습니다.") + "\n" + dashes + "\n");
  EXPECT_NE(ToolOutputTrailer(-1, true).find(Ansi(GetMsg(140))), std::string::npos);
}

TEST_F(ToolOutputTest, BytesBecomeCodePageLines) {
  const std::string han = "\xed\x95\x9c";  // 한 in UTF-8
  const std::string hanAnsi = Ansi("한");
  struct Case {
    std::vector<std::string> pieces;
    std::string expected;
  };
  const Case cases[] = {
      {{"a\nb\n"}, "a\nb\n|"},
      {{"a\r\nb\r", "\nc"}, "a\nb|\nc|"},                       // CR LF split by a read
      {{"a\rb\r"}, "a\nb|\n"},                                  // a lone CR ends a line; the last waits
      {{"x" + han.substr(0, 1), han.substr(1) + "\n"}, "x|" + hanAnsi + "\n|"},
      {{"x" + han.substr(0, 2), han.substr(2)}, "x|" + hanAnsi + "|"},
      {{hanAnsi.substr(0, 1), hanAnsi.substr(1) + "\n"}, "|" + hanAnsi + "\n|"},  // CP949 stays as it is
      {{"end" + han.substr(0, 2)}, "end|" + han.substr(0, 2)},  // the end takes what waits, as it is
      {{std::string("a\0b\n", 4)}, std::string("a\0b\n|", 5)},  // NUL bytes are kept
  };
  for (const Case& k : cases) EXPECT_EQ(Decode(k.pieces), k.expected);
}

TEST_F(ToolOutputTest, AFloodIsTakenInBatchesEndingAtLineEnds) {
  TToolOutputDecoder decoder;
  decoder.Feed("first line\nsecond line\nthird");
  EXPECT_EQ(decoder.Take(true, 15), "first line\n");  // the end of the output waits for its turn
  EXPECT_EQ(decoder.Take(true, 15), "second line\n");
  EXPECT_EQ(decoder.Take(true, 15), "third");
  EXPECT_TRUE(decoder.Empty());
  decoder.Feed("one very long line without an end");
  EXPECT_EQ(decoder.Take(false, 8), "one very");
  EXPECT_EQ(decoder.Take(true), " long line without an end");
}

TEST_F(ToolOutputTest, AppendedTextFollowsTheCaretOnlyAtTheEnd) {
  TVelEditor editor;
  AppendOutputText(editor, "one\ntw");
  AppendOutputText(editor, "o\nthree");
  ASSERT_EQ(editor.LineCount(), 3);
  EXPECT_EQ(editor.Lines()[1], "two");
  EXPECT_EQ(editor.CaretY(), 2);
  EXPECT_EQ(editor.CaretX(), 5);
  EXPECT_FALSE(editor.CanUndo());
  editor.SetCaretXY({0, 0});  // the user reads the first line
  AppendOutputText(editor, "\nfour\n");
  EXPECT_EQ(editor.LineCount(), 5);
  EXPECT_EQ(editor.Lines()[3], "four");
  EXPECT_EQ(editor.CaretY(), 0);
}

}  // namespace
