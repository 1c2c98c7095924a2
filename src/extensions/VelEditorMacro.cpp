#include "extensions/VelEditorMacro.h"

#include <filesystem>

#include "extensions/VelMacroStream.h"
#include "text/FileIO.h"

TVelMacroItem& TVelMacro::AddStep(TVelEditorCommand command, std::string data) {
  return m_items.emplace_back(command, std::move(data));
}

void TVelEditorMacro::StartRecording() {
  if (m_playing) return;
  Clear();
  m_recording = true;
  m_modified = true;
}

void TVelEditorMacro::RecordStep(TVelEditorCommand command, std::string_view data) {
  // A binding to an unknown command name runs nothing; a step for it could not be saved.
  if (m_recording && command < EditorCommandCount) m_macro.AddStep(command, std::string(data));
}

namespace {

// Recorded macros are kilobytes; refuse to pull a huge unrelated file into memory.
constexpr uintmax_t MaxMacroFileSize = uintmax_t{64} << 20;

}  // namespace

void TVelEditorMacro::LoadFromFile(const std::string& fileName) {
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(fileName, error);
  if (!error && size > MaxMacroFileSize)
    throw EFileError(fileName, "not a macro file: " + std::to_string(size) + " bytes is far too large");
  TVelMacro loaded = ReadMacroStream(ReadWholeFile(fileName), fileName);
  if (loaded.Count() > 0) m_macro = std::move(loaded);
  m_modified = false;
}

void TVelEditorMacro::SaveToFile(const std::string& fileName) {
  WriteFileSafely(fileName, WriteMacroStream(m_macro));
  m_modified = false;
}

namespace {

// Clears a flag when playback leaves, also by an exception from the editor.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~FlagGuard() { m_flag = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

int TVelEditorMacro::Play(TVelMacroTarget& target, int count, const TVelMacroPlayEvents& events) {
  if (target.IsReadOnly() || m_recording || m_playing) return 0;
  FlagGuard playing(m_playing);
  m_cancelRequested = false;
  // The user interface runs between repetitions and may load or clear the macro meanwhile;
  // playback keeps to the steps it started with.
  const TVelMacro steps = m_macro;
  if (events.OnMacroPlayingStart) events.OnMacroPlayingStart();
  int done = 0;
  try {
    for (int i = 1; i <= count && !m_cancelRequested; ++i) {
      bool cancel = false;
      if (events.OnMacroPlayingProgress) events.OnMacroPlayingProgress(i, count, cancel);
      if (cancel || m_cancelRequested) break;
      if (!PlayOnce(steps, target)) break;
      ++done;
    }
  } catch (...) {
    m_cancelRequested = false;
    if (events.OnMacroPlayingEnd) events.OnMacroPlayingEnd();
    throw;
  }
  m_cancelRequested = false;
  if (events.OnMacroPlayingEnd) events.OnMacroPlayingEnd();
  return done;
}

bool TVelEditorMacro::PlayOnce(const TVelMacro& steps, TVelMacroTarget& target) {
  for (const TVelMacroItem& step : steps) {
    if (m_cancelRequested) return false;
    if (step.Command() == aecInsert)
      target.InsertTypedText(step.Data());
    else
      target.ExecuteCommand(step.Command(), step.Data());
  }
  return true;
}
