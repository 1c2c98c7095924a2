// A few threads that write finished files, so one file's fsync overlaps the next file's search
// and the disk can take several flushes at once.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TFileWriterPool {
 public:
  // A task that throws is reported through onError (called on the writer thread).
  explicit TFileWriterPool(int threads, std::function<void(const std::string&)> onError = {});
  ~TFileWriterPool();  // finishes every queued task
  TFileWriterPool(const TFileWriterPool&) = delete;
  TFileWriterPool& operator=(const TFileWriterPool&) = delete;

  // Queues a task; blocks while too many are waiting, so finished files do not pile up in memory.
  void Post(std::function<void()> task);
  // Returns when every posted task has run.
  void Wait();

 private:
  void Loop();

  std::function<void(const std::string&)> m_onError;
  std::vector<std::thread> m_threads;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_tasks;
  int m_busy = 0;
  bool m_stopping = false;
};
