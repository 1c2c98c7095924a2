// Auto-correction while typing: the real corrector behind the real editor model.
#include <gtest/gtest.h>

#include "extensions/VelEditorAutoCorrector.h"
#include "text/CodePage.h"
#include "text/HangulCode.h"
#include "text/VelEditor.h"

namespace {

// Converts a UTF-8 literal to bytes of the current ANSI code page, so it gives the intended bytes
// only after SetAnsi has run.
std::string Ansi(const char* utf8) { return CodePage::Ansi().FromUtf8(utf8); }

// An editor with the real corrector attached, three sorted entries, and a count of the beeps the
// corrector asks for.
struct Typing {
  TVelEditor ed;
  TVelEditorAutoCorrector corrector;
  int beeps = 0;

  Typing() {
    // Must come before the Ansi calls below, which depend on the code page.
    CodePage::SetAnsi(949);
    corrector.CorrectItems().Add("teh", "the");
    corrector.CorrectItems().Add("dont", "don't");
    corrector.CorrectItems().Add(Ansi("됬다"), Ansi("됐다"));
    corrector.CorrectItems().Sort();
    // Each beeping correction adds one, which the tests compare with the number of corrections
    // expected.
    corrector.OnBeep = [this] { ++beeps; };
    ed.SetAutoCorrector(&corrector);
  }
  // Types each character as the key path does: one InsertChar per character.
  void Type(std::string_view text) {
    const CodePage& cp = CodePage::Ansi();
    for (size_t i = 0; i < text.size();) {
      // CharLength gives the byte length of the character at i, so a double-byte syllable reaches
      // InsertChar whole rather than as two single bytes.
      const size_t n = static_cast<size_t>(cp.CharLength(text, i));
      std::string ch(text.substr(i, n));
      // Ansi text is in the code page's own encoding, so each character is converted when the
      // document is in Johab.
      if (ed.HanguelCodeType() == aectJohab) ConvertHangulCodeInPlace(ch, ToJohab);
      // Newline and tab go through their own editor commands, which also trigger correction.
      if (ch == "\n")
        ed.InsertNewLine();
      else if (ch == "\t")
        ed.InsertTab();
      else
        ed.InsertChar(ch);
      i += n;
    }
  }
  std::string Line(int i = 0) const { return ed.LineString(i); }
};

// The trigger stays and the word is corrected only on an exact entry match. The word runs back to
// a blank or the line start: in "(teh " the word is "(teh", which has no entry, while "teh)" after
// a blank is corrected. "Teh." stays because lookup is case-sensitive. Each correction beeps once.
TEST(AutoCorrectTyping, TriggerCorrectsTheWordBeforeIt) {
  struct Case {
    const char* typed;
    const char* result;
    int beeps;
  } const cases[] = {
      {"teh ", "the ", 1},          {"teh.", "the.", 1},        {"Teh.", "Teh.", 0},
      {"(teh ", "(teh ", 0},        {"a teh;", "a the;", 1},    {"dont ", "don't ", 1},
      {"tehx ", "tehx ", 0},        {"teh", "teh", 0},          {"teh teh ", "the the ", 2},
      {"x dont teh)", "x don't the)", 2},
  };
  for (const auto& c : cases) {
    Typing t;
    t.Type(c.typed);
    EXPECT_EQ(t.Line(), c.result) << c.typed;
    EXPECT_EQ(t.beeps, c.beeps) << c.typed;
  }
}

TEST(AutoCorrectTyping, OneUndoTakesTheCorrectionBackAndKeepsWhatWasTyped) {
  for (bool wordWrap : {false, true}) {
    Typing t;
    t.ed.SetWordWrap(wordWrap);
    t.Type("a dont ");
    ASSERT_EQ(t.Line(), "a don't ") << wordWrap;
    // "a don't " is 8 characters, so the caret ends after the trigger blank.
    EXPECT_EQ(t.ed.CaretXY(), (TVelPoint{8, 0}));
    // The correction is its own undo step: one undo restores "dont" with the caret after the blank
    // (column 7) and no selection. Only a second undo removes the blank.
    t.ed.Undo();
    EXPECT_EQ(t.Line(), "a dont ") << wordWrap;
    EXPECT_EQ(t.ed.CaretXY(), (TVelPoint{7, 0})) << wordWrap;
    EXPECT_FALSE(t.ed.SelectAvail());
    t.ed.Redo();
    EXPECT_EQ(t.Line(), "a don't ") << wordWrap;
    EXPECT_EQ(t.ed.CaretXY(), (TVelPoint{8, 0})) << wordWrap;
    t.ed.Undo();
    t.ed.Undo();  // then the blank
    EXPECT_EQ(t.Line(), "a dont") << wordWrap;
  }
}

TEST(AutoCorrectTyping, EnterAndTabCorrectToo) {
  Typing t;
  t.ed.SetOption(aeoAutoIndent, true);
  t.ed.SetOption(aeoUseSpace, false);
  // With auto-indent, the line break corrects the first line and copies its two-blank indent to
  // the new line, where the tab then corrects the second "teh".
  t.Type("  teh\nteh\t");
  EXPECT_EQ(t.Line(0), "  the");
  EXPECT_EQ(t.Line(1), "  the\t");
  EXPECT_EQ(t.ed.CaretXY().Line, 1);
  // The latest correction is undone first, and the tab typed after it stays.
  t.ed.Undo();
  EXPECT_EQ(t.Line(1), "  teh\t");
  t.ed.Undo();
  t.ed.Undo();
  t.ed.Undo();
  t.ed.Undo();
  t.ed.Undo();  // the correction on the first line, after the line break
  EXPECT_EQ(t.Line(0), "  teh");
  // Two lines remain, so the undo steps counted above have not yet reached the line break.
  EXPECT_EQ(t.ed.LineCount(), 2);
}

TEST(AutoCorrectTyping, TypingOverASelectionCorrectsTheWordBeforeIt) {
  Typing t;
  t.ed.SetText("teh xyz");
  t.ed.SetSelStart({3, 0});
  t.ed.SetSelEnd({7, 0});
  t.ed.SetCaretXY({7, 0});
  // The typed period replaces the selected " xyz" and then triggers on "teh", now the word before
  // the caret.
  t.ed.InsertChar(".");
  EXPECT_EQ(t.Line(), "the.");
}

TEST(AutoCorrectTyping, KoreanWordsInWansungAndJohab) {
  for (TVelEditorCodeType code : {aectWansung, aectJohab}) {
    Typing t;
    t.ed.SetHanguelCodeType(code);
    t.Type(Ansi("잘 됬다 "));
    std::string want = Ansi("잘 됐다 ");
    // The expected line is converted the same way as the typed text, so both encodings are
    // compared byte for byte.
    if (code == aectJohab) ConvertHangulCodeInPlace(want, ToJohab);
    EXPECT_EQ(t.Line(), want) << code;
    t.ed.Undo();
    std::string typed = Ansi("잘 됬다 ");
    if (code == aectJohab) ConvertHangulCodeInPlace(typed, ToJohab);
    EXPECT_EQ(t.Line(), typed) << code;
  }
}

// A double-byte character whose trail byte equals a trigger character ends no word.
TEST(AutoCorrectTyping, TrailBytesAreNeverTriggers) {
  std::string johabBracket;  // a Hangul syllable whose Johab trail byte is a bracket
  // Scans byte pairs in the given lead and trail ranges, converts each to Johab, and keeps the
  // first whose low byte is a bracket trigger. Both loops stop once one is found.
  for (int lead = 0xB0; lead <= 0xC8 && johabBracket.empty(); ++lead)
    for (int trail = 0xA1; trail <= 0xFE && johabBracket.empty(); ++trail) {
      const uint16_t j = WansungToJohab(static_cast<uint16_t>(lead * 256 + trail));
      const char low = static_cast<char>(j & 0xFF);
      if (low == '[' || low == ']' || low == '{' || low == '}') johabBracket = {static_cast<char>(j >> 8), low};
    }
  ASSERT_FALSE(johabBracket.empty());
  Typing johab;
  johab.ed.SetHanguelCodeType(aectJohab);
  johab.Type("teh");
  // The bracket byte is only the second half of one character, so nothing is corrected.
  johab.ed.InsertChar(johabBracket);
  EXPECT_EQ(johab.Line(), "teh" + johabBracket);

  Typing letters;  // letters as triggers: CP949 trail bytes include them
  // The stored key becomes "a ;", so the letter itself is a trigger.
  letters.corrector.SetActivationKey("a");
  letters.Type("teh");
  // The literal is split because "\x81a" would be read as one hex escape. The pair is one
  // character whose second byte is 'a', and it corrects nothing.
  letters.ed.InsertChar("\x81" "a");
  EXPECT_EQ(letters.Line(), "teh\x81" "a");
  // A real 'a' now triggers, but the word before it includes the double-byte character.
  letters.ed.InsertChar("a");
  EXPECT_EQ(letters.Line(), "teh\x81" "aa");  // the word is "teh\x81a", which has no entry
}

TEST(AutoCorrectTyping, OffDisabledOrWithoutEntryNothingChanges) {
  Typing off;
  off.corrector.SetEnabled(false);
  off.Type("teh ");
  EXPECT_EQ(off.Line(), "teh ");
  Typing quiet;
  quiet.corrector.SetBeepOnCorrect(false);
  quiet.Type("teh ");
  EXPECT_EQ(quiet.Line(), "the ");
  EXPECT_EQ(quiet.beeps, 0);
  Typing blankEntry;  // an entry for a single blank never applies
  blankEntry.corrector.CorrectItems().Add(" ", "x");
  blankEntry.corrector.CorrectItems().Sort();
  // The second blank triggers with an empty word before it, so the blank entry is never looked up
  // as a word.
  blankEntry.Type("a  ");
  EXPECT_EQ(blankEntry.Line(), "a  ");
}

TEST(AutoCorrectTyping, ExecAutoCorrectionCorrectsTheWordAtTheCaret) {
  Typing t;
  t.ed.SetText("x teh");
  t.ed.SetCaretXY({5, 0});
  // Corrects the word ending at the caret without typing a trigger. The caret stays at 5 because
  // "the" is as long as "teh".
  EXPECT_TRUE(t.ed.ExecAutoCorrection());
  EXPECT_EQ(t.Line(), "x the");
  EXPECT_EQ(t.ed.CaretX(), 5);
  // "the" has no entry, so a second call changes nothing and returns false.
  EXPECT_FALSE(t.ed.ExecAutoCorrection());
  t.ed.Undo();
  EXPECT_EQ(t.Line(), "x teh");
  TVelEditor bare;
  // An editor with no corrector attached returns false.
  EXPECT_FALSE(bare.ExecAutoCorrection());
}

}  // namespace
