/*
 * Runs replace-in-files over a tree holding the same find text in a CP949 file with CR LF breaks,
 * a UTF-8 file without a final break and a UTF-16 file with a mark, then checks the files byte for
 * byte. Replace runs TFindInFiles in replace mode synchronously, passes on the read-only question,
 * collects errors when asked, and returns the summary. The checks cover backups and their names,
 * files held with unsaved changes, read-only files, write failures injected through
 * SetFileFaultHook, the writer pool, and the worker that hands the read-only question to the
 * thread taking its batches. In each failure case shown, the file with the failure keeps its
 * original bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>

#include "search/FileWriterPool.h"
#include "search/FindInFiles.h"
#include "search/SearchWorker.h"
#include "text/HangulCode.h"
#include "SearchTestTree.h"
#include "../text/ModeAtRename.h"
#include "text/FileIO.h"

namespace {

// Replaces every occurrence in s. The search resumes after the inserted text, so a replacement
// that contains the find text is not replaced again.
std::string ReplaceBytes(std::string s, const std::string& from, const std::string& to) {
  for (size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size()))
    s.replace(i, from.size(), to);
  return s;
}

class ReplaceInFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CodePage::SetAnsi(949);
    cp949 = Ansi("첫 줄 검색어\r\n둘째 줄\r\n검색어 검색어 끝\r\n");
    utf8 = "검색어\n없음\n마지막 검색어";  // no line break at the end
    utf16 = std::string("\xFF\xFE", 2);
    // Appends each UTF-16 unit low byte first after the FF FE mark, giving a little-endian file.
    for (char16_t c : std::u16string(u"x검색어y\r\n")) utf16 += std::string{char(c & 0xFF), char(c >> 8)};
    tree.Write("가/문서.txt", cp949);
    tree.Write("가/나/유니.txt", utf8);
    tree.Write("가/나/wide.txt", utf16);
    tree.Write("가/untouched.txt", "nothing here\n");
    // The link in 가/나 leads two levels up, to the tree root above the start folder.
    tree.Link("가/나/loop", "../..");
    params.FindText = Ansi("검색어");
    params.ReplaceText = Ansi("찾은말");
    params.Directory = tree.Path("가");
    // Three masks, two of them the same and one differing only in case, each matching every .txt
    // file.
    params.FileMasks = "*.txt;*.TXT *.txt";
    params.IncludeSubDirs = true;
  }

  TSearchSummary Replace(std::function<bool(const std::string&)> ask = nullptr, std::vector<std::string>* errors = nullptr) {
    TFindInFiles run(params, asmReplace);
    run.OnAskReadOnly = ask;
    if (errors) run.OnError = [&](const std::string& e) { errors->push_back(e); };
    run.Run();
    return run.Summary();
  }

  TTempTree tree;
  TSearchParameters params;
  std::string cp949, utf8, utf16;
};

TEST_F(ReplaceInFilesTest, RewritesEachFileOnceInItsOwnEncodingWithBackups) {
  params.BackupMode = 1;
  TSearchSummary s = Replace();
  EXPECT_EQ(s.FilesWithMatches, 3);
  // Six replacements: three in the CP949 file, two in the UTF-8 file and one in the UTF-16 file.
  // Total counts matches here, not lines.
  EXPECT_EQ(s.Total, 6);
  // byte for byte: encodings, line breaks and the missing final break kept; once per file
  // although three masks match each of them
  EXPECT_EQ(tree.Read("가/문서.txt"), ReplaceBytes(cp949, Ansi("검색어"), Ansi("찾은말")));
  EXPECT_EQ(tree.Read("가/나/유니.txt"), "찾은말\n없음\n마지막 찾은말");
  std::string wide = std::string("\xFF\xFE", 2);
  for (char16_t c : std::u16string(u"x찾은말y\r\n")) wide += std::string{char(c & 0xFF), char(c >> 8)};
  EXPECT_EQ(tree.Read("가/나/wide.txt"), wide);
  EXPECT_EQ(tree.Read("가/untouched.txt"), "nothing here\n");
  // the backups hold the originals; an unchanged file gets none
  EXPECT_EQ(tree.Read("가/문서.BAK"), cp949);
  EXPECT_EQ(tree.Read("가/나/유니.BAK"), utf8);
  EXPECT_EQ(tree.Read("가/나/wide.BAK"), utf16);
  EXPECT_FALSE(std::filesystem::exists(tree.Path("가/untouched.BAK")));
}

TEST_F(ReplaceInFilesTest, FileOpenWithUnsavedChangesIsLeftAndReported) {
  params.ProtectedFiles = {tree.Path("가/나/../문서.txt")};  // the same file by another name
  std::vector<std::string> errors;
  TSearchSummary s = Replace(nullptr, &errors);
  EXPECT_EQ(tree.Read("가/문서.txt"), cp949);
  ASSERT_EQ(errors.size(), 1u);
  // The one error names the file by its plain path, so both names were taken as the same file.
  EXPECT_EQ(errors[0].rfind(tree.Path("가/문서.txt"), 0), 0u);
  // Only the two other files were changed.
  EXPECT_EQ(s.FilesWithMatches, 2);
}

TEST_F(ReplaceInFilesTest, GrowingReplacementIsAppliedOnce) {
  tree.Write("grow/a.c", "a\naXa\n");
  params.Directory = tree.Path("grow");
  // Three masks match a.c, yet it is rewritten once; a second pass would have turned each aa into
  // aaaa.
  params.FileMasks = "*.c a.* *.C";
  params.FindText = "a";
  params.ReplaceText = "aa";
  TSearchSummary s = Replace();
  EXPECT_EQ(tree.Read("grow/a.c"), "aa\naaXaa\n");
  EXPECT_EQ(s.Total, 3);
}

TEST_F(ReplaceInFilesTest, BackupNamesAndFolder) {
  struct Case {
    std::string file;
    int mode;
    std::string folder, expected;
  };
  // Mode 2 turns the extension into ~ plus its first three characters, or ".~" when there is no
  // extension. Mode 1 uses .BAK. A backup folder replaces the file's own folder, and mode 0 gives
  // no name.
  const Case cases[] = {
      {"/d/report.html", 2, "", "/d/report.~htm"},
      {"/d/notes.c", 2, "", "/d/notes.~c"},
      {"/d/Makefile", 2, "", "/d/Makefile.~"},
      {"/d/notes.c", 1, "", "/d/notes.BAK"},
      {"/d/notes.c", 1, "/b", "/b/notes.BAK"},
      {"/d/notes.c", 0, "/b", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BackupFileName(c.file, c.mode, c.folder), c.expected) << c.file;

  params.BackupMode = 2;
  // The backup folder, two levels deep, does not exist yet; the run makes it.
  params.BackupFolder = tree.Path("백업/깊이");
  Replace();
  EXPECT_EQ(tree.Read("백업/깊이/문서.~txt"), cp949);
  EXPECT_EQ(tree.Read("백업/깊이/유니.~txt"), utf8);
}

TEST_F(ReplaceInFilesTest, ReadOnlyFileIsWrittenOnlyWhenTheUserAgrees) {
  chmod(tree.Path("가/문서.txt").c_str(), 0444);
  std::vector<std::string> asked;
  // Refusing leaves the file as it was, and its three matches drop out, so 3 of the 6 remain.
  TSearchSummary s = Replace([&](const std::string& n) { asked.push_back(n); return false; });
  EXPECT_EQ(asked, (std::vector<std::string>{tree.Path("가/문서.txt")}));
  EXPECT_EQ(tree.Read("가/문서.txt"), cp949);
  EXPECT_EQ(s.FilesWithMatches, 2);  // the refused file is not counted as changed
  EXPECT_EQ(s.Total, 3);

  // The other two files were already replaced, so their originals are written back to give them
  // matches again.
  tree.Write("가/나/유니.txt", utf8);
  tree.Write("가/나/wide.txt", utf16);
  s = Replace([](const std::string&) { return true; });
  EXPECT_EQ(tree.Read("가/문서.txt"), ReplaceBytes(cp949, Ansi("검색어"), Ansi("찾은말")));
  EXPECT_EQ(s.FilesWithMatches, 3);
}

TEST_F(ReplaceInFilesTest, FailuresLeaveEveryFileAndAreReported) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"the backup folder cannot be made",
       [&] {
         // A plain file sits where the folder must go, so making the backup folder fails.
         tree.Write("blocker", "a file where the backup folder should be");
         params.BackupFolder = tree.Path("blocker");
       }},
      {"the disk is full",
       [&] {
         // Backups go through; writing the changed files themselves meets a full disk.
         SetFileFaultHook([](TFileFaultStep step, const std::string& file, size_t) {
           // Every write step fails with ENOSPC unless its file name contains .BAK.
           return step == ffsWrite && file.find(".BAK") == std::string::npos ? ENOSPC : 0;
         });
       }},
  };
  for (const Case& c : cases) {
    params.BackupMode = 1;
    params.BackupFolder.clear();
    c.setUp();
    std::vector<std::string> errors;
    TSearchSummary s = Replace(nullptr, &errors);
    // The hook is cleared right after the run, so the checks and the next case read and write
    // normally.
    SetFileFaultHook({});
    // One error per file with matches, and none of the three is changed or counted.
    EXPECT_EQ(errors.size(), 3u) << c.what;
    EXPECT_EQ(tree.Read("가/문서.txt"), cp949) << c.what;
    EXPECT_EQ(tree.Read("가/나/유니.txt"), utf8) << c.what;
    EXPECT_EQ(tree.Read("가/나/wide.txt"), utf16) << c.what;
    EXPECT_EQ(s.FilesWithMatches, 0) << c.what;
    EXPECT_EQ(s.Total, 0) << c.what;
  }
  EXPECT_EQ(tree.Read("가/문서.BAK"), cp949);  // made before the disk failed
}

TEST_F(ReplaceInFilesTest, BackupOfAPrivateFileIsPrivateFromItsFirstMoment) {
  params.BackupMode = 1;
  chmod(tree.Path("가/문서.txt").c_str(), 0600);
  TModeAtRename watch(tree.Path("가/문서.BAK"));
  Replace();
  // The mode the watcher saw must already be 0600, not just the final mode checked below.
  EXPECT_EQ(watch.Mode(), 0600u);
  struct stat st {};
  stat(tree.Path("가/문서.BAK").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(FileWriterPool, ATaskThatThrowsIsReportedAndTheRestStillRun) {
  std::vector<std::string> errors;
  std::mutex lock;
  std::atomic<int> ran{0};
  {
    // Two writer threads. The mutex guards the error list against calls from several threads.
    TFileWriterPool pool(2, [&](const std::string& e) {
      std::lock_guard guard(lock);
      errors.push_back(e);
    });
    pool.Post([] { throw std::runtime_error("disk on fire"); });
    for (int i = 0; i < 5; ++i) pool.Post([&] { ++ran; });
    // The inner block destroys the pool before the checks.
    pool.Wait();
  }
  // The thrown message is reported once, and all five other tasks still ran.
  EXPECT_EQ(errors, std::vector<std::string>{"disk on fire"});
  EXPECT_EQ(ran.load(), 5);
}

TEST_F(ReplaceInFilesTest, OnlyTheReplacedTextChanges) {
  struct Case {
    std::string name, before, after;
  };
  // The NUL case gives explicit lengths of 9 and 10 bytes, since a literal read only up to its
  // first NUL would lose the rest. Every byte, line break and mark other than the replaced text
  // must survive.
  const Case cases[] = {
      {"mixed breaks", "ab\r\nx\nab\rend ab", "XYZ\r\nx\nXYZ\rend XYZ"},
      {"NUL bytes kept", std::string("a\0b ab\n\0\n", 9), std::string("a\0b XYZ\n\0\n", 10)},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" "ab\r\n\r\n", "\xEF\xBB\xBF" "XYZ\r\n\r\n"},
  };
  params.FindText = "ab";
  params.ReplaceText = "XYZ";
  params.Directory = tree.Path("exact");
  for (const Case& c : cases) {
    // Each case writes the same file again before its run.
    tree.Write("exact/f.txt", c.before);
    Replace();
    EXPECT_EQ(tree.Read("exact/f.txt"), c.after) << c.name;
  }
}

TEST_F(ReplaceInFilesTest, FileWithCharactersTheCodePageLacksIsNotDamaged) {
  const std::string text = "검색어 \xF0\x9F\x98\x80 emoji\n";  // U+1F600 has no CP949 form
  tree.Write("lossy/e.txt", text);
  params.Directory = tree.Path("lossy");
  std::vector<std::string> errors;
  TSearchSummary s = Replace(nullptr, &errors);
  // The file cannot be written back in CP949 without loss, so it is left as it was, with one error
  // and no replacement counted.
  EXPECT_EQ(tree.Read("lossy/e.txt"), text);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(s.Total, 0);
}

TEST_F(ReplaceInFilesTest, WorkerAsksTheReadOnlyQuestionOnTheCallersThread) {
  chmod(tree.Path("가/문서.txt").c_str(), 0444);
  TSearchWorker worker;
  worker.Start(params, asmReplace);
  std::vector<std::string> questions;
  for (;;) {
    TSearchBatch b = worker.Take();
    // A question arrives inside a batch. Answering yes lets the worker write the read-only file.
    if (b.Question) {
      questions.push_back(*b.Question);
      worker.Answer(true);
    }
    if (b.Finished) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.Wait();
  // Only the read-only file raised a question, and with the yes all three files were changed.
  EXPECT_EQ(questions, (std::vector<std::string>{tree.Path("가/문서.txt")}));
  EXPECT_EQ(worker.Summary().FilesWithMatches, 3);
  EXPECT_EQ(tree.Read("가/문서.txt"), ReplaceBytes(cp949, Ansi("검색어"), Ansi("찾은말")));
}

TEST_F(ReplaceInFilesTest, InvalidExpressionChangesNothingAndIsReportedOnce) {
  params.Options = {afoRegular};
  // a{2,1} asks for at least two and at most one, which the run must reject as an invalid
  // expression.
  params.FindText = "a{2,1}";
  std::vector<std::string> errors;
  TSearchSummary s = Replace(nullptr, &errors);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(s.Total, 0);
  EXPECT_EQ(tree.Read("가/문서.txt"), cp949);
}

}  // namespace

// A Johab file is changed in Johab: the replacement is converted, every other byte stays.
TEST_F(ReplaceInFilesTest, JohabFileIsRewrittenInJohab) {
  // Converts the UTF-8 text to CP949, then to Johab bytes.
  auto johab = [](const std::string& utf8) { return ConvertHangulCode(Ansi(utf8), ToJohab); };
  const std::string before = johab("조합형으로 적은 문서입니다\r\n검색어 하나, 검색어 둘\r\n");
  tree.Write("가/조합.txt", before);
  Replace();
  // The expected bytes are the Johab form of the replaced text, so the line without a match comes
  // back unchanged.
  EXPECT_EQ(tree.Read("가/조합.txt"), johab("조합형으로 적은 문서입니다\r\n찾은말 하나, 찾은말 둘\r\n"));
}
