// One comparison of the compare window, run on a thread of its own so that the window stays
// responsive on large files: the texts are copied first (the user may go on editing), the
// engine runs with a monitor for progress and cancelling, and the caller is told when it ends.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "diff/VelDiff.h"

class TVelEditorStrings;

// The engine options the window copies into it before each comparison.
struct TDiffOptions {
  bool IgnoreCase = false;
  bool IgnoreBeginningSpaces = false;
  bool IgnoreTrailingSpaces = false;
  bool IgnoreAllSpaces = false;
  bool ExpandTab = false;
  int TabSize = 8;
  bool operator==(const TDiffOptions&) const = default;
};

// The lines of both sides, copied into one block of memory.
class TDiffTexts {
 public:
  TDiffTexts() = default;
  TDiffTexts(const TVelEditorStrings& left, const TVelEditorStrings& right);
  TDiffTexts(const std::vector<std::string>& left, const std::vector<std::string>& right);
  const std::vector<std::string_view>& Lines(int side) const { return m_lines[side]; }

 private:
  template <typename Source>
  void Copy(const Source& left, const Source& right);
  std::unique_ptr<char[]> m_bytes;
  std::vector<std::string_view> m_lines[2];
};

enum TDiffJobState { djsRunning, djsFinished, djsCancelled, djsFailed };

class TDiffCompareJob {
 public:
  // onDone runs on the job's thread once the comparison ended in any way.
  TDiffCompareJob(const TDiffOptions& options, TDiffTexts texts, std::function<void()> onDone);
  // Cancels and waits for the thread.
  ~TDiffCompareJob();
  TDiffCompareJob(const TDiffCompareJob&) = delete;
  TDiffCompareJob& operator=(const TDiffCompareJob&) = delete;

  void Start();
  void Cancel() { m_monitor.Cancel(); }
  void Wait();
  int Permille() const { return m_monitor.Permille(); }
  TDiffJobState State() const;
  // Valid once the state is djsFinished.
  const TVelDiffEditScripts& EditScripts() const { return m_diff.EditScripts(); }
  std::string Error() const;

 private:
  void Run();

  TVelDiff m_diff;
  TVelDiffMonitor m_monitor;
  TDiffTexts m_texts;
  std::function<void()> m_onDone;
  mutable std::mutex m_mutex;
  TDiffJobState m_state = djsRunning;
  std::string m_error;
  std::thread m_thread;
};

// The engine set up as the compare window uses it: options copied in, no cut-off heuristic.
void ConfigureDiff(TVelDiff& diff, const TDiffOptions& options);
