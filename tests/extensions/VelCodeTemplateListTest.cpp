// Template files (.cdt): reading, writing, order and lookup, type-ahead, reloading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "extensions/VelCodeTemplates.h"
#include "extensions/VelFileHead.h"
#include "text/CodePage.h"
#include "text/FileIO.h"

namespace {

using namespace std::string_literals;
using testutil::Slurp;
using testutil::TempDir;

// Folder of hand-made input files, including the damaged template file.
const std::string Fixtures = std::string(QE_TEST_DIR) + "/fixtures/";
// Folder of shipped .cdt files. Each must read back and save to the same bytes.
const std::filesystem::path ShippedTemplates = std::filesystem::path(QE_SOURCE_DIR) / "data" / "CodeTemplates";

class CodeTemplateList : public ::testing::Test {
 protected:
  void SetUp() override { CodePage::SetAnsi(949); }
  // Reads a list from text without touching the file system, so the tag cases stay self-contained.
  static TCodeTemplateList Parse(std::string_view text) {
    TCodeTemplateList list;
    list.LoadFromText(text);
    return list;
  }
  static std::vector<std::string> Names(const TCodeTemplateList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Items(i)->Name);
    return out;
  }
};

// Tag letters match in either case, and text outside tags is dropped ("lost", the <r> wrapper).
// Blanks and breaks inside tags are kept. A '<' inside code is taken as a tag only when it is a
// closing tag: a stray </N> drops the code before it, leaving "y". A second <C> makes a nameless
// record, and the loaded list is in name order, so that record comes first. Code that never closes
// yields no record.
TEST_F(CodeTemplateList, ReadsTagsAsTheFormatSays) {
  struct Case {
    std::string text;
    std::vector<TCodeTemplateItem> items;
  } const cases[] = {
      {"<N>if</N><D>if statement</D><C>if (|) {\r\n}</C>", {{"if", "if statement", "if (|) {\r\n}"}}},
      {"<r>\r\n<n>a</n>\r\n<d>b</d>\r\n<c>x</c>\r\n</r>", {{"a", "b", "x"}}},
      {"<N> spaced </N><D></D><C> kept \r\n</C>", {{" spaced ", "", " kept \r\n"}}},
      {"<N>gen</N><C>std::vector<int> v;</C>", {{"gen", "", "std::vector<int> v;"}}},
      {"<N>lt</N><C>for (i = 0; i < n; i++) x << 1;</C>", {{"lt", "", "for (i = 0; i < n; i++) x << 1;"}}},
      {"<N>html</N><C><a href=\"|\"></a></C>", {{"html", "", "<a href=\"|\"></a>"}}},
      {"<N>a</N>lost<C>code</C>", {{"a", "", "code"}}},
      {"<N>a</N><C>one</C><C>two</C>", {{"", "", "two"}, {"a", "", "one"}}},
      {"<N>a</N><C>x</N>y</C>", {{"a", "", "y"}}},
      {"<N>a</N><C>no end", {}},
      {"<N>a</N><C>no end <tag", {}},
      {"<C>code</C>after", {{"", "", "code"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const TCodeTemplateList list = Parse(c.text);
    ASSERT_EQ(list.Count(), static_cast<int>(c.items.size())) << c.text;
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(*list.Items(i), c.items[static_cast<size_t>(i)]) << c.text;
  }
}

TEST_F(CodeTemplateList, DamagedFileLoadsWhatItCan) {
  TCodeTemplateList list;
  list.LoadFromFile(Fixtures + "damaged.cdt");
  // Names come back sorted, with the double-byte name first, and records the damage left readable
  // still load.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"\xB0\xA1", "bin", "gen", "if", "lt", "twice"}));
  const TCodeTemplateItem* bin = list.Items(list.IndexOfName("bin"));
  ASSERT_NE(bin, nullptr);
  // The s suffix keeps the zero bytes, showing that description and code keep any byte.
  EXPECT_EQ(bin->Description, "\x00\x01\xFF"s);
  EXPECT_EQ(bin->Code, "a\x00" "b"s);
  EXPECT_EQ(list.Items(list.IndexOfName("lt"))->Code, "for (i = 0; i < n; i++) x << 1;");
  EXPECT_EQ(list.Items(list.IndexOfName("twice"))->Code, "code");

  // Bytes of any kind, in any amount, load without harm.
  std::string noise;
  // 200000 bytes covering every value from 0 to 255, followed by a run of '<' and a name tag that
  // never ends.
  for (int i = 0; i < 200000; ++i) noise += static_cast<char>((i * 7919) % 256);
  EXPECT_NO_THROW(Parse(noise));
  EXPECT_NO_THROW(Parse(std::string(100000, '<')));
  EXPECT_NO_THROW(Parse("<N>" + std::string(100000, 'n')));
}

TEST_F(CodeTemplateList, ShippedFilesReadBackAndSaveByteForByte) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedTemplates)) {
    if (entry.path().extension() != ".cdt") continue;
    ++files;
    const std::string bytes = Slurp(entry.path());
    TCodeTemplateList list;
    list.LoadFromFile(entry.path().string());
    EXPECT_GE(list.Count(), 8) << entry.path();
    // Saving must reproduce the file byte for byte, so loading keeps every byte that saving
    // writes.
    EXPECT_EQ(list.SaveToText(), bytes) << entry.path();
    // Each template is one record: nothing of its code was taken for a tag.
    size_t ends = 0;
    // Counts closing code tags. One record per tag shows that no code text was split into extra
    // records or merged away.
    for (size_t at = bytes.find("</C>"); at != std::string::npos; at = bytes.find("</C>", at + 1)) ++ends;
    EXPECT_EQ(static_cast<size_t>(list.Count()), ends) << entry.path();
    for (int i = 0; i < list.Count(); ++i) {
      const TCodeTemplateItem& t = *list.Items(i);
      // Each name is found at its own index, so no two templates share a name.
      EXPECT_EQ(list.IndexOfName(t.Name), i) << entry.path() << " " << t.Name;
      EXPECT_FALSE(t.Description.empty()) << entry.path() << " " << t.Name;
    }
  }
  // At least 13 shipped files must have been checked, so an empty or wrong folder fails the test.
  EXPECT_GE(files, 13);
  TCodeTemplateList c;
  c.LoadFromFile((ShippedTemplates / "c.cdt").string());
  EXPECT_EQ(c.Items(c.IndexOfName("fori"))->Code, "for (i = 0; i < |; i++) {\r\n    \r\n}");
}

TEST_F(CodeTemplateList, WrittenListsReadBackTheSame) {
  TCodeTemplateList list;
  // The entries cover a double-byte description, '<' and '>' in code, an empty name, a CRLF-only
  // body, and a zero byte (kept by the s suffix).
  list.Add({"if", "if \xB9\xAE", "if (|) {\r\n}"});
  list.Add({"For", "", "for (;;) x = a < b && c > d;"});
  list.Add({"", "nameless", "\r\n"});
  list.Add({"bin", "\x01", "a\x00\xFF" "b"s});
  list.Sort();
  TempDir dir;
  const std::string file = (dir / "t.cdt").string();
  list.SaveToFile(file);
  TCodeTemplateList back;
  back.LoadFromFile(file);
  ASSERT_EQ(back.Count(), list.Count());
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(*back.Items(i), *list.Items(i));
  // The list read back must save to the same bytes as the file it came from.
  EXPECT_EQ(back.SaveToText(), Slurp(file));
}

TEST_F(CodeTemplateList, NamesMatchWithoutLetterCase) {
  TCodeTemplateList list;
  for (const char* name : {"if", "IFE", "else", "For", "for2", "while", "\xC7\xD1", "zz", "Zy"}) list.Add({name, "", name});
  list.Sort();
  for (int i = 0; i < list.Count(); ++i) {
    const std::string name = list.Items(i)->Name;
    // Upper- and lower-case forms from the code page both find the same index, including for the
    // double-byte name.
    EXPECT_EQ(list.IndexOfName(CodePage::Ansi().UpperCase(name)), i) << name;
    EXPECT_EQ(list.IndexOfName(CodePage::Ansi().LowerCase(name)), i) << name;
  }
  // "i" is only a prefix of "if", and an empty name matches nothing. Out-of-range indexes give
  // null rather than an item.
  EXPECT_EQ(list.IndexOfName("i"), -1);
  EXPECT_EQ(list.IndexOfName(""), -1);
  EXPECT_EQ(list.Items(-1), nullptr);
  EXPECT_EQ(list.Items(list.Count()), nullptr);
}

TEST_F(CodeTemplateList, TypeAheadFindsTheFirstNameFromTheStart) {
  TCodeTemplateList list;
  for (const char* name : {"case", "class", "do", "for", "fori"}) list.Add({name, "", ""});
  list.Sort();
  struct Case {
    const char* typed;
    int start;
    bool wrap;
    int found;
  } const cases[] = {
      {"c", 0, true, 0},   {"C", 1, true, 1},   {"c", 2, true, 0},  {"c", 2, false, -1}, {"fo", 0, false, 3},
      {"FORI", 4, true, 4}, {"fori", 9, true, 4}, {"x", 0, true, -1}, {"", 2, true, 2},   {"do", -3, false, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(list.FindPrefix(c.typed, c.start, c.wrap), c.found) << c.typed << " " << c.start;
  EXPECT_EQ(TCodeTemplateList().FindPrefix("a", 0, true), -1);
}

TEST_F(CodeTemplateList, TemplatesLoadOnlyWhenTheFileNameChanges) {
  TempDir dir;
  const std::string a = (dir / "a.cdt").string(), b = (dir / "b.cdt").string();
  WriteFileSafely(a, "<N>x</N><C>from a</C>");
  WriteFileSafely(b, "<N>x</N><C>from b</C>");
  TVelCodeTemplates templates;
  EXPECT_EQ(templates.FindCode("x"), "");
  // Setting a file name loads it, and lookup ignores case, so "X" finds "x".
  templates.SetFileName(a);
  EXPECT_EQ(templates.FindCode("X"), "from a");
  WriteFileSafely(a, "<N>x</N><C>changed</C>");
  // The same name again does not reread, so the changed file is not seen.
  templates.SetFileName(a);
  EXPECT_EQ(templates.FindCode("x"), "from a");
  templates.SetFileName(b);
  EXPECT_EQ(templates.FindCode("x"), "from b");
  // A missing file does not load. The earlier list and its file name stay in use.
  templates.SetFileName((dir / "missing.cdt").string());
  EXPECT_FALSE(templates.LoadIfChanged());
  EXPECT_EQ(templates.FindCode("x"), "from b");  // the list read before stays in use
  EXPECT_EQ(templates.LoadedFileName(), b);
}

TEST_F(CodeTemplateList, AssignCopiesTheLookNotTheFile) {
  TVelCodeTemplates a, b;
  a.SetWidth(300);
  a.SetHeight(200);
  a.SetFont("1|0|-13|Mono|fpDefault|10|[]");
  a.SetColor(0x00FF00);
  a.SetFileName("/x.cdt");
  // Assign copies size, font and color but leaves the file name empty. A fresh object's color is
  // clWindow.
  b.Assign(a);
  EXPECT_EQ(b.Width(), 300);
  EXPECT_EQ(b.Height(), 200);
  EXPECT_EQ(b.Font(), a.Font());
  EXPECT_EQ(b.Color(), a.Color());
  EXPECT_EQ(b.FileName(), "");
  EXPECT_EQ(TVelCodeTemplates().Color(), clWindow);
}

TEST(ChooserPosition, OpensBelowTheCaretOrFlipsAtTheDesktopEdges) {
  const TVelRect desktop{0, 0, 1000, 800};
  struct Case {
    TVelPixel caret;
    TVelPixel at;
  } const cases[] = {
      {{100, 100}, {100, 116}},  // below the caret row
      {{700, 100}, {300, 116}},  // would leave on the right: to the left of the caret
      {{100, 750}, {100, 650}},  // would leave at the bottom: above the caret row
      {{900, 790}, {500, 690}},
  };
  // With a 400 by 100 chooser and a 16-pixel row: {100,100} opens at y 116. At x 700, 700 + 400
  // passes 1000, so it opens at 300. At y 750, 750 + 16 + 100 passes 800, so it opens at 650.
  for (const auto& c : cases) EXPECT_EQ(ChooserPosition(c.caret, 16, 400, 100, desktop), c.at) << c.caret.X << "," << c.caret.Y;
}

}  // namespace

TEST_F(CodeTemplateList, ARewrittenFileIsReadAgainOnlyWhenAsked) {
  TempDir dir;
  const std::string a = (dir / "a.cdt").string();
  TVelCodeTemplates templates;
  // With no file loaded there is nothing to compare, so it reports false.
  EXPECT_FALSE(templates.ReloadIfModified());  // nothing read yet
  WriteFileSafely(a, "<N>x</N><C>old</C>");
  templates.SetFileName(a);
  ASSERT_TRUE(templates.LoadIfChanged());
  EXPECT_FALSE(templates.ReloadIfModified());
  WriteFileSafely(a, "<N>x</N><C>new</C><N>y</N><C>added</C>");
  // Moves the modification time two seconds ahead, so it surely differs from the time recorded
  // when the file was loaded.
  std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(2));
  // The rewrite is not picked up until a reload is asked for.
  EXPECT_EQ(templates.Templates().Count(), 1);
  EXPECT_TRUE(templates.ReloadIfModified());
  EXPECT_EQ(templates.Templates().Count(), 2);
  EXPECT_EQ(templates.FindCode("x"), "new");
  // Once reloaded, the same file is no longer counted as modified.
  EXPECT_FALSE(templates.ReloadIfModified());
  std::filesystem::remove(a);
  // A removed file reports false and keeps both loaded templates.
  EXPECT_FALSE(templates.ReloadIfModified());  // a vanished file keeps the list
  EXPECT_EQ(templates.Templates().Count(), 2);
}
