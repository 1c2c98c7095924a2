/*
 * Runs the macro menu's commands on a shared TVelEditorMacro and asks the user through
 * TVelMacroUi. Record (only when starting), Open and CloseQuery first go through
 * ResolveUnsavedRecording, which may call Save. Run and RunMany check CanRun, then play into the
 * given editor. Load and save failures are shown as errors, not thrown.
 */
#include "extensions/VelMacroCommands.h"

#include <charconv>
#include <stdexcept>

namespace {

// A positive decimal number, blanks around it allowed; 0 for anything else.
int ParseRepeatCount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int value = 0;
  // from_chars stops at the first non-digit, so leftover text, overflow, zero and negatives all
  // give 0: " 3 " gives 3, "3x" gives 0, "-2" gives 0.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value > 0 ? value : 0;
}

}  // namespace

bool TVelMacroCommands::CanRun(const TVelMacroTarget* editor) const {
  return editor && m_macro.Count() > 0 && !m_macro.Recording() && !m_macro.Playing();
}

bool TVelMacroCommands::ResolveUnsavedRecording() {
  // An empty recording has nothing to lose and could not be saved anyway.
  if (!m_macro.Modified() || m_macro.Count() == 0) return true;
  switch (m_ui.AskYesNoCancel(MsgSaveRecording)) {
    case TVelMacroUi::maYes:
      return Save();
    case TVelMacroUi::maNo:
      return true;
    case TVelMacroUi::maCancel:
      break;
  }
  return false;
}

void TVelMacroCommands::Record(TVelMacroTarget* editor) {
  if (!CanRecord(editor)) return;
  // Stopping asks nothing; only starting goes through the unsaved-recording question, and Cancel
  // leaves the macro as it was. The status is refreshed either way.
  if (m_macro.Recording()) {
    m_macro.StopRecording();
  } else if (ResolveUnsavedRecording()) {
    m_macro.StartRecording();
  }
  m_ui.RefreshStatus();
}

int TVelMacroCommands::Run(TVelMacroTarget* editor, const TVelMacroPlayEvents& events) {
  if (!CanRun(editor)) return 0;
  return m_macro.Play(*editor, 1, events);
}

int TVelMacroCommands::RunMany(TVelMacroTarget* editor, const TVelMacroPlayEvents& events) {
  if (!CanRun(editor)) return 0;
  std::optional<std::string> text = m_ui.AskRepeatCount();
  if (!text) return 0;
  int count = ParseRepeatCount(*text);
  // An unparsable or zero count plays nothing and returns 0.
  if (count <= 0) return 0;
  return m_macro.Play(*editor, count, events);
}

bool TVelMacroCommands::Open(TVelMacroTarget* editor) {
  if (!CanOpen(editor)) return false;
  if (!ResolveUnsavedRecording()) return false;
  std::optional<std::string> fileName = m_ui.AskOpenFileName();
  if (!fileName) return false;
  // Recording on into a loaded macro would mix its steps with new ones.
  m_macro.StopRecording();
  // loaded stays false when LoadFromFile throws; the error is shown and the status is still
  // refreshed.
  bool loaded = false;
  try {
    m_macro.LoadFromFile(*fileName);
    loaded = true;
  } catch (const std::exception& e) {
    m_ui.ShowError(e.what());
  }
  m_ui.RefreshStatus();
  return loaded;
}

bool TVelMacroCommands::Save() {
  if (!CanSave()) return false;
  std::optional<std::string> fileName = m_ui.AskSaveFileName();
  if (!fileName) return false;
  try {
    m_macro.SaveToFile(*fileName);
  } catch (const std::exception& e) {
    m_ui.ShowError(e.what());
    // On failure the status is not refreshed, and false makes ResolveUnsavedRecording stop its
    // caller.
    return false;
  }
  m_ui.RefreshStatus();
  return true;
}

// Closing asks the same unsaved-recording question as Record; Cancel keeps the program open.
bool TVelMacroCommands::CloseQuery() { return ResolveUnsavedRecording(); }
