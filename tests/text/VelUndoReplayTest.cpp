// Undo records, the two lists and replaying steps; a randomised round trip over every
// editing operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "VelEditorTestUtil.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "text/VelStrUtils.h"
#include "text/VelUndo.h"

namespace {

// A list starts empty, with Last and every index giving nullptr; Items returns nullptr outside 0
// to Count minus 1, and DeleteLast on an empty list leaves the count at zero.
TEST(VelUndoItems, ListOperations) {
  TVelUndoItems list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_EQ(list.Items(0), nullptr);
  list.Add(aukInsert, abmLine, {0, 0}, {1, 0}, {0, 0}, {1, 0}, "a", false, false);
  list.Add(aukDelete, abmColumn, {1, 0}, {0, 0}, {0, 0}, {1, 0}, "a", true, true);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Last()->Kind, aukDelete);
  EXPECT_EQ(list.Last()->BlockMode, abmColumn);
  EXPECT_TRUE(list.Last()->Reselect);
  EXPECT_EQ(list.Items(-1), nullptr);
  EXPECT_EQ(list.Items(2), nullptr);
  TVelUndoItems other;
  other.Push(*list.Items(0));
  EXPECT_EQ(other.Last()->Text, "a");
  list.DeleteLast();
  EXPECT_EQ(list.Count(), 1);
  list.Clear();
  list.DeleteLast();  // harmless when empty
  EXPECT_EQ(list.Count(), 0);
}

struct Undo : ::testing::Test, EditorFixture {};

// Each InsertChar is its own unlinked record, so two undos are needed to clear "ab". Undo and Redo
// on an empty list change nothing, and replaying both inserts puts the caret after them at (2,0).
TEST_F(Undo, EveryTypedCharacterIsAStep) {
  ed.InsertChar("a");
  ed.InsertChar("b");
  EXPECT_EQ(ed.UndoList().Count(), 2);
  EXPECT_FALSE(ed.UndoList().Last()->Linked);
  ed.Undo();
  EXPECT_EQ(ed.LineString(0), "a");
  ed.Undo();
  EXPECT_EQ(ed.LineString(0), "");
  EXPECT_FALSE(ed.CanUndo());
  EXPECT_TRUE(ed.CanRedo());
  ed.Undo();  // empty list: nothing
  ed.Redo();
  ed.Redo();
  EXPECT_EQ(ed.LineString(0), "ab");
  EXPECT_EQ(ed.CaretXY(), P(2, 0));
  EXPECT_FALSE(ed.CanRedo());
  ed.Redo();  // empty list: nothing
  EXPECT_EQ(ed.LineString(0), "ab");
}

// Replacing "hello" with "x" leaves two records: a delete holding the old text with Reselect set,
// then an insert covering (0,0) to (1,0) that is marked Linked to the delete before it.
TEST_F(Undo, ReplacingASelectionRecordsDeleteThenLinkedInsert) {
  Load({"hello"});
  ed.SetSelStart(P(0, 0));
  ed.SetSelEnd(P(5, 0));
  ed.SetSelText("x");
  ASSERT_EQ(ed.UndoList().Count(), 2);
  const TVelUndoItem& del = *ed.UndoList().Items(0);
  const TVelUndoItem& ins = *ed.UndoList().Items(1);
  EXPECT_EQ(del.Kind, aukDelete);
  EXPECT_TRUE(del.Reselect);
  EXPECT_FALSE(del.Linked);
  EXPECT_EQ(del.Text, "hello");
  EXPECT_EQ(ins.Kind, aukInsert);
  EXPECT_TRUE(ins.Linked);
  EXPECT_EQ(ins.RangeStart, P(0, 0));
  EXPECT_EQ(ins.RangeEnd, P(1, 0));
}

// Typing "c" after an undo empties the redo list, so the following Redo does nothing and the text
// stays "ac". ClearRedoItem and ClearUndoItem then empty each list on demand.
TEST_F(Undo, NewEditEmptiesRedoList) {
  ed.InsertChar("a");
  ed.InsertChar("b");
  ed.Undo();
  EXPECT_TRUE(ed.CanRedo());
  ed.InsertChar("c");
  EXPECT_FALSE(ed.CanRedo());
  ed.Redo();
  EXPECT_EQ(ed.LineString(0), "ac");
  ed.Undo();
  ed.ClearRedoItem();
  EXPECT_FALSE(ed.CanRedo());
  ed.ClearUndoItem();
  EXPECT_FALSE(ed.CanUndo());
}

// The column delete removes column 1 from both lines. Undo still replays with read-only set and
// uses the record's column mode, but leaves the editor in line mode. Switching back to column mode
// shows the reselected block as "b" on each line.
TEST_F(Undo, ReplayIgnoresReadOnlyAndRestoresBlockMode) {
  Load({"abc", "abc"});
  ed.SetBlockMode(abmColumn);
  ed.SetSelStart(P(1, 0));
  ed.SetSelEnd(P(2, 1));
  ed.DeleteChar();
  EXPECT_EQ(Text(), (std::vector<std::string>{"ac", "ac"}));
  ed.SetBlockMode(abmLine);
  ed.SetOption(aeoReadOnly, true);
  ed.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"abc", "abc"}));
  EXPECT_EQ(ed.BlockMode(), abmLine);
  ed.SetBlockMode(abmColumn);
  EXPECT_EQ(ed.SelText(), "b\nb\n");
}

// --- randomised round trip ---

struct State {
  std::vector<std::string> text;
  TVelPoint caret;
  bool hasSelection = false;
  // Begin and end as BlockBegin and BlockEnd report them.
  TVelPoint begin, end;
  TVelPoint deletionBegin;  // where a deleted selection's text goes back
  TVelBlockMode mode = abmLine;
};

// Drives one random editing session. Run loads six random lines, then for each operation Setup
// picks it and places caret and selection, Capture snapshots the state, and Do applies it. Steps
// that add an undo record keep their before and after states. They are then undone newest first,
// checking text, caret and selection, and redone oldest first, checking text and caret.
class RoundTrip {
 public:
  // The seed makes the session repeatable; scrollPast lets RandomPoint go past line ends, and wrap
  // turns word wrap on only after loading.
  RoundTrip(EditorFixture& f, uint32_t seed, bool scrollPast, bool wrap = false)
      : m_f(f), m_ed(f.ed), m_rng(seed), m_scrollPast(scrollPast), m_wrap(wrap) {}

  // n must be positive; the result lies in 0 to n minus 1.
  int Rand(int n) { return static_cast<int>(m_rng() % static_cast<uint32_t>(n)); }

  std::string RandomChar() {
    // Ten entries, matching Rand(10): single bytes, braces and two double-byte characters whose
    // trail bytes are at least 0xA1.
    static const char* chars[] = {"a", "b", " ", "{", "}", "\xB0\xA1", "\xC7\xD1", "_", ",", "x"};
    return chars[Rand(10)];
  }
  std::string RandomLine() {
    std::string line;
    int n = Rand(9);
    // Up to eight characters, about one in eight of them a tab.
    for (int i = 0; i < n; ++i) line += Rand(8) == 0 ? std::string("\t") : RandomChar();
    return line;
  }
  // One to three lines joined by CR LF or LF at random, and one text in four ends with an LF, so
  // inserted text can end on an empty line.
  std::string RandomText() {
    std::string text;
    int lines = 1 + Rand(3);
    for (int i = 0; i < lines; ++i) {
      if (i) text += Rand(2) ? "\r\n" : "\n";
      text += RandomLine();
    }
    if (Rand(4) == 0) text += "\n";
    return text;
  }

  // Columns where a character starts, plus the line end (and beyond it with scroll-past).
  TVelPoint RandomPoint() {
    // Steps through the line one character at a time by CodePage length, so no column falls inside
    // a double-byte character. Each byte offset becomes an expanded column using the tab size, so
    // a tab adds its full width before the next column.
    int line = Rand(m_ed.LineCount());
    std::string_view raw = m_ed.LineView(line);
    std::vector<int> cols;
    const CodePage& cp = CodePage::Ansi();
    for (size_t i = 0; i < raw.size(); i += static_cast<size_t>(cp.CharLength(raw, i)))
      cols.push_back(GetExpandedPosInStr(raw, static_cast<int>(i), m_ed.TabSize()));
    int length = m_ed.ExpandedLineLength(line);
    cols.push_back(length);
    // With scroll-past, one column 1 to 3 beyond the end is also a candidate.
    if (m_scrollPast) cols.push_back(length + 1 + Rand(3));
    return {cols[static_cast<size_t>(Rand(static_cast<int>(cols.size())))], line};
  }

  State Capture() const {
    State s;
    s.text = m_f.Text();
    s.caret = m_ed.CaretXY();
    s.hasSelection = m_ed.SelectAvail();
    s.begin = m_ed.BlockBegin();
    s.end = m_ed.BlockEnd();
    s.mode = m_ed.BlockMode();
    // A stream selection starting beyond its line's end comes back from the line end.
    s.deletionBegin = s.begin;
    // Only stream selections spanning lines are adjusted: a begin column beyond its line is
    // clamped to the line's expanded length. For example, begin (9,0) on a three-column line gives
    // deletionBegin (3,0).
    if (s.mode == abmLine && s.hasSelection && s.end.Line > s.begin.Line)
      s.deletionBegin.Col = std::min(s.begin.Col, m_ed.ExpandedLineLength(s.begin.Line));
    return s;
  }

  void CheckWholeCharacters(const char* when) {
    for (int l = 0; l < m_ed.LineCount(); ++l) {
      std::string_view raw = m_ed.LineView(l);
      for (size_t i = 0; i < raw.size();) {
        // Every lead byte must be followed by a byte of at least 0xA1, which holds for all text Do
        // can produce because both double-byte entries in RandomChar have such trail bytes.
        if (static_cast<uint8_t>(raw[i]) >= 0x80) {
          ASSERT_TRUE(i + 1 < raw.size() && static_cast<uint8_t>(raw[i + 1]) >= 0xA1) << when << " line " << l;
          i += 2;
        } else {
          ++i;
        }
      }
    }
    // The caret is an expanded column, so it is checked against the tab-expanded line, and only
    // when it lies strictly inside it.
    std::string expanded = m_ed.ExpandedCurLine();
    int col = m_ed.CaretX();
    if (col > 0 && col < static_cast<int>(expanded.size())) {
      ASSERT_NE(CodePage::Ansi().ByteType(expanded, col + 1), btTrail) << when << " caret inside a character";
    }
  }

  // Picks an operation and sets caret, block mode and selection up for it.
  int Setup() {
    // Seventeen operations match Do's cases 0 to 15, with 16 falling to the default DropSelection.
    int op = Rand(17);
    // The word and line-end deletions (ops 4, 5, 7, 8) always run without a selection.
    bool ignoresSelection = op == 4 || op == 5 || op == 7 || op == 8;
    m_ed.SetBlockMode(Rand(3) == 0 ? abmColumn : abmLine);  // refused under word wrap
    // Op 14 is InsertChar in overwrite mode; every other op runs in insert mode.
    m_ed.SetEditMode(op == 14 ? aemOverwrite : aemInsert);
    m_ed.SetCaretXY(RandomPoint());
    m_ed.SelectNone();
    if (!ignoresSelection && Rand(2)) {
      // The selection runs from the first random point to a second one, with the caret moved there
      // first so it sits at the moving end.
      m_ed.SetSelStart(m_ed.CaretXY());
      TVelPoint end = RandomPoint();
      m_ed.SetCaretXY(end);
      m_ed.SetSelEnd(end);
    }
    // Paste gets fresh clipboard text, one time in three with the second flag set.
    if (op == 13) m_f.clip.SetText(RandomText(), Rand(3) == 0);
    return op;
  }

  std::string Do(int op) {
    switch (op) {
      case 0: m_ed.InsertChar(RandomChar()); return "InsertChar";
      case 1: m_ed.InsertNewLine(); return "InsertNewLine";
      case 2: m_ed.DeletePrevChar(); return "DeletePrevChar";
      case 3: m_ed.DeleteChar(); return "DeleteChar";
      case 4: m_ed.DeleteNextWord(); return "DeleteNextWord";
      case 5: m_ed.DeletePrevWord(); return "DeletePrevWord";
      case 6: m_ed.DeleteLine(); return "DeleteLine";
      case 7: m_ed.DeleteToEOL(); return "DeleteToEOL";
      case 8: m_ed.DeleteToBOL(); return "DeleteToBOL";
      case 9: m_ed.InsertTab(Rand(2)); return "InsertTab";
      case 10: m_ed.BlockIndent(); return "BlockIndent";
      case 11: m_ed.BlockUnindent(); return "BlockUnindent";
      case 12: m_ed.CutToClipboard(); return "Cut";
      case 13: m_ed.PasteFromClipboard(); return "Paste";
      case 14: m_ed.InsertChar(RandomChar()); return "Overwrite";
      case 15: m_ed.SetSelText(Rand(3) ? RandomText() : std::string()); return "SetSelText";
      default: m_ed.DropSelection(RandomPoint(), Rand(2) != 0); return "DropSelection";
    }
  }

  void Run(int operations) {
    std::vector<std::string> initial;
    for (int i = 0; i < 6; ++i) initial.push_back(RandomLine());
    m_ed.SetWordWrap(false);
    m_f.Load(initial);
    m_ed.SetOption(aeoScrollPastEOL, m_scrollPast);
    m_ed.SetWordWrap(m_wrap);
    std::vector<State> before, after;
    std::vector<std::string> names;
    for (int i = 0; i < operations; ++i) {
      int op = Setup();
      State start = Capture();
      int records = m_ed.UndoList().Count();
      std::string name = Do(op);
      SCOPED_TRACE(name + " from caret " + std::to_string(start.caret.Col) + "," + std::to_string(start.caret.Line) +
                   " on " + m_f.Joined());
      CheckWholeCharacters(name.c_str());
      // An ASSERT inside CheckWholeCharacters only leaves that helper, so Run checks for a fatal
      // failure and stops itself.
      if (::testing::Test::HasFatalFailure()) return;
      // An operation that adds no record must not have changed the text.
      if (m_ed.UndoList().Count() == records) {
        ASSERT_EQ(m_f.Text(), start.text) << name << " changed text without a record";
        continue;
      }
      before.push_back(start);
      after.push_back(Capture());
      names.push_back(name);
    }
    // Undo every step.
    for (size_t k = before.size(); k-- > 0;) {
      const State& s = before[k];
      // Undo runs under the block mode captured before the step, so BlockBegin and BlockEnd are
      // read under that same mode.
      m_ed.SetBlockMode(s.mode);
      m_ed.Undo();
      ASSERT_EQ(m_f.Text(), s.text) << "undo of " << names[k] << " #" << k;
      ASSERT_EQ(m_ed.CaretXY(), s.caret) << "undo of " << names[k] << " #" << k;
      // Overwrite mode does not reselect the replaced text (by design).
      if (s.hasSelection && names[k] != "Overwrite") {
        ASSERT_TRUE(m_ed.SelectAvail()) << "undo of " << names[k] << " #" << k;
        // Indent, unindent, tab and drop must reselect exactly the old begin; the others are
        // compared with deletionBegin.
        bool exact = names[k] == "BlockIndent" || names[k] == "BlockUnindent" || names[k] == "InsertTab" ||
                     names[k] == "DropSelection";
        ASSERT_EQ(m_ed.BlockBegin(), exact ? s.begin : s.deletionBegin) << "undo of " << names[k] << " #" << k;
        ASSERT_EQ(m_ed.BlockEnd(), s.end) << "undo of " << names[k] << " #" << k;
      }
    }
    // With every recorded step undone, nothing may be left, so Load and the skipped operations
    // added no records.
    ASSERT_FALSE(m_ed.CanUndo());
    // Redo every step.
    for (size_t k = 0; k < after.size(); ++k) {
      m_ed.Redo();
      ASSERT_EQ(m_f.Text(), after[k].text) << "redo of " << names[k] << " #" << k;
      ASSERT_EQ(m_ed.CaretXY(), after[k].caret) << "redo of " << names[k] << " #" << k;
    }
    ASSERT_FALSE(m_ed.CanRedo());
  }

 private:
  EditorFixture& m_f;
  TVelEditor& m_ed;
  std::mt19937 m_rng;
  bool m_scrollPast;
  bool m_wrap;
};

// 400 seeds, each with scroll-past off and on, 60 operations per session; the first fatal failure
// stops the loop and names its seed.
TEST_F(Undo, RandomOperationsUndoAndRedoExactly) {
  ed.SetTabSize(4);
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    for (bool scrollPast : {false, true}) {
      RoundTrip rt(*this, seed, scrollPast);
      rt.Run(60);
      if (HasFatalFailure()) {
        ADD_FAILURE() << "seed " << seed << " scrollPast " << scrollPast;
        return;
      }
    }
  }
}

}  // namespace

namespace {

// Word wrap at eight columns without scroll-past, 200 seeds of 40 operations each.
TEST_F(Undo, RandomOperationsUnderWordWrap) {
  ed.SetTabSize(4);
  ed.SetColumnCount(8);
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    RoundTrip rt(*this, seed, false, true);
    rt.Run(40);
    if (HasFatalFailure()) {
      ADD_FAILURE() << "seed " << seed;
      return;
    }
  }
}

}  // namespace
