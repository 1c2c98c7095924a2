// The compact line index: lines of any length, loaded or edited, and attribute records that
// travel with their lines through every list operation, across the pages they are kept in.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/CodePage.h"
#include "text/VelEditorStrings.h"

namespace {

struct ModelLine {
  std::string text;
  int bookmark = -2;
  bool lock = false;
};

void ExpectSame(const TVelEditorStrings& s, const std::vector<ModelLine>& model, int step) {
  ASSERT_EQ(s.Count(), static_cast<int>(model.size())) << "after step " << step;
  for (int i = 0; i < s.Count(); ++i) {
    const ModelLine& m = model[static_cast<size_t>(i)];
    ASSERT_EQ(s[i], m.text) << "line " << i << " after step " << step;
    ASSERT_EQ(s.GetBookmarkNo(i), m.bookmark) << "line " << i << " after step " << step;
    ASSERT_EQ(s.GetLock(i), m.lock) << "line " << i << " after step " << step;
  }
}

}  // namespace

TEST(LineIndex, LinesOfEveryLengthLoadEditAndSaveByteForByte) {
  CodePage::SetAnsi(949);
  // Lengths around the point where a line's length no longer fits beside its address.
  const size_t lengths[] = {0, 1, 32766, 32767, 32768, 100000, 3};
  std::string text;
  for (size_t n : lengths) text += std::string(n, static_cast<char>('a' + n % 26)) + "\n";
  TVelEditorStrings s;
  s.SetEncoding(ateAnsi);
  s.LoadFromBuffer(text);
  ASSERT_EQ(s.Count(), static_cast<int>(std::size(lengths)));
  for (int i = 0; i < s.Count(); ++i) EXPECT_EQ(s[i].size(), lengths[i]) << i;
  EXPECT_EQ(s.EncodeText(), text);

  // Edits that grow, shrink and cross that point, then the whole text again.
  s.SetStrings(0, std::string(40000, 'x'));
  s.SetStrings(3, "short now");
  s.SetStrings(4, std::string(50000, 'y'));
  s.SetStrings(4, std::string(20, 'z'));  // a long owned line shrinking
  s.SetStrings(6, "");
  std::vector<std::string> expect;
  for (int i = 0; i < s.Count(); ++i) expect.emplace_back(s[i]);
  EXPECT_EQ(expect[0], std::string(40000, 'x'));
  EXPECT_EQ(expect[4], std::string(20, 'z'));
  std::string joined;
  for (const auto& l : expect) joined += l + "\n";
  s.SetLineBreakStyle(albUnix);
  EXPECT_EQ(s.EncodeText(), joined);
}

// Random list operations on a store of lines lines, checked against a plain model every
// checkEvery steps and at the end.
static void RunRandomEdits(int lines, int steps, int checkEvery) {
  std::mt19937 random(5);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  TVelEditorStrings s;
  std::vector<ModelLine> model;
  std::string text;
  for (int i = 0; i < lines; ++i) text += "l" + std::to_string(i) + "\n";
  s.SetEncoding(ateAnsi);
  s.LoadFromBuffer(text);
  for (int i = 0; i < lines; ++i) model.push_back({"l" + std::to_string(i)});
  int serial = 0;
  for (int step = 0; step < steps; ++step) {
    const int n = s.Count();
    switch (pick(9)) {
      case 0: {  // a few records, near and far apart
        const int at = pick(n);
        s.SetBookmarkNo(at, at % 10);
        model[static_cast<size_t>(at)].bookmark = at % 10;
        const int other = pick(n);
        s.SetLock(other, !s.GetLock(other));
        model[static_cast<size_t>(other)].lock = !model[static_cast<size_t>(other)].lock;
        break;
      }
      case 1: {
        const int at = pick(n + 1);
        const std::string t = "new" + std::to_string(serial++);
        s.Insert(at, t);
        model.insert(model.begin() + at, ModelLine{t});
        break;
      }
      case 2: {  // more than a page at once
        const int at = pick(n + 1);
        std::vector<std::string> block(static_cast<size_t>(1 + pick(6000)), "blk" + std::to_string(serial++));
        s.InsertLines(at, block);
        model.insert(model.begin() + at, block.size(), ModelLine{block.front()});
        break;
      }
      case 3: {
        if (n < 2) break;
        const int at = pick(n);
        s.Delete(at);
        model.erase(model.begin() + at);
        break;
      }
      case 4: {
        if (n < 10) break;
        const int at = pick(n), count = 1 + pick(std::min(n - at, 7000));
        s.DeleteLines(at, count);
        model.erase(model.begin() + at, model.begin() + at + count);
        break;
      }
      case 5: {
        const int i = pick(n), j = pick(n);
        s.Exchange(i, j);
        std::swap(model[static_cast<size_t>(i)], model[static_cast<size_t>(j)]);
        break;
      }
      case 6: {  // a reversal of a range, as a sort would reorder it
        const int first = pick(n), count = std::min(n - first, 1 + pick(9000));
        std::vector<int> order(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) order[static_cast<size_t>(k)] = count - 1 - k;
        s.ReorderLines(first, order);
        std::reverse(model.begin() + first, model.begin() + first + count);
        break;
      }
      case 7: {  // every third line of a range removed
        const int first = pick(n), count = std::min(n - first, 1 + pick(9000));
        std::vector<char> remove(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) remove[static_cast<size_t>(k)] = k % 3 == 1 && s.Count() > 3;
        s.RemoveLines(first, remove);
        std::vector<ModelLine> kept(model.begin(), model.begin() + first);
        for (int k = 0; k < count; ++k)
          if (!remove[static_cast<size_t>(k)]) kept.push_back(model[static_cast<size_t>(first + k)]);
        kept.insert(kept.end(), model.begin() + first + count, model.end());
        model = std::move(kept);
        break;
      }
      case 8: {
        const std::string t = "app" + std::to_string(serial++);
        s.AppendSplitText(t + "\n" + t);
        model.push_back({t});
        model.push_back({t});
        break;
      }
    }
    if (step % checkEvery == 0 || step + 1 == steps) ExpectSame(s, model, step);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(LineIndex, RecordsFollowTheirLinesThroughRandomEditsAcrossPages) {
  RunRandomEdits(20000, 400, 1);
  // Half a million lines and more keep their records in pages of a different size.
  RunRandomEdits(600000, 40, 8);
}

TEST(LineIndex, ClearingAFlagOfAllLinesKeepsTheOtherRecords) {
  TVelEditorStrings s;
  for (int i = 0; i < 10000; ++i) s.Add("x");
  s.SetParsed(5, true);
  s.SetParsed(9000, true);
  s.SetBookmarkNo(9000, 4);
  s.ClearFlagOfAll(alfParsed);
  EXPECT_FALSE(s.GetParsed(5));
  EXPECT_FALSE(s.GetParsed(9000));
  EXPECT_EQ(s.GetBookmarkNo(9000), 4);
  // Reading a record of a line that has none is the default, and makes none.
  const TVelEditorStrings& view = s;
  EXPECT_EQ(view.GetLineAttribute(100)->BookmarkNo, -2);
}
