/*
 * Runs posted tasks on a fixed set of threads that share one mutex-guarded deque and one condition
 * variable. Post blocks while 16 tasks wait, Loop takes tasks in order and counts each as busy
 * while it runs, and Wait returns once the queue is empty and none is busy. With zero threads,
 * Post runs the task at once on the caller.
 */
#include "search/FileWriterPool.h"

static constexpr size_t MaxQueued = 16;

TFileWriterPool::TFileWriterPool(int threads, std::function<void(const std::string&)> onError)
    : m_onError(std::move(onError)) {
  for (int i = 0; i < threads; ++i) m_threads.emplace_back(&TFileWriterPool::Loop, this);
}

TFileWriterPool::~TFileWriterPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  for (auto& t : m_threads) t.join();
}

void TFileWriterPool::Post(std::function<void()> task) {
  if (m_threads.empty()) {
    try {
      task();
    } catch (const std::exception& e) {
      if (m_onError) m_onError(e.what());
    }
    return;
  }
  std::unique_lock lock(m_mutex);
  // The one condition variable serves posters, Wait and workers, so every change notifies all of
  // them.
  m_changed.wait(lock, [this] { return m_tasks.size() < MaxQueued; });
  m_tasks.push_back(std::move(task));
  m_changed.notify_all();
}

void TFileWriterPool::Wait() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_tasks.empty() && m_busy == 0; });
}

void TFileWriterPool::Loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
    if (m_tasks.empty()) return;  // stopping, and nothing left to write
    auto task = std::move(m_tasks.front());
    m_tasks.pop_front();
    ++m_busy;
    // Lets a Post blocked on a full queue go on.
    m_changed.notify_all();
    lock.unlock();
    try {
      task();
    } catch (const std::exception& e) {
      // a task that fails must not take the thread, and with it the program, down
      if (m_onError) m_onError(e.what());
    }
    lock.lock();
    --m_busy;
    m_changed.notify_all();
  }
}
