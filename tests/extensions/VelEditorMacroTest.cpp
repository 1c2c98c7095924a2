/*
 * Tests the macro model and its binary stream. The MacroFile tests pin the bytes WriteMacroStream
 * writes, read them back with ReadMacroStream and round-trip a fixture file byte for byte. They
 * also check that damaged input throws EFileError carrying the file name and a reason. The Macro
 * tests record steps and play them into LineEditor, a small TVelMacroTarget that applies typed
 * text and a few commands to a vector of lines and logs every step. With it they check
 * repetitions, progress events, cancelling and the cases where playing is refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "extensions/VelEditorMacro.h"
#include "extensions/VelMacroStream.h"
#include "text/FileIO.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

using testutil::Slurp;
using testutil::TempDir;

// A line editor with a caret, enough to watch steps land: typed text, new lines and a few
// caret moves.
class LineEditor : public TVelMacroTarget {
 public:
  // The document starts as one empty line, like an empty editor. line and col form the caret.
  std::vector<std::string> lines{""};
  size_t line = 0, col = 0;
  bool readOnly = false;
  std::vector<std::string> log;
  // Runs after every step, so a test can act in the middle of a run.
  std::function<void()> afterStep;

  bool IsReadOnly() const override { return readOnly; }
  void ExecuteCommand(TVelEditorCommand command, std::string_view) override {
    log.emplace_back(EditorCommandName(command));
    switch (command) {
      // Splits the current line at the caret and moves the tail, with the caret at its start, onto
      // a new line below.
      case aecInsertCR: {
        std::string tail = lines[line].substr(col);
        lines[line].erase(col);
        // ++line runs before the iterator is formed, so the tail is inserted right after the old
        // line and the caret is already on it.
        lines.insert(lines.begin() + ++line, tail);
        col = 0;
        break;
      }
      case aecLineBegin:
        col = 0;
        break;
      case aecTop:
        line = col = 0;
        break;
      // Any other command is only logged.
      default:
        break;
    }
    if (afterStep) afterStep();
  }
  // Typed text goes in at the caret, and the caret moves past it.
  void InsertTypedText(std::string_view text) override {
    log.push_back("insert " + std::string(text));
    lines[line].insert(col, text);
    col += text.size();
    if (afterStep) afterStep();
  }
};

// Played once into an empty LineEditor it gives "ab" and "c"; each further repetition continues
// from the caret.
TVelMacro ABEnterC() {
  TVelMacro macro;
  macro.AddStep(aecInsert, "a");
  macro.AddStep(aecInsert, "b");
  macro.AddStep(aecInsertCR);
  macro.AddStep(aecInsert, "c");
  return macro;
}

const fs::path Fixture = fs::path(QE_TEST_DIR) / "fixtures" / "steps.mac";

}  // namespace

// One step written as a whole stream is 26 bytes, and reading those bytes gives back an equal
// macro.
TEST(MacroFile, SelectAllMacroHasTheDocumentedBytes) {
  TVelMacro macro;
  macro.AddStep(aecSelectAll);
  const std::string expected = std::string("\x0E\x01\x07") + "Command" + "\x07\x0C" + "aecSelectAll" +
                               std::string("\x00\x00", 2);
  EXPECT_EQ(WriteMacroStream(macro), expected);
  EXPECT_EQ(expected.size(), 26u);
  EXPECT_EQ(ReadMacroStream(expected, "x.mac"), macro);
}

// The form a string value takes depends on its length and content. The 255- and 256-byte cases sit
// on either side of where the written form changes.
TEST(MacroFile, StringValueTypeFollowsTheText) {
  struct Case {
    std::string data;  // ANSI (CP949)
    std::string value;  // the bytes after "Data"
  };
  const std::string u8ab = "ab\xEA\xB0\x80";  // "ab" + U+AC00 in UTF-8
  const Case cases[] = {
      {"ab", std::string("\x06\x02", 2) + "ab"},
      {std::string(255, 'x'), std::string("\x06\xFF", 2) + std::string(255, 'x')},
      {std::string(256, 'x'), std::string("\x0C\x00\x01\x00\x00", 5) + std::string(256, 'x')},
      // UTF-8 (5 bytes) shorter than twice the UTF-16 length (3 units): UTF-8.
      {"ab\xB0\xA1", std::string("\x14\x05\x00\x00\x00", 5) + u8ab},
      // UTF-8 (4 bytes) not shorter than twice 2 units: UTF-16.
      {"a\xB0\xA1", std::string("\x12\x02\x00\x00\x00" "a\x00\x00\xAC", 9)},
  };
  for (const Case& c : cases) {
    TVelMacro macro;
    macro.AddStep(aecInsert, c.data);
    std::string bytes = WriteMacroStream(macro);
    const std::string head = std::string("\x0E\x01\x07") + "Command" + "\x07\x09" + "aecInsert" + "\x04" + "Data";
    ASSERT_EQ(bytes.substr(0, head.size()), head);
    // The value is everything after the head except the stream's last two bytes; each case must
    // also read back unchanged.
    EXPECT_EQ(bytes.substr(head.size(), bytes.size() - head.size() - 2), c.value) << c.data.size();
    EXPECT_EQ(ReadMacroStream(bytes, "x.mac"), macro);
  }
}

// Loading converts the fixture's UTF-8 and UTF-16 strings to CP949 text. Saving must still
// reproduce the fixture exactly, so for each string the writer picks the same form the fixture
// used.
TEST(MacroFile, FixtureRoundTripsByteForByte) {
  TempDir dir;
  TVelEditorMacro macro;
  macro.LoadFromFile(Fixture.string());
  ASSERT_EQ(macro.Count(), 7);
  EXPECT_EQ(macro.Macro().Items(0).Command(), aecSelectAll);
  EXPECT_EQ(macro.Macro().Items(1).Data(), "ab");
  EXPECT_EQ(macro.Macro().Items(3).Data(), std::string(256, 'x'));
  EXPECT_EQ(macro.Macro().Items(4).Data(), "ab\xB0\xA1");  // from UTF-8, now CP949
  EXPECT_EQ(macro.Macro().Items(5).Command(), aecDeleteChar);
  EXPECT_EQ(macro.Macro().Items(5).Data(), "a\xB0\xA1");  // from UTF-16
  EXPECT_EQ(macro.Macro().Items(6).Data(), "\t");
  macro.SaveToFile((dir / "copy.mac").string());
  EXPECT_EQ(Slurp(dir / "copy.mac"), Slurp(Fixture));
}

// Each case must throw EFileError naming "bad.mac", with a reason that contains "damaged macro
// file" and the case text. The cases cover empty input, a wrong first byte, truncation, trailing
// bytes, lengths beyond what is left, an unsupported value type, an unknown command, a command
// that is not an identifier, an unknown property and a misplaced step start.
TEST(MacroFile, DamagedFilesGiveClearErrors) {
  const std::string good = Slurp(Fixture);
  const std::string step = std::string("\x01\x07") + "Command" + "\x07\x09" + "aecInsert" + "\x04" + "Data";
  struct Case {
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"", "the file is empty"},
      {"PK\x03\x04", "not a macro file (it starts with 0x50"},
      {good.substr(0, good.size() - 1), "the file ends inside the next step"},
      {good.substr(0, 30), "the file ends inside"},
      {good + "x", "1 unexpected bytes after the end"},
      {"\x0E" + step + "\x0C\xFF\xFF\xFF\xFF" + "abc", "4294967295 bytes needed, 3 left"},
      {"\x0E" + step + "\x12\xFF\xFF\xFF\x7F" + "abcd", "4294967294 bytes needed, 4 left"},
      {"\x0E" + step + std::string("\x14\x10\x00\x00\x00", 5) + "ab", "16 bytes needed, 2 left"},
      {"\x0E" + step + "\x06\x09" + "ab", "9 bytes needed, 2 left"},
      {"\x0E" + step + "\x02\x05", "unsupported value type 0x02"},
      {std::string("\x0E\x01\x07") + "Command" + "\x07\x05" + "aecXX" + std::string("\x00\x00", 2),
       "unknown editor command \"aecXX\""},
      {std::string("\x0E\x01\x07") + "Command" + "\x06\x05" + "aecXX" + std::string("\x00\x00", 2),
       "the command is not an identifier"},
      {std::string("\x0E\x01\x05") + "Color" + "\x06\x01" + "x" + std::string("\x00\x00", 2),
       "unknown property \"Color\""},
      {std::string("\x0E\x02\x00", 3), "expected the start of a step (0x01), found 0x02 at offset 1"},
  };
  for (const Case& c : cases) {
    try {
      ReadMacroStream(c.bytes, "bad.mac");
      // Reached only when the read does not throw.
      ADD_FAILURE() << "no error for: " << c.reason;
    } catch (const EFileError& e) {
      EXPECT_EQ(e.FileName(), "bad.mac");
      EXPECT_NE(e.Reason().find("damaged macro file"), std::string::npos) << e.what();
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what() << "\nexpected: " << c.reason;
    }
  }
}

// Failed saves and failed loads must leave the steps and the Modified flag as they were; only a
// successful save clears Modified.
TEST(MacroFile, LoadAndSaveKeepStateHonest) {
  TempDir dir;
  TVelEditorMacro macro;
  macro.StartRecording();
  macro.RecordStep(aecInsert, "x");
  macro.StopRecording();
  ASSERT_TRUE(macro.Modified());

  // A save that fails is not a save.
  EXPECT_THROW(macro.SaveToFile((dir / "no" / "such" / "folder.mac").string()), EFileError);
  EXPECT_TRUE(macro.Modified());

  // A damaged file changes nothing.
  std::ofstream(dir / "bad.mac", std::ios::binary) << "\x0E\x01\x07Command\x07";
  EXPECT_THROW(macro.LoadFromFile((dir / "bad.mac").string()), EFileError);
  EXPECT_TRUE(macro.Modified());
  ASSERT_EQ(macro.Count(), 1);
  EXPECT_THROW(macro.LoadFromFile((dir / "missing.mac").string()), EFileError);
  EXPECT_TRUE(macro.Modified());
  {
    std::ofstream huge(dir / "huge.mac", std::ios::binary);
    // Seeking to (64 << 20) + 1 and writing one byte makes the file 64 MiB plus 2 bytes, just over
    // the limit.
    huge.seekp((64 << 20) + 1);
    huge.put('\0');
  }
  try {
    macro.LoadFromFile((dir / "huge.mac").string());
    ADD_FAILURE() << "a 64 MiB file loaded";
  } catch (const EFileError& e) {
    EXPECT_NE(e.Reason().find("far too large"), std::string::npos) << e.what();
  }
  EXPECT_EQ(macro.Count(), 1);

  macro.SaveToFile((dir / "one.mac").string());
  EXPECT_FALSE(macro.Modified());

  // A file without steps loads but keeps the current steps.
  std::ofstream(dir / "empty.mac", std::ios::binary) << std::string("\x0E\x00", 2);
  // StartRecording discards the old steps and recording adds aecCopy. Loading the step-less file
  // then clears Modified, but aecCopy stays as the only step.
  macro.StartRecording();
  macro.RecordStep(aecCopy);
  macro.LoadFromFile((dir / "empty.mac").string());
  EXPECT_FALSE(macro.Modified());
  ASSERT_EQ(macro.Count(), 1);
  EXPECT_EQ(macro.Macro().Items(0).Command(), aecCopy);
}

// Steps count only while recording is on, and aecUnknownCommand is dropped even then, so two steps
// remain. Starting a new recording clears them.
TEST(Macro, RecordingCapturesStepsOnlyWhileOn) {
  TVelEditorMacro macro;
  macro.RecordStep(aecCopy);
  EXPECT_EQ(macro.Count(), 0);
  macro.StartRecording();
  macro.RecordStep(aecInsert, "a");
  macro.RecordStep(aecUnknownCommand);  // a key bound to an unknown name runs nothing
  macro.RecordStep(aecDeleteChar, "old");
  macro.StopRecording();
  macro.RecordStep(aecPaste);
  ASSERT_EQ(macro.Count(), 2);
  EXPECT_EQ(macro.Macro().Items(1), TVelMacroItem(aecDeleteChar, "old"));
  macro.StartRecording();  // discards the previous steps
  EXPECT_EQ(macro.Count(), 0);
}

TEST(Macro, PlaysRepetitionsAndReportsProgress) {
  TVelEditorMacro macro;
  macro.SetMacro(ABEnterC());
  LineEditor editor;
  std::vector<std::string> events;
  TVelMacroPlayEvents handlers;
  handlers.OnMacroPlayingStart = [&] { events.push_back("start"); };
  handlers.OnMacroPlayingProgress = [&](int count, int total, bool&) {
    events.push_back(std::to_string(count) + "/" + std::to_string(total));
  };
  handlers.OnMacroPlayingEnd = [&] { events.push_back("end"); };

  // Play returns the number of repetitions completed. Events come as one start, one progress call
  // per repetition with count/total, and one end.
  EXPECT_EQ(macro.Play(editor, 2, handlers), 2);
  EXPECT_EQ(editor.lines, (std::vector<std::string>{"ab", "cab", "c"}));
  EXPECT_EQ(events, (std::vector<std::string>{"start", "1/2", "2/2", "end"}));

  LineEditor three;
  // Three repetitions of four steps log 12 entries, and each middle repetition leaves a "cab"
  // line.
  EXPECT_EQ(macro.Play(three, 3), 3);
  EXPECT_EQ(three.lines, (std::vector<std::string>{"ab", "cab", "cab", "c"}));
  EXPECT_EQ(three.log.size(), 12u);
}

TEST(Macro, CancelStopsBetweenRepetitionsAndBetweenSteps) {
  TVelEditorMacro macro;
  macro.SetMacro(ABEnterC());

  LineEditor editor;
  TVelMacroPlayEvents handlers;
  bool ended = false;
  // Setting cancel on the progress call with count 3 leaves two repetitions done, and the end
  // handler still runs.
  handlers.OnMacroPlayingProgress = [](int count, int, bool& cancel) { cancel = count == 3; };
  handlers.OnMacroPlayingEnd = [&] { ended = true; };
  EXPECT_EQ(macro.Play(editor, 5, handlers), 2);
  EXPECT_EQ(editor.lines, (std::vector<std::string>{"ab", "cab", "c"}));
  EXPECT_TRUE(ended);

  // Esc during a long run: the user interface sets the flag while a step runs.
  LineEditor esc;
  // The sixth logged step is the second step of the second repetition. Cancelling there stops that
  // repetition early, so only the one completed repetition counts.
  esc.afterStep = [&] {
    if (esc.log.size() == 6) macro.CancelPlaying();
  };
  EXPECT_EQ(macro.Play(esc, 1000000), 1);
  EXPECT_EQ(esc.log.size(), 6u);  // stopped inside the second repetition
  EXPECT_FALSE(macro.Playing());

  // The flag does not outlive the run it stopped.
  LineEditor again;
  // CancelPlaying while nothing plays must not cancel the next run.
  EXPECT_EQ(macro.Play(again, 1), 1);
  macro.CancelPlaying();  // not playing: nothing to cancel
  EXPECT_EQ(macro.Play(again, 1), 1);
}

TEST(Macro, RefusesReadOnlyRecordingAndNestedPlay) {
  TVelEditorMacro macro;
  macro.SetMacro(ABEnterC());
  LineEditor editor;
  editor.readOnly = true;
  bool started = false;
  TVelMacroPlayEvents handlers;
  handlers.OnMacroPlayingStart = [&] { started = true; };
  // A read-only target is refused before the start event, and no step runs.
  EXPECT_EQ(macro.Play(editor, 1, handlers), 0);
  EXPECT_FALSE(started);
  EXPECT_EQ(editor.log.size(), 0u);

  editor.readOnly = false;
  // Pending window messages run between repetitions: a second Run, a new recording or a
  // load must not disturb the run in progress.
  int nested = -1;
  // From inside the run, this tries a nested Play (it returns 0), a new recording and a different
  // macro. The outer run still plays its own four steps twice, and recording stays off.
  handlers.OnMacroPlayingProgress = [&](int count, int, bool&) {
    if (count != 1) return;
    nested = macro.Play(editor, 1);
    macro.StartRecording();
    TVelMacro other;
    other.AddStep(aecTop);
    macro.SetMacro(other);
  };
  EXPECT_EQ(macro.Play(editor, 2, handlers), 2);
  EXPECT_EQ(nested, 0);
  EXPECT_FALSE(macro.Recording());
  EXPECT_EQ(editor.lines, (std::vector<std::string>{"ab", "cab", "c"}));

  TVelMacro recorded = ABEnterC();
  macro.SetMacro(recorded);
  macro.StartRecording();
  EXPECT_EQ(macro.Play(editor, 1), 0);  // would record its own steps
}
