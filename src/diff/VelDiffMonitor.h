// Lets another thread follow a long comparison and stop it. The engine reads the cancel flag
// at short intervals and writes its progress; both are plain atomics, so polling them from
// the window costs nothing.
#pragma once

#include <atomic>
#include <stdexcept>

class TVelDiffMonitor {
 public:
  void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
  // Work done so far, 0 … 1000.
  int Permille() const { return m_permille.load(std::memory_order_relaxed); }
  void SetPermille(int value) { m_permille.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<bool> m_cancel{false};
  std::atomic<int> m_permille{0};
};

// Raised out of Compare when the monitor was cancelled; the engine then holds no hunks.
class EVelDiffCancelled : public std::runtime_error {
 public:
  EVelDiffCancelled() : std::runtime_error("comparison cancelled") {}
};
