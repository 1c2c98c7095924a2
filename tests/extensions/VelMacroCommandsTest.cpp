/*
 * Tests the macro menu commands of TVelMacroCommands with ScriptedUi and CountingEditor.
 * ScriptedUi answers each dialog from queues and logs what it was asked, and CountingEditor counts
 * replayed steps. Record toggles recording, and CloseQuery decides whether the window may close.
 * Starting over, opening or closing with an unsaved recording first asks question 40, where Yes
 * means saving through the save dialog and a failed save stops the action. Run and RunMany replay
 * the steps into the editor and return how many runs were done.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

#include "extensions/VelMacroCommands.h"

namespace fs = std::filesystem;

namespace {

class TempDir {
 public:
  // mkdtemp fills in the XXXXXX in place, which is why the pattern's own writable buffer is
  // passed; the destructor removes the folder with everything in it.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "maccmd-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(m_path); }
  // Returns a full path inside the folder as text, ready for the macro and dialog calls.
  std::string operator/(const std::string& name) const { return (m_path / name).string(); }

 private:
  fs::path m_path;
};

// Answers the dialogs from a script and writes down what was asked.
class ScriptedUi : public TVelMacroUi {
 public:
  // Each queue feeds one kind of dialog from the front. asked logs every dialog in call order, and
  // errors collects the error texts shown.
  std::deque<TAnswer> answers;
  std::deque<std::optional<std::string>> saveNames, openNames, counts;
  std::vector<std::string> asked;
  std::vector<std::string> errors;

  // With no scripted answer left, the question counts as cancelled.
  TAnswer AskYesNoCancel(int messageNo) override {
    asked.push_back("question " + std::to_string(messageNo));
    return Next(answers, maCancel);
  }
  std::optional<std::string> AskSaveFileName() override {
    asked.push_back("save dialog");
    return Next(saveNames, std::optional<std::string>());
  }
  std::optional<std::string> AskOpenFileName() override {
    asked.push_back("open dialog");
    return Next(openNames, std::optional<std::string>());
  }
  std::optional<std::string> AskRepeatCount() override {
    asked.push_back("count");
    return Next(counts, std::optional<std::string>());
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void RefreshStatus() override {}

 private:
  // Takes the next scripted value, or the fallback once the queue has run dry, so an unexpected
  // dialog sees Cancel or no file name.
  template <typename T>
  static T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

class CountingEditor : public TVelMacroTarget {
 public:
  int steps = 0;
  bool IsReadOnly() const override { return false; }
  // Every executed command and every typed text counts as one step.
  void ExecuteCommand(TVelEditorCommand, std::string_view) override { ++steps; }
  void InsertTypedText(std::string_view) override { ++steps; }
};

// commands refers to macro and ui, so both are declared before it and are therefore built first.
struct Fixture {
  TempDir dir;
  TVelEditorMacro macro;
  ScriptedUi ui;
  TVelMacroCommands commands{macro, ui};
  CountingEditor editor;

  // A recording of two steps that has not been saved.
  void Record() {
    commands.Record(&editor);
    macro.RecordStep(aecInsert, "x");
    macro.RecordStep(aecInsertCR);
    commands.Record(&editor);
    ui.asked.clear();
  }
  // Writes a separate one-step macro to saved.mac and returns its path, for Open to load.
  std::string SavedMacro() {
    TVelEditorMacro other;
    other.StartRecording();
    other.RecordStep(aecSelectAll);
    other.SaveToFile(dir / "saved.mac");
    return dir / "saved.mac";
  }
};

}  // namespace

TEST(MacroCommands, RecordTogglesAndAsksAboutAnUnsavedRecording) {
  Fixture f;
  // Recording needs an editor.
  EXPECT_FALSE(f.commands.CanRecord(nullptr));
  // 95 and 15 are the message numbers for the Record caption when idle and while recording.
  EXPECT_EQ(f.commands.RecordCaptionMessage(), 95);
  f.commands.Record(&f.editor);
  EXPECT_TRUE(f.macro.Recording());
  EXPECT_EQ(f.commands.RecordCaptionMessage(), 15);
  // Running is not allowed while recording.
  EXPECT_FALSE(f.commands.CanRun(&f.editor));
  f.commands.Record(&f.editor);
  EXPECT_FALSE(f.macro.Recording());
  EXPECT_TRUE(f.ui.asked.empty());  // nothing recorded, nothing to lose

  f.Record();
  // Calling Record now would start over and lose two unsaved steps, so question 40 is asked;
  // Cancel leaves the steps in place.
  f.ui.answers = {TVelMacroUi::maCancel};
  f.commands.Record(&f.editor);
  EXPECT_FALSE(f.macro.Recording());
  EXPECT_EQ(f.macro.Count(), 2);

  // Yes, but the save dialog is cancelled: the recording is kept.
  f.ui.asked.clear();
  f.ui.answers = {TVelMacroUi::maYes};
  f.ui.saveNames = {std::nullopt};
  f.commands.Record(&f.editor);
  EXPECT_EQ(f.ui.asked, (std::vector<std::string>{"question 40", "save dialog"}));
  EXPECT_FALSE(f.macro.Recording());
  EXPECT_EQ(f.macro.Count(), 2);
  EXPECT_TRUE(f.macro.Modified());

  // No discards the steps and starts a new, empty recording.
  f.ui.answers = {TVelMacroUi::maNo};
  f.commands.Record(&f.editor);
  EXPECT_TRUE(f.macro.Recording());
  EXPECT_EQ(f.macro.Count(), 0);
}

TEST(MacroCommands, OpenHonoursCancelAndAFailedSave) {
  Fixture f;
  const std::string saved = f.SavedMacro();
  f.Record();

  f.ui.answers = {TVelMacroUi::maCancel};
  f.ui.openNames = {saved};
  // Cancel stops before the open dialog is shown.
  EXPECT_FALSE(f.commands.Open(&f.editor));
  EXPECT_EQ(f.ui.asked, (std::vector<std::string>{"question 40"}));
  EXPECT_EQ(f.macro.Count(), 2);

  // Yes with a save that cannot be written: an error, and no opening.
  f.ui.asked.clear();
  f.ui.answers = {TVelMacroUi::maYes};
  // The folder does not exist, so saving fails, and the error text names the file.
  f.ui.saveNames = {f.dir / "missing-folder/x.mac"};
  EXPECT_FALSE(f.commands.Open(&f.editor));
  EXPECT_EQ(f.ui.asked, (std::vector<std::string>{"question 40", "save dialog"}));
  ASSERT_EQ(f.ui.errors.size(), 1u);
  EXPECT_NE(f.ui.errors[0].find("x.mac"), std::string::npos);
  EXPECT_TRUE(f.macro.Modified());
  EXPECT_EQ(f.macro.Count(), 2);

  f.ui.answers = {TVelMacroUi::maNo};
  f.ui.openNames = {saved};
  // No drops the unsaved steps, so the loaded macro has its one step and is not modified.
  EXPECT_TRUE(f.commands.Open(&f.editor));
  EXPECT_EQ(f.macro.Count(), 1);
  EXPECT_FALSE(f.macro.Modified());

  // A damaged file is reported and changes nothing.
  std::ofstream(f.dir / "bad.mac", std::ios::binary) << "junk";
  // The macro is now unmodified, so no question comes before the open dialog.
  f.ui.openNames = {f.dir / "bad.mac"};
  EXPECT_FALSE(f.commands.Open(&f.editor));
  EXPECT_EQ(f.ui.errors.size(), 2u);
  EXPECT_EQ(f.macro.Count(), 1);
}

TEST(MacroCommands, SaveAndCloseQueryCountOnlyARealSave) {
  Fixture f;
  // With no steps there is nothing to save, and Save shows no dialog.
  EXPECT_FALSE(f.commands.CanSave());
  EXPECT_FALSE(f.commands.Save());
  EXPECT_TRUE(f.ui.asked.empty());
  EXPECT_TRUE(f.commands.CloseQuery());

  f.Record();
  struct Case {
    TVelMacroUi::TAnswer answer;
    std::optional<std::string> saveName;
    bool mayClose;
    bool modifiedAfter;
  };
  // Only a successful save clears Modified, while No lets the window close but leaves the macro
  // modified. The cases run in order against one macro, and the last one saves it.
  const Case cases[] = {
      {TVelMacroUi::maCancel, std::nullopt, false, true},
      {TVelMacroUi::maYes, std::nullopt, false, true},
      {TVelMacroUi::maYes, f.dir / "no/such/dir.mac", false, true},
      {TVelMacroUi::maNo, std::nullopt, true, true},
      {TVelMacroUi::maYes, f.dir / "kept.mac", true, false},
  };
  for (const Case& c : cases) {
    f.ui.answers = {c.answer};
    f.ui.saveNames = {c.saveName};
    EXPECT_EQ(f.commands.CloseQuery(), c.mayClose);
    EXPECT_EQ(f.macro.Modified(), c.modifiedAfter);
  }
  EXPECT_TRUE(fs::exists(f.dir / "kept.mac"));
  f.ui.asked.clear();
  EXPECT_TRUE(f.commands.CloseQuery());  // saved: no question
  EXPECT_TRUE(f.ui.asked.empty());
}

TEST(MacroCommands, RunManyTakesAPositiveCount) {
  Fixture f;
  // Run returns the number of runs done, which is 0 when there are no steps.
  EXPECT_EQ(f.commands.Run(&f.editor), 0);  // no steps
  f.Record();
  // Without an editor nothing runs.
  EXPECT_EQ(f.commands.Run(nullptr), 0);
  EXPECT_EQ(f.commands.Run(&f.editor), 1);
  // One run replays both recorded steps.
  EXPECT_EQ(f.editor.steps, 2);
  struct Case {
    std::optional<std::string> text;
    int runs;
  };
  // Only a positive whole number, with blanks around it allowed, leads to runs. Zero, a negative
  // number, trailing letters, empty text and a cancelled dialog all give 0 runs.
  const Case cases[] = {{"3", 3}, {" 2 ", 2}, {"0", 0}, {"-2", 0}, {"abc", 0}, {"3x", 0}, {"", 0}, {std::nullopt, 0}};
  for (const Case& c : cases) {
    f.ui.counts = {c.text};
    EXPECT_EQ(f.commands.RunMany(&f.editor), c.runs) << c.text.value_or("(cancelled)");
  }
}
