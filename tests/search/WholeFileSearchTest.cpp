// The whole-file search (candidates over the file's bytes, then the line) must list exactly what
// a line-by-line search lists, for every kind of expression and line break.
#include <gtest/gtest.h>

#include <random>

#include "search/FindInFiles.h"
#include "SearchTestTree.h"

namespace {

using Hits = std::vector<std::tuple<int, int, int>>;  // line, position, length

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
  const std::vector<std::string> pieces = {"ab", "b", " ", "\t", "x1", "AB", "a b", "\r\n", "\n", "\r", "\r\n\r\n",
                                           Ansi("가나"), "\x81\x41", "_", "9"};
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
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string text;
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
      run.OnResults = [&](std::unique_ptr<TVelSearchResults> g) {
        lineCount = g->FileLineCount();
        for (int i = 0; i < g->Count(); ++i) got.emplace_back(g->Items(i).LineNo, g->Items(i).MatchPos, g->Items(i).MatchLength);
      };
      run.SearchFile(name);
      Hits expected = LineByLine(text, pattern, options);
      ASSERT_EQ(got, expected) << "pattern " << pattern << " text [" << text << "]";
      if (!expected.empty()) {
        TVelEditorStrings lines;
        lines.LoadFromBuffer(text);
        EXPECT_EQ(lineCount, lines.Count()) << "[" << text << "]";
      }
    }
  }
}

}  // namespace
