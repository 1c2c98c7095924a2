// Runs find or replace in files on a thread of its own, so the window stays responsive. The UI
// thread collects what the run produced in batches (Take), shows the progress and answers the
// read-only question; Stop sets the flag every loop of the run checks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "search/FindInFiles.h"

struct TSearchProgress {
  std::string CurrentFile;
  int FilesSearched = 0;
  int FilesWithMatches = 0;
  int Total = 0;
};

struct TSearchBatch {
  std::vector<std::unique_ptr<TVelSearchResults>> Groups;  // in the order the files were done
  std::vector<std::string> Errors;                         // to show, each once
  TSearchProgress Progress;
  std::optional<std::string> Question;  // a read-only file waiting for Answer
  bool Finished = false;
};

class TSearchWorker {
 public:
  TSearchWorker() = default;
  ~TSearchWorker();  // stops the run and waits for it
  TSearchWorker(const TSearchWorker&) = delete;
  TSearchWorker& operator=(const TSearchWorker&) = delete;

  // Called from the worker thread when a batch is worth taking (at most every 50 ms, and at a
  // question and at the end). It must only post to the UI thread.
  std::function<void()> OnWake;

  // Open-documents mode searches the snapshots; folder mode ignores them.
  void Start(const TSearchParameters& params, TSearchMode mode,
             std::vector<TSearchDocumentSnapshot> documents = {});
  void Stop();
  bool Running() const { return m_thread.joinable() && !m_finished.load(); }
  // Everything new since the last call.
  TSearchBatch Take();
  void Answer(bool yes);
  // Waits for the end of the run; the summary is valid afterwards.
  void Wait();
  const TSearchSummary& Summary() const { return m_summary; }

 private:
  void Execute(TSearchParameters params, TSearchMode mode, std::vector<TSearchDocumentSnapshot> documents);
  void Wake(bool now);
  bool AskReadOnly(const std::string& fileName);

  std::thread m_thread;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_finished{false};
  std::mutex m_mutex;
  std::condition_variable m_answered;
  TSearchBatch m_pending;
  std::optional<bool> m_answer;
  TSearchSummary m_summary;
  std::chrono::steady_clock::time_point m_lastWake;
};
