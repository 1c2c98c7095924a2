/*
 * Checks the line store by itself. It covers splitting bytes into lines and choosing a break
 * style, joining lines back into text, detecting encodings and converting between ANSI (code page
 * 949) and the Unicode encodings, list edits with their line attributes and notifications, and
 * loading and saving real files. Each test builds a fresh TVelEditorStrings, feeds it bytes
 * through LoadFromBuffer or LoadFromFile, then checks Lines, Encoding, LineBreakStyle or
 * EncodeText. SetDetectUtf8WithoutMark is static, so any test that turns it off turns it back on
 * before the next check.
 */
#include "text/VelEditorStrings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/VelStrUtils.h"

namespace fs = std::filesystem;

namespace {
// Copies every line by index so whole line lists compare in one EXPECT_EQ.
std::vector<std::string> Lines(const TVelEditorStrings& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.Count(); ++i) out.emplace_back(s[i]);
  return out;
}

// mkdtemp replaces the XXXXXX in t's own buffer, and the directory it created is read back from
// the returned pointer; the destructor removes the tree with whatever files the test left.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "qe-strings-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& file) { return ReadWholeFile(file); }

struct LineStore : ::testing::Test {
  // Sets the ANSI code page before every test, so the CP949 bytes expected below hold whatever
  // order the tests run in.
  void SetUp() override { CodePage::SetAnsi(949); }
};
}  // namespace

TEST_F(LineStore, LineBreaksAndTheStyleThatRemains) {
  struct Case { std::string bytes; std::vector<std::string> lines; TVelLineBreakStyle style; };
  // Trace of "a\r\r\nb": the first CR has no LF after it, so the style becomes Mac, and the later
  // CR LF ends the empty middle line without changing the style. With no break at all, as in "a"
  // or "", the style stays Dos.
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}, albDos},          {"a\nb", {"a", "b"}, albUnix},
      {"a\rb", {"a", "b"}, albMac},            {"a\rb\nc", {"a", "b", "c"}, albUnix},
      {"a\nb\r\nc", {"a", "b", "c"}, albDos},  {"a\r\r\nb", {"a", "", "b"}, albMac},
      {"a", {"a"}, albDos},                    {"a\r\n", {"a"}, albDos},
      {"", {}, albDos},                        {"\n\n", {"", ""}, albUnix},
  };
  for (const auto& c : cases) {
    TVelEditorStrings s;
    s.SetEncoding(ateAnsi);
    s.LoadFromBuffer(c.bytes);
    EXPECT_EQ(Lines(s), c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(s.LineBreakStyle(), c.style) << testing::PrintToString(c.bytes);
  }
}

TEST_F(LineStore, TextAlwaysEndsWithABreakAndJoinsBreakedLines) {
  TVelEditorStrings s;
  s.SetEncoding(ateAnsi);
  s.LoadFromBuffer("abc");
  // The buffer had no final break, yet the text gets one in the current style, which is Dos by
  // default.
  EXPECT_EQ(s.GetTextStr(), "abc\r\n");
  s.Clear();
  s.Add("ab");
  s.Add("cd");
  s.SetBreaked(1, true);
  s.SetLineBreakStyle(albUnix);
  EXPECT_EQ(s.GetTextStr(), "abcd\n");
  s.Clear();
  s.Add("");
  EXPECT_EQ(s.GetTextStr(), "\n");
}

TEST_F(LineStore, NulBytesAskOncePerLoadAndTheHandlerDecides) {
  for (bool convert : {true, false}) {
    TVelEditorStrings s;
    int asked = 0;
    // The handler runs during the load and decides through SetConvertNullToSpace; the counter
    // shows one prompt even though the buffer holds two NUL characters.
    s.OnConfirmConvert = [&] { ++asked; s.SetConvertNullToSpace(convert); };
    s.SetEncoding(ateUnicodeLE);
    // The literal is split so "\xFE" and "a" are not read as one hex escape, and the explicit
    // length keeps the NULs; after the mark the UTF-16LE characters are a, NUL, b, NUL.
    s.LoadFromBuffer(std::string("\xFF\xFE" "a\0\0\0b\0\0\0", 10));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s[0], convert ? std::string("a b ") : std::string("a\0b\0", 4));
  }
}

TEST_F(LineStore, UnicodeFilesRoundTripByteForByte) {
  const std::string utf8Body = "\xED\x95\x9C\xEA\xB8\x80 text\r\n\xE6\xBC\xA2\xE5\xAD\x97\r\n";  // 한글, 漢字
  const CodePage& cp = CodePage::Ansi();
  // Builds both UTF-16 files by hand from the same text, each with its mark: low byte first for
  // LE, high byte first for BE.
  const std::u16string wide = Utf8ToWide(utf8Body);
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t u : wide) {
    le += static_cast<char>(u & 0xFF); le += static_cast<char>(u >> 8);
    be += static_cast<char>(u >> 8); be += static_cast<char>(u & 0xFF);
  }
  struct Case { std::string bytes; TVelTextEncoding encoding; };
  const Case cases[] = {{le, ateUnicodeLE}, {be, ateUnicodeBE}, {"\xEF\xBB\xBF" + utf8Body, ateUTF8},
                        {utf8Body, ateUTF8NoBOM}, {cp.FromUtf8(utf8Body), ateAnsi}};
  for (const auto& c : cases) {
    TVelEditorStrings s;
    s.LoadFromBuffer(c.bytes);
    EXPECT_EQ(s.Encoding(), c.encoding);
    EXPECT_EQ(s[0], "\xC7\xD1\xB1\xDB text");
    EXPECT_FALSE(s.HasUnrepresentableChars());
    EXPECT_EQ(s.EncodeText(), c.bytes) << int(c.encoding);
  }
}

TEST_F(LineStore, AnyAnsiBytesRoundTrip) {
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(1000, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng() % 256);
    // Removes CR, LF and NUL so the only break is the final CR LF and no NUL handling applies;
    // stray lead bytes without valid trail bytes stay in and must survive.
    bytes.erase(std::remove_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n' || c == 0; }),
                bytes.end());
    bytes += "\r\n";
    TVelEditorStrings s;
    s.SetEncoding(ateAnsi);
    s.LoadFromBuffer(bytes);
    ASSERT_EQ(s.EncodeText(), bytes);
  }
}

TEST_F(LineStore, ALeadByteBeforeABreakNeverSwallowsTheBreakInUnicodeSaves) {
  // Lines that end with a lone lead byte, in every break style: saved in a Unicode encoding the
  // break stays a break other programs see, and loading that file gives the same lines back.
  const std::string lines[] = {"\xA1", "b", "\xB0", "\xFE", "", "\xC7\xD1\xB0"};
  for (TVelLineBreakStyle style : {albDos, albUnix, albMac}) {
    for (TVelTextEncoding encoding : {ateUnicodeLE, ateUnicodeBE, ateUTF8, ateUTF8NoBOM}) {
      TVelEditorStrings s;
      for (const auto& l : lines) s.Add(l);
      s.SetLineBreakStyle(style);
      s.SetEncoding(encoding);
      const std::string saved = s.EncodeText();
      const std::string brk(s.LineBreakText());
      const std::u16string wide =
          encoding == ateUTF8 || encoding == ateUTF8NoBOM
              ? Utf8ToWide(saved.substr(encoding == ateUTF8 ? 3 : 0))
              : [&] {
                  std::u16string w;
                  // Starts at 2 to skip the mark, as the UTF-8 branch skips its three-byte mark.
                  for (size_t i = 2; i + 1 < saved.size(); i += 2)
                    w += encoding == ateUnicodeLE ? char16_t(uint8_t(saved[i]) | uint8_t(saved[i + 1]) << 8)
                                                  : char16_t(uint8_t(saved[i]) << 8 | uint8_t(saved[i + 1]));
                  return w;
                }();
      size_t breaks = 0;
      // Counts code units equal to the last character of the break (LF for Dos and Unix, CR for
      // Mac); one per line shows that no lead byte absorbed a break.
      for (char16_t u : wide) breaks += u == brk.back();
      EXPECT_EQ(breaks, std::size(lines)) << int(encoding) << " style " << int(style);
      TVelEditorStrings back;
      back.SetEncoding(encoding);
      back.LoadFromBuffer(saved);
      EXPECT_EQ(Lines(back), std::vector<std::string>(std::begin(lines), std::end(lines)))
          << int(encoding) << " style " << int(style);
      EXPECT_EQ(back.EncodeText(), saved);
    }
  }
  // The example as it was reported: the line \xA1, then b, LF breaks.
  TVelEditorStrings s;
  s.Add("\xA1");
  s.Add("b");
  s.SetLineBreakStyle(albUnix);
  s.SetEncoding(ateUTF8NoBOM);
  // The lone lead byte becomes a four-byte UTF-8 sequence of its own, and the LF after it stays a
  // plain LF.
  EXPECT_EQ(s.EncodeText(), "\xF3\xB0\x82\xA1\nb\n");
}

TEST_F(LineStore, AnyAnsiBytesRoundTripThroughEveryUnicodeEncoding) {
  // Random bytes with breaks, lone lead bytes before breaks included: ANSI -> Unicode file ->
  // lines -> the same Unicode file, and back to ANSI byte for byte.
  std::mt19937 rng(11);
  const char* breaks[] = {"\r\n", "\n", "\r"};
  for (int round = 0; round < 60; ++round) {
    // breaks[style] relies on the style values following the order Dos, Unix, Mac, matching the
    // array.
    const TVelLineBreakStyle style = static_cast<TVelLineBreakStyle>(round % 3);
    std::string bytes;
    for (int i = 0; i < 600; ++i) {
      // Out of 40 outcomes, one appends a bare break and one appends a lead byte from 0x81 to 0xFE
      // directly before a break; the rest append a random byte unless it is CR, LF or NUL.
      const unsigned r = rng() % 40;
      if (r == 0) bytes += breaks[style];
      else if (r == 1) bytes += static_cast<char>(0x81 + rng() % 0x7E), bytes += breaks[style];
      else {
        const char c = static_cast<char>(rng() % 256);
        if (c != '\r' && c != '\n' && c != 0) bytes += c;
      }
    }
    bytes += breaks[style];
    TVelEditorStrings ansi;
    ansi.SetEncoding(ateAnsi);
    ansi.LoadFromBuffer(bytes);
    ASSERT_EQ(ansi.EncodeText(), bytes);
    for (TVelTextEncoding encoding : {ateUnicodeLE, ateUnicodeBE, ateUTF8, ateUTF8NoBOM}) {
      TVelEditorStrings s;
      s.SetEncoding(ateAnsi);
      s.LoadFromBuffer(bytes);
      s.SetEncoding(encoding);
      const std::string unicode = s.EncodeText();
      TVelEditorStrings back;
      back.SetEncoding(encoding);
      back.LoadFromBuffer(unicode);
      ASSERT_EQ(Lines(back), Lines(ansi)) << "round " << round << " encoding " << int(encoding);
      ASSERT_EQ(back.EncodeText(), unicode);
      // Switching back to ANSI must give the original bytes, which shows the trip through the
      // Unicode encoding lost nothing.
      back.SetEncoding(ateAnsi);
      ASSERT_EQ(back.EncodeText(), bytes);
    }
  }
}

TEST_F(LineStore, ForcedEncodingSkipsOnlyARealMark) {
  TVelEditorStrings s;
  s.SetEncoding(ateUTF8);
  // A forced encoding skips a mark only when one is present: without one, UTF-8 keeps "abc" whole
  // and UTF-16LE reads "x\0y\0" as "xy".
  s.LoadFromBuffer("abc");  // no mark: nothing is skipped
  EXPECT_EQ(s[0], "abc");
  s.SetEncoding(ateUnicodeLE);
  s.LoadFromBuffer(std::string("x\0y\0", 4));
  EXPECT_EQ(s[0], "xy");
  s.LoadFromBuffer(std::string("x\0y", 3));  // odd last byte is ignored
  EXPECT_EQ(s[0], "x");
  EXPECT_EQ(s.Encoding(), ateUnicodeLE);  // kept across loads
}

TEST_F(LineStore, UnrepresentableCharactersAreReported) {
  TVelEditorStrings s;
  // After the UTF-8 mark comes a character that CP949 lacks, so it is stored as "?" and the flag
  // is set.
  s.LoadFromBuffer("\xEF\xBB\xBF\xE0\xB8\x81");  // Thai ko kai
  EXPECT_EQ(s[0], "?");
  EXPECT_TRUE(s.HasUnrepresentableChars());
}

TEST_F(LineStore, DetectionOfEncodings) {
  struct Case { std::string bytes; TVelTextEncoding encoding; };
  // Two bytes of the three-byte mark, or a UTF-8 sequence cut short, are not enough to leave ANSI.
  const Case cases[] = {{"\xFF\xFE", ateUnicodeLE}, {"\xFE\xFF", ateUnicodeBE}, {"\xEF\xBB\xBF", ateUTF8},
                        {"\xEF\xBB", ateAnsi},      {"plain", ateAnsi},         {"\xC7\xD1", ateAnsi},
                        {"\xED\x95\x9C", ateUTF8NoBOM}, {"\xED\x95", ateAnsi}};
  for (const auto& c : cases) EXPECT_EQ(TVelEditorStrings::DetectEncoding(c.bytes), c.encoding);
  TVelEditorStrings::SetDetectUtf8WithoutMark(false);
  EXPECT_EQ(TVelEditorStrings::DetectEncoding("\xED\x95\x9C"), ateAnsi);
  TVelEditorStrings::SetDetectUtf8WithoutMark(true);
  // The stream overload detects from the current position: after get() the stream reads "\xFFxyz",
  // which has no mark, and its position is put back to 1.
  std::istringstream in("\xFE\xFFxyz");
  in.get();
  EXPECT_EQ(TVelEditorStrings::DetectEncoding(in), ateAnsi);
  EXPECT_EQ(in.tellg(), 1);
}

TEST_F(LineStore, ListOperationsMoveAttributesAndNotify) {
  TVelEditorStrings s;
  std::vector<std::string> log;
  s.OnInsertLine = [&](int i) { log.push_back("ins" + std::to_string(i)); };
  s.OnDeleteLine = [&](int i) { log.push_back("del" + std::to_string(i)); };
  int changes = 0;
  s.OnChange = [&] { ++changes; };
  s.Add("a");
  s.Add("b");
  s.Insert(1, "x");
  s.SetBookmarkNo(0, 3);
  s.SetLock(2, true);
  s.Exchange(0, 2);
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"b", "x", "a"}));
  EXPECT_EQ(s.GetBookmarkNo(2), 3);
  EXPECT_TRUE(s.GetLock(0));
  s.Delete(1);
  EXPECT_EQ(log, (std::vector<std::string>{"ins0", "ins1", "ins1", "del1"}));
  // Out-of-range indexes read as bookmark -2 and no lock, and writes to them change nothing.
  EXPECT_EQ(s.GetBookmarkNo(7), -2);
  EXPECT_FALSE(s.GetLock(-1));
  s.SetLock(9, true);  // ignored
  s.BeginUpdate();
  s.SetStrings(0, "changed");
  s.SetStrings(1, "too");
  const int before = changes;
  // Changes made between BeginUpdate and EndUpdate produce one OnChange, raised at EndUpdate.
  s.EndUpdate();
  EXPECT_EQ(changes, before + 1);
  // A negative block comment depth is stored as 0.
  s.SetBlockCommentDepth(0, -5);
  EXPECT_EQ(s.GetBlockCommentDepth(0), 0);
  // Trace: after the delete the lines are "changed" and "too"; inserting gives changed, p, q, too;
  // deleting two lines from 0 leaves q and too.
  s.InsertLines(1, {"p", "q"});
  s.DeleteLines(0, 2);
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"q", "too"}));
}

TEST_F(LineStore, FormatChangesNotify) {
  TVelEditorStrings s;
  int changes = 0;
  s.OnChange = [&] { ++changes; };
  s.SetEncoding(ateUTF8);
  // Setting the encoding it already has raises no second change, so the count of 2 is this change
  // plus the style change.
  s.SetEncoding(ateUTF8);
  s.SetLineBreakStyle(albMac);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(s.LineBreakText(), "\r");
}

TEST_F(LineStore, SavingUnknownEncodingWritesAnsi) {
  // A store whose encoding was never set saves as ANSI and reports ANSI afterwards.
  TVelEditorStrings s;
  s.Add("\xC7\xD1");
  EXPECT_EQ(s.EncodeText(), "\xC7\xD1\r\n");
  EXPECT_EQ(s.Encoding(), ateAnsi);
}

TEST_F(LineStore, FilesLoadSaveAndFailClearly) {
  TempDir dir;
  const std::string name = dir.File("\xED\x95\x9C.txt");  // a UTF-8 file name
  WriteBytes(name, "one\ntwo");
  chmod(name.c_str(), 0640);
  TVelEditorStrings s;
  s.LoadFromFile(name);
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"one", "two"}));
  s.SetStrings(1, "three");
  s.SaveToFile(name);
  EXPECT_EQ(ReadBytes(name), "one\nthree\n");
  struct stat st {};
  stat(name.c_str(), &st);
  // The save keeps the file's permission bits rather than giving the file new ones.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // A symbolic link stays a link; the target gets the text.
  const std::string link = dir.File("link.txt");
  fs::create_symlink(name, link);
  s.SaveToFile(link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(name), "one\nthree\n");

  TVelEditorStrings missing;
  missing.LoadFromFile(dir.File("nope.txt"));
  // A missing file loads as an empty store with no error, while a directory, a missing folder or
  // an unreadable file throws EFileError.
  EXPECT_EQ(missing.Count(), 0);
  EXPECT_THROW(missing.LoadFromFile(dir.path.string()), EFileError);
  EXPECT_THROW(s.SaveToFile(dir.File("no/such/folder.txt")), EFileError);
  // Root ignores mode bits, so the unreadable-file check runs only for other users.
  if (geteuid() != 0) {
    const std::string locked = dir.File("locked.txt");
    WriteBytes(locked, "keep");
    chmod(locked.c_str(), 0);
    EXPECT_THROW(missing.LoadFromFile(locked), EFileError);
  }
}
