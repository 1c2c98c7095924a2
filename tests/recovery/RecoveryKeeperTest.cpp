// The keeper beside a document list: when files are written and removed, and how an ended
// editor's documents come back byte for byte.
#include "recovery/RecoveryKeeper.h"

#include <gtest/gtest.h>

#include "RecoveryTestSupport.h"
#include "app/Documents.h"
#include "app/QuorEdit.h"
#include "text/CodePage.h"
#include "text/FileIO.h"

namespace {

using namespace std::chrono_literals;
using Clock = TRecoveryKeeper::Clock;

// Answers "No" to every save question, so Close discards edits, and "yes" to every yes/no
// question; warnings are kept rather than shown.
class SilentUi : public TDocumentUi {
 public:
  std::vector<std::string> warnings;
  TDocAnswer AskSaveChanges(const std::string&, bool) override { return daNo; }
  bool AskYesNo(TDocQuestion, const std::string&) override { return true; }
  void ShowMessageNo(int, const std::string&) override {}
  void ShowWarningText(const std::string& text) override { warnings.push_back(text); }
  std::string ChooseSaveName(const std::string&) override { return {}; }
};

// One editor: its settings file, its documents and its keeper.
struct Editor {
  // The keeper is made last, once docs exists, and keeps its folder under the same home as the
  // settings file.
  explicit Editor(const std::string& home) {
    state.IniFileName = home + "/QUOREDIT.INI";
    keeper = std::make_unique<TRecoveryKeeper>(docs, home + "/recovery");
  }
  TQuorEdit state;
  SilentUi ui;
  // Declared after state and ui because it is built from both, and members are constructed in
  // declaration order.
  TDocumentList docs{state, ui};
  std::unique_ptr<TRecoveryKeeper> keeper;
};

class RecoveryKeeperTest : public ::testing::Test {
 protected:
  // Makes ANSI text CP949, which the Korean byte strings in these tests assume.
  void SetUp() override { CodePage::SetAnsi(949); }
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = m_dir.Path() + "/" + name;
    WriteFile(path, bytes);
    return path;
  }
  std::string Folder() const { return m_dir.Path() + "/recovery"; }
  // The recovery files in the folder (lock files left out).
  std::vector<std::string> RecoveryFiles() const {
    std::vector<std::string> files;
    for (const auto& name : FolderEntries(Folder()))
      if (name.size() > 4 && name.substr(name.size() - 4) == ".qer") files.push_back(name);
    return files;
  }
  static void Type(TDocument& doc, const std::string& line) {
    doc.Editor().Lines().Add(line);
    // Adding a line alone does not mark the document changed, so Type sets the flag itself.
    doc.Editor().SetModified(true);
  }
  TempFolder m_dir;
  // One fixed starting point; every Step and Settle gets an explicit time from it, so no test
  // waits on the real clock.
  Clock::time_point t0 = Clock::now();
};

TEST_F(RecoveryKeeperTest, WritesAfterTypingPausesAndAtLeastEveryInterval) {
  Editor e(m_dir.Path());
  TDocument& doc = *e.docs.NewFile();
  e.keeper->Step(t0);
  Type(doc, "a");
  // The change is first seen here, at one second; Settle follows each Step before the folder is
  // checked.
  e.keeper->Step(t0 + 1s);
  e.keeper->Settle(t0 + 1s);
  EXPECT_TRUE(RecoveryFiles().empty()) << "still typing";
  e.keeper->Step(t0 + 3100ms);
  e.keeper->Settle(t0 + 3100ms);
  EXPECT_EQ(RecoveryFiles().size(), 1u) << "two seconds after the last change";
  // Typing without a pause is written once the interval is over.
  const std::string file = Folder() + "/" + RecoveryFiles()[0];
  auto now = t0 + 4s;
  // Steps from t0+4s to t0+32s each see a fresh change, so there is never a two-second pause; the
  // last write was at 3.1s and 28.9s is still under the 30-second interval.
  for (int second = 0; second < 29; ++second, now += 1s) {
    Type(doc, "b");
    e.keeper->Step(now);
  }
  e.keeper->Settle(now);
  // "a\r\n" is three bytes, so the file still holds only the first line.
  EXPECT_EQ(InspectRecoveryFile(file).TextLength, std::string("a\r\n").size()) << "not yet";
  Type(doc, "b");
  // At t0+34s, 30.9 seconds have passed since the last write, over the interval, and the file now
  // holds the many "b" lines.
  e.keeper->Step(now + 1s);
  e.keeper->Settle(now + 1s);
  EXPECT_GT(InspectRecoveryFile(file).TextLength, 10u);
}

TEST_F(RecoveryKeeperTest, SavingReloadingAndClosingRemoveTheFile) {
  Editor e(m_dir.Path());
  TDocument& saved = *e.docs.OpenDocument(File("saved.txt", "x\r\n"));
  TDocument& reloaded = *e.docs.OpenDocument(File("reloaded.txt", "y\r\n"));
  TDocument& closed = *e.docs.OpenDocument(File("closed.txt", "z\r\n"));
  TDocument& untouched = *e.docs.OpenDocument(File("untouched.txt", "w\r\n"));
  (void)untouched;
  // untouched stays unmodified and so never gets a file.
  for (TDocument* d : {&saved, &reloaded, &closed}) Type(*d, "more");
  e.keeper->Step(t0);
  e.keeper->Step(t0 + 5s);
  e.keeper->Settle(t0 + 5s);
  EXPECT_EQ(RecoveryFiles().size(), 3u) << "one per modified document";
  ASSERT_TRUE(e.docs.Save(saved));
  // Reload drops the edits and Close discards them through the "No" answer, so none of the three
  // needs its file any longer.
  e.docs.Reload(reloaded, ateUnknown);
  e.docs.Close(closed);  // answered "No": closed without saving
  e.keeper->Step(t0 + 6s);
  e.keeper->Settle(t0 + 6s);
  EXPECT_TRUE(RecoveryFiles().empty());
}

TEST_F(RecoveryKeeperTest, SwitchedOffWritesNothingAndRemovesWhatItWrote) {
  Editor e(m_dir.Path());
  Type(*e.docs.NewFile(), "text");
  e.keeper->Step(t0);
  e.keeper->Step(t0 + 5s);
  e.keeper->Settle(t0 + 5s);
  ASSERT_EQ(RecoveryFiles().size(), 1u);
  TRecoverySettings off;
  off.Enabled = false;
  e.keeper->SetSettings(off);
  e.keeper->Step(t0 + 6s);
  // A document changed after switching off gets no file, even 54 seconds later.
  Type(*e.docs.NewFile(), "more");
  e.keeper->Step(t0 + 60s);
  e.keeper->Settle(t0 + 60s);
  EXPECT_TRUE(RecoveryFiles().empty());
}

TEST_F(RecoveryKeeperTest, SettingsKeysHaveDefaultsAndBounds) {
  const std::string ini = m_dir.Path() + "/QUOREDIT.INI";
  // With no settings file at all the defaults apply.
  TRecoverySettings s = ReadRecoverySettings(ini);
  EXPECT_TRUE(s.Enabled);
  EXPECT_EQ(s.IntervalSeconds, 30);
  WriteFile(ini, "[General]\nAutoRecover=false\nAutoRecoverInterval=1\n");
  s = ReadRecoverySettings(ini);
  EXPECT_FALSE(s.Enabled);
  // An interval of 1 is raised to the lower bound of 5.
  EXPECT_EQ(s.IntervalSeconds, 5);
}

// An editor ends with three unsaved documents (its keeper goes, its documents stay modified:
// what a crash leaves); the next one restores them, and saving each writes what saving the
// lost one would have written.
TEST_F(RecoveryKeeperTest, EndedEditorsDocumentsComeBackByteForByte) {
  const std::string cp949 = File("wansung.txt", "\xC7\xD1\xB1\xDB line\r\nsecond\r\n");
  // Six bytes: a UTF-16LE byte-order mark, then "a" and a line feed; the explicit length keeps the
  // NUL bytes.
  const std::string utf16 = File("wide.txt", std::string("\xFF\xFE" "a\0\n\0", 6));
  const std::string johab = File("johab.txt", "plain\n");
  std::vector<std::string> expected, names;
  {
    auto lost = std::make_unique<Editor>(m_dir.Path());
    TDocument& a = *lost->docs.OpenDocument(cp949);
    TDocument& b = *lost->docs.OpenDocument(utf16);
    TDocument& c = *lost->docs.OpenDocument(johab);
    TDocument& d = *lost->docs.NewFile();
    c.Editor().SetHanguelCodeType(aectJohab);
    Type(a, "\xB0\xA1\xB3\xAA new");
    Type(b, "wide \xC7\xD1");
    // A Mac line-break style must survive the round trip, since expected is encoded with it.
    b.Editor().Lines().SetLineBreakStyle(albMac);
    Type(c, "\x88\x61 johab");
    // The explicit length of 13 keeps the embedded NUL in the line.
    Type(d, std::string("untitled\0text", 13));
    lost->keeper->Step(t0);
    lost->keeper->Step(t0 + 5s);
    lost->keeper->Settle(t0 + 5s);
    for (TDocument* doc : {&a, &b, &c, &d}) {
      // Recorded after the recovery write: exactly what saving each document would produce.
      expected.push_back(doc->Editor().Lines().EncodeText());
      names.push_back(doc->FileName());
    }
    // Only the keeper goes, while the documents are still modified, so their files stay when the
    // rest of the editor is destroyed.
    lost->keeper.reset();
    EXPECT_EQ(RecoveryFiles().size(), 4u) << "modified documents keep their files";
  }
  Editor next(m_dir.Path());
  ASSERT_EQ(next.keeper->FindOrphans().size(), 4u);
  std::vector<std::string> offered;
  // The names are copied out first because each Restore takes its entry out of Orphans().
  for (const auto& info : next.keeper->Orphans()) offered.push_back(info.FileName);
  for (const std::string& file : offered) next.keeper->Restore(file);
  EXPECT_TRUE(next.keeper->Orphans().empty());
  ASSERT_EQ(next.docs.Items().size(), 4u);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const bool untitled = i == 3;
    TDocument* doc = next.docs.FindDocument(names[i]);
    // The untitled document has no name to look up, so it is the one with IsNamed false.
    if (untitled)
      for (const auto& d : next.docs.Items())
        if (!d->IsNamed) doc = d.get();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->Editor().Modified());
    EXPECT_EQ(doc->IsNamed, !untitled);
    EXPECT_EQ(doc->Editor().Lines().EncodeText(), expected[i]);
  }
  EXPECT_EQ(next.docs.FindDocument(johab)->Editor().HanguelCodeType(), aectJohab);
  // The files now belong to this editor; saving one removes it.
  next.keeper->Step(t0 + 10s);
  next.keeper->Settle(t0 + 10s);
  // The restored files are now kept by this keeper, so the step leaves all four in place.
  EXPECT_EQ(RecoveryFiles().size(), 4u);
  ASSERT_TRUE(next.docs.Save(*next.docs.FindDocument(cp949)));
  EXPECT_EQ(ReadFile(cp949), expected[0]);
  next.keeper->Step(t0 + 11s);
  next.keeper->Settle(t0 + 11s);
  // Saving the CP949 document made its recovery file unneeded, and the next step removes it.
  EXPECT_EQ(RecoveryFiles().size(), 3u);
}

TEST_F(RecoveryKeeperTest, DiscardDeletesAndCompareCopyHoldsTheSavedBytes) {
  const std::string wide = File("wide.txt", std::string("\xFF\xFE" "a\0\r\0\n\0", 8));
  std::string expected;
  {
    Editor lost(m_dir.Path());
    TDocument& doc = *lost.docs.OpenDocument(wide);
    Type(doc, "\xC7\xD1");
    expected = doc.Editor().Lines().EncodeText();
    lost.keeper->Step(t0);
    lost.keeper->Step(t0 + 5s);
    lost.keeper->Settle(t0 + 5s);
    lost.keeper.reset();
  }
  Editor next(m_dir.Path());
  ASSERT_EQ(next.keeper->FindOrphans().size(), 1u);
  const std::string file = next.keeper->Orphans()[0].FileName;
  const std::string copy = next.keeper->WriteComparisonCopy(file);
  EXPECT_EQ(ReadFile(copy), expected);
  // The comparison copy keeps the base name of the lost file: "/wide.txt" is its last nine
  // characters.
  EXPECT_EQ(copy.substr(copy.size() - 9), "/wide.txt");
  next.keeper->Discard(file);
  EXPECT_TRUE(next.keeper->Orphans().empty());
  EXPECT_TRUE(RecoveryFiles().empty());
  // Once discarded, the recovery file can no longer be restored.
  EXPECT_THROW(next.keeper->Restore(file), EFileError);
  next.keeper.reset();
  // Ending the session also removes its own lock file.
  EXPECT_TRUE(FolderEntries(Folder()).empty()) << "nothing left once the session ends";
}

TEST_F(RecoveryKeeperTest, OpenDocumentOfTheSameNameDecidesWhereTheTextGoes) {
  const std::string path = File("same.txt", "on disk\r\n");
  {
    Editor lost(m_dir.Path());
    Type(*lost.docs.OpenDocument(path), "lost edit");
    lost.keeper->Step(t0);
    lost.keeper->Step(t0 + 5s);
    lost.keeper->Settle(t0 + 5s);
    lost.keeper.reset();
  }
  Editor next(m_dir.Path());
  TDocument& open = *next.docs.OpenDocument(path);
  ASSERT_EQ(next.keeper->FindOrphans().size(), 1u);
  const std::string file = next.keeper->Orphans()[0].FileName;
  Type(open, "edit of its own");
  // An open document with its own unsaved edits blocks Restore: it throws, and the file stays
  // offered.
  EXPECT_EQ(next.keeper->ConflictingDocument(file), &open);
  EXPECT_THROW(next.keeper->Restore(file), EFileError);
  EXPECT_EQ(next.keeper->Orphans().size(), 1u) << "still offered";
  next.docs.Reload(open, ateUnknown);
  // After Reload the open document is unmodified, so Restore puts the lost text into it instead of
  // opening a second document.
  EXPECT_EQ(&next.keeper->Restore(file), &open) << "an unchanged open document takes the text";
  EXPECT_EQ(next.docs.Items().size(), 1u);
  EXPECT_EQ(open.Editor().Lines().EncodeText(), "on disk\r\nlost edit\r\n");
}

TEST_F(RecoveryKeeperTest, FullDiskWarnsOnceAndNeverTouchesTheDocument) {
  const std::string path = File("doc.txt", "original\r\n");
  Editor e(m_dir.Path());
  TDocument& doc = *e.docs.OpenDocument(path);
  // About 200000 bytes, far over the 4096-byte limit below, so every write fails.
  Type(doc, std::string(200000, 'x'));
  const std::string text = doc.Editor().Lines().EncodeText();
  std::vector<TRecoveryStepResult> steps;
  {
    FileSizeLimit full(4096);
    auto now = t0;
    // Rounds 40 seconds apart: each is past the interval and each change has paused for three
    // seconds, so every round tries to write; all eight results count towards the single warning.
    for (int i = 0; i < 4; ++i, now += 40s) {
      Type(doc, "more");
      e.keeper->Step(now);
      steps.push_back(e.keeper->Step(now + 3s));
      steps.push_back(e.keeper->Settle(now + 3s));
    }
  }
  int warnings = 0;
  for (const auto& s : steps) warnings += s.StartedFailing ? 1 : 0;
  EXPECT_EQ(warnings, 1) << "one warning while the disk stays full";
  EXPECT_TRUE(RecoveryFiles().empty()) << "no partial file";
  EXPECT_TRUE(doc.Editor().Modified());
  EXPECT_EQ(ReadFile(path), "original\r\n");
  EXPECT_EQ(doc.Editor().Lines().EncodeText(), text + "more\r\nmore\r\nmore\r\nmore\r\n");
  // Space again: the next attempt, an interval later, writes the file.
  e.keeper->Step(t0 + 200s);
  EXPECT_FALSE(e.keeper->Settle(t0 + 200s).StartedFailing);
  EXPECT_EQ(RecoveryFiles().size(), 1u);
  FileSizeLimit fullAgain(4096);
  Type(doc, "after");
  e.keeper->Step(t0 + 210s);
  e.keeper->Step(t0 + 213s);
  // A failure after a success begins a new run and warns again.
  EXPECT_TRUE(e.keeper->Settle(t0 + 213s).StartedFailing) << "a new run of failures warns again";
}

}  // namespace
