// The whole-file search (candidates over the file's bytes, then the line) must list exactly what
// a line-by-line search lists, for every kind of expression and line break.
#include <gtest/gtest.h>

#include <random>

#include "search/FindInFiles.h"
#include "text/HangulCode.h"
#include "SearchTestTree.h"

namespace {

using Hits = std::vector<std::tuple<int, int, int>>;  // line, position, length

// Builds the reference answer. It splits the text with the editor's loader in ANSI, then keeps the
// first match of each line as (1-based line, position, length). A position above 0 is a hit
// because positions are 1-based.
Hits LineByLine(const std::string& text, const std::string& pattern, TVelFindOptions options) {
  TVelEditorStrings lines;
  lines.SetEncoding(ateAnsi);
  lines.LoadFromBuffer(text);
  TSearchMatcher m;
  m.Prepare(pattern, options);
  Hits hits;
  for (int i = 0; i < lines.Count(); ++i) {
    int len = 0, pos = m.FindFirst(lines[i], len);
    if (pos > 0) hits.emplace_back(i + 1, pos, len);
  }
  return hits;
}

TEST(WholeFileSearchTest, SameResultsAsLineByLine) {
  CodePage::SetAnsi(949);
  TTempTree tree;
  const std::string name = tree.Path("f.txt");
  // The pieces mix every line break, a CR LF pair that can be split, double-byte text, the pair
  // whose trail byte is 'A', and word and non-word characters.
  const std::vector<std::string> pieces = {"ab", "b", " ", "\t", "x1", "AB", "a b", "\r\n", "\n", "\r", "\r\n\r\n",
                                           Ansi("가나"), "\x81\x41", "_", "9"};
  // The patterns cover anchors, \A and \z, lookarounds, atomic and possessive parts, empty matches
  // and (?s). These are the cases where a search over the whole file could drift from a
  // line-by-line search.
  const std::vector<std::pair<std::string, TVelFindOptions>> patterns = {
      {"ab", {}},
      {"ab", {afoMatchCase}},
      {"b", {afoWholeWord}},
      {"A", {afoMatchCase}},
      {"^ab", {afoRegular}},
      {"b$", {afoRegular}},
      {"^$", {afoRegular}},
      {"\\s+$", {afoRegular}},
      {"[^x]+b", {afoRegular}},
      {"b(?!\\s)", {afoRegular}},
      {"(?<!a)b", {afoRegular}},
      {"\\Aab", {afoRegular}},
      {"ab\\z", {afoRegular}},
      {"(?>\\s*)$", {afoRegular}},
      {"a\\s*+$", {afoRegular}},
      {"\\bb\\b", {afoRegular, afoMatchCase}},
      {"x?", {afoRegular}},
      {"(?s)a.b", {afoRegular}},
  };
  // A fixed seed makes the 300 random texts the same on every run.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // From 0 to 29 pieces, so an empty file is among the inputs.
    int n = rng() % 30;
    for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
    tree.Write("f.txt", text);
    for (const auto& [pattern, options] : patterns) {
      TSearchParameters p;
      p.FindText = pattern;
      p.Options = options;
      TFindInFiles run(p, asmFind);
      ASSERT_TRUE(run.Prepare());
      Hits got;
      int lineCount = -1;
      // Each file arrives as one group; the callback keeps its line count and its hits in order.
      run.OnResults = [&](std::unique_ptr<TVelSearchResults> g) {
        lineCount = g->FileLineCount();
        for (int i = 0; i < g->Count(); ++i) got.emplace_back(g->Items(i).LineNo, g->Items(i).MatchPos, g->Items(i).MatchLength);
      };
      run.SearchFile(name);
      Hits expected = LineByLine(text, pattern, options);
      // and again a few bytes at a time, so breaks (a CR LF too) and pairs fall on block edges
      TFindInFiles blocks(p, asmFind);
      ASSERT_TRUE(blocks.Prepare());
      // Blocks of 1 to 6 bytes make line breaks, CR LF pairs and double-byte pairs land on block
      // edges.
      blocks.SetBlockSize(1 + rng() % 6);
      Hits gotInBlocks;
      int blockLineCount = -1;
      blocks.OnResults = [&](std::unique_ptr<TVelSearchResults> g) {
        blockLineCount = g->FileLineCount();
        for (int i = 0; i < g->Count(); ++i)
          gotInBlocks.emplace_back(g->Items(i).LineNo, g->Items(i).MatchPos, g->Items(i).MatchLength);
      };
      blocks.SearchFile(name);
      ASSERT_EQ(gotInBlocks, expected) << "in blocks: pattern " << pattern << " text [" << text << "]";
      EXPECT_EQ(blockLineCount, lineCount);
      ASSERT_EQ(got, expected) << "pattern " << pattern << " text [" << text << "]";
      // The reported line count is compared with the loader's count only when something matched.
      if (!expected.empty()) {
        TVelEditorStrings lines;
        lines.LoadFromBuffer(text);
        EXPECT_EQ(lineCount, lines.Count()) << "[" << text << "]";
      }
    }
  }
}

// What only the whole file can tell (a mark, UTF-8, a NUL byte, Johab) is decided the same way
// when the file is read a block at a time, wherever in the file it shows.
TEST(WholeFileSearchTest, BlockReadingDecidesLikeTheWholeFile) {
  CodePage::SetAnsi(949);
  TTempTree tree;
  // Two 40-byte ASCII lines, one ending in LF and one in CR LF, push the telling bytes past the
  // first blocks.
  const std::string ascii(40, 'x'), lines = ascii + "\n" + ascii + "\r\n";
  // The Johab text is converted from code page 949 bytes, so only the file's content shows which
  // code it is.
  const std::string johab = ConvertHangulCode(Ansi("조합형으로 적은 문서입니다\r\n여기에 검색어가 있습니다\n"), ToJohab);
  struct Case {
    const char* what;
    std::string text, pattern;
    TVelTextEncoding encoding;
  };
  const std::vector<Case> cases = {
      {"Wansung", lines + Ansi("검색어 하나\r\n") + lines + Ansi("또 검색어") , Ansi("검색어"), ateUnknown},
      {"UTF-8 after ASCII", lines + lines + "검색어 있음\n" + lines, Ansi("검색어"), ateUnknown},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + lines + "검색어\n", Ansi("검색어"), ateUnknown},
      {"UTF-16 LE", std::string("\xFF\xFEx\0\n\0x\0", 8), "x", ateUnknown},
      {"NUL late", lines + lines + std::string("a\0b x\n", 6) + lines, "a b", ateUnknown},
      {"Johab", lines + johab + lines + johab, Ansi("검색어"), ateUnknown},
      {"forced code page over UTF-8", lines + "검색어 x\n" + lines, "x", ateAnsi},
      {"forced UTF-8", lines + "검색어\n", Ansi("검색어"), ateUTF8NoBOM},
      {"one long line", std::string(300, 'y') + "x\r", "x", ateUnknown},
  };
  for (const Case& c : cases) {
    tree.Write("f.txt", c.text);
    std::vector<std::tuple<int, int, int, std::string, int>> whole;
    // Block size 0 keeps the default reading, and its results become the reference. Every later
    // size must give the same line, position, length, line text and line count.
    for (size_t block : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{64}}) {
      TSearchParameters p;
      p.FindText = c.pattern;
      p.Encoding = c.encoding;
      TFindInFiles run(p, asmFind);
      ASSERT_TRUE(run.Prepare());
      if (block > 0) run.SetBlockSize(block);
      std::vector<std::tuple<int, int, int, std::string, int>> got;
      run.OnResults = [&](std::unique_ptr<TVelSearchResults> g) {
        for (int i = 0; i < g->Count(); ++i)
          got.emplace_back(g->Items(i).LineNo, g->Items(i).MatchPos, g->Items(i).MatchLength, g->Items(i).LineString,
                           g->FileLineCount());
      };
      const int matching = run.SearchFile(tree.Path("f.txt"));
      // SearchFile's return value must equal the number of results delivered.
      EXPECT_EQ(matching, static_cast<int>(got.size())) << c.what;
      if (block == 0) {
        whole = got;
        EXPECT_FALSE(whole.empty()) << c.what;
      } else {
        EXPECT_EQ(got, whole) << c.what << ", blocks of " << block;
      }
    }
  }
}

}  // namespace
