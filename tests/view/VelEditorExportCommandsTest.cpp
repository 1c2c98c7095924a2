/*
 * These tests check that the export commands copy the selected lines as HTML into a memory
 * clipboard and as RTF through a callback. Runs are coloured from the C-like definition only while
 * highlighting is on, and a Johab document is converted to Wansung on the way out. Each test
 * builds a fresh EditorDoc, selects text, calls CopyAsHTML or CopyAsRTF and inspects the text
 * produced.
 */
#include "view/VelEditorExportCommands.h"

#include <gtest/gtest.h>

#include "SyntaxTestUtil.h"
#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelEditor.h"
#include "text/VelMemoryClipboard.h"

namespace {

// The editor, syntax and look are declared before commands, whose initialiser takes them. Code
// page 949 is set as the ANSI page before any lines are stored.
struct EditorDoc {
  TVelEditor editor;
  TVelSyntax syntax;
  TVelEditorPresentation look;
  TVelMemoryClipboard clipboard;
  TVelEditorExportCommands commands{editor, &syntax, look};
  EditorDoc() {
    CodePage::SetAnsi(949);
    testutil::MakeCLike(syntax);
    editor.SetLines({"line 1", "line 2", "int three;", "four <4>", "int five", "line 6"});
    editor.SetOptions(editor.Options() + aeoHighlightSyntax);
  }
};

}  // namespace

TEST(VelEditorExportCommands, CopyTakesTheSelectedLinesWhole) {
  EditorDoc d;
  // Points are {column, row}, so the selection runs backwards from row 3 to row 4, yet rows 2 to 4
  // all appear whole in the HTML.
  d.editor.SetSelStart({3, 2});
  d.editor.SetSelEnd({2, 4});
  ASSERT_TRUE(d.editor.SelectAvail());
  ASSERT_TRUE(d.commands.CopyAsHTML(d.clipboard, "", ""));
  EXPECT_EQ(d.clipboard.GetText(),
            "<PRE>\r\n<FONT COLOR=\"#008000\">int</FONT> three<FONT COLOR=\"#000000\">;</FONT>\r\n"
            "four <FONT COLOR=\"#000000\">&lt;</FONT><FONT COLOR=\"#800080\">4</FONT>"
            "<FONT COLOR=\"#000000\">&gt;</FONT>\r\n<FONT COLOR=\"#008000\">int</FONT> five\r\n</PRE>\r\n");
  std::string rtf;
  ASSERT_TRUE(d.commands.CopyAsRTF([&](std::string_view r) { rtf = r; }));
  // The operator colour equals the font colour, so the first equal table entry is 0.
  EXPECT_NE(rtf.find("\\cf3 \\f0 int\\cf0 \\f0  \\cf0 \\f0 three\\cf0 \\f0 ;\\line "), std::string::npos);
  // The RTF is limited to the selection too, so the unselected first line is absent.
  EXPECT_EQ(rtf.find("line 1"), std::string::npos);
}

TEST(VelEditorExportCommands, NothingWithoutASelectionAndNoColoursWithHighlightingOff) {
  EditorDoc d;
  d.clipboard.SetText("kept", false);
  // With no selection, both commands return false, the callback never runs, and the clipboard
  // keeps its earlier text.
  EXPECT_FALSE(d.commands.CopyAsHTML(d.clipboard, "", ""));
  bool called = false;
  EXPECT_FALSE(d.commands.CopyAsRTF([&](std::string_view) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(d.clipboard.GetText(), "kept");

  d.editor.SetOptions(d.editor.Options() - aeoHighlightSyntax);
  d.editor.SelectAll();
  ASSERT_TRUE(d.commands.CopyAsHTML(d.clipboard, "", ""));
  // With highlighting off, no FONT tags appear, but < and > are still escaped.
  EXPECT_EQ(d.clipboard.GetText().find("<FONT"), std::string::npos);
  EXPECT_NE(d.clipboard.GetText().find("four &lt;4&gt;\r\n"), std::string::npos);
}

TEST(VelEditorExportCommands, JohabDocumentIsExportedInWansung) {
  // A Johab trail byte can be a double quote: scanned unconverted it would open a string.
  const std::string wansung = "\xB0\xA1 \xC7\xD1 \xB1\xDB";  // three syllables
  std::string johab = wansung;
  ConvertHangulCodeInPlace(johab, ToJohab);
  // This guards against a conversion that changes nothing, which would let the test pass without
  // exercising Johab.
  ASSERT_NE(johab, wansung);
  EditorDoc d;
  d.editor.SetLines({"int " + wansung + ";"});
  d.editor.SetHanguelCodeType(aectJohab);
  // Switching the code type re-stores the line in Johab, so the editor now holds the converted
  // bytes.
  ASSERT_EQ(d.editor.LineString(0), "int " + johab + ";");
  d.editor.SelectAll();
  ASSERT_TRUE(d.commands.CopyAsHTML(d.clipboard, "", ""));
  EXPECT_EQ(d.clipboard.GetText(), "<PRE>\r\n<FONT COLOR=\"#008000\">int</FONT> " + wansung +
                                       "<FONT COLOR=\"#000000\">;</FONT>\r\n</PRE>\r\n");
  std::string rtf;
  ASSERT_TRUE(d.commands.CopyAsRTF([&](std::string_view r) { rtf = r; }));
  // RTF writes each non-ASCII byte as a \' hex escape.
  EXPECT_NE(rtf.find("\\'b0\\'a1"), std::string::npos) << rtf;  // the first syllable in Wansung
  // Painting leaves the document's own lines alone, and so does export.
  EXPECT_EQ(d.editor.LineString(0), "int " + johab + ";");
}
