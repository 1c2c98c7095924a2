// The main window's macro menu without its widgets: record, run, run many times, open and
// save, and the question about an unsaved recording when the program closes. Dialogs and
// messages are reached through TVelMacroUi so the flow runs headless.
#pragma once

#include <optional>
#include <string>

#include "extensions/VelEditorMacro.h"

class TVelMacroUi {
 public:
  enum TAnswer { maYes, maNo, maCancel };
  virtual ~TVelMacroUi() = default;
  // Yes / no / cancel with a catalogue message.
  virtual TAnswer AskYesNoCancel(int messageNo) = 0;
  // Save dialog: default extension "mac", filter message 37, title message 38, asking
  // before overwriting. nullopt when cancelled.
  virtual std::optional<std::string> AskSaveFileName() = 0;
  // Open dialog: default extension "mac", filter message 37, title message 39, existing file.
  virtual std::optional<std::string> AskOpenFileName() = 0;
  // Input box: title message 35, prompt message 36, initial text "1".
  virtual std::optional<std::string> AskRepeatCount() = 0;
  virtual void ShowError(const std::string& text) = 0;
  virtual void RefreshStatus() = 0;
};

class TVelMacroCommands {
 public:
  static constexpr int MsgSaveRecording = 40;
  static constexpr int MsgStopRecordingCaption = 15;
  static constexpr int MsgRecordCaption = 95;
  static constexpr int MsgRecordingPanel = 16;
  static constexpr int MsgPlayingPanel = 93;

  TVelMacroCommands(TVelEditorMacro& macro, TVelMacroUi& ui) : m_macro(macro), m_ui(ui) {}

  // editor is the active document's editor; nullptr when no document is open.
  bool CanRecord(const TVelMacroTarget* editor) const { return editor && !m_macro.Playing(); }
  bool RecordChecked(const TVelMacroTarget* editor) const { return editor && m_macro.Recording(); }
  int RecordCaptionMessage() const { return m_macro.Recording() ? MsgStopRecordingCaption : MsgRecordCaption; }
  bool CanRun(const TVelMacroTarget* editor) const;
  bool CanSave() const { return m_macro.Count() > 0; }
  bool CanOpen(const TVelMacroTarget* editor) const { return editor && !m_macro.Playing(); }

  // Stops a recording, or (after the unsaved-recording question) starts a new one.
  void Record(TVelMacroTarget* editor);
  // Play once / as many times as the input box says; returns the repetitions completed.
  int Run(TVelMacroTarget* editor, const TVelMacroPlayEvents& events = {});
  int RunMany(TVelMacroTarget* editor, const TVelMacroPlayEvents& events = {});
  // Returns true when a file was loaded.
  bool Open(TVelMacroTarget* editor);
  // Returns true only when the macro was written to a file.
  bool Save();
  // Main window close: true when the program may close.
  bool CloseQuery();

 private:
  // The unsaved-recording question; false when the caller must stop (Cancel, or a Yes whose
  // save failed or was cancelled).
  bool ResolveUnsavedRecording();

  TVelEditorMacro& m_macro;
  TVelMacroUi& m_ui;
};
