// The compare window's model: key map, settings, command enabling, view arithmetic, file
// checks and the comparison that runs on its own thread.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <random>

#include "app/VelIniFile.h"
#include "diff/DiffActionState.h"
#include "diff/DiffCompareJob.h"
#include "diff/DiffFileCheck.h"
#include "diff/DiffGeometry.h"
#include "diff/DiffKeyMap.h"
#include "diff/DiffSettings.h"
#include "extensions/VelEditorShortCut.h"

#include "../app/TempFolder.h"
#include "DiffTestData.h"

namespace {

using Lines = std::vector<std::string>;

TEST(DiffKeyMap, DefaultsWithoutShiftTabPlusTheWindowsKeys) {
  TVelEditorShortCut map;
  LoadDiffShortCuts(map);
  EXPECT_EQ(map.ShortCut().Count(), 79);
  struct Case {
    uint16_t key;
    TShiftState shift;
    TVelEditorCommand command;
  };
  const Case cases[] = {
      {VK_TAB, {ssShift}, aecNone},  // gone
      {VK_TAB, {}, aecInsertTab},
      {'G', {ssCtrl}, aecGotoLine},
      {'Y', {ssCtrl}, aecDeleteLine},
      {'Y', {ssCtrl, ssShift}, aecDeleteEOL},
      {'Y', {ssCtrl, ssAlt}, aecDeleteBOL},
      {'Z', {ssCtrl, ssShift}, aecRedo},
      {VK_BACK, {ssCtrl}, aecDeletePrevWord},
      {VK_OEM_6, {ssCtrl}, aecForwardMatchingBracket},
      {VK_OEM_4, {ssCtrl}, aecBackwardMatchingBracket},
      {VK_SPACE, {ssShift}, aecToggleImeInputMode},
      {'3', {ssCtrl, ssShift}, aecSetBookmark3},
  };
  for (const Case& c : cases) EXPECT_EQ(map.FindCommand(c.key, c.shift), c.command) << c.key;
}

TEST(DiffSettings, DefaultsAndRoundTrip) {
  TempFolder dir;
  TVelIniFile ini(dir.Path() + "/QUOREDIT.INI");
  TDiffSettings s;
  s.Read(ini);
  EXPECT_EQ(s.Left, 100);
  EXPECT_EQ(s.Top, 100);
  EXPECT_EQ(s.Width, 640);
  EXPECT_EQ(s.Height, 480);
  EXPECT_TRUE(s.Maximized);
  EXPECT_EQ(s.Options, TDiffOptions{});
  s.Maximized = false;
  s.Width = 900;
  s.Options.IgnoreCase = s.Options.ExpandTab = true;
  s.OpenTarget = {"/srv/b", 3};
  for (int i = 0; i < 20; ++i) s.Source1.Add("/a/" + std::to_string(i));
  s.Source2.Add("/b/only");
  s.Write(ini);

  TVelIniFile again(ini.FileName());
  EXPECT_EQ(again.ReadString("CompMerge", "WindowState", ""), "wsNormal");
  EXPECT_EQ(again.ReadString("CompMerge", "IgnoreCase", ""), "True");
  EXPECT_EQ(again.ReadString("QuorDiff", "OpenTargetDirectory", ""), "/srv/b");
  EXPECT_EQ(again.ReadString("MRU SRC1", "MRU_SRC11", ""), "/a/19");  // the newest first
  EXPECT_EQ(again.ReadString("MRU SRC2", "MRU_SRC21", ""), "/b/only");
  TDiffSettings back;
  back.Read(again);
  EXPECT_FALSE(back.Maximized);
  EXPECT_EQ(back.Width, 900);
  EXPECT_EQ(back.Options, s.Options);
  EXPECT_EQ(back.OpenTarget, s.OpenTarget);
  EXPECT_EQ(back.Source1.Count(), 16);  // at most 16 names
}

TEST(DiffSettings, DialogFilterFromSyntaxRowsThenLastFilter) {
  TempFolder dir;
  TVelIniFile ini(dir.Path() + "/QUOREDIT.INI");
  ini.WriteString("Syntax", "0", "C/C++,*.c;*.h,c.stx");
  ini.WriteString("Last Filter", "Filters", "Logs|*.log|");
  EXPECT_EQ(DiffDialogFilter(ini), "C/C++(*.c;*.h)|*.c;*.h|Logs|*.log|");
}

TEST(DiffActionState, FocusedEditorDecides) {
  TDiffIdleState s;
  s.AnyDifference = s.BothFieldsFilled = s.AnyFieldFilled = true;
  s.ClipboardHasText = true;
  TDiffActionStates none = ComputeDiffActions(s);
  EXPECT_TRUE(none.Compare && none.MergeRightAll && none.MergeLeftAll);
  EXPECT_FALSE(none.Cut || none.Paste || none.Save || none.Undo || none.MergeRight || none.MergeLeft ||
               none.Delete || none.NextDiff);

  s.Focused = 0;
  s.Editors[0] = {true, true, true, false, true, true};
  TDiffActionStates left = ComputeDiffActions(s);
  EXPECT_TRUE(left.Cut && left.Copy && left.Paste && left.Save && left.SaveAs && left.Undo);
  EXPECT_TRUE(left.MergeRight && left.MergeRightAll && left.Delete && left.PrevDiff && left.NextDiff);
  EXPECT_FALSE(left.MergeLeft || left.MergeLeftAll);

  // A read-only target takes no merge; a read-only focused editor takes no edit.
  s.Editors[1].ReadOnly = true;
  EXPECT_FALSE(ComputeDiffActions(s).MergeRight || ComputeDiffActions(s).MergeRightAll);
  s.Focused = 1;
  s.Editors[1].CaretHunk = s.Editors[1].CaretMarked = s.Editors[1].HasSelection = true;
  TDiffActionStates right = ComputeDiffActions(s);
  EXPECT_TRUE(right.MergeLeft && right.MergeLeftAll && right.Copy);
  EXPECT_FALSE(right.MergeRightAll || right.Cut || right.Paste || right.Delete);

  s.AnyDifference = false;
  s.BothFieldsFilled = false;
  TDiffActionStates same = ComputeDiffActions(s);
  EXPECT_FALSE(same.MergeLeftAll || same.NextDiff || same.Compare);
}

TEST(DiffGeometry, ScrollFollowsTheHunkNearTheMiddle) {
  TVelDiff diff;
  Lines left, right;
  for (int i = 0; i < 100; ++i) left.push_back(std::to_string(i));
  right = left;
  right.insert(right.begin() + 40, {"new1", "new2", "new3", "new4", "new5"});  // hunk at 40 / 40..44
  right.erase(right.begin() + 85);                                            // hunk at 80 / 85
  diff.Compare(left, right);
  const TVelDiffEditScripts& hunks = diff.EditScripts();
  ASSERT_EQ(hunks.Count(), 2);
  // Left top 30, 20 lines visible: mid 41... the hunk at 40 is not below it, the one at 80
  // is, but out of view: the right side moves by the same amount.
  EXPECT_EQ(SyncedTopLine(hunks, dsLeft, 30, 20, 29, 1), 30);
  // Left top 25: mid 36, the hunk at 40 is in view and lines up (right top 25).
  EXPECT_EQ(SyncedTopLine(hunks, dsLeft, 25, 20, 24, 1), 25);
  // Left top 70: the hunk at left 80 (right 85) is in view: right top 75.
  EXPECT_EQ(SyncedTopLine(hunks, dsLeft, 70, 20, 74, 1), 75);
  // From the right: top 78 shows the right start 85 of the hunk at left 80.
  EXPECT_EQ(SyncedTopLine(hunks, dsRight, 78, 20, 70, 3), 73);
  // Below every hunk the last one is taken; not in view, so the same amount.
  EXPECT_EQ(SyncedTopLine(hunks, dsLeft, 95, 4, 99, 2), 101);
  EXPECT_EQ(SyncedTopLine(TVelDiffEditScripts{}, dsLeft, 12, 20, 3, 9), 12);
}

TEST(DiffGeometry, OverviewBar) {
  EXPECT_EQ(OverviewY(0, 1000, 402), 0);
  EXPECT_EQ(OverviewY(999, 1000, 402), 399);
  EXPECT_EQ(OverviewY(500, 1000, 402), 200);
  EXPECT_EQ(OverviewY(1999999, 2000000, 1002), 999);  // no overflow on large files
  EXPECT_EQ(OverviewTopLine(200, 1000, 402, 40), 480);
  EXPECT_EQ(OverviewTopLine(2, 1000, 402, 40), 0);
}

class DiffFileCheckTest : public ::testing::Test {
 protected:
  TempFolder m_dir;
  std::string Path(const char* name) { return m_dir.Path() + "/" + name; }
  std::string Write(const char* name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
};

TEST_F(DiffFileCheckTest, EachProblemIsNamed) {
  EXPECT_EQ(CheckCompareFile(Write("text.txt", "a\nb\n")).Problem, dfpNone);
  EXPECT_EQ(CheckCompareFile(Write("empty.txt", "")).Problem, dfpNone);
  EXPECT_EQ(CheckCompareFile(Write("utf16.txt", std::string("\xFF\xFE" "a\0\n\0", 6))).Problem, dfpNone);
  EXPECT_EQ(CheckCompareFile(Write("bin", std::string("ELF\0\1\2", 6))).Problem, dfpBinary);
  EXPECT_EQ(CheckCompareFile(Path("missing")).Problem, dfpMissing);
  EXPECT_EQ(CheckCompareFile(Path("missing/below")).Problem, dfpMissing);
  EXPECT_EQ(CheckCompareFile(m_dir.Path()).Problem, dfpNotRegular);
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  // No writer ever opens the FIFO: the check must not wait for one.
  auto check = std::async(std::launch::async, [&] { return CheckCompareFile(Path("fifo")).Problem; });
  ASSERT_EQ(check.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(check.get(), dfpNotRegular);
  EXPECT_EQ(DiffFileProblemMessage(dfpMissing), 17);
  EXPECT_EQ(DiffFileProblemMessage(dfpNone), 0);
}

TEST_F(DiffFileCheckTest, UnreadableCarriesTheReason) {
  std::string name = Write("secret.txt", "x\n");
  if (geteuid() == 0) {
    // Permissions do not stop root; this file opens but cannot be read at its start.
    name = "/proc/self/mem";
  } else {
    chmod(name.c_str(), 0);
  }
  const TDiffFileCheck check = CheckCompareFile(name);
  EXPECT_EQ(check.Problem, dfpUnreadable);
  EXPECT_FALSE(check.Reason.empty());
}

TEST(DiffCompareJob, GivesTheEnginesResultAndCanBeCancelled) {
  std::mt19937 rng(3);
  auto [a, b] = RandomPair(rng, 300, 4);
  TVelDiff direct;
  ConfigureDiff(direct, {});
  direct.Compare(a, b);

  std::promise<void> done;
  TDiffCompareJob job({}, TDiffTexts(a, b), [&] { done.set_value(); });
  job.Start();
  done.get_future().wait();
  job.Wait();
  ASSERT_EQ(job.State(), djsFinished);
  EXPECT_EQ(job.Permille(), 1000);
  ASSERT_EQ(job.EditScripts().Count(), direct.EditScripts().Count());
  for (int i = 0; i < direct.EditScripts().Count(); ++i) EXPECT_EQ(job.EditScripts()[i], direct.EditScripts()[i]);

  // A long comparison (random lines that all have partners, no cut-off) stops soon after
  // the cancel, and holds no hunks.
  std::uniform_int_distribution<int> word(0, 999);
  Lines x, y;
  for (int i = 0; i < 200000; ++i) {
    x.push_back("token " + std::to_string(word(rng)));
    y.push_back("token " + std::to_string(word(rng)));
  }
  TDiffCompareJob slow({}, TDiffTexts(x, y), nullptr);
  slow.Start();
  while (slow.Permille() < 450) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto cancelled = std::chrono::steady_clock::now();
  slow.Cancel();
  slow.Wait();
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(2));
  EXPECT_EQ(slow.State(), djsCancelled);
  EXPECT_EQ(slow.EditScripts().Count(), 0);
}

}  // namespace
