// Makes a FIFO for a test and, should the code under test block on it (opening it to read or
// write waits for the other end), opens the other end after a few seconds: the call returns,
// the test fails on what it returned, and the suite goes on instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class TFifoUnblocker {
 public:
  explicit TFifoUnblocker(std::string path) : m_path(std::move(path)) {
    m_made = ::mkfifo(m_path.c_str(), 0644) == 0;
    m_thread = std::thread([this] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (!m_done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (m_done) return;
      m_neededUnblocking = true;
      // Both ends at once, never blocking; closing it ends whatever the blocked side reads.
      const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (fd >= 0) ::close(fd);
    });
  }
  ~TFifoUnblocker() {
    m_done = true;
    m_thread.join();
  }
  TFifoUnblocker(const TFifoUnblocker&) = delete;
  TFifoUnblocker& operator=(const TFifoUnblocker&) = delete;

  bool Made() const { return m_made; }
  const std::string& Path() const { return m_path; }
  // True when the code under test blocked on the FIFO.
  bool NeededUnblocking() const { return m_neededUnblocking; }

 private:
  std::string m_path;
  bool m_made = false;
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_neededUnblocking{false};
  std::thread m_thread;
};
