/*
 * Exercises TDocumentList, which opens, saves, backs up, closes and reloads documents and asks the
 * user everything through a TDocumentUi. ScriptedUi answers each question from queues that a test
 * fills before the call, and it logs every question, so a test checks both the files on disk and
 * the exact order of the questions asked. The DocumentsTest fixture keeps the settings file in a
 * temporary folder, and values written through Ini() before a call take effect in that call. The
 * fixture also collects every name passed to OnAddMru. FolderFtp maps FTP names onto the same
 * folder, so the FTP open, save and reload rules run without a server.
 */
#include "app/Documents.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "../text/FifoUnblocker.h"
#include "TempFolder.h"
#include "app/BookmarkFile.h"
#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"
#include "text/FileIO.h"
#include "view/VelDataFolders.h"

namespace {

// Binary mode keeps the line breaks exactly as given, and trunc replaces an existing file
// completely.
void WriteFile(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

// Answers the questions from a script and records what was asked.
class ScriptedUi : public TDocumentUi {
 public:
  // Answers consumed front first by AskSaveChanges; once the queue is empty every answer is
  // daCancel.
  std::deque<TDocAnswer> saveAnswers;
  // Answers consumed front first by AskYesNo; once the queue is empty every answer is no.
  std::deque<bool> yesNo;
  // Returned by every ChooseSaveName call; it stays empty unless a test sets it.
  std::string saveName;
  // Each entry is a prefix such as "ask:", "batch:", "q<number>:", "msg<number>:", "warn:" or
  // "dialog:" followed by the argument. The prefixes let tests tell a single close from a batch
  // close, and a numbered question from a numbered message.
  std::vector<std::string> log;
  TDocAnswer AskSaveChanges(const std::string& name, bool batch) override {
    log.push_back(std::string(batch ? "batch:" : "ask:") + name);
    TDocAnswer a = saveAnswers.empty() ? daCancel : saveAnswers.front();
    if (!saveAnswers.empty()) saveAnswers.pop_front();
    return a;
  }
  bool AskYesNo(TDocQuestion q, const std::string& arg) override {
    log.push_back("q" + std::to_string(q) + ":" + arg);
    bool a = !yesNo.empty() && yesNo.front();
    if (!yesNo.empty()) yesNo.pop_front();
    return a;
  }
  void ShowMessageNo(int no, const std::string& arg) override { log.push_back("msg" + std::to_string(no) + ":" + arg); }
  void ShowWarningText(const std::string& text) override { log.push_back("warn:" + text); }
  std::string ChooseSaveName(const std::string& initial) override {
    log.push_back("dialog:" + initial);
    return saveName;
  }
};

class DocumentsTest : public ::testing::Test {
 protected:
  // Every test starts from an empty profile, because the list reads its settings from this file.
  void SetUp() override {
    m_state.IniFileName = m_dir.Path() + "/QUOREDIT.INI";
    // Records each name the list adds to the recently-used list, in order.
    m_docs.OnAddMru = [this](const std::string& n) { m_mru.push_back(n); };
  }
  std::string File(const std::string& name, const std::string& text) {
    std::string path = m_dir.Path() + "/" + name;
    WriteFile(path, text);
    return path;
  }
  // Replaces the whole text with one line and sets the modified flag, which Save requires before
  // it writes anything.
  void Modify(TDocument& doc, const std::string& text) {
    doc.Editor().Lines().Clear();
    doc.Editor().Lines().Add(text);
    doc.Editor().SetModified(true);
  }
  // A new handle on the same file each time, so a write made through it is on disk before the next
  // list call.
  TVelIniFile Ini() { return TVelIniFile(m_state.IniFileName); }
  TempFolder m_dir;
  TQuorEdit m_state;
  ScriptedUi m_ui;
  // Declared after m_state and m_ui, which it takes by reference, so both are constructed before
  // it.
  TDocumentList m_docs{m_state, m_ui};
  std::vector<std::string> m_mru;
};

// Mode 2 puts "~" before the extension, cut to three characters: html gives ~htm, c gives ~c, and
// no extension gives "x.~". Mode 1 swaps the extension for BAK, and the dot in "/a.b" is not taken
// as an extension. Mode 0 gives no name.
TEST(DocumentBackup, BackupNames) {
  struct Case {
    const char* file;
    int mode;
    const char* expected;
  };
  const Case cases[] = {{"/d/report.html", 2, "/d/report.~htm"}, {"/d/notes.c", 2, "/d/notes.~c"},
                        {"/d/x", 2, "/d/x.~"},                   {"/d/x.txt", 1, "/d/x.BAK"},
                        {"/a.b/c", 1, "/a.b/c.BAK"},             {"/d/x.txt", 0, ""}};
  for (const auto& c : cases) EXPECT_EQ(BackupFileName(c.file, c.mode), c.expected) << c.file;
}

// In mode 1 the previous content is copied to run.BAK before the new text is written. The document
// and the backup both keep the 0750 permission bits, and the LF breaks the file was loaded with
// are written back.
TEST_F(DocumentsTest, SaveMakesBackupsThatKeepTheModeAndSkipsUnmodified) {
  std::string script = File("run.sh", "old\n");
  chmod(script.c_str(), 0750);
  m_state.BackupMode = 1;
  TDocument* doc = m_docs.OpenDocument(script);
  ASSERT_TRUE(doc);
  EXPECT_FALSE(m_docs.Save(*doc));  // not modified: nothing written, no backup
  EXPECT_FALSE(std::filesystem::exists(m_dir.Path() + "/run.BAK"));
  Modify(*doc, "new");
  ASSERT_TRUE(m_docs.Save(*doc));
  EXPECT_EQ(ReadFile(m_dir.Path() + "/run.BAK"), "old\n");
  EXPECT_EQ(ReadFile(script), "new\n");  // line breaks as loaded
  struct stat st {};
  stat(script.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  stat((m_dir.Path() + "/run.BAK").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  EXPECT_FALSE(doc->Editor().Modified());

  // In mode 2 the backup goes to BackUpFolder, which Save creates including the missing
  // intermediate folder. The backup is named run.~sh, and no copy is left beside the file.
  m_state.BackupMode = 2;
  Ini().WriteString("General", "BackUpFolder", m_dir.Path() + "/backups/deep");
  Modify(*doc, "newer");
  ASSERT_TRUE(m_docs.Save(*doc));
  EXPECT_EQ(ReadFile(m_dir.Path() + "/backups/deep/run.~sh"), "new\n");
  EXPECT_FALSE(std::filesystem::exists(m_dir.Path() + "/run.~sh"));
}

// Each Save of a read-only document asks one yes/no question. No leaves the file and the modified
// flag as they were, and Yes writes the file.
TEST_F(DocumentsTest, ReadOnlyDocumentIsSavedOnlyAfterAsking) {
  std::string name = File("ro.txt", "keep\n");
  TDocument* doc = m_docs.OpenDocument(name);
  Modify(*doc, "changed");
  doc->Editor().SetReadOnly(true);
  m_ui.yesNo = {false};
  EXPECT_FALSE(m_docs.Save(*doc));
  EXPECT_EQ(ReadFile(name), "keep\n");
  EXPECT_TRUE(doc->Editor().Modified());
  m_ui.yesNo = {true};
  EXPECT_TRUE(m_docs.Save(*doc));
  EXPECT_EQ(ReadFile(name), "changed\n");
  // A file without write permission asks the same way, even for a writable document.
  doc->Editor().SetReadOnly(false);
  chmod(name.c_str(), 0444);
  Modify(*doc, "again");
  m_ui.yesNo = {false};
  EXPECT_FALSE(m_docs.Save(*doc));
  EXPECT_EQ(ReadFile(name), "changed\n");
  // One question for each of the three Save calls; the write itself adds no entry.
  EXPECT_EQ(m_ui.log.size(), 3u);
}

// With LargeFileSize set to 1 the limit is 1000000 bytes. A file of exactly that size opens
// silently. One byte more asks question 330 with the file name, and answering no opens nothing.
TEST_F(DocumentsTest, LargeFileLimitAndReopening) {
  Ini().WriteInteger("General", "LargeFileSize", 1);
  std::string exact = File("exact.txt", std::string(1000000, 'a'));
  std::string over = File("over.txt", std::string(1000001, 'a'));
  EXPECT_TRUE(m_docs.OpenDocument(exact));
  EXPECT_TRUE(m_ui.log.empty());
  m_ui.yesNo = {false};
  EXPECT_FALSE(m_docs.OpenDocument(over));
  EXPECT_EQ(m_ui.log, (std::vector<std::string>{"q330:" + over}));
  EXPECT_EQ(m_docs.Items().size(), 1u);
  // Opening an open file brings it forward and adds nothing to the recently-used list.
  EXPECT_EQ(m_docs.OpenDocument(exact), m_docs.Items()[0].get());
  // Only the first open reaches the recently-used list.
  EXPECT_EQ(m_mru, (std::vector<std::string>{exact}));
}

// Local names are compared with their case, so A.txt and a.txt open as two documents.
// SameDocumentName compares FTP names without regard to case.
TEST_F(DocumentsTest, NamesDifferingInCaseAreDifferentDocuments) {
  std::string upper = File("A.txt", "1"), lower = File("a.txt", "2");
  TDocument* a = m_docs.OpenDocument(upper);
  TDocument* b = m_docs.OpenDocument(lower);
  EXPECT_NE(a, b);
  EXPECT_EQ(m_docs.FindDocument(lower), b);
  EXPECT_TRUE(SameDocumentName("FTP:site:/A.TXT", "FTP:site:/a.txt"));
}

// CloseAll starts at the last document, so 3.txt is the one asked about. Yes to All then saves and
// closes the other two without further questions, and the batch flag is cleared afterwards.
TEST_F(DocumentsTest, CloseAllYesToAllSavesEveryDocumentAfterOneQuestion) {
  std::vector<TDocument*> docs;
  for (const char* n : {"1.txt", "2.txt", "3.txt"}) {
    docs.push_back(m_docs.OpenDocument(File(n, "x\n")));
    Modify(*docs.back(), std::string("saved ") + n);
  }
  m_ui.saveAnswers = {daYesToAll};
  m_docs.CloseAll();
  EXPECT_TRUE(m_docs.Items().empty());
  EXPECT_EQ(m_ui.log, (std::vector<std::string>{"batch:" + m_dir.Path() + "/3.txt"}));  // last first
  EXPECT_EQ(ReadFile(m_dir.Path() + "/1.txt"), "saved 1.txt\n");
  EXPECT_FALSE(m_state.BatchClosing);
}

// No closes 3.txt unsaved. Cancel on 2.txt stops the loop, so 1.txt and 2.txt stay open, with
// 2.txt still at index 1.
TEST_F(DocumentsTest, CloseAllCancelOnTheSecondKeepsItAndTheFirst) {
  for (const char* n : {"1.txt", "2.txt", "3.txt"}) Modify(*m_docs.OpenDocument(File(n, "x\n")), "y");
  m_ui.saveAnswers = {daNo, daCancel};
  m_docs.CloseAll();
  ASSERT_EQ(m_docs.Items().size(), 2u);
  EXPECT_EQ(m_docs.Items()[1]->FileName(), m_dir.Path() + "/2.txt");
  EXPECT_EQ(m_ui.log.size(), 2u);
  EXPECT_FALSE(m_state.BatchClosing);
  // A later single close asks the plain question again.
  m_ui.saveAnswers = {daNo};
  EXPECT_TRUE(m_docs.Close(*m_docs.Items()[1]));
  EXPECT_EQ(m_ui.log.back(), "ask:" + m_dir.Path() + "/2.txt");
}

TEST_F(DocumentsTest, FailedSaveKeepsTheDocumentOpen) {
  // The folder does not exist, yet a named document is made, bound to the path.
  TDocument* doc = m_docs.OpenByName(m_dir.Path() + "/missing-folder/new.txt", "");
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->IsNamed);
  Modify(*doc, "text");
  m_ui.saveAnswers = {daYes};
  // Yes tries to save, the write into the missing folder fails, a warning follows the question,
  // and Close returns false.
  EXPECT_FALSE(m_docs.Close(*doc));  // the save failed: nothing may be lost
  EXPECT_EQ(m_docs.Items().size(), 1u);
  ASSERT_GE(m_ui.log.size(), 2u);
  EXPECT_EQ(m_ui.log[1].rfind("warn:", 0), 0u);
}

// Only writes to the document's own path fail, so the backup made before the write is complete.
// The original, the backup and the unsaved edits all survive, and the warning carries the system's
// error text.
TEST_F(DocumentsTest, AFailingDiskKeepsTheFileTheBackupAndTheChanges) {
  std::string name = File("keep.txt", "old\n");
  m_state.BackupMode = 1;
  TDocument* doc = m_docs.OpenDocument(name);
  ASSERT_TRUE(doc);
  Modify(*doc, "new");
  // The hook returns an errno value for each file step, and zero lets the step go ahead.
  SetFileFaultHook([&](TFileFaultStep step, const std::string& file, size_t) {
    return step == ffsWrite && file == name ? ENOSPC : 0;
  });
  EXPECT_FALSE(m_docs.Save(*doc));
  SetFileFaultHook({});
  EXPECT_EQ(ReadFile(name), "old\n");
  EXPECT_EQ(ReadFile(m_dir.Path() + "/keep.BAK"), "old\n");
  EXPECT_TRUE(doc->Editor().Modified());
  ASSERT_EQ(m_ui.log.size(), 1u);
  EXPECT_NE(m_ui.log[0].find("No space left on device"), std::string::npos) << m_ui.log[0];
  EXPECT_TRUE(m_docs.Save(*doc));  // the disk has room again
  EXPECT_EQ(ReadFile(name), "new\n");
}

// A FIFO is refused with message 340 and a device with message 341, whether the file comes through
// the open command, a start-up name or a forwarded argument.
TEST_F(DocumentsTest, FifosDevicesAndSocketsAreRefusedInTheCataloguesWords) {
  TFifoUnblocker fifo(m_dir.Path() + "/pipe.txt");
  ASSERT_TRUE(fifo.Made());
  EXPECT_FALSE(m_docs.OpenDocument(fifo.Path()));
  EXPECT_FALSE(m_docs.OpenByName("/dev/null", ""));
  m_docs.ReceiveArgument("/dev/zero");
  EXPECT_TRUE(m_docs.Items().empty());
  // Nor is one written: Save As onto a FIFO leaves the document as it was.
  TDocument* doc = m_docs.NewFile();
  Modify(*doc, "text");
  m_ui.saveName = fifo.Path();
  EXPECT_FALSE(m_docs.SaveAs(*doc));
  EXPECT_TRUE(doc->Editor().Modified());
  EXPECT_FALSE(fifo.NeededUnblocking()) << "something blocked on the FIFO";
  // Save As refuses the FIFO with the same message after the dialog, and the document stays
  // modified.
  const std::vector<std::string> expected{"msg340:" + fifo.Path(), "msg341:/dev/null", "msg341:/dev/zero",
                                          "dialog:" + doc->FileName(), "msg340:" + fifo.Path()};
  EXPECT_EQ(m_ui.log, expected);
}

TEST_F(DocumentsTest, NewFilesCountAndBoundNamesSaveWithoutDialog) {
  // New names join the prefix, a running count and an extension: ".TXT" when none is given,
  // otherwise the given one, as in "c" giving ".c".
  m_docs.UntitledPrefix = "제목없음";
  EXPECT_EQ(m_docs.NewFile()->FileName(), "제목없음1.TXT");
  EXPECT_EQ(m_docs.NewFile("c")->FileName(), "제목없음2.c");
  // Untitled: Save runs the save dialog.
  TDocument* untitled = m_docs.Items()[0].get();
  Modify(*untitled, "u");
  m_ui.saveName = m_dir.Path() + "/named.txt";
  EXPECT_TRUE(m_docs.Save(*untitled));
  EXPECT_EQ(untitled->FileName(), m_dir.Path() + "/named.txt");
  EXPECT_EQ(m_ui.log, (std::vector<std::string>{"dialog:제목없음1.TXT"}));
  // A start-up name of no existing file: bound, so Save writes without asking.
  std::string fresh = m_dir.Path() + "/new.txt";
  TDocument* bound = m_docs.OpenByName(fresh, "");
  Modify(*bound, "fresh");
  EXPECT_TRUE(m_docs.Save(*bound));
  // A file new on disk is written with CRLF breaks, while a loaded file keeps its own, as the LF
  // file earlier showed.
  EXPECT_EQ(ReadFile(fresh), "fresh\r\n");
  // Still only the single dialog from the untitled document.
  EXPECT_EQ(m_ui.log.size(), 1u);
}

// Relative names are resolved against the folder passed in. "/L:5/C:3" places the caret at
// zero-based row 4 and column 2. A missing file gives message 79 and opens nothing, and an
// argument with no name is ignored without a message.
TEST_F(DocumentsTest, ForwardedArgumentsOpenExistingFilesOnly) {
  std::string lines;
  for (int i = 1; i <= 10; ++i) lines += "line " + std::to_string(i) + "\n";
  File("a.txt", lines);
  m_docs.ReceiveArgument("a.txt/L:5/C:3", m_dir.Path());
  ASSERT_EQ(m_docs.Items().size(), 1u);
  EXPECT_EQ(m_docs.Items()[0]->Editor().CaretY(), 4);
  EXPECT_EQ(m_docs.Items()[0]->Editor().CaretX(), 2);
  m_docs.ReceiveArgument("nothere.txt", m_dir.Path());
  EXPECT_EQ(m_ui.log, (std::vector<std::string>{"msg79:" + m_dir.Path() + "/nothere.txt"}));
  EXPECT_EQ(m_docs.Items().size(), 1u);
  m_docs.ReceiveArgument("/L:5", m_dir.Path());  // no name: ignored
  EXPECT_EQ(m_ui.log.size(), 1u);
}

// With SaveBookmark on, Close writes one line per file: the name (an "=" inside it is kept), the
// top line, the caret and the bookmarks. GoToPos(4, 21) leaves CaretX 4 and CaretY 20, which are
// stored as "4:20". Reopening restores all three.
TEST_F(DocumentsTest, BookmarksAreKeptAcrossCloseAndOpen) {
  Ini().WriteBool("General", "SaveBookmark", true);
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "l\n";
  std::string name = File("odd=name.txt", lines);
  TDocument* doc = m_docs.OpenDocument(name);
  doc->Editor().GoToPos(4, 21);
  doc->Editor().SetTopLine(10);
  doc->Editor().SetBookmark(5, 1);
  doc->Editor().SetBookmark(7, -1);
  EXPECT_TRUE(m_docs.Close(*doc));
  EXPECT_EQ(ReadFile(m_docs.BookmarkFileName()), name + "=10,4:20,5:1,7\n");
  doc = m_docs.OpenDocument(name);
  EXPECT_EQ(doc->Editor().TopLine(), 10);
  EXPECT_EQ(doc->Editor().CaretX(), 4);
  EXPECT_EQ(doc->Editor().CaretY(), 20);
  EXPECT_EQ(doc->Editor().GetBookmarkStr(), "5:1,7");
  // A damaged value puts the caret as near as the document allows (found by fuzzing: the
  // largest line number overflowed).
  TBookmarkFile::Apply("-5,3:2147483647,x", doc->Editor());
  // The file has 30 lines, so 29 is the highest zero-based row.
  EXPECT_EQ(doc->Editor().CaretY(), 29);
  m_docs.RemoveWithoutAsking(*doc);
  std::filesystem::remove(name);
  // Drops entries whose file no longer exists, leaving the bookmark file empty.
  m_docs.PruneBookmarks();
  EXPECT_EQ(ReadFile(m_docs.BookmarkFileName()), "");
}

// The untitled document at index 0 is skipped, and a.txt is written under key "1", its index. The
// stale key "0" is gone, so the whole section is rewritten.
TEST_F(DocumentsTest, LastFilesFollowSelectorOrderAndSkipUntitled) {
  std::string a = File("a.txt", "a");
  m_docs.NewFile();
  m_docs.OpenDocument(a);
  TVelIniFile ini = Ini();
  ini.WriteString("Last Files", "0", "/stale");
  m_docs.WriteLastFiles(ini);
  EXPECT_EQ(ini.ReadSectionValues("Last Files"), (std::vector<std::pair<std::string, std::string>>{{"1", a}}));
}

// CheckExternalChange asks only for the active document; for any other it leaves ChangePending
// set, so the question waits until that document becomes active. Yes reloads the text from disk.
TEST_F(DocumentsTest, ExternalChangeIsAskedOnlyForTheActiveDocument) {
  // A fresh profile: no [General] MonitorFile key, which means the monitor is on.
  std::string a = File("a.txt", "one\n"), b = File("b.txt", "two\n");
  TDocument* docA = m_docs.OpenDocument(a);
  TDocument* docB = m_docs.OpenDocument(b);  // active
  WriteFile(a, "changed\n");
  docA->ChangePending = true;
  m_docs.CheckExternalChange(*docA, true);
  EXPECT_TRUE(m_ui.log.empty());
  EXPECT_TRUE(docA->ChangePending);
  m_docs.SetActive(docA);
  m_ui.yesNo = {true};
  m_docs.CheckExternalChange(*docA, true);
  EXPECT_EQ(m_ui.log, (std::vector<std::string>{"q23:" + a}));
  EXPECT_EQ(docA->Editor().Lines()[0], "changed");
  // Declined once: never asked again for this window.
  m_docs.SetActive(docB);
  docB->ChangePending = true;
  m_ui.yesNo = {false};
  m_docs.CheckExternalChange(*docB, true);
  docB->ChangePending = true;
  m_docs.CheckExternalChange(*docB, true);
  EXPECT_EQ(m_ui.log.size(), 2u);
  // Answering no sets IgnoreExternalChanges, so the second pending change on docB asked nothing.
  EXPECT_TRUE(docB->IgnoreExternalChanges);

  // Switched off in the settings: a change is not asked about.
  Ini().WriteBool("General", "MonitorFile", false);
  m_docs.SetActive(docA);
  docA->ChangePending = true;
  m_docs.CheckExternalChange(*docA, true);
  EXPECT_EQ(m_ui.log.size(), 2u);
}

// Nine bytes with three NULs across two lines. Each load asks question 77: no keeps the NULs
// inside the line, and yes turns each NUL into a space.
TEST_F(DocumentsTest, NulBytesAskOncePerLoadWhetherToMakeThemBlanks) {
  const std::string name = File("nul.txt", std::string("a\0b\0c\nd\0\n", 9));
  m_ui.yesNo = {false};
  TDocument* kept = m_docs.OpenDocument(name);
  ASSERT_TRUE(kept);
  EXPECT_EQ(m_ui.log, (std::vector<std::string>{"q77:" + name}));
  EXPECT_EQ(kept->Editor().Lines()[0], std::string("a\0b\0c", 5));
  // Reloading asks again; this time the bytes become blanks.
  m_ui.yesNo = {true};
  m_docs.Reload(*kept, ateUnknown);
  EXPECT_EQ(m_ui.log.size(), 2u);
  EXPECT_EQ(kept->Editor().Lines()[0], "a b c");
  EXPECT_EQ(kept->Editor().Lines()[1], "d ");
}

// A [Syntax] value is "name, masks, file": the masks match without regard to case, a bare file is
// joined to the folder given, and an absolute file is kept.
TEST(DocumentHelpers, TemplateAndSyntaxFilesAndStatusText) {
  TempFolder dir;
  TVelIniFile ini(dir.Path() + "/QUOREDIT.INI");
  ini.WriteString("Syntax", "C", "C/C++, *.c;*.H, c.stx");
  ini.WriteString("Syntax", "Web", "HTML, *.htm;*.html, /opt/html.stx");
  ini.WriteString("Code Templates", "1", "c.cdt, *.C");
  ini.WriteString("Code Templates", "2", "mine.cdt, *.mine");
  EXPECT_EQ(SyntaxFileFor(ini, ".h", "/s/"), "/s/c.stx");
  EXPECT_EQ(SyntaxFileFor(ini, ".HTML", "/s/"), "/opt/html.stx");
  EXPECT_EQ(SyntaxFileFor(ini, ".txt", "/s/"), "");
  // A bare name: the user's copy, else the shipped one, else the user's (new) name.
  const std::string user = dir.Path() + "/";
  EXPECT_EQ(TemplateFileFor(ini, ".c", user), TVelDataFolders::Default().Shared + "CodeTemplates/c.cdt");
  WriteFileSafely(user + "c.cdt", "");
  EXPECT_EQ(TemplateFileFor(ini, ".c", user), user + "c.cdt");
  EXPECT_EQ(TemplateFileFor(ini, ".MINE", user), user + "mine.cdt");
  // Once the Code Templates section has rows, only they count, so ".h" finds nothing even though
  // the shipped defaults would have matched it.
  EXPECT_EQ(TemplateFileFor(ini, ".h", user), "");
  // The status text joins an encoding code and a line-break code with "-".
  EXPECT_EQ(EncodingStatusText(ateUTF8, albDos), "U8-DOS");
  EXPECT_EQ(EncodingStatusText(ateUnknown, albUnix), "ANSI-UNIX");
  EXPECT_EQ(EncodingStatusText(ateUnicodeBE, albMac), "UBE-MAC");
}

}  // namespace

namespace {

// QueryCloseAll asks from the first document, unlike CloseAll, and closes nothing. No to All
// answers for all three, while No followed by Cancel makes it fail after two questions. Both runs
// leave BatchClosing false and BatchAnswer at baNone.
TEST_F(DocumentsTest, ProgramCloseQueryStopsAtTheFirstRefusal) {
  for (const char* n : {"1.txt", "2.txt", "3.txt"}) Modify(*m_docs.OpenDocument(File(n, "x\n")), "y");
  m_ui.saveAnswers = {daNoToAll};
  EXPECT_TRUE(m_docs.QueryCloseAll());  // one question answers for all three
  EXPECT_EQ(m_ui.log, (std::vector<std::string>{"batch:" + m_dir.Path() + "/1.txt"}));
  EXPECT_FALSE(m_state.BatchClosing);
  m_ui.log.clear();
  m_ui.saveAnswers = {daNo, daCancel};
  EXPECT_FALSE(m_docs.QueryCloseAll());
  EXPECT_EQ(m_ui.log.size(), 2u);
  EXPECT_FALSE(m_state.BatchClosing);
  EXPECT_EQ(m_state.BatchAnswer, baNone);
  EXPECT_EQ(m_docs.Items().size(), 3u);  // asking closes nothing
}

}  // namespace

#include "app/VelEditorDocument.h"
#include "text/CodePage.h"
#include "text/HangulCode.h"

// Files in each encoding and Hangul code open into CP949 lines (Johab kept as Johab bytes)
// and are written back byte for byte.
TEST_F(DocumentsTest, EncodingsAndHangulCodesOpenAndSaveBackExactly) {
  // Lines are held in code page 949, and every document editor is a TVelEditorDocument.
  CodePage::SetAnsi(949);
  m_docs.EditorFactory = [] { return std::make_unique<TVelEditorDocument>(); };
  const std::string wansung = "\xC7\xD1\xB1\xDB text\r\n\xE6\xBC\xA2\xE5\xAD\x97\r\n";  // not used raw
  struct Case {
    std::string name;
    std::string bytes;
    bool johab;
    std::string firstLine;
    TVelTextEncoding encoding;
  };
  const std::string utf16be("\xFE\xFF\xD5\x5C\xAE\x00\x00\x20\x00\x61\x00\x0D\x00\x0A", 14);  // 한글 a
  // For each case, AlwaysLoadByJoHab is set as given and the expected first line and encoding are
  // checked. Each document is marked modified, so Save writes, and the file must come back byte
  // for byte. Both Unicode cases expect the same first line as the Wansung file, so their lines
  // are held converted to the code page.
  const Case cases[] = {
      {"wansung.txt", "\xC7\xD1\xB1\xDB a\r\n", false, "\xC7\xD1\xB1\xDB a", ateAnsi},
      {"johab.txt", "\xD0\x65\x8B\x69 a\r\n", true, "\xD0\x65\x8B\x69 a", ateAnsi},
      {"utf16be.txt", utf16be, false, "\xC7\xD1\xB1\xDB a", ateUnicodeBE},
      {"utf8.txt", "\xED\x95\x9C\xEA\xB8\x80 a\n", false, "\xC7\xD1\xB1\xDB a", ateUTF8NoBOM},
  };
  (void)wansung;
  for (const auto& c : cases) {
    Ini().WriteBool("General", "AlwaysLoadByJoHab", c.johab);
    const std::string path = File(c.name, c.bytes);
    TDocument* doc = m_docs.OpenDocument(path);
    ASSERT_NE(doc, nullptr) << c.name;
    EXPECT_EQ(doc->Editor().Lines()[0], c.firstLine) << c.name;
    EXPECT_EQ(doc->Editor().Lines().Encoding(), c.encoding) << c.name;
    EXPECT_EQ(doc->Editor().HanguelCodeType(), c.johab ? aectJohab : aectWansung) << c.name;
    doc->Editor().SetModified(true);
    ASSERT_TRUE(m_docs.Save(*doc)) << c.name;
    EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
    m_docs.RemoveWithoutAsking(*doc);
  }
}

// DefaultLineBreakStyle 1 gives albUnix and DefaultEncoding 5 gives ateUTF8NoBOM, and applying
// them leaves the new document unmodified.
TEST_F(DocumentsTest, NewDocumentsTakeTheChosenFormatsAndStayUnmodified) {
  TVelIniFile ini = Ini();
  ini.WriteInteger("General", "DefaultLineBreakStyle", 1);
  ini.WriteInteger("General", "DefaultEncoding", 5);
  TDocument* doc = m_docs.NewFile();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Editor().Lines().LineBreakStyle(), albUnix);
  EXPECT_EQ(doc->Editor().Lines().Encoding(), ateUTF8NoBOM);
  EXPECT_FALSE(doc->Editor().Modified());
  // A file that is loaded keeps what it has.
  TDocument* loaded = m_docs.OpenDocument(File("dos.txt", "one\r\ntwo\r\n"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Editor().Lines().LineBreakStyle(), albDos);
  EXPECT_EQ(loaded->Editor().Lines().Encoding(), ateAnsi);
  // Values out of range take the defaults.
  ini.WriteInteger("General", "DefaultLineBreakStyle", 3);
  ini.WriteInteger("General", "DefaultEncoding", 0);
  doc = m_docs.NewFile();
  // Style 3 and encoding 0 are out of range, so the new document falls back to albDos and ateAnsi.
  EXPECT_EQ(doc->Editor().Lines().LineBreakStyle(), albDos);
  EXPECT_EQ(doc->Editor().Lines().Encoding(), ateAnsi);
}

namespace {

// FTP names resolved against a local folder ("FTP:site:/a.txt" is <folder>/a.txt), so the
// document rules can be checked headless; the FTP tests run the same paths against a server.
class FolderFtp : public TDocumentFtp {
 public:
  explicit FolderFtp(std::string folder) : m_folder(std::move(folder)) {}
  bool Fail = false;
  // Every temporary file handed out or received; the FTP test expects none of them to remain at
  // its end.
  std::vector<std::string> Temps;
  // Drops "FTP:" and the site by searching for a colon from index 4. For "FTP:work:/remote.txt"
  // the colon is at 8, so "/remote.txt" is appended to the folder.
  std::string Path(const std::string& ftpName) { return m_folder + ftpName.substr(ftpName.find(':', 4) + 1); }
  std::string DownloadToTemp(const std::string& ftpName) override {
    std::ifstream in(Path(ftpName), std::ios::binary);
    // An empty name means the download failed, either because Fail is set or because the mapped
    // file is missing.
    if (Fail || !in) return {};
    std::string temp = CreateTempFile("QE");
    std::stringstream text;
    text << in.rdbuf();
    WriteFile(temp, text.str());
    Temps.push_back(temp);
    return temp;
  }
  bool UploadTo(const std::string& local, const std::string& ftpName) override {
    // The local copy is recorded before any failure, so the test can check that copies from failed
    // uploads are removed too.
    Temps.push_back(local);
    if (Fail) return false;
    std::ifstream in(local, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    WriteFile(Path(ftpName), text.str());
    return true;
  }

 private:
  std::string m_folder;
};

}  // namespace

TEST_F(DocumentsTest, FtpDocumentsOpenSaveAndReloadThroughTheirTemporaryCopies) {
  FolderFtp ftp(m_dir.Path());
  m_docs.Ftp = &ftp;
  File("remote.txt", "first\r\n");
  TDocument* doc = m_docs.OpenDocument("FTP:work:/remote.txt");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->FileName(), "FTP:work:/remote.txt");
  EXPECT_EQ(doc->Editor().Lines()[0], "first");
  EXPECT_EQ(m_mru, std::vector<std::string>{"FTP:work:/remote.txt"});
  EXPECT_EQ(m_docs.OpenDocument("ftp:WORK:/remote.txt"), doc);  // case does not matter

  Modify(*doc, "second");
  // A failed upload returns false, keeps the edits and leaves the file on the server as it was.
  ftp.Fail = true;
  EXPECT_FALSE(m_docs.Save(*doc));
  EXPECT_TRUE(doc->Editor().Modified());
  EXPECT_EQ(ReadFile(m_dir.Path() + "/remote.txt"), "first\r\n");
  m_docs.Reload(*doc, ateUnknown);  // a failed download changes nothing
  EXPECT_EQ(doc->Editor().Lines()[0], "second");
  ftp.Fail = false;
  EXPECT_TRUE(m_docs.Save(*doc));
  EXPECT_FALSE(doc->Editor().Modified());
  EXPECT_EQ(ReadFile(m_dir.Path() + "/remote.txt"), "second\r\n");

  // Read-only: asked first (No uploads nothing); Yes uploads the whole text, never an empty copy.
  Modify(*doc, "third");
  doc->Editor().SetReadOnly(true);
  // The first Save takes the no and the second takes the yes.
  m_ui.yesNo = {false, true};
  EXPECT_FALSE(m_docs.Save(*doc));
  EXPECT_EQ(ReadFile(m_dir.Path() + "/remote.txt"), "second\r\n");
  EXPECT_TRUE(m_docs.Save(*doc));
  EXPECT_EQ(ReadFile(m_dir.Path() + "/remote.txt"), "third\r\n");

  // Changes the server copy, so the reload downloads the new text; the document keeps its FTP
  // name.
  File("remote.txt", "changed on the server\r\n");
  m_docs.Reload(*doc, ateUnknown);
  EXPECT_EQ(doc->Editor().Lines()[0], "changed on the server");
  EXPECT_EQ(doc->FileName(), "FTP:work:/remote.txt");

  // Save to FTP renames the document only when the upload went through.
  TDocument* local = m_docs.OpenDocument(File("local.txt", "mine\r\n"));
  ASSERT_TRUE(local);
  Modify(*local, "mine, edited");
  ftp.Fail = true;
  EXPECT_FALSE(m_docs.SaveToFtp(*local, "FTP:work:/copy.txt"));
  EXPECT_EQ(local->FileName(), m_dir.Path() + "/local.txt");
  EXPECT_TRUE(local->Editor().Modified());
  ftp.Fail = false;
  EXPECT_TRUE(m_docs.SaveToFtp(*local, "FTP:work:/copy.txt"));
  EXPECT_EQ(local->FileName(), "FTP:work:/copy.txt");
  EXPECT_FALSE(local->Editor().Modified());
  EXPECT_EQ(ReadFile(m_dir.Path() + "/copy.txt"), "mine, edited\r\n");

  // Every temporary copy, downloaded or uploaded, has been removed by the list.
  for (const std::string& temp : ftp.Temps) EXPECT_FALSE(std::filesystem::exists(temp)) << temp;
}

TEST_F(DocumentsTest, FtpNameThatCannotBeFetchedOpensNothing) {
  FolderFtp ftp(m_dir.Path());
  m_docs.Ftp = &ftp;
  // Neither the open command nor a start-up name makes an empty document bound to the name,
  // which a save would then upload over the server's file.
  EXPECT_EQ(m_docs.OpenDocument("FTP:work:/missing.txt"), nullptr);
  EXPECT_EQ(m_docs.OpenByName("FTP:work:/missing.txt", ""), nullptr);
  m_docs.ReceiveArgument("FTP:work:/missing.txt");
  EXPECT_TRUE(m_docs.Items().empty());
  EXPECT_TRUE(m_mru.empty());
  // Without an FTP object the name still opens nothing, and the user is told.
  m_docs.Ftp = nullptr;
  EXPECT_EQ(m_docs.OpenDocument("FTP:work:/missing.txt"), nullptr);
  EXPECT_FALSE(m_ui.log.empty());
}

// A file whose text reads as Johab opens as Johab without the setting, and saves back as it
// was; the setting still forces Johab, and Wansung text is never taken for Johab.
TEST_F(DocumentsTest, JohabTextIsRecognisedOnOpen) {
  CodePage::SetAnsi(949);
  m_docs.EditorFactory = [] { return std::make_unique<TVelEditorDocument>(); };
  const std::string wansung = CodePage::Get(949).FromUtf8("조합형인지 완성형인지 글을 읽어 보고 정합니다.\r\n");
  // Converting the same Wansung text gives a Johab file of identical content for comparison.
  const std::string johab = ConvertHangulCode(wansung, ToJohab);
  struct Case {
    const char* name;
    std::string bytes;
    bool setting;
    TVelEditorCodeType code;
    bool detected;
  };
  // JohabDetected is true only when the text itself chose Johab; the setting forcing Johab leaves
  // it false.
  const Case cases[] = {
      {"johab.txt", johab, false, aectJohab, true},
      {"wansung.txt", wansung, false, aectWansung, false},
      {"johab-setting.txt", johab, true, aectJohab, false},
  };
  for (const auto& c : cases) {
    Ini().WriteBool("General", "AlwaysLoadByJoHab", c.setting);
    const std::string path = File(c.name, c.bytes);
    TDocument* doc = m_docs.OpenDocument(path);
    ASSERT_NE(doc, nullptr) << c.name;
    EXPECT_EQ(doc->Editor().HanguelCodeType(), c.code) << c.name;
    EXPECT_EQ(doc->JohabDetected, c.detected) << c.name;
    doc->Editor().SetModified(true);
    ASSERT_TRUE(m_docs.Save(*doc)) << c.name;
    EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
    m_docs.RemoveWithoutAsking(*doc);
  }
}
