// Snapshots of a document's text: what they hold must be what saving writes, they must not
// change when the document does, and a text split back with TakeSplitText must save to the
// same bytes as the document it came from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "text/CodePage.h"
#include "text/TextSnapshot.h"
#include "text/VelEditorStrings.h"

namespace fs = std::filesystem;

namespace {

TLargeBuffer BufferOf(std::string_view text, size_t offset = 0) {
  TLargeBuffer buffer = MakeLargeBuffer(offset + text.size() + 1);
  std::memset(buffer.get(), '#', offset);
  std::memcpy(buffer.get() + offset, text.data(), text.size());
  return buffer;
}

// Lines loaded from bytes (in the loaded buffer, unchanged) and then edited as each case says.
struct Case {
  const char* name;
  std::string bytes;
  TVelTextEncoding encoding;
  void (*edit)(TVelEditorStrings&);
};

void NoEdit(TVelEditorStrings&) {}
void EditMiddle(TVelEditorStrings& s) { s.SetStrings(1, "edited \xB0\xA1"); }
void InsertAndDelete(TVelEditorStrings& s) {
  s.Insert(0, "first");
  s.Delete(2);
  s.Add("");
  s.Add("last");
}
void SoftWrap(TVelEditorStrings& s) {
  s.Insert(1, "continued");
  s.SetBreaked(1, true);
  s.SetBreaked(3, true);
}
void StrayBreakBytes(TVelEditorStrings& s) {
  s.SetStrings(0, std::string("cr\ronly", 7));
  s.SetStrings(2, std::string("nul\0kept", 8));
}
void Reordered(TVelEditorStrings& s) { s.Exchange(0, 2); }
void ToUnix(TVelEditorStrings& s) { s.SetLineBreakStyle(albUnix); }
void Emptied(TVelEditorStrings& s) { s.Clear(); }

const Case Cases[] = {
    {"unchanged dos", "one\r\ntwo\r\nthree\r\n", ateAnsi, NoEdit},
    {"unchanged, no final break", "one\r\ntwo\r\nthree", ateAnsi, NoEdit},
    {"mixed breaks", "one\ntwo\r\nthree\rfour", ateAnsi, NoEdit},
    {"edited line", "one\r\ntwo\r\nthree\r\n", ateAnsi, EditMiddle},
    {"inserted and deleted", "a\nb\nc\nd\n", ateAnsi, InsertAndDelete},
    {"soft-wrapped lines", "a\r\nb\r\nc\r\nd\r\n", ateAnsi, SoftWrap},
    {"break bytes and NUL inside lines", "a\r\nb\r\nc\r\n", ateAnsi, StrayBreakBytes},
    {"reordered", "x\r\ny\r\nz\r\n", ateAnsi, Reordered},
    {"style changed", "x\r\ny\r\n", ateAnsi, ToUnix},
    {"emptied", "x\r\n", ateAnsi, Emptied},
    {"utf-16 le", "one\r\ntwo\r\n", ateUnicodeLE, EditMiddle},
    {"utf-16 be", "one\ntwo\n", ateUnicodeBE, SoftWrap},
    {"utf-8", "one\rtwo\r", ateUTF8, StrayBreakBytes},
    {"utf-8 without mark", "one\ntwo\n", ateUTF8NoBOM, InsertAndDelete},
};

struct TextSnapshotTest : ::testing::Test {
  void SetUp() override { CodePage::SetAnsi(949); }

  // The document of a case: its bytes loaded as ANSI, then the encoding it is to save in.
  static void Load(TVelEditorStrings& s, const Case& c) {
    s.SetEncoding(ateAnsi);
    s.LoadFromBuffer(c.bytes);
    s.SetEncoding(c.encoding);
    c.edit(s);
  }
  static std::string AnsiText(TVelEditorStrings& s) {
    const TVelTextEncoding encoding = s.Encoding();
    s.SetEncoding(ateAnsi);
    std::string text = s.EncodeText();
    s.SetEncoding(encoding);
    return text;
  }
};

TEST_F(TextSnapshotTest, HoldsTheAnsiTextSavingWrites) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    TVelEditorStrings s;
    Load(s, c);
    const TTextSnapshot snapshot = s.TakeSnapshot();
    const std::string expected = AnsiText(s);
    EXPECT_EQ(snapshot.Text(), expected);
    EXPECT_EQ(snapshot.Size(), expected.size());
  }
}

TEST_F(TextSnapshotTest, SplitTextSavesToTheSameBytes) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    TVelEditorStrings original;
    Load(original, c);
    const std::string text = original.TakeSnapshot().Text();
    TVelEditorStrings restored;
    restored.Add("old content");
    // The text sits after other bytes in its buffer, as it does in a recovery file.
    restored.TakeSplitText(BufferOf(text, 5), 5, text.size(), original.LineBreakStyle());
    restored.SetEncoding(original.Encoding());
    EXPECT_EQ(restored.LineBreakStyle(), original.LineBreakStyle());
    EXPECT_EQ(restored.EncodeText(), original.EncodeText());
  }
}

TEST_F(TextSnapshotTest, StaysAsTakenWhileTheDocumentChanges) {
  TVelEditorStrings s;
  s.LoadFromBuffer("alpha\r\nbeta\r\ngamma\r\n");
  s.SetStrings(1, "BETA");
  const TTextSnapshot snapshot = s.TakeSnapshot();
  // Growing the edited line frees its old storage; clearing frees the loaded buffer.
  s.SetStrings(1, "a much longer line than before");
  s.Delete(0);
  s.Clear();
  s.LoadFromBuffer("other\r\n");
  EXPECT_EQ(snapshot.Text(), "alpha\r\nBETA\r\ngamma\r\n");
}

TEST_F(TextSnapshotTest, UnchangedTextIsOnePieceAndEditsAddFew) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  TVelEditorStrings s;
  s.LoadFromBuffer(bytes);
  EXPECT_EQ(s.TakeSnapshot().PieceCount(), 1u);
  // A run of edited lines is copied into one piece with its breaks.
  for (int i = 100; i < 200; ++i) s.SetStrings(i, "changed");
  EXPECT_EQ(s.TakeSnapshot().PieceCount(), 3u);
}

TEST_F(TextSnapshotTest, ChangeCountFollowsEveryAnnouncedChange) {
  TVelEditorStrings s;
  s.LoadFromBuffer("a\r\nb\r\n");
  uint64_t seen = s.ChangeCount();
  auto changed = [&] {
    const bool moved = s.ChangeCount() != seen;
    seen = s.ChangeCount();
    return moved;
  };
  s.SetStrings(0, "x");
  EXPECT_TRUE(changed());
  s.BeginUpdate();
  s.Add("y");
  EXPECT_TRUE(changed()) << "counted inside an update too";
  s.EndUpdate();
  s.SetLineBreakStyle(albMac);
  EXPECT_TRUE(changed());
  s.SetEncoding(ateUnicodeLE);
  EXPECT_TRUE(changed());
  s.SetBookmarkNo(0, 1);
  s.SetParsed(0, true);
  EXPECT_FALSE(changed()) << "attributes are no change of the text";
}

}  // namespace
