// Expanding a template in the editor: the name before the caret, indentation, the caret mark,
// undo, and documents in Johab.
#include <gtest/gtest.h>

#include "extensions/VelCodeTemplates.h"
#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelEditor.h"

namespace {

// Same conversion as in the typing tests, so it is valid only after the code page is set in the
// constructor.
std::string Ansi(const char* utf8) { return CodePage::Ansi().FromUtf8(utf8); }

struct Expanding {
  TVelEditor ed;
  TVelCodeTemplates templates;
  Expanding() {
    CodePage::SetAnsi(949);
    ed.SetTabSize(4);
    // Templates mark the caret with '|' and use CRLF breaks, apart from "lf", which uses bare LF
    // and ends with a break. "two" holds two bars.
    templates.Templates().Add({"if", "", "if (|) {\r\n    \r\n}"});
    templates.Templates().Add({"main", "", "int main()\r\n{\r\n    |\r\n    return 0;\r\n}"});
    templates.Templates().Add({"or", "", "a || b"});
    templates.Templates().Add({"two", "", "x|y|z"});
    templates.Templates().Add({"cmt", "", Ansi("// 할 일: |")});
    templates.Templates().Add({"lf", "", "{\n|\n}\n"});
    templates.Templates().Add({Ansi("한"), "", Ansi("한글 |")});
    templates.Templates().Sort();
  }
  // Caret columns are display columns, so a tab counts up to the tab size of 4.
  void Start(const std::string& line, int col) {
    ed.SetText(line);
    ed.SetCaretXY({col, 0});
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int i = 0; i < ed.LineCount(); ++i) out.push_back(ed.LineString(i));
    return out;
  }
};

// The name before the caret is matched regardless of case and replaced by the template. Later
// lines get the line's leading whitespace and the caret lands on the first '|'. For example, "\tx
// = if" ends at display column 10 (tab 4 plus 6), so the caret lands at 4 + 8 = 12. Only the first
// bar is a caret mark, so "two" leaves "xy|z" with the caret at 1. The empty line after "lf"'s
// final break gets no indent, and "(if" finds the name after the bracket.
TEST(CodeTemplateExpand, NameBeforeTheCaretExpandsWithTheLineIndentation) {
  struct Case {
    std::string line;
    int col;
    std::vector<std::string> lines;
    TVelPoint caret;
  } const cases[] = {
      {"IF", 2, {"if () {", "    ", "}"}, {4, 0}},
      {"    if", 6, {"    if () {", "        ", "    }"}, {8, 0}},
      {"\tx = if", 10, {"\tx = if () {", "\t    ", "\t}"}, {12, 0}},
      {"  main", 6, {"  int main()", "  {", "      ", "      return 0;", "  }"}, {6, 2}},
      {"or", 2, {"a || b"}, {6, 0}},
      {"two", 3, {"xy|z"}, {1, 0}},
      {"  lf", 4, {"  {", "  ", "  }", ""}, {2, 1}},
      {"(if", 3, {"(if () {", "    ", "}"}, {5, 0}},
  };
  for (const auto& c : cases) {
    Expanding e;
    e.Start(c.line, c.col);
    ASSERT_TRUE(ExpandCodeTemplate(e.ed, e.templates)) << c.line;
    EXPECT_EQ(e.Lines(), c.lines) << c.line;
    EXPECT_EQ(e.ed.CaretXY(), c.caret) << c.line;
    // The replaced name leaves no selection behind.
    EXPECT_FALSE(e.ed.SelectAvail()) << c.line;
  }
}

TEST(CodeTemplateExpand, OneUndoRestoresTheTypedName) {
  for (bool wordWrap : {false, true}) {
    Expanding e;
    e.ed.SetWordWrap(wordWrap);
    e.Start("    main", 8);
    ASSERT_TRUE(ExpandCodeTemplate(e.ed, e.templates));
    EXPECT_EQ(e.ed.LineCount(), 5);
    // One undo takes back the whole multi-line insertion and restores the caret after the name.
    e.ed.Undo();
    EXPECT_EQ(e.Lines(), std::vector<std::string>{"    main"}) << wordWrap;
    EXPECT_EQ(e.ed.CaretXY(), (TVelPoint{8, 0})) << wordWrap;
    e.ed.Redo();
    EXPECT_EQ(e.ed.LineString(1), "    {") << wordWrap;
    EXPECT_EQ(e.ed.CaretXY(), (TVelPoint{8, 2})) << wordWrap;
  }
}

TEST(CodeTemplateExpand, WithoutANameTheChooserIsToOpen) {
  struct Case {
    const char* line;
    int col;
  } const cases[] = {{"", 0}, {"if", 0}, {"if ", 3}, {"x(", 2}, {"if", 9}, {"nosuch", 6}};
  for (const auto& c : cases) {
    Expanding e;
    e.Start(c.line, c.col);
    EXPECT_FALSE(ExpandCodeTemplate(e.ed, e.templates)) << c.line << " " << c.col;
    EXPECT_EQ(e.ed.LineString(0), c.line);
  }
}

TEST(CodeTemplateExpand, InsertingFromTheListReplacesTheSelectionAtItsStart) {
  Expanding e;
  e.Start("  abc def", 9);
  e.ed.SetSelStart({2, 0});
  e.ed.SetSelEnd({5, 0});
  // The selection "abc" is replaced, and the new lines take the line's two-blank indent. The caret
  // at column 6 is after "  if (".
  e.ed.InsertCodeTemplate("if (|) {\r\n}");
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"  if () {", "  } def"}));
  EXPECT_EQ(e.ed.CaretXY(), (TVelPoint{6, 0}));
  e.ed.Undo();
  EXPECT_EQ(e.Lines(), std::vector<std::string>{"  abc def"});

  e.Start("", 0);
  e.ed.SetOption(aeoScrollPastEOL, true);
  // With scrolling past the end allowed, the caret sits in virtual space. The template is indented
  // to column 4, and the caret lands at 4 on the middle line.
  e.ed.SetCaretXY({4, 0});  // beyond the end of an empty line
  e.ed.InsertCodeTemplate("{\r\n|\r\n}");
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"    {", "    ", "    }"}));
  EXPECT_EQ(e.ed.CaretXY(), (TVelPoint{4, 1}));
}

TEST(CodeTemplateExpand, ReadOnlyAndLockedLinesRefuse) {
  Expanding e;
  e.Start("if", 2);
  e.ed.SetOption(aeoReadOnly, true);
  // Read-only refuses the expansion. A locked line refuses a direct insertion, and no undo step is
  // recorded.
  ExpandCodeTemplate(e.ed, e.templates);
  EXPECT_EQ(e.Lines(), std::vector<std::string>{"if"});
  e.ed.SetOption(aeoReadOnly, false);
  e.ed.LockLine(0, true);
  e.ed.InsertCodeTemplate("x");
  EXPECT_EQ(e.Lines(), std::vector<std::string>{"if"});
  EXPECT_FALSE(e.ed.CanUndo());
}

TEST(CodeTemplateExpand, KoreanNamesAndCodeInWansungAndJohab) {
  for (TVelEditorCodeType code : {aectWansung, aectJohab}) {
    Expanding e;
    e.ed.SetHanguelCodeType(code);
    auto doc = [code](const char* utf8) {
      std::string s = Ansi(utf8);
      if (code == aectJohab) ConvertHangulCodeInPlace(s, ToJohab);
      return s;
    };
    // Column 8 counts the double-byte syllable as 2 bytes: 2 + 2 + 1 + 3. The caret ends at 15: 2
    // + 2 + 1 + 3 + 2 + 1 + 2 + 1 + 1.
    e.Start(doc("  가 cmt"), 8);
    ASSERT_TRUE(ExpandCodeTemplate(e.ed, e.templates)) << code;
    EXPECT_EQ(e.ed.LineString(0), doc("  가 // 할 일: ")) << code;
    EXPECT_EQ(e.ed.CaretX(), 15) << code;
    // A double-byte template name is found too. The caret lands at 2 + 2 + 1 = 5.
    e.Start(doc("한"), 2);
    ASSERT_TRUE(ExpandCodeTemplate(e.ed, e.templates)) << code;
    EXPECT_EQ(e.ed.LineString(0), doc("한글 ")) << code;
    EXPECT_EQ(e.ed.CaretX(), 5) << code;
  }
}

}  // namespace
