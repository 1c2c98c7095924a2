/*
 * Runs find-in-files over a temporary tree that holds the same find text in CP949, in UTF-8 with
 * and without a mark, and in folders that include a symbolic link looping back to the root. It
 * compares every reported line with its expected relative name, line, byte position, length and
 * text. The Find helper drives a TFindInFiles run synchronously and flattens its result groups
 * into Row values; the worker tests get the same runs through TSearchWorker, taking batches until
 * one is marked finished. Reported lines are compared in CP949 whatever the file's own encoding,
 * so positions and lengths count CP949 bytes from 1. Open documents are searched through an
 * in-memory ISearchDocuments that keeps its lines in TVelEditorStrings.
 */
#include "search/FindInFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "search/FolderWalk.h"
#include "text/HangulCode.h"
#include "search/SearchWorker.h"
#include "SearchTestTree.h"
#include "../text/FifoUnblocker.h"

namespace {

struct Row {
  std::string file;  // relative to the tree
  int line;
  int pos;
  int len;
  std::string text;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << r.file << ":" << r.line << ":" << r.pos << "+" << r.len << " [" << r.text << "]";
}

class FindInFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CodePage::SetAnsi(949);
    // CP949 file, DOS line breaks
    tree.Write("한글문서.txt", Ansi("첫 줄\r\n검색어가 여기 있다\r\n끝에도 검색어\r\n"));
    // UTF-8 without a mark, UNIX line breaks
    tree.Write("폴더/유니코드.txt", "없음\n다시 검색어, 또 검색어\n");
    // UTF-8 with a mark
    tree.Write("폴더/깊은/bom.txt", "\xEF\xBB\xBF" "abc 검색어\n");
    tree.Write("a.c", "int x; // 검색어\n");
    tree.Write("a.h", "검색어\n");
    tree.Write("obj/x.c", "검색어\n");
    tree.Write("폴더/OBJ/y.c", "검색어\n");
    tree.Link("폴더/고리", "..");  // a loop back to the root
    params.FindText = Ansi("검색어");
    params.Directory = tree.Root();
    params.FileMasks = "*.*";
    params.IncludeSubDirs = true;
  }

  // Runs find mode and lists every result, relative file names.
  std::vector<Row> Find(TSearchSummary* summary = nullptr, int* errors = nullptr) {
    std::vector<Row> rows;
    TFindInFiles run(params, asmFind);
    run.OnResults = [&](std::unique_ptr<TVelSearchResults> g) {
      for (int i = 0; i < g->Count(); ++i) {
        const TVelSearchResult& r = g->Items(i);
        // The file name is cut after the root and its separator, hence size() + 1.
        rows.push_back({g->FileName().substr(tree.Root().size() + 1), r.LineNo, r.MatchPos,
                        r.MatchLength, r.LineString});
      }
    };
    // Errors are counted only when a counter is given; the message itself is ignored.
    if (errors) run.OnError = [&](const std::string&) { ++*errors; };
    run.Run();
    if (summary) *summary = run.Summary();
    return rows;
  }

  TTempTree tree;
  TSearchParameters params;
};

TEST_F(FindInFilesTest, ListsFirstMatchOfEachLineAcrossEncodingsAndFolders) {
  TSearchSummary summary;
  std::vector<Row> rows = Find(&summary);
  // Each Hangul syllable is two CP949 bytes, so the find text is 6 long. In "다시 " the two
  // syllables and the blank take 5 bytes, putting the match at byte 6, and the second match on
  // that line adds no row.
  const std::vector<Row> expected = {
      // sub-folders come first, each folder's files in name order
      {"obj/x.c", 1, 1, 6, Ansi("검색어")},
      {"폴더/OBJ/y.c", 1, 1, 6, Ansi("검색어")},
      {"폴더/깊은/bom.txt", 1, 5, 6, Ansi("abc 검색어")},
      {"폴더/유니코드.txt", 2, 6, 6, Ansi("다시 검색어, 또 검색어")},
      {"a.c", 1, 11, 6, Ansi("int x; // 검색어")},
      {"a.h", 1, 1, 6, Ansi("검색어")},
      {"한글문서.txt", 2, 1, 6, Ansi("검색어가 여기 있다")},
      {"한글문서.txt", 3, 8, 6, Ansi("끝에도 검색어")},
  };
  EXPECT_EQ(rows, expected);
  // Seven files hold matches across eight lines: only 한글문서.txt matches on two lines, and the loop
  // link adds no second copy of any file.
  EXPECT_EQ(summary.FilesWithMatches, 7);
  EXPECT_EQ(summary.Total, 8);
  EXPECT_FALSE(summary.Cancelled);
  EXPECT_TRUE(summary.Error.empty());
}

TEST_F(FindInFilesTest, ExcludedFoldersAtAnyDepthButNotTheStartFolder) {
  // The excluded names match at any depth and regardless of case, so 폴더/OBJ goes with obj and
  // 폴더/깊은 goes with 깊은. The blank after the comma does not stop 깊은 from matching.
  params.ExcludeDirs = "obj, 깊은";
  std::vector<std::string> files;
  for (const Row& r : Find()) files.push_back(r.file);
  EXPECT_EQ(files, (std::vector<std::string>{"폴더/유니코드.txt", "a.c", "a.h", "한글문서.txt", "한글문서.txt"}));

  // A search that starts inside an excluded folder still searches it and finds its one match.
  params.Directory = tree.Path("obj");
  ASSERT_EQ(Find().size(), 1u);
}

TEST_F(FindInFilesTest, MasksSplitAtBlanksCommasSemicolonsAndEachFileOnce) {
  struct Case {
    std::string masks;
    bool subDirs;
    std::vector<std::string> files;
    int passes;
  };
  // The expected passes fit one pass per mask in each folder walked. Two masks in the root give 2,
  // and one mask over root, obj, 폴더, 폴더/OBJ and 폴더/깊은 gives 5. The masks also match regardless of
  // case.
  const Case cases[] = {
      {"*.c *.h", false, {"a.c", "a.h"}, 2},
      // the same mask twice, or two masks matching one file: the file is searched once
      {"*.c;*.C", false, {"a.c"}, 2},
      {"a.*,*.h", false, {"a.c", "a.h"}, 2},
      {"*.TXT", false, {"한글문서.txt", "한글문서.txt"}, 1},
      // the loop link leads back to the root, which is walked once only
      {"*.c", true, {"obj/x.c", "폴더/OBJ/y.c", "a.c"}, 5},
  };
  for (const Case& c : cases) {
    params.FileMasks = c.masks;
    params.IncludeSubDirs = c.subDirs;
    TSearchSummary summary;
    std::vector<std::string> files;
    for (const Row& r : Find(&summary)) files.push_back(r.file);
    EXPECT_EQ(files, c.files) << c.masks;
    EXPECT_EQ(summary.Passes, c.passes) << c.masks;
  }
}

TEST_F(FindInFilesTest, PassCounterStaysZeroOnlyWhenNothingWasTried) {
  struct Case {
    std::string folder, masks, text;
    int passes;
  };
  // A missing folder, no masks or an empty find text stop the run before any pass, while a search
  // that finds nothing still counts its 5 passes.
  const Case cases[] = {
      {"missing", "*.*", "x", 0},
      {"", "", "x", 0},
      {"", "*.*", "", 0},
      {"", "*.c", "nowhere", 5},
  };
  for (const Case& c : cases) {
    params.Directory = c.folder.empty() ? tree.Root() : tree.Path(c.folder);
    params.FileMasks = c.masks;
    params.FindText = c.text;
    TSearchSummary summary;
    EXPECT_TRUE(Find(&summary).empty());
    EXPECT_EQ(summary.Passes, c.passes) << c.folder << "|" << c.masks << "|" << c.text;
    EXPECT_EQ(summary.Total, 0);
  }
}

TEST_F(FindInFilesTest, InvalidExpressionIsReportedOnceAndNothingIsSearched) {
  params.Options = {afoRegular};
  params.FindText = "(unclosed";
  int errors = 0;
  TSearchSummary summary;
  EXPECT_TRUE(Find(&summary, &errors).empty());
  EXPECT_EQ(errors, 1);
  // The bad expression is reported once, and no file is searched.
  EXPECT_EQ(summary.FilesSearched, 0);
  EXPECT_NE(summary.Error.find("RegExpr Compilation Error : "), std::string::npos);
  EXPECT_NE(summary.Error.find(" - Position : 10"), std::string::npos) << summary.Error;
}

TEST_F(FindInFilesTest, ExpressionWholeWordAndCaseOptions) {
  tree.Write("opts/t.txt", "Alpha alphabet\nALPHA\nbeta alpha\n");
  params.Directory = tree.Path("opts");
  struct Case {
    std::string text;
    TVelFindOptions options;
    std::vector<std::pair<int, int>> linePos;
  };
  const Case cases[] = {
      {"alpha", {}, {{1, 1}, {2, 1}, {3, 6}}},
      {"alpha", {afoMatchCase}, {{1, 7}, {3, 6}}},
      {"alpha", {afoWholeWord}, {{1, 1}, {2, 1}, {3, 6}}},
      {"alphab", {afoWholeWord}, {}},
      {"^[a-z]+ ", {afoRegular, afoMatchCase}, {{3, 1}}},
      {"a\\w*t", {afoRegular}, {{1, 7}}},
  };
  for (const Case& c : cases) {
    params.FindText = c.text;
    params.Options = c.options;
    std::vector<std::pair<int, int>> got;
    for (const Row& r : Find()) got.emplace_back(r.line, r.pos);
    EXPECT_EQ(got, c.linePos) << c.text;
  }
}

TEST_F(FindInFilesTest, ForcedEncodingReadsEveryFileThatWay) {
  // Only 유니코드.txt lies directly in 폴더, and its one matching line gives the single row.
  params.Directory = tree.Path("폴더");
  params.IncludeSubDirs = false;
  params.Encoding = ateAnsi;  // the UTF-8 bytes are taken as CP949, so the text is not found
  EXPECT_TRUE(Find().empty());
  params.Encoding = ateUTF8NoBOM;
  EXPECT_EQ(Find().size(), 1u);
}

// --- open documents ---

class TLineStoreDocuments : public ISearchDocuments {
 public:
  // One open document: its name, its lines, and whether it is a result list that searches pass
  // over.
  struct Doc {
    std::string name;
    std::unique_ptr<TVelEditorStrings> lines = std::make_unique<TVelEditorStrings>();
    bool result = false;
  };
  void Add(const std::string& name, std::vector<std::string> lines, bool result = false) {
    Doc& d = m_docs.emplace_back(Doc{name});
    for (auto& l : lines) d.lines->Add(l);
    d.result = result;
  }
  int DocumentCount() const override { return static_cast<int>(m_docs.size()); }
  std::string DocumentName(int i) const override { return m_docs[i].name; }
  bool IsResultDocument(int i) const override { return m_docs[i].result; }
  const TVelEditorStrings& DocumentLines(int i) const override { return *m_docs[i].lines; }
  // Replaces line by line with a TSearchMatcher prepared from the find text and options, stores
  // only the lines that changed, and counts each call in replaceCalls.
  int ReplaceInDocument(int i, const std::string& f, const std::string& r, TVelFindOptions o) override {
    TSearchMatcher m;
    m.Prepare(f, o);
    int total = 0;
    std::string out;
    for (int l = 0; l < m_docs[i].lines->Count(); ++l) {
      int n = m.ReplaceAll(m_docs[i].lines->Strings(l), r, out);
      if (n > 0) m_docs[i].lines->SetStrings(l, out), total += n;
    }
    ++replaceCalls;
    return total;
  }
  std::vector<Doc> m_docs;
  int replaceCalls = 0;
};

TEST(FindInDocumentsTest, SearchesSnapshotsAndSkipsResultDocuments) {
  TLineStoreDocuments docs;
  docs.Add("/d/one.txt", {"no", "foo foo foo"});
  docs.Add("결과", {"foo"}, true);
  docs.Add("Untitled1", {"foo"});
  TSearchParameters p;
  p.FindText = "foo";
  p.InDirectory = false;
  std::vector<std::string> names;
  TFindInFiles run(p, asmFind);
  run.OnResults = [&](std::unique_ptr<TVelSearchResults> g) {
    names.push_back(g->FileName());
    // The first group belongs to document 0 and the next to document 2, because the result
    // document at 1 is skipped. Each group's line count must equal its document's.
    EXPECT_EQ(g->FileLineCount(), docs.DocumentLines(static_cast<int>(names.size() == 1 ? 0 : 2)).Count());
  };
  run.Run(SnapshotDocuments(docs));
  EXPECT_EQ(names, (std::vector<std::string>{"/d/one.txt", "Untitled1"}));
  // Passes counts all three documents, the skipped result document among them.
  EXPECT_EQ(run.Summary().Passes, 3);
  EXPECT_EQ(run.Summary().Total, 2);  // a line with three matches counts once
}

TEST(FindInDocumentsTest, ReplaceChangesDocumentsOnlyAndRejectsBadExpressionFirst) {
  TLineStoreDocuments docs;
  docs.Add("a", {"aaa"});
  docs.Add("r", {"aaa"}, true);
  TSearchParameters p;
  p.InDirectory = false;
  p.FindText = "a";
  p.ReplaceText = "aa";
  TSearchSummary s = ReplaceInOpenDocuments(p, docs);
  // Each of the three a's becomes aa, giving six a's, while the result document keeps its text.
  EXPECT_EQ(docs.DocumentLines(0)[0], "aaaaaa");
  EXPECT_EQ(docs.DocumentLines(1)[0], "aaa");
  EXPECT_EQ(s.FilesWithMatches, 1);
  EXPECT_EQ(s.Total, 3);
  EXPECT_EQ(s.Passes, 2);

  p.FindText = "[";
  p.Options = {afoRegular};
  s = ReplaceInOpenDocuments(p, docs);
  EXPECT_FALSE(s.Error.empty());
  EXPECT_EQ(docs.replaceCalls, 1);  // no document was asked to replace
}

// --- the worker thread ---

TEST_F(FindInFilesTest, FifosAndDevicesAmongTheFilesAreSkippedWithoutBlocking) {
  // The results taken before the FIFO and the device links exist serve as the reference.
  TSearchSummary before;
  const std::vector<Row> expected = Find(&before);
  TFifoUnblocker fifo(tree.Path("pipe.txt"));
  ASSERT_TRUE(fifo.Made());
  // Links to character devices, under names the masks match; reading /dev/zero never reaches an
  // end.
  std::filesystem::create_symlink("/dev/zero", tree.Path("zero.txt"));
  std::filesystem::create_symlink("/dev/null", tree.Path("폴더/null.c"));
  for (TSearchMode mode : {asmFind, asmReplace}) {
    TSearchWorker worker;
    if (mode == asmReplace) params.ReplaceText = Ansi("검색어");  // writes the same text back
    worker.Start(params, mode);
    int groups = 0;
    std::vector<std::string> errors;
    // Takes batches until one is marked finished, sleeping 1 ms between polls. The number of
    // groups must equal the number of files with matches.
    for (bool finished = false; !finished;) {
      TSearchBatch b = worker.Take();
      groups += static_cast<int>(b.Groups.size());
      errors.insert(errors.end(), b.Errors.begin(), b.Errors.end());
      finished = b.Finished;
      if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.Wait();
    EXPECT_TRUE(errors.empty()) << errors.front();
    // the same files as without them: in find mode the same lines, in replace mode every file
    // with a match written (back to the same text)
    EXPECT_EQ(worker.Summary().FilesWithMatches, before.FilesWithMatches) << mode;
    if (mode == asmFind) {
      EXPECT_EQ(groups, before.FilesWithMatches);
      EXPECT_EQ(worker.Summary().Total, before.Total);
    }
  }
  // A synchronous run afterwards still gives the same rows, so the replace pass wrote back the
  // same text and the added entries produced nothing.
  EXPECT_EQ(Find(), expected);
  EXPECT_FALSE(fifo.NeededUnblocking()) << "the search blocked on the FIFO";
}

TEST_F(FindInFilesTest, WorkerStreamsTheSameResultsInBatches) {
  std::vector<Row> direct = Find();
  TSearchWorker worker;
  std::atomic<int> wakes{0};
  worker.OnWake = [&] { ++wakes; };
  worker.Start(params, asmFind);
  std::vector<std::string> files;
  bool finished = false;
  while (!finished) {
    TSearchBatch b = worker.Take();
    for (auto& g : b.Groups) files.push_back(g->FileName().substr(tree.Root().size() + 1));
    finished = b.Finished;
    if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.Wait();
  std::vector<std::string> expected;
  // The direct rows hold one entry per line. Dropping repeats of the same neighbouring file leaves
  // one name per file, in the order the worker's groups must follow.
  for (const Row& r : direct)
    if (expected.empty() || expected.back() != r.file) expected.push_back(r.file);
  EXPECT_EQ(files, expected);
  EXPECT_EQ(worker.Summary().Total, 8);
  EXPECT_GE(wakes.load(), 1);
}

TEST_F(FindInFilesTest, WorkerStopEndsTheRunAndKeepsWhatWasFound) {
  // 300 files, each 20000 x's followed by a matching line, make the run long enough to stop part
  // way.
  for (int i = 0; i < 300; ++i) tree.Write("many/f" + std::to_string(1000 + i) + ".txt", std::string(20000, 'x') + "\n검색어\n");
  params.Directory = tree.Path("many");
  TSearchWorker worker;
  worker.Start(params, asmFind);
  // wait for the first result, then stop
  size_t found = 0;
  // Waits for the first file with a match, or for the end if the run finishes first.
  while (found == 0) {
    TSearchBatch b = worker.Take();
    found += b.Groups.size();
    if (b.Finished) break;
  }
  worker.Stop();
  worker.Wait();
  // After Wait, one more Take must hold the last groups and the finished mark, so nothing already
  // found is lost.
  TSearchBatch rest = worker.Take();
  EXPECT_TRUE(rest.Finished);
  found += rest.Groups.size();
  EXPECT_GE(found, 1u);
  EXPECT_EQ(static_cast<int>(found), worker.Summary().FilesWithMatches);
  // The run may finish all 300 files before Stop takes effect, so only a smaller count proves the
  // run was cancelled.
  if (found < 300) {
    EXPECT_TRUE(worker.Summary().Cancelled);
  }
}

}  // namespace

namespace {

// Converts the UTF-8 text to CP949, then to Johab bytes.
std::string JohabOf(const std::string& utf8) { return ConvertHangulCode(Ansi(utf8), ToJohab); }

}  // namespace

// With automatic detection a Johab file is searched in Johab and listed in Wansung; forcing
// an encoding reads every file that way, so the Johab bytes no longer match.
TEST_F(FindInFilesTest, JohabFilesAreFoundWhenEncodingsAreDetected) {
  tree.Write("조합.txt", JohabOf("조합형으로 적은 문서입니다\n여기에 검색어가 있습니다\n"));
  std::vector<Row> rows = Find();
  // The row is listed in CP949. "여기에 " is seven bytes, so the match starts at byte 8.
  const Row johab{"조합.txt", 2, 8, 6, Ansi("여기에 검색어가 있습니다")};
  EXPECT_NE(std::find(rows.begin(), rows.end(), johab), rows.end());
  params.Encoding = ateAnsi;
  rows = Find();
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.file == "조합.txt"; }), 0);
}
