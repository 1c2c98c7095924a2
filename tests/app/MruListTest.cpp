/*
 * Tests TMruList, a bounded most-recently-used list of strings that loads from and saves to a
 * store through TMruStore's ReadString, WriteString and DeleteKey. Add puts an entry on top, moves
 * an exact match there instead of duplicating it, and trims the list to its maximum. Save writes
 * keys numbered from 1 under the list's section and prefix and deletes leftover ones. Load skips
 * gaps, duplicates and numbers past the maximum. Factory functions give the file, project and font
 * lists their own sections, prefixes and limits, and font entries have their own text form.
 */
#include "app/MruList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace {

// The settings operations the lists use, over a plain map (section and key names as written).
class TMapStore : public TMruStore {
 public:
  // Returns the default d when the section/key pair is absent.
  std::string ReadString(const std::string& s, const std::string& k, const std::string& d) const override {
    auto it = values.find({s, k});
    return it == values.end() ? d : it->second;
  }
  void WriteString(const std::string& s, const std::string& k, const std::string& v) override {
    values[{s, k}] = v;
  }
  void DeleteKey(const std::string& s, const std::string& k) override { values.erase({s, k}); }
  // Keyed by (section, key), so the tests can count and inspect every stored value.
  std::map<std::pair<std::string, std::string>, std::string> values;
};

}  // namespace

TEST(MruList, AddMovesToTopAndKeepsTheMaximum) {
  TMruList list("S", "K", 3);
  // Sequence a; b a; c b a; b c a; d b c a, trimmed to three: d b c. The repeated b moves up
  // instead of being added twice, and the empty name is ignored.
  for (const char* name : {"a", "b", "c", "b", "d", ""}) list.Add(name);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"d", "b", "c"}));
  list.Add("C");  // exact text: a different case is another entry
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"C", "d", "b"}));
}

TEST(MruList, SaveWritesCountAndDeletesStaleKeys) {
  TMapStore store;
  TMruList list = MakeFileMru();
  EXPECT_EQ(list.Section(), "MRU Items");
  EXPECT_EQ(list.KeyPrefix(), "MRU_FILE");
  EXPECT_EQ(list.MaxItems(), 16);
  for (const char* name : {"/tmp/one.txt", "/tmp/two.txt", "/tmp/three.txt"}) list.Add(name);
  list.Save(store);
  // Only the three numbered keys are stored, newest as MRU_FILE1.
  EXPECT_EQ(store.values.size(), 3u);
  EXPECT_EQ(store.ReadString("MRU Items", "MRU_FILE1", ""), "/tmp/three.txt");
  EXPECT_EQ(store.ReadString("MRU Items", "MRU_FILE3", ""), "/tmp/one.txt");

  list.Clear();
  list.Add("rel/name.txt");  // stored as given, not expanded
  list.Save(store);
  // Saving a one-entry list deletes MRU_FILE2 and MRU_FILE3 left from the earlier save.
  EXPECT_EQ(store.values.size(), 1u);
  EXPECT_EQ(store.ReadString("MRU Items", "MRU_FILE1", ""), "rel/name.txt");

  TMruList loaded = MakeFileMru();
  store.values[{"MRU Items", "MRU_FILE4"}] = "/gap/after/empty";
  store.values[{"MRU Items", "MRU_FILE5"}] = "rel/name.txt";
  store.values[{"MRU Items", "MRU_FILE17"}] = "/beyond/maximum";
  // Keys 2 and 3 are missing, so 4 is still read; 5 repeats key 1 and is dropped; 17 is past the
  // maximum of 16.
  loaded.Load(store);
  EXPECT_EQ(loaded.Items(), (std::vector<std::string>{"rel/name.txt", "/gap/after/empty"}));
}

TEST(MruList, ListsHaveTheirOwnSections) {
  TMapStore store;
  TMruList projects = MakeProjectMru(), fonts = MakeFontMru();
  projects.Add("/p/a.qpj");
  fonts.Add("Noto Sans Mono CJK KR, 11, Hangul");
  projects.Save(store);
  fonts.Save(store);
  EXPECT_EQ(store.ReadString("Project Group MRU Items", "MRU1", ""), "/p/a.qpj");
  EXPECT_EQ(store.ReadString("MRU Fonts", "MRU_FONTS1", ""), "Noto Sans Mono CJK KR, 11, Hangul");
  EXPECT_EQ(fonts.MaxItems(), 10);
}

TEST(MruList, RemoveMissingKeepsExistingFilesInOrder) {
  namespace fs = std::filesystem;
  // A per-process folder name keeps concurrent test runs apart.
  fs::path dir = fs::temp_directory_path() / ("mru-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "kept1.txt") << "x";
  std::ofstream(dir / "kept2.txt") << "x";
  TMruList list("S", "K", 16);
  for (const char* name : {"kept1.txt", "gone1.txt", "kept2.txt", "gone2.txt"}) list.Add((dir / name).string());
  // The predicate says which names to keep; each name it rejects is removed and counted.
  int removed = list.RemoveMissing([](const std::string& name) { return fs::exists(name); });
  EXPECT_EQ(removed, 2);
  // The surviving entries keep their newest-first order.
  EXPECT_EQ(list.Items(), (std::vector<std::string>{(dir / "kept2.txt").string(), (dir / "kept1.txt").string()}));
  fs::remove_all(dir);
}

// ComposeMruFont joins name, size and script with ", ". ParseMruFont trims each field and reads
// size 10 when the field is missing or not a plain number, as "12pt" shows.
TEST(MruFont, ComposeAndParse) {
  EXPECT_EQ(ComposeMruFont({"Noto Sans Mono CJK KR", 12, "Hangul"}), "Noto Sans Mono CJK KR, 12, Hangul");
  EXPECT_EQ(ComposeMruFont({"Mono", 9, ""}), "Mono, 9, ");
  struct Case {
    const char* text;
    const char* name;
    int size;
    const char* script;
  };
  const Case cases[] = {
      {"Noto Sans Mono CJK KR, 12, Hangul", "Noto Sans Mono CJK KR", 12, "Hangul"},
      {" Mono ,x, ", "Mono", 10, ""},  // a size that is no number reads 10
      {"Mono", "Mono", 10, ""},
      {"Mono, 14", "Mono", 14, ""},
      {"Mono, 12pt, Klingon", "Mono", 10, "Klingon"},
  };
  for (const Case& c : cases) {
    TMruFontEntry f = ParseMruFont(c.text);
    EXPECT_EQ(f.Name, c.name) << c.text;
    EXPECT_EQ(f.Size, c.size) << c.text;
    EXPECT_EQ(f.Script, c.script) << c.text;
  }
}

#include "app/IniMruStore.h"

TEST(MruList, PersistsThroughTheSettingsFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("mru-ini-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string iniName = (dir / "QUOREDIT.INI").string();
  // Three old entries plus a General section that must survive the save untouched.
  std::ofstream(iniName) << "[General]\nA=1\n[MRU Items]\nMRU_FILE1=/old/one\nMRU_FILE2=/old/two\nMRU_FILE3=/old/three\n";
  {
    // The inner scope ends the ini and store objects before the file is opened again below.
    TVelIniFile ini(iniName);
    TIniMruStore store(ini);
    TMruList files = MakeFileMru();
    files.Load(store);
    ASSERT_EQ(files.Count(), 3);
    files.Remove("/old/two");
    files.Remove("/old/three");
    files.Add("/new/한글 이름.txt");
    TMruList fonts = MakeFontMru();
    fonts.Add("Noto Sans Mono CJK KR, 11, Hangul");
    files.Save(store);
    fonts.Save(store);
  }
  TVelIniFile reread(iniName);
  // After two removals and one addition, exactly two keys remain, newest first.
  EXPECT_EQ(reread.ReadSection("MRU Items"), (std::vector<std::string>{"MRU_FILE1", "MRU_FILE2"}));
  EXPECT_EQ(reread.ReadString("MRU Items", "MRU_FILE1", ""), "/new/한글 이름.txt");
  EXPECT_EQ(reread.ReadString("MRU Items", "MRU_FILE2", ""), "/old/one");
  EXPECT_EQ(reread.ReadString("MRU Fonts", "MRU_FONTS1", ""), "Noto Sans Mono CJK KR, 11, Hangul");
  EXPECT_EQ(reread.ReadString("General", "A", ""), "1");
  fs::remove_all(dir);
}
