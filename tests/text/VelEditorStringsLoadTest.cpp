// Loading whole files: the line splitter against a plain reference, and encoding detection
// from a file, which decodes in place and must leave ANSI files byte for byte as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "text/CodePage.h"
#include "text/VelEditorStrings.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Lines(const TVelEditorStrings& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.Count(); ++i) out.emplace_back(s[i]);
  return out;
}

// The rule written out plainly: CR LF, LF and CR end a line; a final break adds no empty line;
// each LF on its own sets the style to Unix and the first CR sets it to its own kind.
std::vector<std::string> ReferenceLines(const std::string& bytes, TVelLineBreakStyle& style) {
  std::vector<std::string> lines;
  std::string line;
  bool seenCR = false;
  style = albDos;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      line += c == '\0' ? ' ' : c;
      continue;
    }
    lines.push_back(line);
    line.clear();
    if (c == '\n') {
      style = albUnix;
    } else {
      const bool lf = i + 1 < bytes.size() && bytes[i + 1] == '\n';
      if (!seenCR) style = lf ? albDos : albMac;
      seenCR = true;
      if (lf) ++i;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

struct LoadFixture : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    CodePage::SetAnsi(949);
    std::string t = (fs::temp_directory_path() / "qe-load-XXXXXX").string();
    dir = mkdtemp(t.data());
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& bytes) {
    const std::string file = (dir / "f.txt").string();
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
};
}  // namespace

TEST_F(LoadFixture, SplittingMatchesThePlainRuleAcrossBlockEdges) {
  // Dense breaks in buffers of every length around the 64-byte blocks the splitter reads, and
  // sparse ones, so that whole blocks hold no CR while a CR LF pair may straddle their edge.
  std::mt19937 rng(11);
  const std::string dense = {'a', 'b', '\r', '\n', '\0', '\xB0'};
  const std::string sparse = std::string(40, 'a') + "\r\n\n\xB0";
  for (int round = 0; round < 3000; ++round) {
    const std::string& alphabet = round % 2 ? sparse : dense;
    std::string bytes(rng() % 400, 'x');
    for (auto& b : bytes) b = alphabet[rng() % alphabet.size()];
    TVelEditorStrings s;
    s.SetEncoding(ateAnsi);
    s.LoadFromFile(Write(bytes));
    TVelLineBreakStyle style;
    ASSERT_EQ(Lines(s), ReferenceLines(bytes, style)) << testing::PrintToString(bytes);
    ASSERT_EQ(s.LineBreakStyle(), style) << testing::PrintToString(bytes);
  }
}

TEST_F(LoadFixture, DetectionFromAFileAgreesWithDetectionFromBytes) {
  const std::string korean = "\xED\x95\x9C\xEA\xB8\x80 text\n";  // 한글 in UTF-8
  const std::string wansung = "\xC7\xD1\xB1\xDB text\n";           // the same in CP949
  const std::string longUtf8 = [&] {
    std::string s;
    while (s.size() < 100000) s += korean;
    return s;
  }();
  struct Case { const char* name; std::string bytes; TVelTextEncoding encoding; };
  const Case cases[] = {
      {"empty", "", ateAnsi},
      {"ascii", "plain text\nsecond\n", ateAnsi},
      {"wansung", wansung + wansung, ateAnsi},
      {"utf-8 without mark", korean + korean, ateUTF8NoBOM},
      {"ascii then utf-8", std::string(1000, 'a') + korean, ateUTF8NoBOM},
      // Valid UTF-8 for far longer than the head that is checked first, then a CP949 pair:
      // the file was partly decoded over and must come back exactly as it is on disk.
      {"utf-8 head, wansung tail", longUtf8 + wansung, ateAnsi},
      {"truncated sequence at the end", korean + "\xED\x95", ateAnsi},
      // A CP949 pair that is also well-formed UTF-8 (C2 A1) before one that is not.
      {"wansung that starts like utf-8", "\xC2\xA1 \xC7\xD1\n", ateAnsi},
  };
  for (const auto& c : cases) {
    TVelEditorStrings fromFile, fromBytes;
    fromFile.LoadFromFile(Write(c.bytes));
    fromBytes.LoadFromBuffer(c.bytes);
    EXPECT_EQ(fromFile.Encoding(), c.encoding) << c.name;
    EXPECT_EQ(fromBytes.Encoding(), c.encoding) << c.name;
    EXPECT_EQ(Lines(fromFile), Lines(fromBytes)) << c.name;
    if (c.encoding == ateAnsi) {
      fromFile.SetLineBreakStyle(albUnix);
      const std::string expected = c.bytes.empty() || c.bytes.back() == '\n' ? c.bytes : c.bytes + "\n";
      EXPECT_EQ(fromFile.EncodeText(), expected) << c.name;
    }
  }
}

TEST_F(LoadFixture, Utf8WithoutMarkDecodesInPlaceAndReportsLosses) {
  TVelEditorStrings s;
  s.LoadFromFile(Write("\xED\x95\x9C a\n\xE0\xB8\x81\n"));  // 한, then Thai ko kai, which CP949 lacks
  EXPECT_EQ(s.Encoding(), ateUTF8NoBOM);
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"\xC7\xD1 a", "?"}));
  EXPECT_TRUE(s.HasUnrepresentableChars());
  TVelEditorStrings::SetDetectUtf8WithoutMark(false);
  TVelEditorStrings raw;
  raw.LoadFromFile(Write("\xED\x95\x9C\n"));
  TVelEditorStrings::SetDetectUtf8WithoutMark(true);
  EXPECT_EQ(raw.Encoding(), ateAnsi);
  EXPECT_EQ(raw[0], "\xED\x95\x9C");
}

TEST_F(LoadFixture, SavedAnsiTextIsTheJoinedLinesAfterAnyEdits) {
  // Unchanged stretches are written straight from the loaded bytes; whatever was edited,
  // inserted, removed, joined or re-broken in between must still come out as the lines say.
  std::mt19937 rng(5);
  const char* const breaks[] = {"\r\n", "\n", "\r"};
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const std::string brk = breaks[rng() % 3];
    for (int k = static_cast<int>(rng() % 12); k > 0; --k) bytes += std::string(rng() % 5, 'a' + k) + brk;
    if (rng() % 2) bytes += "last";
    TVelEditorStrings s;
    s.SetEncoding(ateAnsi);
    s.LoadFromFile(Write(bytes));
    for (int edit = static_cast<int>(rng() % 4); edit > 0 && s.Count() > 0; --edit) {
      const int at = static_cast<int>(rng() % static_cast<unsigned>(s.Count()));
      switch (rng() % 5) {
        case 0: s.SetStrings(at, "edited"); break;
        case 1: s.Insert(at, "new"); break;
        case 2: s.Delete(at); break;
        case 3: s.SetBreaked(at, true); break;
        default: s.SetLineBreakStyle(static_cast<TVelLineBreakStyle>(rng() % 3)); break;
      }
    }
    ASSERT_EQ(s.EncodeText(), s.GetTextStr()) << testing::PrintToString(bytes);
  }
}
