/*
 * Drives the printing system through the shared fixture. It covers line preparation and wrapping
 * in the double-byte code page, pagination into page start and end positions, each page's rows and
 * coloured runs, header and footer bands, the job loop that places pages on sheets, and page
 * layout geometry. Paginate must run before PageRows, PageAt, the bands or Print read pages;
 * PrintAll paginates by itself.
 */
#include "printing/VelEditorPrintingSystem.h"

#include <gtest/gtest.h>

#include <random>

#include "PrintTestUtil.h"
#include "printing/VelPrintText.h"
#include "view/VelHighlighter.h"
#include "view/VelSyntax.h"

using namespace printtest;

namespace {

// Writes every page as "start line:start offset-end line:end offset", joined by spaces; in the
// expected strings an end offset of -1 marks a page whose last line is printed to its end.
std::string Pages(const TVelEditorPrintingSystem& ps) {
  std::string out;
  for (const TVelEditorPageInfo& p : ps.Pages()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(p.StartLine) + ":" + std::to_string(p.StartOffset) + "-" + std::to_string(p.EndLine) + ":" +
           std::to_string(p.EndOffset);
  }
  return out;
}

const std::string Ga = "\xB0\xA1";  // 가, a double-byte character

TEST(PrintText, WrappedRowsNeverSplitACharacterAndAlwaysAdvance) {
  CodePage::SetAnsi(949);
  struct Case {
    std::string text;
    size_t from;
    int capacity;
    int expected;
  } const cases[] = {
      {"abcdefgh", 0, 3, 3},
      {"abcdefgh", 6, 3, 2},
      {"ab" + Ga + "cd", 0, 3, 2},   // the third byte would be a lead byte: one fewer
      {"ab" + Ga + "cd", 0, 4, 4},
      {Ga + Ga, 0, 1, 2},            // one byte of room before a double-byte character
      {Ga + Ga, 2, 1, 2},
      {"abc", 0, 0, 1},              // no room at all: still one character
      {Ga, 0, -3, 2},
      {"abc", 3, 5, 0},
  };
  // Traced cases: from byte 6 of an 8-byte text only 2 bytes remain, so the result is 2. With 3
  // cells and a double-byte character at byte 2, the row stops at 2. A capacity of 0 or less still
  // takes one whole character: 1 byte of ASCII or 2 of a double-byte one. Only at the end of the
  // text is the result 0.
  for (const Case& c : cases)
    EXPECT_EQ(WrappedRowLength(c.text, c.from, c.capacity), c.expected) << c.text << " from " << c.from;
}

TEST(PrintText, LinesLoseLeadingFormFeedsAndTabs) {
  CodePage::SetAnsi(949);
  std::string buffer;
  // Leading form feeds are counted and removed; the tab moves to the next multiple of 4, so "a" is
  // followed by three spaces.
  TVelPrintLine l = PreparePrintLine("\f\fa\tb", 4, false, buffer);
  EXPECT_EQ(l.FormFeeds, 2);
  EXPECT_EQ(l.Text, "a   b");
  // A form feed that is not at the start stays in the text and is not counted.
  l = PreparePrintLine("x\fy", 4, false, buffer);
  EXPECT_EQ(l.FormFeeds, 0);
  EXPECT_EQ(l.Text, "x\fy");
  l = PreparePrintLine("\x88\x61", 4, true, buffer);  // Johab 가 prints in Wansung
  EXPECT_EQ(l.Text, Ga);
}

TEST(Pagination, FixedRowsPerPage) {
  struct Case {
    int lines, rows;
    const char* pages;
  } const cases[] = {
      {120, 50, "0:0-49:-1 50:0-99:-1 100:0-119:-1"},
      {100, 50, "0:0-49:-1 50:0-99:-1"},  // a full last page opens no empty page
      {1, 50, "0:0-0:-1"},
      {3, 1, "0:0-0:-1 1:0-1:-1 2:0-2:-1"},
  };
  for (const Case& c : cases) {
    PrintFixture f;
    f.Paginate(NumberedLines(c.lines), c.rows, 80);
    EXPECT_EQ(Pages(f.ps), c.pages) << c.lines << " lines, " << c.rows << " rows";
  }
  // A body lower than one row still prints a row on every page.
  PrintFixture f;
  // Set up by hand because a paper 5 pixels high gives a body lower than one row, which
  // GridMetrics cannot express.
  f.editor.SetLines(NumberedLines(3));
  TVelPrintMetrics m = GridMetrics(1, 80);
  m.PaperHeight = 5;
  f.ps.SetEditor(&f.editor);
  f.ps.SetMetrics(m);
  f.ps.Paginate(false);
  // Three lines and one row per page give three pages.
  EXPECT_EQ(f.ps.PageCount(), 3);
  EXPECT_EQ(f.Rows(1).size(), 1u);
}

TEST(Pagination, FormFeedsStartPagesAndAreNotPrinted) {
  struct Case {
    std::vector<std::string> lines;
    const char* pages;
  } const cases[] = {
      {{"a", "\fb", "c"}, "0:0-0:-1 1:0-2:-1"},
      {{"\fa", "b"}, "0:0-1:-1"},              // no blank page before the first line
      {{"a", "\f\f\fb"}, "0:0-0:-1 1:0-1:-1"},  // several feeds: one break, no blank pages
      {{"a", "b", "\f"}, "0:0-2:-1"},           // a feed that ends the range starts nothing
      {{"a", "b", "\fc"}, "0:0-1:-1 2:0-2:-1"},
  };
  // Only the leading feeds of a line break the page, before that line, and they are stripped from
  // the printed text.
  for (const Case& c : cases) {
    PrintFixture f;
    f.Paginate(c.lines, 50, 80);
    EXPECT_EQ(Pages(f.ps), c.pages) << c.lines.size();
  }
  PrintFixture f;
  f.Paginate({"a", "\fb"}, 50, 80);
  ASSERT_EQ(f.Rows(1).size(), 1u);
  // Page 1 holds only the second line, printed without its form feed.
  EXPECT_EQ(PrintFixture::Text(f.Rows(1)[0]), "b");
}

TEST(Pagination, WrappedLineContinuesOnTheNextPageWithoutANumber) {
  PrintFixture f;
  f.options.WordWrap = true;
  f.options.PrintLineNo = true;
  std::vector<std::string> lines = NumberedLines(4);
  lines.push_back(std::string(300, 'x'));
  // Line numbers of 5 lines take (1 digit + 1) cells, so 82 columns hold 80 bytes of text.
  f.Paginate(lines, 6, 82);
  // With 6 rows per page, the first four lines take four rows. The fifth line (index 4) fills rows
  // 5 and 6 with bytes 0-79 and 80-159, so page 1 resumes it at byte 160.
  ASSERT_EQ(Pages(f.ps), "0:0-4:159 4:160-4:-1");
  const std::vector<TVelPrintRow> first = f.Rows(0), second = f.Rows(1);
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[4].Number, "5");
  EXPECT_EQ(first[5].Number, "");  // the second row of the line
  EXPECT_EQ(first[5].Offset, 80);
  ASSERT_EQ(second.size(), 2u);  // 300 bytes take 4 rows in all
  // The page of a position ("current page" of the print dialog).
  EXPECT_EQ(f.ps.PageAt(0, 0), 0);
  EXPECT_EQ(f.ps.PageAt(4, 159), 0);
  EXPECT_EQ(f.ps.PageAt(4, 160), 1);
  // An offset past the line's end falls on the page that holds the line's last part.
  EXPECT_EQ(f.ps.PageAt(4, 999), 1);
  EXPECT_EQ(f.ps.PageAt(5, 0), -1);
  EXPECT_EQ(second[0].Offset, 160);
  EXPECT_EQ(second[0].Number, "");
  // 300 - 240 leaves 60 bytes for the last row.
  EXPECT_EQ(PrintFixture::Text(second[1]), std::string(60, 'x'));
  // Rows are 10 pixels apart, the body row height that GridMetrics sets.
  EXPECT_EQ(second[1].Top - second[0].Top, 10);
}

TEST(Pagination, WrapAlwaysAdvancesOnNarrowPaper) {
  PrintFixture f;
  f.options.WordWrap = true;
  // One column of room before double-byte characters, then none at all (the line numbers
  // take the whole width): each row still takes one character.
  for (int cols : {1, 0}) {
    f.options.PrintLineNo = cols == 0;
    // Two rows per page and one double-byte character per row: page 0 holds bytes 0-3 of the first
    // line, and page 1 holds its third character and then "a". With line numbers, 2 columns leave
    // no cells for text.
    f.Paginate({Ga + Ga + Ga, "a"}, 2, cols == 0 ? 2 : 1);
    ASSERT_EQ(Pages(f.ps), "0:0-0:3 0:4-1:-1") << cols;
    EXPECT_EQ(PrintFixture::Text(f.Rows(0)[1]), Ga);
    EXPECT_EQ(PrintFixture::Text(f.Rows(1)[1]), "a");
  }
}

TEST(Pagination, RowsOfAllPagesGiveBackEveryLine) {
  // Random lines of ASCII, tabs and double-byte characters, cut by random widths: each line
  // comes back whole from its rows, in order, with one number on its first row.
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    PrintFixture f;
    f.options.WordWrap = round % 4 != 0;
    f.options.PrintLineNo = true;
    std::vector<std::string> lines;
    const int count = 1 + static_cast<int>(rng() % 60);
    for (int i = 0; i < count; ++i) {
      std::string line;
      const int len = static_cast<int>(rng() % 40);
      for (int k = 0; k < len; ++k) {
        const int pick = static_cast<int>(rng() % 10);
        line += pick < 6 ? std::string(1, static_cast<char>('a' + pick)) : pick < 9 ? Ga : "\t";
      }
      lines.push_back(line);
    }
    // Pages of 1 to 8 rows and 3 to 14 columns, so the line numbers often leave little or no room
    // for text.
    f.Paginate(lines, 1 + static_cast<int>(rng() % 8), 3 + static_cast<int>(rng() % 12));
    std::vector<std::string> rebuilt(lines.size());
    std::vector<int> numbers(lines.size(), 0);
    for (int p = 0; p < f.ps.PageCount(); ++p)
      for (const TVelPrintRow& row : f.Rows(p)) {
        // Each row's Offset must equal the bytes already rebuilt for its line, so the rows come in
        // order with no gap or overlap.
        EXPECT_EQ(static_cast<int>(rebuilt[static_cast<size_t>(row.Line)].size()), row.Offset);
        rebuilt[static_cast<size_t>(row.Line)] += PrintFixture::Text(row);
        numbers[static_cast<size_t>(row.Line)] += row.Number.empty() ? 0 : 1;
      }
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string buffer;
      const std::string expected(PreparePrintLine(lines[i], 4, false, buffer).Text);
      if (f.options.WordWrap) EXPECT_EQ(rebuilt[i], expected) << "round " << round << " line " << i;
      else EXPECT_EQ(rebuilt[i], expected.substr(0, rebuilt[i].size()));
      // Exactly one row of each line carries a number, wrapped or not.
      EXPECT_EQ(numbers[i], 1) << "round " << round << " line " << i;
    }
  }
}

TEST(Pagination, SelectedLinesOnly) {
  PrintFixture f;
  f.editor.SetLines(NumberedLines(30));
  f.editor.SetSelStart({2, 10});
  f.editor.SetSelEnd({0, 20});  // ends at the start of line 20: lines 10..19
  f.Paginate({}, 4, 80, true);
  EXPECT_EQ(Pages(f.ps), "10:0-13:-1 14:0-17:-1 18:0-19:-1");
  f.editor.SetSelEnd({3, 20});
  f.Paginate({}, 50, 80, true);
  EXPECT_EQ(Pages(f.ps), "10:0-20:-1");
  // Without selectionOnly the same selection is ignored.
  f.Paginate({}, 50, 80, false);
  EXPECT_EQ(Pages(f.ps), "0:0-29:-1");
}

TEST(Pagination, CommentStateCarriesToLaterPages) {
  PrintFixture f;
  TVelSyntax syntax;
  syntax.LoadFromFile(std::string(QE_SOURCE_DATA_DIR) + "/Syntax/c.stx");
  f.editor.SetLines({"int a;", "int b;", "/* opened on page 2", "still comment", "more", "", "int c; */ int d;"});
  f.editor.SetOption(aeoHighlightSyntax, true);
  f.ps.SetEditor(&f.editor, &syntax);
  f.ps.SetMetrics(GridMetrics(2, 80));
  f.ps.Paginate(false);
  ASSERT_EQ(f.ps.PageCount(), 4);
  EXPECT_TRUE(f.ps.Highlighting());
  // A page's state is the state before its first line, so page 1, whose first line opens the
  // comment, starts outside it.
  EXPECT_FALSE(f.ps.Pages()[1].InComment);
  EXPECT_TRUE(f.ps.Pages()[2].InComment);
  std::vector<TVelPrintRow> rows;
  ASSERT_TRUE(f.ps.PageRows(2, rows));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].Runs.size(), 1u);
  EXPECT_EQ(rows[0].Runs[0].Color, syntax.CommentColor());
  ASSERT_TRUE(f.ps.PageRows(3, rows));
  ASSERT_GE(rows[0].Runs.size(), 2u);
  EXPECT_EQ(rows[0].Runs[0].Text, "int c; */");
  EXPECT_EQ(rows[0].Runs[0].Color, syntax.CommentColor());
  EXPECT_NE(rows[0].Runs[1].Color, syntax.CommentColor());

  // The option or the editor's switch turns colours off: one run per row.
  f.options.SyntaxHighlight = false;
  // PageRows reads the option on every call, so the rows change without a new pagination.
  ASSERT_TRUE(f.ps.PageRows(3, rows));
  EXPECT_EQ(rows[0].Runs.size(), 1u);
  EXPECT_EQ(rows[0].Runs[0].Color, clNone);
  // Indices outside 0 to 3 return false.
  EXPECT_FALSE(f.ps.PageRows(4, rows));
  EXPECT_FALSE(f.ps.PageRows(-1, rows));
}

TEST(Pagination, PageStatesMatchAFullScan) {
  // Lines built from pieces that open, close, quote and line-comment: each page starts in the
  // state that scanning every line from the top gives.
  const char* const pieces[] = {"/*", "*/", "\"/*\"", "// /*", "x", " ", "*", "/", "\"*/\""};
  TVelSyntax syntax;
  syntax.LoadFromFile(std::string(QE_SOURCE_DATA_DIR) + "/Syntax/c.stx");
  std::mt19937 rng(11);
  for (int round = 0; round < 20; ++round) {
    std::vector<std::string> lines;
    for (int i = 0; i < 80; ++i) {
      std::string line;
      for (int k = static_cast<int>(rng() % 5); k > 0; --k) line += pieces[rng() % std::size(pieces)];
      lines.push_back(line);
    }
    PrintFixture f;
    f.editor.SetLines(lines);
    f.editor.SetOption(aeoHighlightSyntax, true);
    f.ps.SetEditor(&f.editor, &syntax);
    f.ps.SetMetrics(GridMetrics(3, 80));
    f.ps.Paginate(false);
    // starts[i] is the scan state before line i, built by feeding the lines to ParseLine in order
    // from a default state. The depth is compared too, so it must also carry from page to page.
    std::vector<TVelScanState> starts(lines.size() + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
      starts[i + 1] = starts[i];
      syntax.ParseLine(lines[i], starts[i + 1].InComment, starts[i + 1].Depth);
    }
    for (const TVelEditorPageInfo& p : f.ps.Pages()) {
      EXPECT_EQ(p.InComment, starts[static_cast<size_t>(p.StartLine)].InComment) << round << " " << p.StartLine;
      EXPECT_EQ(p.CommentDepth, starts[static_cast<size_t>(p.StartLine)].Depth) << round << " " << p.StartLine;
    }
  }
}

TEST(Pagination, ContinuedPageCutsTheColouredRuns) {
  PrintFixture f;
  TVelSyntax syntax;
  syntax.LoadFromFile(std::string(QE_SOURCE_DATA_DIR) + "/Syntax/c.stx");
  f.options.WordWrap = true;
  f.editor.SetOption(aeoHighlightSyntax, true);
  f.editor.SetLines({"int x = 1; /* comment " + Ga + " text */"});
  f.ps.SetEditor(&f.editor, &syntax);
  // One row of 11 columns per page cuts the line at bytes 11 and 22, so the third page starts on
  // the double-byte character.
  f.ps.SetMetrics(GridMetrics(1, 11));
  f.ps.Paginate(false);
  ASSERT_EQ(Pages(f.ps), "0:0-0:10 0:11-0:21 0:22-0:-1");
  const std::vector<TVelPrintRow> second = f.Rows(1);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(PrintFixture::Text(second[0]), "/* comment ");
  // The middle page's row starts at byte 11 with the runs cut there, and its last run keeps the
  // comment colour.
  EXPECT_EQ(second[0].Runs.back().Color, syntax.CommentColor());
  EXPECT_EQ(PrintFixture::Text(f.Rows(2)[0]), Ga + " text */");
}

TEST(PrintBands, PlaceholdersAndPlaces) {
  PrintFixture f;
  f.options.Header.Visible = true;
  f.options.Header.TextLeft = "%f%";
  f.options.Header.TextCenter = "%p%/%P%";
  f.options.Header.TextRight = "쪽";
  f.options.Footer.Visible = true;
  f.Paginate(NumberedLines(9), 7, 40);  // bands and their gaps leave 4 rows: 3 pages
  // The band takes the page number and count from the paginated pages: index 1 shows as "2/3" even
  // though the context gives 0 for both.
  const TVelPrintBand header = f.ps.HeaderBand(1, {"", "", "/src/a.c", 0, 0});
  ASSERT_TRUE(header.Visible);
  ASSERT_EQ(header.Texts.size(), 3u);
  EXPECT_EQ(header.Texts[0].Text, "a.c");
  EXPECT_EQ(header.Texts[0].Left, 0);
  EXPECT_EQ(header.Texts[1].Text, "2/3");
  // Centred in the 400-pixel width: "2/3" is 3 cells of 10 pixels, so it starts at (400 - 30) / 2
  // = 185.
  EXPECT_EQ(header.Texts[1].Left, (400 - 30) / 2);
  EXPECT_EQ(header.Texts[2].Text, "\xC2\xCA");  // 쪽 in the code page: two cells
  // Right-aligned: two cells of 10 pixels end at the right edge, so the text starts at 380.
  EXPECT_EQ(header.Texts[2].Left, 400 - 20);
  // The footer is visible but has no text, so it yields no texts.
  EXPECT_TRUE(f.ps.FooterBand(1, {}).Texts.empty());
  f.options.Header.Visible = false;
  EXPECT_TRUE(f.ps.HeaderBand(1, {}).Texts.empty());
}

// Records what a job draws.
struct RecordingTarget : IVelPrintTarget {
  std::vector<std::string> calls;
  // The page index whose DrawPage throws; the default of -1 matches no page.
  int throwAt = -1;
  bool BeginJob(const std::string& title, int copies) override {
    calls.push_back("begin " + title + " x" + std::to_string(copies));
    return true;
  }
  void NewSheet() override { calls.push_back("sheet"); }
  void DrawPage(int index, const TVelSheetCell& cell) override {
    if (index == throwAt) throw std::runtime_error("paper jam");
    calls.push_back(std::to_string(index) + "@" + std::to_string(static_cast<int>(cell.Left)) + "," +
                    std::to_string(static_cast<int>(cell.Top)));
  }
  bool EndJob(bool cancelled) override {
    calls.push_back(cancelled ? "abort" : "end");
    return true;
  }
  std::string Joined() const {
    std::string out;
    for (const auto& c : calls) out += (out.empty() ? "" : " ") + c;
    return out;
  }
};

TEST(PrintJob, SeveralPagesPerSheet) {
  PrintFixture f;
  f.options.PagesPerSheet = apps4;
  // GridMetrics(1, 20) gives a paper 200 pixels wide and 20 high, with one row of text per page.
  f.Paginate(NumberedLines(9), 1, 20);  // 9 pages on a 200 x 20 paper
  RecordingTarget t;
  std::vector<std::string> events;
  f.ps.Events.OnPrintingStart = [&] { events.push_back("start"); };
  f.ps.Events.OnPrintingProgress = [&](int page, int max, bool&) {
    events.push_back(std::to_string(page) + "/" + std::to_string(max));
  };
  f.ps.Events.OnPrintingEnd = [&] { events.push_back("end"); };
  // Pages 0 to 8 with two copies: the cells fill left to right and then top to bottom, and
  // NewSheet comes before pages 4 and 8.
  EXPECT_EQ(f.ps.Print(t, 0, 8, "a.c", 2), aprPrinted);
  // Cells of 100 x 10; the paper scaled by 1/2 is 100 x 10 as well.
  EXPECT_EQ(t.Joined(),
            "begin a.c x2 0@0,0 1@100,0 2@0,10 3@100,10 sheet 4@0,0 5@100,0 6@0,10 7@100,10 sheet 8@0,0 end");
  // Start, nine progress calls and end make 11 events; the progress numbers are 1-based.
  EXPECT_EQ(events.size(), 11u);
  EXPECT_EQ(events[1], "1/9");
  EXPECT_EQ(events.back(), "end");

  RecordingTarget range;
  EXPECT_EQ(f.ps.Print(range, 7, 20, "a.c", 1), aprPrinted);  // clamped to the last page
  // A job always starts on a fresh sheet, so pages 7 and 8 take its first two cells.
  EXPECT_EQ(range.Joined(), "begin a.c x1 7@0,0 8@100,0 end");
  RecordingTarget none;
  // A start after the end prints nothing and never calls the target.
  EXPECT_EQ(f.ps.Print(none, 5, 2, "a.c", 1), aprNothing);
  EXPECT_TRUE(none.calls.empty());
}

TEST(PrintJob, CancelStopsBetweenPagesAndErrorsEndTheJob) {
  PrintFixture f;
  f.Paginate(NumberedLines(5), 1, 20);
  int ended = 0;
  f.ps.Events.OnPrintingEnd = [&] { ++ended; };
  f.ps.Events.OnPrintingProgress = [](int page, int, bool& cancel) { cancel = page == 3; };
  RecordingTarget t;
  // Progress for page 3 comes before index 2 is drawn, so only two pages print; EndJob is called
  // with cancelled set, and OnPrintingEnd runs once.
  EXPECT_EQ(f.ps.Print(t, 0, 4, "x", 1), aprCancelled);
  EXPECT_EQ(t.Joined(), "begin x x1 0@0,0 sheet 1@0,0 abort");
  EXPECT_EQ(ended, 1);

  f.ps.Events.OnPrintingProgress = nullptr;
  RecordingTarget jam;
  jam.throwAt = 2;
  // The exception at page 2 gives aprFailed and keeps its message; the job still ends through
  // EndJob as not cancelled.
  EXPECT_EQ(f.ps.Print(jam, 0, 4, "x", 1), aprFailed);
  EXPECT_EQ(f.ps.LastError(), "paper jam");
  EXPECT_EQ(jam.Joined(), "begin x x1 0@0,0 sheet 1@0,0 sheet end");
  EXPECT_EQ(ended, 2);

  // PrintAll paginates first.
  f.editor.SetLines(NumberedLines(2));
  RecordingTarget all;
  // PrintAll paginates the two new lines first, one per page.
  EXPECT_EQ(f.ps.PrintAll(all, false, 1, "y"), aprPrinted);
  EXPECT_EQ(all.Joined(), "begin y x1 0@0,0 sheet 1@0,0 end");
}

TEST(PrintLayout, GeometryOfBandsSeparatorsAndNumbers) {
  TVelEditorPrintOptions o;  // margins 15 mm, both bands visible
  o.PrintSeperator = true;
  o.PrintLineNo = true;
  TVelPrintMetrics m;
  m.DotsPerInchX = m.DotsPerInchY = 600;  // 24 pixels per millimetre
  m.PaperWidth = 4960;
  m.PaperHeight = 7016;
  m.Body = {50, 100};
  m.Header = {40, 80};
  m.Footer = {30, 60};
  const TVelPageLayout l = ComputePageLayout(o, m, 9);
  // 15 mm at 24 pixels per millimetre is 360 pixels, taken from each edge of the 4960 x 7016
  // paper.
  EXPECT_EQ(l.Page, (TVelRect{360, 360, 4600, 6656}));
  EXPECT_EQ(l.HeaderTop, 360);
  // The separator sits half a body row (50) below the 80-pixel header band, and the body starts a
  // full row (100) below it.
  EXPECT_EQ(l.HeaderSeparatorY, 360 + 80 + 50);
  EXPECT_EQ(l.BodyTop, 360 + 80 + 100);
  EXPECT_EQ(l.FooterTop, 6656 - 60);
  // The footer side mirrors the header: the footer band starts 60 above the page bottom, with its
  // separator and the body end 50 and 100 above that.
  EXPECT_EQ(l.FooterSeparatorY, 6596 - 50);
  EXPECT_EQ(l.BodyBottom, 6596 - 100);
  EXPECT_EQ(l.NumberDigits, 2);  // the width reference is the line count + 1
  // Two digits and one cell of gap, at 50 pixels per cell.
  EXPECT_EQ(l.NumberWidth, 3 * 50);
  EXPECT_EQ(l.TextLeft, 360 + 150);
  // The page is 4600 - 360 = 4240 pixels wide; the number column is taken off before dividing by
  // the cell width.
  EXPECT_EQ(l.CharsPerRow, (4240 - 150) / 50);
  // The body from 540 to 6496 pixels is divided by the 100-pixel row.
  EXPECT_EQ(l.RowsPerPage(), (6496 - 540) / 100);

  o.Header.Visible = o.Footer.Visible = false;
  const TVelPageLayout bare = ComputePageLayout(o, m, 8);
  // Without bands the separator line falls on the page top, and the body keeps a gap of half a row
  // at each end.
  EXPECT_EQ(bare.HeaderSeparatorY, 360);
  EXPECT_EQ(bare.BodyTop, 360 + 50);
  EXPECT_EQ(bare.BodyBottom, 6656 - 50);
  // 8 lines give a reference of 9, which needs only one digit.
  EXPECT_EQ(bare.NumberDigits, 1);
}

}  // namespace
