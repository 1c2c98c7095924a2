// The recovery file format: what goes in comes out, and every kind of damage is recognised
// rather than read as text.
#include <gtest/gtest.h>

#include "RecoveryTestSupport.h"
#include "recovery/RecoveryFile.h"
#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/TextSnapshot.h"
#include "text/VelEditorStrings.h"

namespace {

// Loads the text as Ansi and sets DOS line breaks, so the snapshot holds the bytes of the string
// as given.
TTextSnapshot SnapshotOf(const std::string& text) {
  TVelEditorStrings lines;
  lines.SetEncoding(ateAnsi);
  lines.LoadFromBuffer(text);
  lines.SetLineBreakStyle(albDos);
  return lines.TakeSnapshot();
}

// Every header field is given a value, so the round trip below checks each one; the name carries
// Korean text, a backslash and a newline, which a header of key=value lines cannot hold as they
// stand.
TRecoveryHeader SampleHeader() {
  TRecoveryHeader h;
  h.Name = "/home/user/한글 이름\\odd\nname.c";
  h.Kind = rkFile;
  h.Encoding = ateUnicodeBE;
  h.LineBreaks = albMac;
  h.HangulCode = aectJohab;
  h.Lossy = true;
  h.CaretX = 7;
  h.CaretY = 12;
  h.TopLine = 3;
  h.Time = 1700000000;
  h.Instance = "1f_abcdef";
  return h;
}

class RecoveryFileTest : public ::testing::Test {
 protected:
  // Code page 949 makes the Ansi bytes of the sample text readable as text.
  void SetUp() override { CodePage::SetAnsi(949); }
  std::string Path(const std::string& name) const { return m_dir.Path() + "/" + name; }
  // A good file of the sample header and text, and its bytes.
  std::string Good(const std::string& name) {
    WriteRecoveryFile(Path(name), SampleHeader(), SnapshotOf(Text));
    return ReadFile(Path(name));
  }
  // Raw Ansi bytes, doubled backslashes and DOS line breaks, matching what SnapshotOf produces.
  const std::string Text = "int main()\r\n{\r\n  \xC7\xD1\xB1\xDB \\\\ text\r\n}\r\n";
  TempFolder m_dir;
};

TEST_F(RecoveryFileTest, WhatIsWrittenReadsBack) {
  Good("a.qer");
  const TRecoveryInfo info = InspectRecoveryFile(Path("a.qer"));
  ASSERT_TRUE(info.Readable()) << info.Problem;
  const TRecoveryHeader& h = info.Header;
  const TRecoveryHeader s = SampleHeader();
  EXPECT_EQ(h.Name, s.Name);
  EXPECT_EQ(h.Kind, s.Kind);
  EXPECT_EQ(h.Encoding, s.Encoding);
  EXPECT_EQ(h.LineBreaks, s.LineBreaks);
  EXPECT_EQ(h.HangulCode, s.HangulCode);
  EXPECT_EQ(h.Lossy, s.Lossy);
  EXPECT_EQ(h.CaretX, s.CaretX);
  EXPECT_EQ(h.CaretY, s.CaretY);
  EXPECT_EQ(h.TopLine, s.TopLine);
  EXPECT_EQ(h.Time, s.Time);
  EXPECT_EQ(h.Instance, s.Instance);
  // TextLength counts the bytes of the text, not characters.
  EXPECT_EQ(info.TextLength, Text.size());
  // A preview is cut at the byte limit; a limit past the end gives the whole text.
  EXPECT_EQ(ReadRecoveryPreview(info, 10), Text.substr(0, 10));
  EXPECT_EQ(ReadRecoveryPreview(info, 1000), Text);
  EXPECT_EQ(std::string(LoadRecoveredText(Path("a.qer")).View()), Text);
  // The file is readable and writable by its owner only.
  EXPECT_EQ(ModeOf(Path("a.qer")), 0600);
}

TEST_F(RecoveryFileTest, RewritingKeepsThePrivateMode) {
  Good("a.qer");
  WriteRecoveryFile(Path("a.qer"), SampleHeader(), SnapshotOf("changed\r\n"));
  EXPECT_EQ(ModeOf(Path("a.qer")), 0600);
  EXPECT_EQ(std::string(LoadRecoveredText(Path("a.qer")).View()), "changed\r\n");
}

TEST_F(RecoveryFileTest, DamageIsRecognised) {
  const std::string good = Good("good.qer");
  // The header ends at the first blank line, and the text starts right after it.
  const size_t textAt = good.find("\n\n") + 2;
  std::string flippedText = good, flippedHeader = good, newer = good, badField = good;
  // Flipping one bit of the fourth text byte keeps the length, so only the check over the text can
  // catch it.
  flippedText[textAt + 3] ^= 0x20;
  // The first character of the Caret value is overwritten, changing the header without changing
  // its length.
  flippedHeader[good.find("Caret=") + 6] = '8';
  // Only the version digit after the magic changes.
  newer.replace(0, std::string("QuorEdit recovery 1").size(), "QuorEdit recovery 9");
  // The Encoding value becomes 9, which is rejected as damage rather than read.
  badField.replace(good.find("Encoding=") + 9, 1, "9");
  struct Case {
    const char* name;
    std::string bytes;
    TRecoveryProblem problem;
  };
  // A length that does not match counts as truncated in both directions, one byte extra included;
  // the trailer is the last 13 bytes.
  const Case cases[] = {
      {"empty", "", rpTruncated},
      {"cut in the magic", good.substr(0, 8), rpTruncated},
      {"cut in the header", good.substr(0, textAt - 5), rpTruncated},
      {"cut in the text", good.substr(0, textAt + 5), rpTruncated},
      {"trailer missing", good.substr(0, good.size() - 13), rpTruncated},
      {"a byte more", good + "x", rpTruncated},
      {"text changed", flippedText, rpDamaged},
      {"header changed", flippedHeader, rpDamaged},
      {"unknown encoding", badField, rpDamaged},
      {"newer format", newer, rpNewerVersion},
      {"a plain text file", "just some notes\nand more\n", rpForeign},
      {"binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10), rpForeign},
  };
  // Every damaged file must give its problem, no preview, and a load that throws instead of
  // returning text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Path("bad.qer"), c.bytes);
    const TRecoveryInfo info = InspectRecoveryFile(Path("bad.qer"));
    EXPECT_EQ(info.Problem, c.problem);
    EXPECT_TRUE(ReadRecoveryPreview(info, 100).empty());
    EXPECT_THROW(LoadRecoveredText(Path("bad.qer")), EFileError);
  }
}

TEST_F(RecoveryFileTest, UnreadableFileIsReportedWithTheReason) {
  const TRecoveryInfo missing = InspectRecoveryFile(Path("missing.qer"));
  EXPECT_EQ(missing.Problem, rpUnreadable);
  // The reason is filled in when the file cannot be opened at all.
  EXPECT_FALSE(missing.Reason.empty());
}

TEST_F(RecoveryFileTest, LargeTextChecksAcrossReadChunks) {
  std::string text;
  while (text.size() < (3u << 20)) text += "a line of text that repeats and repeats\r\n";
  WriteRecoveryFile(Path("big.qer"), SampleHeader(), SnapshotOf(text));
  EXPECT_TRUE(InspectRecoveryFile(Path("big.qer")).Readable());
  std::string bytes = ReadFile(Path("big.qer"));
  // The header is short, so the byte at 2 MiB lies in the text, past the first chunk.
  bytes[2u << 20] ^= 1;
  WriteFile(Path("big.qer"), bytes);
  EXPECT_EQ(InspectRecoveryFile(Path("big.qer")).Problem, rpDamaged);
}

TEST_F(RecoveryFileTest, FailedWriteKeepsThePreviousFileAndLeavesNothingNew) {
  const std::string before = Good("kept.qer");
  std::string big(1 << 20, 'x');
  {
    // Writes are limited to 64 KiB while this object lives, so the 1 MiB texts below cannot be
    // written.
    FileSizeLimit full(64 * 1024);
    EXPECT_THROW(WriteRecoveryFile(Path("kept.qer"), SampleHeader(), SnapshotOf(big)), EFileError);
    EXPECT_THROW(WriteRecoveryFile(Path("new.qer"), SampleHeader(), SnapshotOf(big)), EFileError);
  }
  // The failed rewrite left the earlier file byte for byte as it was.
  EXPECT_EQ(ReadFile(Path("kept.qer")), before);
  // The failed writes left no temporary or partial file, and no new.qer.
  EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<std::string>{"kept.qer"});
}

}  // namespace
