/*
 * Tests TVelEditorCommander, which turns key-down and key-press events into editor commands
 * through a key map and records them into, or plays them from, a macro. Each test builds a
 * Fixture, whose constructor wires an editor to a do-nothing view, an in-memory clipboard, the
 * default key map and a macro. Key and Type drive the commander as the widget would. Text and
 * Steps read back the document lines and the recorded steps. KeyDown sets the key to 0 when it
 * consumes it; a key left unchanged was not handled and stays available for typing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "extensions/VelEditorCommander.h"
#include "extensions/VelKeyMappingFile.h"
#include "text/CodePage.h"
#include "text/VelMemoryClipboard.h"

namespace {

// Counts only full repaints; every other view call is ignored.
struct NullView : IVelEditorView {
  int fullRepaints = 0;
  void InvalidateLines(int, int) override {}
  void InvalidatePos(TVelPoint) override {}
  void InvalidateAll() override { ++fullRepaints; }
  void Scroll(int, int) override {}
  void UpdateScrollBars() override {}
  void CaretChanged() override {}
};

const TShiftState None{};
const TShiftState Shift{ssShift};
const TShiftState Ctrl{ssCtrl};
const TShiftState CtrlShift{ssCtrl, ssShift};

// An editor of 20 rows wired as the editor widget wires it: shared key map and macro.
struct Fixture {
  TVelEditor ed;
  NullView view;
  TVelMemoryClipboard clip;
  TVelEditorShortCut keyMap;
  TVelEditorMacro macro;
  TVelEditorCommander commander{ed};

  Fixture() {
    CodePage::SetAnsi(949);
    ed.SetView(&view);
    ed.SetClipboard(&clip);
    ed.SetCharWidth(8);
    ed.SetLineHeight(16);
    // A 320-pixel-high rect with 16-pixel lines gives the 20 visible rows, and 640 / 8 gives 80
    // columns.
    ed.SetEditRect({0, 0, 640, 320});
    // With auto indent off, Enter inserts a bare line break, which keeps expected texts such as
    // "cab" exact.
    ed.SetOption(aeoAutoIndent, false);
    keyMap.LoadDefault();
    // The commander holds the key map and the macro by pointer. They are Fixture members declared
    // before the commander, so they outlive it.
    commander.SetShortCut(&keyMap);
    commander.SetMacro(&macro);
  }
  // Returns the key as it is after KeyDown (0 when consumed).
  uint16_t Key(uint16_t key, TShiftState shift = {}) {
    commander.KeyDown(key, shift);
    return key;
  }
  void Type(std::string_view text, TShiftState shift = {}) {
    // Each byte goes in as its own one-byte string_view, so a multi-byte character would arrive
    // split.
    for (char c : text) commander.KeyPress(std::string_view(&c, 1), shift);
  }
  std::vector<std::string> Text() const {
    std::vector<std::string> out;
    for (int i = 0; i < ed.LineCount(); ++i) out.push_back(ed.LineString(i));
    return out;
  }
  std::vector<std::string> Steps() const {
    std::vector<std::string> out;
    for (const TVelMacroItem& step : macro.Macro())
      out.push_back(std::string(EditorCommandName(step.Command())) + (step.Data().empty() ? "" : " " + step.Data()));
    return out;
  }
};

}  // namespace

// Enter is recorded as aecInsertCR. Playing "ab", Enter, "c" twice into an empty document gives
// "ab" and "c"; the second run types "ab" after that "c" to make "cab", then Enter, then "c".
TEST(EditorCommander, RecordedTypingPlaysBackTwice) {
  Fixture f;
  f.commander.StartMacroRecording();
  f.Type("ab");
  EXPECT_EQ(f.Key(VK_RETURN), 0);
  f.Type("c");
  f.commander.StopMacroRecording();
  EXPECT_EQ(f.Steps(), (std::vector<std::string>{"aecInsert a", "aecInsert b", "aecInsertCR", "aecInsert c"}));

  Fixture g;
  g.macro.SetMacro(f.macro.Macro());
  std::vector<int> progress;
  // Fires once per repetition with counts 1 and 2, and the sender is the commander's own editor.
  g.commander.OnMacroPlayingProgress = [&](TVelEditor& sender, int count, int, bool&) {
    EXPECT_EQ(&sender, &g.ed);
    progress.push_back(count);
  };
  EXPECT_EQ(g.commander.PlayMacro(2), 2);
  EXPECT_EQ(g.Text(), (std::vector<std::string>{"ab", "cab", "c"}));
  EXPECT_EQ(progress, (std::vector<int>{1, 2}));
  EXPECT_EQ(g.macro.Count(), 4);  // playing records nothing

  // Read-only documents are left alone.
  Fixture h;
  h.macro.SetMacro(f.macro.Macro());
  h.ed.SetOption(aeoReadOnly, true);
  EXPECT_EQ(h.commander.PlayMacro(1), 0);
  EXPECT_EQ(h.Text(), (std::vector<std::string>{""}));
}

// In the default key map, Ctrl+Shift+digit sets the bookmark with that number on the caret line
// and Ctrl+digit jumps back to it. A numeric-keypad digit is not bound, so it is returned
// unconsumed.
TEST(EditorCommander, DefaultKeysSetAndFindBookmarks) {
  Fixture f;
  f.ed.SetLines({"zero", "one", "two", "three", "four"});
  f.ed.SetCaretXY({0, 2});
  EXPECT_EQ(f.Key('3', CtrlShift), 0);
  EXPECT_EQ(f.ed.Lines().GetBookmarkNo(2), 3);
  f.ed.SetCaretXY({0, 4});
  EXPECT_EQ(f.Key('3', Ctrl), 0);
  EXPECT_EQ(f.ed.CaretY(), 2);
  EXPECT_EQ(f.Key(VK_NUMPAD3, Ctrl), VK_NUMPAD3);  // not a bookmark key, not consumed
}

TEST(EditorCommander, KeyMappingFileAddsKeysButDefaultsWin) {
  Fixture f;
  const auto path = std::filesystem::temp_directory_path() / "commander-test.qkm";
  // Ctrl+Y is free and gets the line delete. Left already has a default binding, so it stays
  // caret-left. The unknown name still binds Ctrl+Q, to a command that does nothing.
  std::ofstream(path) << "[EditorCommand]\naecDeleteLine=Ctrl+Y\naecSelectAll=Left\naecNoSuchThing=Ctrl+Q\n";
  LoadKeyMappings(f.keyMap, path.string());
  // The file is removed right after loading, so the bindings live in memory from then on.
  std::filesystem::remove(path);

  f.ed.SetLines({"one", "two", "three"});
  f.ed.SetCaretXY({2, 1});
  EXPECT_EQ(f.Key('Y', Ctrl), 0);
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"one", "three"}));
  f.ed.SetCaretXY({2, 0});
  // Left moves the caret from column 2 to 1 and selects nothing, showing that the default binding
  // won.
  EXPECT_EQ(f.Key(VK_LEFT), 0);
  EXPECT_EQ(f.ed.CaretX(), 1);
  EXPECT_FALSE(f.ed.SelectAvail());
  // Unknown command name: the key is consumed and nothing happens.
  f.commander.StartMacroRecording();
  EXPECT_EQ(f.Key('Q', Ctrl), 0);
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(f.macro.Count(), 0);
}

TEST(EditorCommander, TabIndentsASelectionAndRecordsOnce) {
  Fixture f;
  f.ed.SetLines({"a", "b"});
  f.ed.SetCaretXY({0, 0});
  EXPECT_EQ(f.Key(VK_DOWN, Shift), 0);  // selects line 0
  ASSERT_TRUE(f.ed.SelectAvail());
  EXPECT_EQ(f.Key(VK_TAB), 0);
  EXPECT_NE(f.ed.LineString(0), "a");  // indented
  EXPECT_EQ(f.ed.LineString(1), "b");

  Fixture g;
  g.commander.StartMacroRecording();
  EXPECT_EQ(g.Key(VK_TAB), 0);
  g.commander.StopMacroRecording();
  ASSERT_EQ(g.macro.Count(), 1);
  EXPECT_EQ(g.macro.Macro().Items(0).Command(), aecInsert);
  const std::string inserted = g.ed.LineString(0);
  Fixture h;
  h.macro.SetMacro(g.macro.Macro());
  h.commander.PlayMacro(1);
  EXPECT_EQ(h.ed.LineString(0), inserted);
}

TEST(EditorCommander, TypingRulesAndCaretComesBackIntoView) {
  Fixture f;
  // Shift+space and a Ctrl-modified letter insert nothing, and neither does the control byte; the
  // document stays one empty line. Afterwards only "A" remains, without the space typed with
  // Shift.
  f.Type(" ", Shift);
  f.Type("x", Ctrl);
  f.commander.KeyPress("\x07", None);
  EXPECT_EQ(f.Text(), (std::vector<std::string>{""}));
  f.Type("A ", Shift);
  EXPECT_EQ(f.Text(), (std::vector<std::string>{"A"}));

  std::vector<std::string> lines(100, "line");
  f.ed.SetLines(lines);
  f.ed.SetCaretXY({0, 50});
  f.ed.SetTopLine(0);
  ASSERT_FALSE(f.ed.IsLineVisible(50));
  // Ctrl+Up scrolls the view and leaves the caret outside it.
  EXPECT_EQ(f.Key(VK_UP, Ctrl), 0);  // Ctrl+Up scrolls the view, not back to the caret
  EXPECT_FALSE(f.ed.IsLineVisible(f.ed.CaretY()));
  uint16_t letter = 'X';
  f.commander.KeyDown(letter, None);
  EXPECT_EQ(letter, 'X');  // no command: left for typing
  EXPECT_TRUE(f.ed.IsLineVisible(f.ed.CaretY()));
  EXPECT_EQ(f.ed.TopLine() + f.ed.VisibleLines() - 1, f.ed.CaretY());  // caret on the bottom row
}

// Ctrl+Shift+Right selects a word without turning on the persistent selecting mode. A plain Right
// therefore drops the selection, and Escape with nothing selected leaves nothing selected.
TEST(EditorCommander, SelectingCommandsExtendTheSelection) {
  Fixture f;
  f.ed.SetLines({"hello world"});
  f.ed.SetCaretXY({0, 0});
  f.Key(VK_RIGHT, CtrlShift);
  EXPECT_TRUE(f.ed.SelectAvail());
  EXPECT_FALSE(f.ed.Selecting());
  f.Key(VK_RIGHT);
  EXPECT_FALSE(f.ed.SelectAvail());
  f.Key(VK_ESCAPE);
  EXPECT_FALSE(f.ed.SelectAvail());
}
