/*
 * Tests TVelDiff, the line comparer, by turning its edit scripts into plain Hunk records and
 * checking them three ways. Fixed cases compare exact hunks and option effects. ApplyHunks replays
 * the hunks onto side 0 and must rebuild side 1. ChangedLines is set against LcsLength, a
 * dynamic-programming longest common subsequence, to prove minimality. Property tests draw many
 * seeded RandomPair inputs, and a peer test counts the changed lines reported by GNU diff
 * --minimal on the same files.
 */
#include "diff/VelDiff.h"

#include "text/CodePage.h"
#include "text/VelEditorStrings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "DiffTestData.h"

namespace {

using Lines = std::vector<std::string>;

// Plain copy of an edit script's five fields, so results can be held in vectors and compared
// member-wise by the defaulted operator==.
struct Hunk {
  TVelDiffEditScriptKind kind;
  int line0, line1, deleted, inserted;
  bool operator==(const Hunk&) const = default;
};

// Lets gtest print a Hunk in failure messages instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Hunk& h) {
  return os << "{kind " << h.kind << ", line0 " << h.line0 << ", line1 " << h.line1 << ", deleted " << h.deleted
            << ", inserted " << h.inserted << "}";
}

// Keeps the order EditScripts yields, which HunksComeLastFirst shows is the last hunk first.
std::vector<Hunk> Hunks(const TVelDiff& diff) {
  std::vector<Hunk> out;
  for (const TVelDiffEditScript& s : diff.EditScripts())
    out.push_back({s.Kind(), s.Line0(), s.Line1(), s.Deleted(), s.Inserted()});
  return out;
}

// Takes the caller's TVelDiff so options set beforehand apply; each call replaces the previous
// result rather than adding to it.
std::vector<Hunk> Compare(const Lines& a, const Lines& b, TVelDiff& diff) {
  diff.Compare(a, b);
  return Hunks(diff);
}

std::vector<Hunk> Compare(const Lines& a, const Lines& b) {
  TVelDiff diff;
  return Compare(a, b, diff);
}

// Applies the hunks (walked in document order, as the compare window does) to side 0.
// Fails the test when the hunks are out of order, overlap or carry the wrong kind.
Lines ApplyHunks(const TVelDiff& diff, const Lines& side0, const Lines& side1) {
  // The scripts are stored last first, so walking k from Count()-1 down to 0 visits the hunks in
  // document order.
  const TVelDiffEditScripts& scripts = diff.EditScripts();
  Lines out;
  int next0 = 0;
  int next1 = 0;
  for (int k = scripts.Count() - 1; k >= 0; --k) {
    const TVelDiffEditScript& h = scripts[k];
    // A hunk that neither deletes nor inserts would be a stray record and fails here.
    EXPECT_TRUE(h.Deleted() > 0 || h.Inserted() > 0);
    // The expected kind follows from the counts: no insertions is a deletion, no deletions is an
    // addition, both is a change.
    const TVelDiffEditScriptKind kind =
        h.Inserted() == 0 ? descDeletion : (h.Deleted() == 0 ? descAddition : descChanged);
    EXPECT_EQ(h.Kind(), kind);
    // Each hunk must start at or after the end of the previous one on both sides, which rules out
    // overlap and wrong order.
    EXPECT_GE(h.Line0(), next0);
    EXPECT_GE(h.Line1(), next1);
    // Unchanged stretch: both sides advance together.
    EXPECT_EQ(h.Line0() - next0, h.Line1() - next1);
    // Unchanged lines before the hunk come from side 0; the deleted ones are skipped by advancing
    // next0 below, and at() throws on an out-of-range index.
    for (int i = next0; i < h.Line0(); ++i) out.push_back(side0.at(static_cast<size_t>(i)));
    for (int i = 0; i < h.Inserted(); ++i) out.push_back(side1.at(static_cast<size_t>(h.Line1() + i)));
    // For example, a hunk at Line0 2 deleting 1 line and inserting 1 sets next0 to 3 and copies
    // one line from side 1.
    next0 = h.Line0() + h.Deleted();
    next1 = h.Line1() + h.Inserted();
  }
  // After the last hunk both sides must have equally long unchanged tails, which are then copied
  // from side 0.
  EXPECT_EQ(side0.size() - static_cast<size_t>(next0), side1.size() - static_cast<size_t>(next1));
  for (size_t i = static_cast<size_t>(next0); i < side0.size(); ++i) out.push_back(side0[i]);
  return out;
}

// A minimal script changes exactly |a| + |b| - 2·LCS lines, which the property tests compare
// against.
int ChangedLines(const TVelDiff& diff) {
  int total = 0;
  for (const TVelDiffEditScript& s : diff.EditScripts()) total += s.Deleted() + s.Inserted();
  return total;
}

// Keeps a single DP row over b; diag carries the previous row's value at j-1 before it is
// overwritten. For a={x,y}, b={y}: row 1 leaves row[1]=0, row 2 matches y and sets
// row[1]=diag+1=1, giving 1. Time is |a|·|b|, memory |b|+1.
int LcsLength(const Lines& a, const Lines& b) {
  std::vector<int> row(b.size() + 1, 0);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diag = 0;
    for (size_t j = 1; j <= b.size(); ++j) {
      const int up = row[j];
      row[j] = a[i - 1] == b[j - 1] ? diag + 1 : std::max(row[j], row[j - 1]);
      diag = up;
    }
  }
  return row[b.size()];
}

// (Spelled out: GCC 12 warns falsely about literal + std::to_string.)
std::string Word(const char* prefix, int n) {
  // For example, Word("t", 3) gives "t3".
  std::string s = prefix;
  s += std::to_string(n);
  return s;
}

}  // namespace

// Checks that every ignore option starts off, the tab size is 8, the heuristic is on, and the kind
// values run 0 to 3.
TEST(VelDiff, DefaultsMatchThePublishedValues) {
  TVelDiff diff;
  EXPECT_FALSE(diff.IgnoreAllSpaces());
  EXPECT_FALSE(diff.IgnoreBeginningSpaces());
  EXPECT_FALSE(diff.IgnoreCase());
  EXPECT_FALSE(diff.IgnoreTrailingSpaces());
  EXPECT_FALSE(diff.NoDiscards());
  EXPECT_FALSE(diff.ExpandTab());
  EXPECT_EQ(diff.TabSize(), 8);
  EXPECT_TRUE(diff.UseHeuristic());
  EXPECT_EQ(descUnchanged, 0);
  EXPECT_EQ(descAddition, 1);
  EXPECT_EQ(descDeletion, 2);
  EXPECT_EQ(descChanged, 3);
}

// Hunk fields are kind, line0, line1, deleted, inserted. In "runs slide down" a b a a against b a,
// the first and last lines of side 0 go: {deletion, 3, 2, 1, 0} sits at side 1's end, and it is
// listed first because results come last first.
TEST(VelDiff, HunksOfSmallCases) {
  struct Case {
    const char* name;
    Lines side0, side1;
    std::vector<Hunk> hunks;
  };
  const Case cases[] = {
      {"identical", {"a", "b", "c"}, {"a", "b", "c"}, {}},
      {"both empty", {}, {}, {}},
      {"empty left", {}, {"a", "b"}, {{descAddition, 0, 0, 0, 2}}},
      {"empty right", {"a", "b"}, {}, {{descDeletion, 0, 0, 2, 0}}},
      {"insert at top", {"a", "b"}, {"new", "a", "b"}, {{descAddition, 0, 0, 0, 1}}},
      {"append at end", {"a"}, {"a", "b"}, {{descAddition, 1, 1, 0, 1}}},
      {"one changed", {"A", "B", "C"}, {"A", "X", "C"}, {{descChanged, 1, 1, 1, 1}}},
      {"repeated tail deleted", {"A", "B", "A", "B"}, {"A", "B"}, {{descDeletion, 2, 2, 2, 0}}},
      {"runs slide down", {"a", "b", "a", "a"}, {"b", "a"}, {{descDeletion, 3, 2, 1, 0}, {descDeletion, 0, 0, 1, 0}}},
      {"case differs", {"Hello", "x"}, {"hello", "x"}, {{descChanged, 0, 0, 1, 1}}},
  };
  // The case name is streamed so a failure says which case broke.
  for (const Case& c : cases) EXPECT_EQ(Compare(c.side0, c.side1), c.hunks) << c.name;
}

TEST(VelDiff, HunksComeLastFirst) {
  Lines a, b;
  for (int i = 0; i < 12; ++i) a.push_back("line " + std::to_string(i));
  b = a;
  b[2] = "changed 2";
  b[9] = "changed 9";
  TVelDiff diff;
  const std::vector<Hunk> hunks = Compare(a, b, diff);
  ASSERT_EQ(hunks.size(), 2u);
  EXPECT_EQ(hunks[0], (Hunk{descChanged, 9, 9, 1, 1}));
  EXPECT_EQ(hunks[1], (Hunk{descChanged, 2, 2, 1, 1}));
}

// Each case switches one option on through a member pointer; "case kept" and "no option" switch on
// an unrelated option to show that it does not equate the lines. The "top" and "end" lines around
// them mean only the middle line can make a hunk.
TEST(VelDiff, NormalisationOptions) {
  struct Case {
    const char* name;
    void (TVelDiff::*set)(bool);
    std::string left, right;
    bool equal;
  };
  const Case cases[] = {
      {"case ignored", &TVelDiff::SetIgnoreCase, "Hello World", "hELLO wORLD", true},
      {"case kept", &TVelDiff::SetIgnoreTrailingSpaces, "Hello", "hello", false},
      {"trailing blanks", &TVelDiff::SetIgnoreTrailingSpaces, "   ", "", true},
      {"trailing control bytes", &TVelDiff::SetIgnoreTrailingSpaces, "x\f\x01 \t", "x", true},
      {"trailing keeps leading", &TVelDiff::SetIgnoreTrailingSpaces, " x", "x", false},
      {"leading blanks", &TVelDiff::SetIgnoreBeginningSpaces, " \t  ", "", true},
      {"leading form feed", &TVelDiff::SetIgnoreBeginningSpaces, "\fx", "x", true},
      {"leading keeps trailing", &TVelDiff::SetIgnoreBeginningSpaces, "x ", "x", false},
      {"all spaces", &TVelDiff::SetIgnoreAllSpaces, " a \tb c\t", "abc", true},
      {"all spaces keep form feed", &TVelDiff::SetIgnoreAllSpaces, "\f", "", false},
      {"blanks vs empty", &TVelDiff::SetIgnoreAllSpaces, "  \t ", "", true},
      {"no option", &TVelDiff::SetNoDiscards, "a ", "a", false},
  };
  for (const Case& c : cases) {
    TVelDiff diff;
    (diff.*c.set)(true);
    const std::vector<Hunk> hunks = Compare({"top", c.left, "end"}, {"top", c.right, "end"}, diff);
    EXPECT_EQ(hunks.empty(), c.equal) << c.name;
  }
}

// With tab size 4, the tab in "a\tb" sits at column 1 and fills to column 4, so it equals three
// spaces, not four; after "abcd" the tab starts at column 4 and spans four.
TEST(VelDiff, ExpandTabUsesTabStops) {
  TVelDiff diff;
  diff.SetExpandTab(true);
  diff.SetTabSize(4);
  EXPECT_TRUE(Compare({"a\tb"}, {"a   b"}, diff).empty());
  EXPECT_EQ(Compare({"a\tb"}, {"a    b"}, diff), (std::vector<Hunk>{{descChanged, 0, 0, 1, 1}}));
  EXPECT_TRUE(Compare({"abcd\tx"}, {"abcd    x"}, diff).empty());
  diff.SetExpandTab(false);
  EXPECT_FALSE(Compare({"a\tb"}, {"a   b"}, diff).empty());
}

// Tab sizes of 0 and -3 act as 1, so each tab becomes one space: "a\tb\t\tc" equals "a b  c".
TEST(VelDiff, TabSizeBelowOneCountsAsOne) {
  for (int tabSize : {0, -3}) {
    TVelDiff diff;
    diff.SetExpandTab(true);
    diff.SetTabSize(tabSize);
    EXPECT_TRUE(Compare({"a\tb\t\tc"}, {"a b  c"}, diff).empty()) << tabSize;
    EXPECT_EQ(diff.NormalizeLine("\tx"), " x");
  }
}

TEST(VelDiff, OptionsApplyInOrder) {
  // Expansion happens before blanks are stripped, so tabs inside count as their blanks.
  TVelDiff diff;
  diff.SetExpandTab(true);
  diff.SetTabSize(4);
  diff.SetIgnoreTrailingSpaces(true);
  diff.SetIgnoreBeginningSpaces(true);
  diff.SetIgnoreCase(true);
  // Traced with tab size 4: "\tab\tc \t" expands to four spaces, ab, two spaces, c, a space and
  // two spaces; stripping both ends leaves "ab  c", and case folding gives upper case.
  EXPECT_EQ(diff.NormalizeLine("\tab\tc \t"), "AB  C");
}

TEST(VelDiff, IgnoreCaseLeavesDoubleByteCharactersApart) {
  // In CP949 the trail bytes include the ASCII letter codes: 0x81 0x41 and 0x81 0x61
  // are two different Hangul syllables and must never be folded together.
  CodePage::SetAnsi(949);
  // Sets the process-wide ANSI code page that the case folding consults.
  TVelDiff diff;
  diff.SetIgnoreCase(true);
  EXPECT_EQ(Compare({"\x81\x41"}, {"\x81\x61"}, diff), (std::vector<Hunk>{{descChanged, 0, 0, 1, 1}}));
  EXPECT_EQ(Compare({"x\xB0\xA1" "z\x81\x41"}, {"x\xB0\xA1" "z\x81\x61"}, diff).size(), 1u);
  // Single-byte letters around them still fold, and so do double-byte letters that have
  // a case: full-width a/A and Greek alpha/Alpha.
  EXPECT_TRUE(Compare({"Ab\x81\x61" "Cd"}, {"aB\x81\x61" "cD"}, diff).empty());
  EXPECT_TRUE(Compare({"\xA3\xE1 \xA5\xE1"}, {"\xA3\xC1 \xA5\xC1"}, diff).empty());
}

TEST(VelDiff, ComparesLineStores) {
  TVelEditorStrings left, right;
  for (const char* s : {"one", "two", "three"}) left.Add(s);
  for (const char* s : {"one", "2", "three", "four"}) right.Add(s);
  TVelDiff diff;
  diff.Compare(left, right);
  EXPECT_EQ(Hunks(diff), (std::vector<Hunk>{{descAddition, 3, 3, 0, 1}, {descChanged, 1, 1, 1, 1}}));
}

// Comparing identical sides after a differing pair leaves zero scripts, so no hunk survives from
// the earlier call.
TEST(VelDiff, CompareReplacesThePreviousResult) {
  TVelDiff diff;
  diff.Compare(Lines{"a", "b"}, Lines{"a", "c"});
  EXPECT_EQ(diff.EditScripts().Count(), 1);
  diff.Compare(Lines{"a"}, Lines{"a"});
  EXPECT_EQ(diff.EditScripts().Count(), 0);
}

// Assign must carry all five fields, including the kind, for the two scripts to compare equal.
TEST(VelDiff, AssignCopiesEveryField) {
  TVelDiffEditScript a;
  a.SetLine0(3);
  a.SetLine1(4);
  a.SetDeleted(5);
  a.SetInserted(6);
  a.SetKind(descChanged);
  TVelDiffEditScript b;
  b.Assign(a);
  EXPECT_EQ(a, b);
}

// The hunks rebuild side 1 from side 0 for every option mix that leaves lines as they are.
TEST(VelDiffProperty, HunksRebuildTheOtherSide) {
  // Seeded, so failures repeat; the alphabet cycles 2 to 6, every tenth round allows sides up to
  // 200 lines, and NoDiscards (even rounds) against the heuristic (every third round) covers all
  // four mixes.
  std::mt19937 rng(12345);
  for (int round = 0; round < 4000; ++round) {
    const int alphabet = 2 + round % 5;
    auto [a, b] = RandomPair(rng, round % 10 == 0 ? 200 : 30, alphabet);
    TVelDiff diff;
    diff.SetNoDiscards(round % 2 == 0);
    diff.SetUseHeuristic(round % 3 == 0);
    diff.Compare(a, b);
    ASSERT_EQ(ApplyHunks(diff, a, b), b) << "round " << round;
  }
}

// Discards and the heuristic are off here, so the count must be exact; for a={x,y}, b={y} it is 3
// - 2·1 = 1.
TEST(VelDiffProperty, WithoutShortcutsTheScriptIsMinimal) {
  std::mt19937 rng(777);
  for (int round = 0; round < 3000; ++round) {
    auto [a, b] = RandomPair(rng, round % 10 == 0 ? 150 : 25, 2 + round % 4);
    TVelDiff diff;
    diff.SetNoDiscards(true);
    diff.SetUseHeuristic(false);
    diff.Compare(a, b);
    const int expected = static_cast<int>(a.size() + b.size()) - 2 * LcsLength(a, b);
    ASSERT_EQ(ChangedLines(diff), expected) << "round " << round;
  }
}

// The row-by-row split that takes over from an expensive search must be just as minimal;
// a zero work limit sends every box through it.
TEST(VelDiffProperty, RowByRowSplitIsMinimalToo) {
  std::mt19937 rng(31337);
  for (int round = 0; round < 2000; ++round) {
    auto [a, b] = RandomPair(rng, round % 10 == 0 ? 300 : 30, 2 + round % 6);
    TVelDiff diff;
    diff.SetNoDiscards(true);
    diff.SetUseHeuristic(round % 2 == 0);
    diff.SetSearchWorkLimit(0, 0);
    diff.Compare(a, b);
    ASSERT_EQ(ApplyHunks(diff, a, b), b) << "round " << round;
    if (round % 2 == 1) {
      const int expected = static_cast<int>(a.size() + b.size()) - 2 * LcsLength(a, b);
      ASSERT_EQ(ChangedLines(diff), expected) << "round " << round;
    }
  }
}

// Long random sides (every line has partners, nothing long matches) cross many machine
// words per row, so carries run between words.
TEST(VelDiffProperty, RowByRowSplitOnWideBoxes) {
  // Sides of 700 and 650 lines drawn from just four words "t0" to "t3".
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> letter(0, 3);
  for (int round = 0; round < 4; ++round) {
    Lines a, b;
    for (int i = 0; i < 700; ++i) a.push_back(Word("t", letter(rng)));
    for (int i = 0; i < 650; ++i) b.push_back(Word("t", letter(rng)));
    TVelDiff diff;
    diff.SetNoDiscards(true);
    diff.SetUseHeuristic(false);
    diff.SetSearchWorkLimit(0, 0);
    diff.Compare(a, b);
    ASSERT_EQ(ApplyHunks(diff, a, b), b);
    EXPECT_EQ(ChangedLines(diff), static_cast<int>(a.size() + b.size()) - 2 * LcsLength(a, b));
  }
}

// Large inputs where the cut-off heuristic fires. Taking the cut point from a vector the
// search had not written sent the recursion outside its box and it never ended.
TEST(VelDiffProperty, CutOffHeuristicStaysInsideItsBox) {
  // Side 1 copies side 0 but drops about 2% of lines, replaces about 2%, and inserts 900 lines of
  // seven repeated words at a spot that moves 500 lines per round; both NoDiscards settings must
  // rebuild it.
  std::mt19937 rng(4242);
  for (int round = 0; round < 6; ++round) {
    Lines a;
    const int n = 11606;
    std::uniform_int_distribution<int> word(0, 40);
    for (int i = 0; i < n; ++i) a.push_back(Word("w", word(rng)));
    Lines b;
    std::uniform_int_distribution<int> percent(0, 99);
    const int blockAt = n / 3 + round * 500;
    for (int i = 0; i < n; ++i) {
      if (i == blockAt)
        for (int k = 0; k < 900; ++k) b.push_back(Word("block ", k % 7));
      const int p = percent(rng);
      if (p < 2) continue;
      if (p < 4) b.push_back(Word("w", word(rng)));
      else b.push_back(a[static_cast<size_t>(i)]);
    }
    for (bool noDiscards : {true, false}) {
      TVelDiff diff;
      diff.SetNoDiscards(noDiscards);
      diff.SetUseHeuristic(true);
      diff.Compare(a, b);
      ASSERT_EQ(ApplyHunks(diff, a, b), b) << "round " << round;
    }
  }
}

// GNU diff is a peer: with the heuristic off both find the same number of changed lines
// (hunk boundaries may be placed differently).
TEST(VelDiffPeer, ChangedLinesMatchGnuDiffMinimal) {
  // The test is skipped, not failed, when no diff program runs.
  if (std::system("diff --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "diff is not installed";
  // The folder name carries the process id so concurrent runs do not share files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("veldiff-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string left = (dir / "left").string();
  const std::string right = (dir / "right").string();
  auto write = [](const std::string& path, const Lines& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& s : lines) out << s << '\n';
  };
  std::mt19937 rng(99);
  for (int round = 0; round < 120; ++round) {
    auto [a, b] = RandomPair(rng, round % 4 == 0 ? 300 : 40, 2 + round % 5);
    write(left, a);
    write(right, b);
    // In diff's normal output each changed line is printed once, prefixed by "< " or "> ", so
    // counting those gives deletions plus insertions.
    FILE* pipe = popen(("diff --minimal '" + left + "' '" + right + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    int gnuChanged = 0;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe))
      if ((buf[0] == '<' || buf[0] == '>') && buf[1] == ' ') ++gnuChanged;
    pclose(pipe);
    TVelDiff diff;
    // Only the heuristic is turned off, matching --minimal; discards stay at their default.
    diff.SetUseHeuristic(false);
    diff.Compare(a, b);
    ASSERT_EQ(ChangedLines(diff), gnuChanged) << "round " << round;
  }
  std::filesystem::remove_all(dir);
}
