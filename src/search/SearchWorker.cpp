/*
 * Runs one TFindInFiles on a background thread and hands its output to the UI thread through a
 * pending batch guarded by a mutex. The run's callbacks fill that batch and call Wake, and the UI
 * empties it with Take. A read-only question blocks the worker on a condition variable until
 * Answer or Stop supplies an answer. Start cancels and joins any previous run before resetting the
 * shared state, and Summary is meant to be read only after Wait.
 */
#include "search/SearchWorker.h"

TSearchWorker::~TSearchWorker() {
  Stop();
  Wait();
}

void TSearchWorker::Start(const TSearchParameters& params, TSearchMode mode,
                          std::vector<TSearchDocumentSnapshot> documents) {
  // A thread that is still running would use the members reset below, so it is cancelled and
  // joined first.
  Stop();
  Wait();
  m_cancel = false;
  m_finished = false;
  m_pending = TSearchBatch();
  m_answer.reset();
  m_summary = TSearchSummary();
  m_lastWake = std::chrono::steady_clock::now();
  // The thread gets its own copies of params and the snapshots. It uses this, so the worker must
  // outlive it, which the destructor's Stop and Wait ensure.
  m_thread = std::thread(&TSearchWorker::Execute, this, params, mode, std::move(documents));
}

void TSearchWorker::Stop() {
  m_cancel = true;
  std::lock_guard lock(m_mutex);
  // Answering a waiting question with no lets AskReadOnly return, even when Stop falls between its
  // unlock and its wait.
  if (m_pending.Question && !m_answer) m_answer = false;  // a cancelled run writes nothing more
  m_answered.notify_all();
}

void TSearchWorker::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

TSearchBatch TSearchWorker::Take() {
  std::lock_guard lock(m_mutex);
  TSearchBatch batch;
  batch.Groups = std::move(m_pending.Groups);
  batch.Errors = std::move(m_pending.Errors);
  m_pending.Groups.clear();
  m_pending.Errors.clear();
  batch.Progress = m_pending.Progress;
  // Once a question is answered it is no longer reported, even before the worker clears it.
  // Progress and Finished are copied, not reset, so Finished stays true in every later batch.
  batch.Question = m_answer ? std::nullopt : m_pending.Question;
  batch.Finished = m_pending.Finished;
  return batch;
}

void TSearchWorker::Answer(bool yes) {
  std::lock_guard lock(m_mutex);
  if (!m_pending.Question) return;
  m_answer = yes;
  m_answered.notify_all();
}

void TSearchWorker::Wake(bool now) {
  auto t = std::chrono::steady_clock::now();
  // A call within 50 ms of the last wake is dropped unless now is set.
  if (!now && t - m_lastWake < std::chrono::milliseconds(50)) return;
  m_lastWake = t;
  if (OnWake) OnWake();
}

bool TSearchWorker::AskReadOnly(const std::string& fileName) {
  std::unique_lock lock(m_mutex);
  if (m_cancel) return false;
  m_pending.Question = fileName;
  m_answer.reset();
  lock.unlock();
  Wake(true);
  lock.lock();
  // Blocks the worker thread. Only Answer or Stop ends the wait.
  m_answered.wait(lock, [this] { return m_answer.has_value(); });
  bool yes = *m_answer;
  m_pending.Question.reset();
  m_answer.reset();
  return yes;
}

void TSearchWorker::Execute(TSearchParameters params, TSearchMode mode,
                            std::vector<TSearchDocumentSnapshot> documents) {
  TFindInFiles run(std::move(params), mode);
  run.Cancel = &m_cancel;
  run.OnFileStarted = [&](const std::string& name) {
    {
      std::lock_guard lock(m_mutex);
      const TSearchSummary& s = run.Summary();
      m_pending.Progress = {name, s.FilesSearched, s.FilesWithMatches, s.Total};
    }
    Wake(false);
  };
  run.OnResults = [&](std::unique_ptr<TVelSearchResults> group) {
    {
      std::lock_guard lock(m_mutex);
      m_pending.Groups.push_back(std::move(group));
    }
    Wake(false);
  };
  // Errors do not wake the UI; they are delivered with the next batch that does.
  run.OnError = [&](const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_pending.Errors.push_back(text);
  };
  run.OnAskReadOnly = [&](const std::string& name) { return AskReadOnly(name); };
  std::string failure;
  try {
    run.Run(documents);
  } catch (const std::exception& e) {
    // Whatever ends the run is reported like any other error; the thread never lets it out.
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  {
    std::lock_guard lock(m_mutex);
    if (!failure.empty()) m_pending.Errors.push_back(failure);
    m_summary = run.Summary();
    const TSearchSummary& s = m_summary;
    m_pending.Progress = {std::string(), s.FilesSearched, s.FilesWithMatches, s.Total};
    m_pending.Finished = true;
  }
  // Set only after the final batch is in place, so Running turns false only when Take would
  // already see Finished.
  m_finished = true;
  Wake(true);
}
