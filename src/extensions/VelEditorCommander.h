// Binds one editor to the shared key map and macro recorder: runs editor commands, turns key
// presses into commands or typing, records macro steps and plays macros back into the editor.
// The editor widget owns one per editor (and must not keep it past the editor) and feeds
// it its keys.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "extensions/VelEditorCommand.h"
#include "extensions/VelEditorMacro.h"
#include "extensions/VelEditorShortCut.h"
#include "text/VelEditor.h"

class TVelEditorCommander : public TVelMacroTarget {
 public:
  explicit TVelEditorCommander(TVelEditor& editor);
  ~TVelEditorCommander() override;
  TVelEditorCommander(const TVelEditorCommander&) = delete;
  TVelEditorCommander& operator=(const TVelEditorCommander&) = delete;

  TVelEditor& Editor() { return m_editor; }
  // The key map (shared, not owned); without one no key runs a command.
  void SetShortCut(const TVelEditorShortCut* keyMap) { m_shortCut = keyMap; }
  const TVelEditorShortCut* ShortCut() const { return m_shortCut; }
  // The macro recorder (shared, not owned); the editor records typed text into it.
  void SetMacro(TVelEditorMacro* macro);
  TVelEditorMacro* Macro() const { return m_macro; }

  // Runs the command's operation (the selecting moves with the selection extended), then
  // records it when a macro is recording.
  void ExecuteCommand(TVelEditorCommand command);
  // A key went down: brings the caret line into view for unmodified keys, and runs the
  // key's command. key becomes 0 when the key was consumed.
  void KeyDown(uint16_t& key, TShiftState shift);
  // A character was typed (its ANSI bytes): typed at the caret unless it is a control
  // character, Ctrl is held, or it is a blank with Shift held.
  void KeyPress(std::string_view text, TShiftState shift);

  void StartMacroRecording();
  void StopMacroRecording();
  // Plays the macro count times; returns the repetitions completed.
  int PlayMacro(int count);

  // TVelMacroTarget: what macro playback drives.
  bool IsReadOnly() const override;
  void ExecuteCommand(TVelEditorCommand command, std::string_view data) override;
  void InsertTypedText(std::string_view text) override;

  std::function<void(TVelEditor&)> OnMacroPlayingStart;
  std::function<void(TVelEditor&, int count, int total, bool& cancel)> OnMacroPlayingProgress;
  std::function<void(TVelEditor&)> OnMacroPlayingEnd;
  // The widget switches the input method between Hangul and alphanumeric input.
  std::function<void(TVelEditor&)> OnToggleImeInputMode;
  std::function<void(TVelEditor&)> OnImeInputModeChange;
  // The code-template expander (expand the name before the caret or open the chooser).
  std::function<void(TVelEditor&)> OnShowCodeTemplates;
  // The Hanja key with no command bound: the widget offers Hanja for the character at the caret.
  std::function<void(TVelEditor&)> OnHanjaKey;

 private:
  class Recorder;
  void RunOperation(TVelEditorCommand command);
  void BringCaretLineIntoView();

  TVelEditor& m_editor;
  const TVelEditorShortCut* m_shortCut = nullptr;
  TVelEditorMacro* m_macro = nullptr;
  std::unique_ptr<Recorder> m_recorder;
};
