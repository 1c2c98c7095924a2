/*
 * Copies both sides into one TDiffTexts block, configures a TVelDiff with the options and a
 * monitor, and runs Compare on a worker thread that Start launches. Run records the outcome under
 * the mutex and then calls onDone; State and Error read under that same mutex. The destructor
 * cancels through the monitor and joins, so the thread never outlives the engine and texts it
 * reads.
 */
#include "diff/DiffCompareJob.h"

#include <cstring>

#include "text/VelEditorStrings.h"

namespace {

// Overloads that let the Copy template read either an editor's strings or a plain vector.
int LineCount(const TVelEditorStrings& lines) { return lines.Count(); }
std::string_view LineAt(const TVelEditorStrings& lines, int i) { return lines.Strings(i); }
int LineCount(const std::vector<std::string>& lines) { return static_cast<int>(lines.size()); }
std::string_view LineAt(const std::vector<std::string>& lines, int i) { return lines[static_cast<size_t>(i)]; }

}  // namespace

TDiffTexts::TDiffTexts(const TVelEditorStrings& left, const TVelEditorStrings& right) { Copy(left, right); }

TDiffTexts::TDiffTexts(const std::vector<std::string>& left, const std::vector<std::string>& right) {
  Copy(left, right);
}

template <typename Source>
void TDiffTexts::Copy(const Source& left, const Source& right) {
  const Source* sides[2] = {&left, &right};
  // A first pass sums the line sizes so that one allocation holds every line; the extra byte keeps
  // it non-empty when all lines are empty. For left {"ab", ""} and right {"c"}: total 3, the views
  // are "ab" at offset 0, "" at 2 and "c" at 2.
  size_t total = 0;
  for (const Source* side : sides)
    for (int i = 0; i < LineCount(*side); ++i) total += LineAt(*side, i).size();
  m_bytes = std::make_unique_for_overwrite<char[]>(total + 1);
  char* at = m_bytes.get();
  for (int s = 0; s < 2; ++s) {
    const Source& side = *sides[s];
    m_lines[s].clear();
    m_lines[s].reserve(static_cast<size_t>(LineCount(side)));
    for (int i = 0; i < LineCount(side); ++i) {
      const std::string_view line = LineAt(side, i);
      // Empty lines skip memcpy, since their data pointer may be null.
      if (!line.empty()) std::memcpy(at, line.data(), line.size());
      // The views point into m_bytes, and moving the unique_ptr keeps the block in place, so they
      // stay valid when the texts are moved into the job.
      m_lines[s].emplace_back(at, line.size());
      at += line.size();
    }
  }
}

void ConfigureDiff(TVelDiff& diff, const TDiffOptions& options) {
  diff.SetIgnoreCase(options.IgnoreCase);
  diff.SetIgnoreBeginningSpaces(options.IgnoreBeginningSpaces);
  diff.SetIgnoreTrailingSpaces(options.IgnoreTrailingSpaces);
  diff.SetIgnoreAllSpaces(options.IgnoreAllSpaces);
  diff.SetExpandTab(options.ExpandTab);
  diff.SetTabSize(options.TabSize);
  // The window wants the exact script; the engine's row-by-row fallback bounds its time.
  diff.SetUseHeuristic(false);
}

TDiffCompareJob::TDiffCompareJob(const TDiffOptions& options, TDiffTexts texts, std::function<void()> onDone)
    : m_texts(std::move(texts)), m_onDone(std::move(onDone)) {
  ConfigureDiff(m_diff, options);
  m_diff.SetMonitor(&m_monitor);
}

TDiffCompareJob::~TDiffCompareJob() {
  Cancel();
  Wait();
}

void TDiffCompareJob::Start() {
  // A second call while the thread is still joinable does nothing.
  if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
}

void TDiffCompareJob::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

TDiffJobState TDiffCompareJob::State() const {
  std::lock_guard lock(m_mutex);
  return m_state;
}

std::string TDiffCompareJob::Error() const {
  std::lock_guard lock(m_mutex);
  return m_error;
}

void TDiffCompareJob::Run() {
  // Stays djsFinished unless Compare throws; cancellation arrives as EVelDiffCancelled thrown
  // through the monitor.
  TDiffJobState state = djsFinished;
  std::string error;
  try {
    m_diff.Compare(m_texts.Lines(0), m_texts.Lines(1));
  } catch (const EVelDiffCancelled&) {
    state = djsCancelled;
  } catch (const std::exception& e) {
    // Out of memory on a huge pair, for one: the window reports it instead of ending.
    state = djsFailed;
    error = e.what();
  }
  {
    std::lock_guard lock(m_mutex);
    m_state = state;
    m_error = error;
  }
  // Called after the lock is released, on the worker thread, when State already reports the
  // outcome.
  if (m_onDone) m_onDone();
}
