// The auto-correct list: trigger characters, order and lookup, and the file "autocorr.dat".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "TempDir.h"
#include "extensions/VelEditorAutoCorrector.h"
#include "extensions/VelFileHead.h"
#include "text/CodePage.h"
#include "text/FileIO.h"

namespace {

using testutil::Slurp;
using testutil::TempDir;

// Folder of hand-made input files, including the damaged list that DamagedFileLoadsWhatItCan
// reads.
const std::string Fixtures = std::string(QE_TEST_DIR) + "/fixtures/";
// The list shipped with the program; it must load without issues and save back to exactly the same
// bytes.
const std::string ShippedList = std::string(QE_SOURCE_DIR) + "/data/autocorr.dat";

class AutoCorrectList : public ::testing::Test {
 protected:
  // Each test first sets code page 949 as the ANSI code page, so the double-byte entries below are
  // split into characters the same way in every test.
  void SetUp() override { CodePage::SetAnsi(949); }
  // Returns the Typed side of every entry in list order, so one comparison checks both which
  // entries exist and how they are sorted.
  static std::vector<std::string> Typed(const TVelEditorAutoCorrector& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.CorrectItems().Count(); ++i) out.push_back(c.CorrectItems()[i].Typed);
    return out;
  }
};

// SetActivationKey appends a blank, then a semicolon, when either is missing. For example, "abc"
// becomes "abc ;", "a;b" gains only the blank, and " ,:.=[];(){}" already holds both and is kept
// as given. Every stored character must then be a trigger, and 'x', which is in no set, must not
// be.
TEST_F(AutoCorrectList, ActivationKeyAlwaysHoldsABlankAndASemicolon) {
  struct Case {
    const char* set;
    const char* stored;
  } const cases[] = {
      {"abc", "abc ;"}, {"", " ;"}, {",:.=[](){} ", ",:.=[](){} ;"}, {" ,:.=[];(){}", " ,:.=[];(){}"}, {"a;b", "a;b "},
  };
  for (const auto& c : cases) {
    TVelEditorAutoCorrector corrector;
    corrector.SetActivationKey(c.set);
    EXPECT_EQ(corrector.ActivationKey(), c.stored) << c.set;
    for (char ch : std::string(c.stored)) EXPECT_TRUE(corrector.IsTriggerChar(ch)) << c.set;
    EXPECT_FALSE(corrector.IsTriggerChar('x')) << c.set;
  }
  EXPECT_EQ(TVelEditorAutoCorrector().ActivationKey(), " ,:.=[];(){}");
}

TEST_F(AutoCorrectList, LookupIsExactAndCaseSensitiveOverTheSortedList) {
  TVelEditorAutoCorrector c;
  // Entries are added out of order and each maps to its own text in angle brackets, so a wrong
  // match shows which entry it came from.
  for (const char* typed : {"teh", "Teh", "TEH", "abc", "b", "\xB5\xC6\xB4\xD9", "#incldue", "zz", "a"})
    c.CorrectItems().Add(typed, std::string("<") + typed + ">");
  // Lookups below run over the sorted list, and each entry must be found at its own sorted index.
  c.CorrectItems().Sort();
  for (int i = 0; i < c.CorrectItems().Count(); ++i) {
    const std::string& typed = c.CorrectItems()[i].Typed;
    EXPECT_EQ(c.CorrectItems().IndexOf(typed), i) << typed;
    ASSERT_NE(c.FindReplacement(typed), nullptr) << typed;
    EXPECT_EQ(*c.FindReplacement(typed), "<" + typed + ">");
  }
  // Each miss differs from an entry by letter case ("tEh", "A"), by length ("te", "tehh", "zzz")
  // or is empty, so only exact matches are found.
  for (const char* absent : {"tEh", "te", "tehh", "", "A", "zzz"}) EXPECT_EQ(c.FindReplacement(absent), nullptr) << absent;
  // Letter case only orders texts that are otherwise equal.
  const std::vector<std::string> order = Typed(c);
  // Position of a text in the sorted order. "Teh" sorting before "zz" shows that the capital T
  // does not push it after the lower-case names.
  const auto pos = [&](const char* s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
  EXPECT_LT(pos("abc"), pos("teh"));
  EXPECT_LT(pos("teh"), pos("zz"));
  EXPECT_LT(pos("Teh"), pos("zz"));
}

TEST_F(AutoCorrectList, FileRoundTripsEntriesWithCommasAndQuotes) {
  TempDir dir;
  const std::string file = (dir / "autocorr.dat").string();
  TVelEditorAutoCorrector c;
  c.CorrectItems().Add("x", "a,\"b");
  c.CorrectItems().Add("teh", "the");
  c.CorrectItems().Add("\xB5\xC6\xB4\xD9", "\xB5\xC6\xB4\xD9 \"quoted\"");
  c.SaveToFile(file);
  const std::string written = Slurp(file);
  // The first 41 bytes are the class-name line (20 + 2) and the column header (17 + 2), with
  // ReplaceWith written before Typed.
  EXPECT_EQ(written.substr(0, 41), "TVelAutoCorrectItems\r\nReplaceWith,Typed\r\n");
  // A field is quoted, and an embedded quote is doubled, so "a,\"b" is written as "a,""b" and its
  // comma does not split the record.
  EXPECT_NE(written.find("\r\n\"a,\"\"b\",\"x\"\r\n"), std::string::npos);
  TVelEditorAutoCorrector back;
  const TVelLoadReport report = back.LoadFromFile(file);
  EXPECT_TRUE(report.Clean()) << report.Text();
  ASSERT_EQ(back.CorrectItems().Count(), 3);
  ASSERT_NE(back.FindReplacement("x"), nullptr);
  EXPECT_EQ(*back.FindReplacement("x"), "a,\"b");
  // Saving the loaded list must give the same bytes, so loading loses nothing that saving writes.
  back.SaveToFile(file);
  EXPECT_EQ(Slurp(file), written);

  TVelEditorAutoCorrector empty;
  // An empty list writes only the class-name line, with no column header. Loading it is clean and
  // clears the three entries loaded before.
  empty.SaveToFile(file);
  EXPECT_EQ(Slurp(file), "TVelAutoCorrectItems\r\n");
  EXPECT_TRUE(back.LoadFromFile(file).Clean());
  EXPECT_EQ(back.CorrectItems().Count(), 0);
}

TEST_F(AutoCorrectList, ShippedListLoadsCleanlyAndSavesByteForByte) {
  TVelEditorAutoCorrector c;
  const TVelLoadReport report = c.LoadFromFile(ShippedList);
  EXPECT_TRUE(report.Clean()) << report.Text();
  // More than 50 entries shows the whole file was read, not just its beginning.
  EXPECT_GT(c.CorrectItems().Count(), 50);
  ASSERT_NE(c.FindReplacement("teh"), nullptr);
  EXPECT_EQ(*c.FindReplacement("teh"), "the");
  EXPECT_EQ(c.SaveToText(), Slurp(ShippedList));
}

TEST_F(AutoCorrectList, DamagedFileLoadsWhatItCan) {
  TVelEditorAutoCorrector c;
  const TVelLoadReport report = c.LoadFromFile(Fixtures + "damaged_autocorr.dat");
  // The file is recognised as a list but reports issues, and the readable records survive in
  // sorted order.
  EXPECT_TRUE(report.Recognised);
  EXPECT_FALSE(report.Issues.empty());
  EXPECT_EQ(Typed(c), (std::vector<std::string>{"adn", "entry", "teh", "x"}));
  EXPECT_EQ(*c.FindReplacement("x"), "a,\"b");
}

TEST_F(AutoCorrectList, ForeignBinaryOrHugeFilesNeverBreakTheList) {
  TempDir dir;
  const std::string file = (dir / "autocorr.dat").string();
  TVelEditorAutoCorrector c;
  c.CorrectItems().Add("keep", "me");

  using namespace std::string_literals;
  // The s suffix keeps the embedded zero byte. The file does not start with the class name, so the
  // load warns with that caption and empties the list, dropping "keep".
  WriteFileSafely(file, "\x7F" "ELF\x00\x01\xFF\r\n\"a\",\"b\"\r\n"s);
  TVelLoadReport report = c.LoadFromFile(file);
  EXPECT_EQ(report.Warning, "Invalid Collection Class");
  EXPECT_EQ(report.WarningCaption, "TVelAutoCorrectItems");
  EXPECT_EQ(c.CorrectItems().Count(), 0);

  // Larger than the limit: only its beginning is read.
  std::string huge = "TVelAutoCorrectItems\r\nReplaceWith,Typed\r\n\"the\",\"teh\"\r\n";
  // One good record followed by MaxTypingAidFileSize filler bytes puts the file past the limit.
  // The record in the head still loads, and the cut is reported as an issue.
  huge.append(MaxTypingAidFileSize, 'x');
  std::ofstream(file, std::ios::binary | std::ios::trunc) << huge;
  report = c.LoadFromFile(file);
  EXPECT_EQ(c.CorrectItems().Count(), 1);
  EXPECT_FALSE(report.Issues.empty());

  // A missing file reports no issue and leaves the one entry from the previous load.
  EXPECT_TRUE(c.LoadFromFile((dir / "missing.dat").string()).Issues.empty());
  EXPECT_EQ(c.CorrectItems().Count(), 1);  // a missing file changes nothing
  const std::string fifo = (dir / "fifo").string();
  // mkfifo makes a named pipe with owner read and write permission. Opening it for reading would
  // normally block until a writer appears.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(c.LoadFromFile(fifo), EFileError);  // and does not wait for a writer
}

TEST(FileHead, ReadsUpToTheLimitAndTellsWhenCut) {
  TempDir dir;
  const std::string file = (dir / "f").string();
  WriteFileSafely(file, "0123456789");
  struct Case {
    size_t limit;
    const char* text;
    bool cut;
  } const cases[] = {{0, "", true}, {4, "0123", true}, {10, "0123456789", false}, {64, "0123456789", false}};
  for (const auto& c : cases) {
    // Starting cut at the opposite of the expected value proves that ReadFileHead writes it.
    bool cut = !c.cut;
    EXPECT_EQ(ReadFileHead(file, c.limit, &cut), c.text) << c.limit;
    EXPECT_EQ(cut, c.cut) << c.limit;
  }
}

}  // namespace
