/*
 * Exercises the exporter that turns editor lines into HTML and RTF text and compares the output
 * byte for byte. Each test fills a TVelEditorStrings, optionally attaches a TVelSyntax built by
 * testutil::MakeCLike, and calls HTML or RTF for an inclusive line range, or SaveAsHTML and
 * SaveAsRTF for the whole document. The ANSI code page is a process-wide setting that changes RTF
 * output, so tests set it explicitly, and the one test that changes it restores it. Header and
 * footer text for HTML is found through TVelDataFolders, gated by a settings flag.
 */
#include "view/VelEditorExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SyntaxTestUtil.h"
#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/VelEditorStrings.h"

namespace fs = std::filesystem;

namespace {

// Bundles what an export needs. exporter is built from lines, so lines must stay declared before
// it because members are initialised in declaration order. With highlight=false no syntax is
// attached, so output is escaped text without colour runs.
struct ExportDoc {
  TVelEditorStrings lines;
  TVelSyntax syntax;
  TVelEditorExport exporter{lines};
  explicit ExportDoc(const std::vector<std::string>& text, bool highlight = true) {
    CodePage::SetAnsi(949);
    testutil::MakeCLike(syntax);
    for (const auto& l : text) lines.Add(l);
    if (highlight) exporter.SetSyntax(&syntax);
  }
};

// Returns the text after the first a, up to the next b; when b is absent, substr clamps to the
// end. Example: for "<PRE>" CR LF "x" CR LF, with a = "<PRE>" CR LF and b = CR LF, the result is
// "x". A missing a yields a marker string so the comparison fails with readable output.
std::string Between(const std::string& s, const std::string& a, const std::string& b) {
  const size_t i = s.find(a);
  if (i == std::string::npos) return "<missing " + a + ">";
  const size_t j = s.find(b, i + a.size());
  return s.substr(i + a.size(), j - i - a.size());
}

// Files go in a per-process folder under the system temp directory, created on demand, so
// concurrent test processes do not overwrite each other's files; the folder is not removed
// afterwards.
std::string TempPath(const std::string& name) {
  const auto dir = fs::temp_directory_path() / ("qe_export_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return (dir / name).string();
}

}  // namespace

TEST(VelEditorExportHTML, LayoutEscapingAndColours) {
  ExportDoc d({"a<b && c", "int \"q\"\t", ""});
  // The range 0..2 is inclusive, so all three lines appear, the empty last one as a bare CR LF.
  // The header is followed by CR LF, while the footer is appended exactly as given.
  const std::string html = d.exporter.HTML(0, 2, "<HTML>\r\n<BODY>", "</BODY>");
  EXPECT_EQ(html,
            "<HTML>\r\n<BODY>\r\n<PRE>\r\n"
            "a<FONT COLOR=\"#000000\">&lt;</FONT>b &amp;&amp; c\r\n"
            "<FONT COLOR=\"#008000\">int</FONT> <FONT COLOR=\"#00ffff\">&quot;q&quot;</FONT> \r\n"
            "\r\n"
            "</PRE>\r\n</BODY>");
}

TEST(VelEditorExportHTML, WithoutHighlightingEveryLineIsPlainEscapedText) {
  // The tab before x comes out as &nbsp;, and quotes and ampersands are escaped the same way as
  // with highlighting.
  ExportDoc d({"a<b && c", "\tx=\"1\""}, false);
  EXPECT_EQ(d.exporter.HTML(0, 1, "", ""), "<PRE>\r\na&lt;b &amp;&amp; c\r\n&nbsp;x=&quot;1&quot;\r\n</PRE>\r\n");
}

TEST(VelEditorExportHTML, ColourBytesAreWrittenAsRrGgBb) {
  ExportDoc d({"int"});
  // Output swaps the bytes: red is the low byte 0x56, so the expected colour starts with 56, then
  // 34, then 12.
  d.syntax.SetKeywordColor(1, 0x123456);  // $00BBGGRR
  d.syntax.Rebuild();
  EXPECT_NE(d.exporter.HTML(0, 0, "", "").find("<FONT COLOR=\"#563412\">int</FONT>"), std::string::npos);
  // A system colour resolves through the palette instead of leaking its index bits.
  d.syntax.SetKeywordColor(1, clWindowText);
  d.syntax.Rebuild();
  EXPECT_NE(d.exporter.HTML(0, 0, "", "").find("<FONT COLOR=\"#000000\">int</FONT>"), std::string::npos);
}

TEST(VelEditorExport, RangeStartsFromTheStateAboveIt) {
  ExportDoc d({"x /* open", "inside", "*/ int"});
  const std::string html = d.exporter.HTML(1, 2, "", "");
  EXPECT_EQ(Between(html, "<PRE>\r\n", "\r\n"), "<FONT COLOR=\"#0000ff\">inside</FONT>");
  const std::string rtf = d.exporter.RTF(1, 1);
  // In RTF the comment colour is table index 2, and each row ends with \line.
  EXPECT_NE(rtf.find("\\cf2 \\f0 inside\\line "), std::string::npos);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(d.lines.GetParsed(i));  // export leaves the attributes alone
}

TEST(VelEditorExportRTF, HeaderTablesAndLines) {
  ExportDoc d({"\xB0\xA1" "a", "int x{}\\'", ""});
  TVelSyntaxFont font;
  font.Name = "Courier";
  font.Size = 10;
  d.exporter.SetFont(font);
  d.exporter.SetFontColor(clBlack);
  d.exporter.SetBackColor(clWhite);
  // Font size 10 appears as \fs20 because RTF sizes count half-points. Colour table entries 0 and
  // 1 are the font and back colours set above, and the syntax colours follow from index 2.
  const std::string rtf = d.exporter.RTF(0, 2);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = rtf.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(rtf.substr(start, at - start));
  EXPECT_EQ(start, rtf.size()) << "every line ends with CR LF";
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "{\\rtf1\\ansi\\deff0{\\fonttbl {\\f0\\fnil Courier;}{\\f1\\fnil\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}}");
  EXPECT_EQ(lines[1],
            "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue255;"
            "\\red0\\green128\\blue0;\\red0\\green0\\blue128;\\red0\\green0\\blue0;\\red0\\green0\\blue0;"
            "\\red0\\green0\\blue0;\\red0\\green0\\blue0;\\red128\\green0\\blue128;\\red0\\green0\\blue0;"
            "\\red0\\green255\\blue255;\\red0\\green0\\blue0;}");
  EXPECT_EQ(lines[2], "{\\fs20\\cf0\\cb1 ");
  // The bytes of the double-byte character go out as \' hex escapes under font f1, and the writer
  // switches back to f0 for the single-byte a.
  EXPECT_EQ(lines[3], "\\cf0 \\f1 \\'b0\\'a1\\f0 a\\line ");
  // Braces and the backslash are escaped with a backslash, while the apostrophe is written as its
  // hex code \'27.
  EXPECT_EQ(lines[4], "\\cf3 \\f0 int\\cf0 \\f0  \\cf0 \\f0 x\\cf0 \\f0 \\{\\}\\cf0 \\f0 \\\\\\'27\\line ");
  EXPECT_EQ(lines[5], "\\line ");
  EXPECT_EQ(lines[6], "}");
  EXPECT_EQ(lines[7], "}");
  // Checks that the groups balance: depth never drops below zero and ends at zero.
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;  // an escaped brace does not count
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}') --depth;
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
}

TEST(VelEditorExportRTF, ControlBytesAndPlainLines) {
  // The explicit length 9 keeps the embedded NUL byte in the string. The expected output shows the
  // NUL dropped, the tab as \tab, the form feed as \page and the CR as \line.
  ExportDoc d({std::string("a\0b\tc\fd\re", 9)}, false);
  const std::string rtf = d.exporter.RTF(0, 0);
  EXPECT_NE(rtf.find("\\cf0 \\f0 ab\\tab c\\page d\\line e\\line \r\n"), std::string::npos);
  // Without a definition every table entry past the background is the font colour.
  EXPECT_NE(rtf.find("{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue0;"),
            std::string::npos);
}

TEST(VelEditorExport, SavesWholeDocumentAsCrLfLines) {
  ExportDoc d({"int a;", "b"});
  const std::string html = TempPath("doc.htm");
  // SaveAsHTML writes every line, puts CR LF after the header and turns the footer's trailing LF
  // into CR LF.
  d.exporter.SaveAsHTML(html, "<HTML>", "</HTML>\n");
  EXPECT_EQ(ReadWholeFile(html),
            "<HTML>\r\n<PRE>\r\n<FONT COLOR=\"#008000\">int</FONT> a<FONT COLOR=\"#000000\">;</FONT>\r\nb\r\n"
            "</PRE>\r\n</HTML>\r\n");
  const std::string rtf = TempPath("doc.rtf");
  d.exporter.SaveAsRTF(rtf);
  EXPECT_EQ(ReadWholeFile(rtf), d.exporter.RTF(0, 1));
  // A folder that cannot be opened makes the save throw EFileError instead of returning.
  EXPECT_THROW(d.exporter.SaveAsRTF("/nonexistent-folder/x.rtf"), EFileError);
}

TEST(VelEditorExport, HeaderAndFooterFilesOnlyWhenTheSettingSaysSo) {
  TVelDataFolders folders;
  folders.User = TempPath("user") + "/";
  folders.Shared = TempPath("shared") + "/";
  fs::create_directories(folders.User);
  fs::create_directories(folders.Shared);
  std::ofstream(folders.Shared + "htmlheader.dat", std::ios::binary) << "<HTML><BODY>";
  std::ofstream(folders.Shared + "htmlfooter.dat", std::ios::binary) << "</BODY></HTML>";
  std::ofstream(folders.User + "htmlfooter.dat", std::ios::binary) << "<!-- mine -->";
  TVelMemorySettings ini;
  std::string header = "x", footer = "y";
  // Without the UseHeaderFooterOnHTML setting, both outputs are cleared, even though they held
  // text before the call.
  TVelEditorExport::ReadHeaderFooter(ini, folders, header, footer);
  EXPECT_EQ(header, "");
  EXPECT_EQ(footer, "");
  ini.WriteString("General", "UseHeaderFooterOnHTML", "True");
  // With the setting on, each file is taken from the user folder when it exists there, otherwise
  // from the shared one: the header comes from shared, the footer from the user copy.
  TVelEditorExport::ReadHeaderFooter(ini, folders, header, footer);
  EXPECT_EQ(header, "<HTML><BODY>");
  EXPECT_EQ(footer, "<!-- mine -->");
  ini.WriteString("General", "UseHeaderFooterOnHTML", "fALSE");
  // The value fALSE turns the feature off again, so the header read earlier is cleared.
  TVelEditorExport::ReadHeaderFooter(ini, folders, header, footer);
  EXPECT_EQ(header, "");
}

// The sample's expected files were produced by this exporter and checked by rendering them
// (HTML in a browser and through Qt, RTF converted to PDF); the test pins them byte for byte.
TEST(VelEditorExport, SampleMatchesCheckedFiles) {
  CodePage::SetAnsi(949);
  TVelEditorStrings lines;
  lines.SetEncoding(ateAnsi);
  lines.LoadFromFile(std::string(QE_TEST_DIR) + "/fixtures/export_sample.c");
  // The fixture must have 13 lines; a changed sample would make the byte comparisons below
  // meaningless.
  ASSERT_EQ(lines.Count(), 13);
  TVelSyntax syntax;
  syntax.LoadFromFile(std::string(QE_SOURCE_DIR) + "/data/Syntax/c.stx");
  TVelEditorExport exporter(lines);
  exporter.SetSyntax(&syntax);
  // Tab size and font change the written bytes, so they must match the values the fixture files
  // were produced with.
  exporter.SetTabSize(4);
  TVelSyntaxFont font;
  font.Name = "Courier New";
  font.Size = 11;
  exporter.SetFont(font);
  const std::string header = ReadWholeFile(std::string(QE_SOURCE_DIR) + "/data/htmlheader.dat");
  const std::string footer = ReadWholeFile(std::string(QE_SOURCE_DIR) + "/data/htmlfooter.dat");
  const std::string html = TempPath("export_sample.htm");
  const std::string rtf = TempPath("export_sample.rtf");
  exporter.SaveAsHTML(html, header, footer);
  exporter.SaveAsRTF(rtf);
  EXPECT_EQ(ReadWholeFile(html), ReadWholeFile(std::string(QE_TEST_DIR) + "/fixtures/export_sample.htm"));
  EXPECT_EQ(ReadWholeFile(rtf), ReadWholeFile(std::string(QE_TEST_DIR) + "/fixtures/export_sample.rtf"));
}

TEST(VelEditorExportRTF, FontTableFollowsTheCodePage) {
  // Under this code page, byte 0xE9 is a single-byte character, and the second font table entry is
  // written with charset 0 and the name Courier.
  CodePage::SetAnsi(1252);
  TVelEditorStrings lines;
  lines.Add("caf\xE9");
  TVelEditorExport exporter(lines);
  const std::string rtf = exporter.RTF(0, 0);
  // Restores the code page the other tests in this process rely on, before the assertions run.
  CodePage::SetAnsi(949);
  EXPECT_NE(rtf.find("{\\f1\\fnil\\fcharset0 Courier;}"), std::string::npos);
  EXPECT_NE(rtf.find("\\cf0 \\f0 caf\xE9\\line "), std::string::npos);  // a single byte, not a pair
}
