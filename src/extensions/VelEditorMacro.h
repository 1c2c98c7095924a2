// Keyboard macros: the recorded steps, recording, playback into an editor and the macro file.
// One component is shared by all editors, so a macro recorded in one document plays in any.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/VelEditorCommand.h"

class TVelMacroItem {
 public:
  TVelMacroItem() = default;
  TVelMacroItem(TVelEditorCommand command, std::string data) : m_command(command), m_data(std::move(data)) {}

  // aecInsert means: insert Data at the caret.
  TVelEditorCommand Command() const { return m_command; }
  void SetCommand(TVelEditorCommand command) { m_command = command; }
  // The text of an aecInsert step, or the text a step removed (for information only).
  const std::string& Data() const { return m_data; }
  void SetData(std::string data) { m_data = std::move(data); }

  bool operator==(const TVelMacroItem&) const = default;

 private:
  TVelEditorCommand m_command = aecNone;
  std::string m_data;
};

class TVelMacro {
 public:
  int Count() const { return static_cast<int>(m_items.size()); }
  const TVelMacroItem& Items(int index) const { return m_items.at(index); }
  TVelMacroItem& AddStep(TVelEditorCommand command, std::string data = {});
  void Clear() { m_items.clear(); }

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  bool operator==(const TVelMacro&) const = default;

 private:
  std::vector<TVelMacroItem> m_items;
};

// What playback drives: an editor. ExecuteCommand runs a command through the editor's
// dispatcher (data is the step's informational text); InsertTypedText inserts text at the
// caret as typed text, one undo record.
class TVelMacroTarget {
 public:
  virtual ~TVelMacroTarget() = default;
  virtual bool IsReadOnly() const = 0;
  virtual void ExecuteCommand(TVelEditorCommand command, std::string_view data) = 0;
  virtual void InsertTypedText(std::string_view text) = 0;
};

struct TVelMacroPlayEvents {
  std::function<void()> OnMacroPlayingStart;
  // count = the repetition about to run (1-based), total = repetitions asked for.
  std::function<void(int count, int total, bool& cancel)> OnMacroPlayingProgress;
  std::function<void()> OnMacroPlayingEnd;
};

class TVelEditorMacro {
 public:
  const TVelMacro& Macro() const { return m_macro; }
  // Copies the steps.
  void SetMacro(const TVelMacro& macro) { m_macro = macro; }

  bool Recording() const { return m_recording; }
  // A recording was started and the macro has not been saved or loaded since.
  bool Modified() const { return m_modified; }
  bool Playing() const { return m_playing; }

  void Clear() { m_macro.Clear(); }
  int Count() const { return m_macro.Count(); }
  // Clear, then Recording and Modified. Refused while a macro plays, whose steps would
  // otherwise be recorded into it.
  void StartRecording();
  void StopRecording() { m_recording = false; }
  // The editor's hook: appends a step while recording.
  void RecordStep(TVelEditorCommand command, std::string_view data = {});

  // Reads the macro file; the steps replace the current ones when the file holds at least
  // one. A damaged or unreadable file throws EFileError and leaves steps and Modified as
  // they were.
  void LoadFromFile(const std::string& fileName);
  // Throws EFileError; Modified is cleared only when the file was written.
  void SaveToFile(const std::string& fileName);

  // Plays the steps count times into target and returns the repetitions completed. Does
  // nothing on a read-only target, while recording, or while already playing. Stops at a
  // Cancel from OnMacroPlayingProgress or when CancelPlaying was called (checked between
  // steps, so a long run can be stopped from the user interface).
  int Play(TVelMacroTarget& target, int count, const TVelMacroPlayEvents& events = {});
  void CancelPlaying() { m_cancelRequested = m_playing; }

 private:
  // One repetition; false when a cancel stopped it before its last step.
  bool PlayOnce(const TVelMacro& steps, TVelMacroTarget& target);
  TVelMacro m_macro;
  bool m_recording = false;
  bool m_modified = false;
  bool m_playing = false;
  bool m_cancelRequested = false;
};
