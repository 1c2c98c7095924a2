/*
 * Tests Hangul code detection three ways: DetectHangulCode on text in memory, ReadHangulEvidence's
 * counts, and DetectFileHangulCode on files written to a fresh temporary directory for each test.
 * The UTF-8 fixtures are turned into Wansung through code page 949, and then into Johab by
 * ConvertHangulCode, so every text is checked in both codes. Whenever the Johab evidence is weak,
 * the expected answer is Wansung. That covers empty text, ASCII, noise, UTF-8, mixed files,
 * missing paths, directories and FIFOs.
 */
#include "text/HangulCodeDetect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/HangulCode.h"

namespace {

std::string Fixture(const std::string& name) { return ReadWholeFile(std::string(QE_TEST_DIR) + "/fixtures/korean/" + name); }
std::string Wansung(const std::string& utf8) { return CodePage::Get(949).FromUtf8(utf8); }
std::string Johab(const std::string& utf8) { return ConvertHangulCode(Wansung(utf8), ToJohab); }

// Any value other than aectJohab prints as "Wansung", so checks made through Name only tell Johab
// from not-Johab.
const char* Name(TVelEditorCodeType code) { return code == aectJohab ? "Johab" : "Wansung"; }

class HangulCodeDetectTest : public ::testing::Test {
 protected:
  void SetUp() override { CodePage::SetAnsi(949); }
};

TEST_F(HangulCodeDetectTest, WholeTextsInEitherCode) {
  // Prose, source with Korean comments and strings, and short messages, each in both codes.
  std::vector<std::pair<std::string, std::string>> texts = {
      {"faq.txt", Fixture("faq.txt")}, {"comments.c", Fixture("comments.c")}, {"messages.txt", Fixture("messages.txt")}};
  std::istringstream messages(Fixture("messages.txt"));
  // Each line of messages.txt is also tried on its own, so very short texts are checked as well as
  // the whole file.
  for (std::string line; std::getline(messages, line);) texts.push_back({"message: " + line, line});
  for (const auto& [name, utf8] : texts) {
    SCOPED_TRACE(name);
    EXPECT_STREQ(Name(DetectHangulCode(Wansung(utf8))), "Wansung");
    EXPECT_STREQ(Name(DetectHangulCode(Johab(utf8))), "Johab");
  }
}

TEST_F(HangulCodeDetectTest, StaysWansungWithoutClearEvidence) {
  // A fixed seed gives the same noise, and so the same outcome, on every run.
  std::mt19937 random(7);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string highNoise = noise;
  // Setting bit 0x80 on every byte leaves none of the 64 KiB in the ASCII range.
  for (char& c : highNoise) c = static_cast<char>(static_cast<uint8_t>(c) | 0x80);
  const std::string faq = Fixture("faq.txt");
  std::string mixed = Wansung(faq);  // a few Johab lines in a Wansung file
  mixed += Johab("조합형으로 적힌 줄이 몇 개 섞여 있습니다.\n") + Johab("이 줄도 조합형입니다.\n");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"ASCII", "int main(void) { return 0; }\n"},
      {"one syllable", Johab("가")},
      {"two syllables", Johab("한글")},
      {"two syllables among ASCII", "/* " + Johab("주석") + " */ x = 1;\n"},
      {"random bytes", noise},
      {"random high bytes", highNoise},
      {"this test program", ReadWholeFile("/proc/self/exe").substr(0, 1 << 20)},
      {"UTF-8 Korean", faq},
      {"Wansung with a few Johab lines", mixed},
  };
  // Two Johab syllables, a few Johab lines inside Wansung, and the first 1 MiB (1 << 20 bytes) of
  // the test binary must all fail to tip the answer to Johab.
  for (const auto& c : cases) EXPECT_STREQ(Name(DetectHangulCode(c.text)), "Wansung") << c.name;
}

// Short excerpts: Wansung is never taken for Johab, and a Johab excerpt with some Hangul in it
// is recognised (with almost none, Wansung is the answer by design).
TEST_F(HangulCodeDetectTest, RandomExcerpts) {
  const std::string utf8 = Fixture("faq.txt") + Fixture("comments.c");
  const std::string w = Wansung(utf8), j = Johab(utf8);
  std::mt19937 random(11);
  for (int k = 0; k < 1000; ++k) {
    // Start is at most w.size() - 200, so a 200-byte window always fits, and the same start is
    // used to cut the Johab text; either end of a window may split a two-byte character.
    const size_t start = std::uniform_int_distribution<size_t>(0, w.size() - 200)(random);
    const std::string_view we = std::string_view(w).substr(start, 200), je = std::string_view(j).substr(start, 200);
    ASSERT_EQ(DetectHangulCode(we), aectWansung) << start;
    // Johab must be recognised only when the excerpt's Johab.Common evidence reaches 10; below
    // that, either answer passes.
    if (ReadHangulEvidence(je).Johab.Common >= 10) {
      ASSERT_EQ(DetectHangulCode(je), aectJohab) << start;
    }
  }
}

// Korean texts of this machine's packages, converted both ways, when the machine has them.
TEST_F(HangulCodeDetectTest, TextsOfThisMachine) {
  int tried = 0;
  for (const char* name : {"/usr/share/vim/vim90/tutor/tutor.ko.utf-8", "/usr/share/vim/vim90/lang/menu_ko_kr.utf-8.vim"}) {
    // Missing package files are passed over, and the test is skipped only when neither file
    // exists.
    if (!ExistingFile(name)) continue;
    const std::string utf8 = ReadWholeFile(name);
    bool lossy = false;
    const std::string w = CodePage::Get(949).FromUtf8(utf8, &lossy);
    EXPECT_EQ(DetectHangulCode(w), aectWansung) << name;
    // The Johab form is checked only when the Wansung text carries at least 10 Wansung.Common, the
    // same threshold as in RandomExcerpts.
    if (ReadHangulEvidence(w).Wansung.Common >= 10) {
      EXPECT_EQ(DetectHangulCode(ConvertHangulCode(w, ToJohab)), aectJohab) << name;
    }
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no Korean package texts on this machine";
}

class HangulFileDetectTest : public HangulCodeDetectTest {
 protected:
  void SetUp() override {
    HangulCodeDetectTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "qe-detect-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside pattern's own buffer and returns it, and TearDown removes
    // that directory with everything in it.
    m_dir = mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = m_dir + "/" + name;
    // The temporary stream writes in binary, so the bytes pass through unchanged. It closes at the
    // end of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string m_dir;
};

TEST_F(HangulFileDetectTest, FilesAreJudgedFromSamples) {
  const std::string faq = Fixture("faq.txt");
  // Johab only at the end of a large file: the sample reaches the end.
  std::string late(3 << 20, 'x');
  // A newline every 80 bytes (indexes 79, 159, ...) turns 3,145,728 bytes into plain ASCII lines
  // ahead of the Johab text.
  for (size_t i = 79; i < late.size(); i += 80) late[i] = '\n';
  late += "\n" + Johab(faq);
  const struct {
    const char* name;
    std::string bytes;
    TVelEditorCodeType expected;
  } cases[] = {
      {"wansung.txt", Wansung(faq), aectWansung},
      {"johab.txt", Johab(faq), aectJohab},
      {"late.txt", late, aectJohab},
      {"utf8.txt", faq, aectWansung},
      {"utf8-bom.txt", "\xEF\xBB\xBF" + faq, aectWansung},
      {"utf16.txt", std::string("\xFF\xFE") + "a\0b\0", aectWansung},
  };
  for (const auto& c : cases) EXPECT_STREQ(Name(DetectFileHangulCode(Write(c.name, c.bytes))), Name(c.expected)) << c.name;
  // A missing path and a directory both give aectWansung rather than an error.
  EXPECT_EQ(DetectFileHangulCode(m_dir + "/missing.txt"), aectWansung);
  EXPECT_EQ(DetectFileHangulCode(m_dir), aectWansung);
}

TEST_F(HangulFileDetectTest, FifoIsNeverRead) {
  const std::string fifo = m_dir + "/pipe";
  // Opening a FIFO for reading blocks until a writer appears, so any read attempt would hang the
  // test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(DetectFileHangulCode(fifo), aectWansung);  // returns at once: nothing writes to it
}

}  // namespace
