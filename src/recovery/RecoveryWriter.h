// Writes and removes recovery files on a thread of its own, so a large document never holds
// up the window. Requests run in the order given; a request for a file replaces one for the
// same file that has not started yet (only the newest text matters).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "recovery/RecoveryFile.h"
#include "text/TextSnapshot.h"

class TRecoveryWriter {
 public:
  struct TResult {
    std::uint64_t Ticket = 0;
    std::string FileName;
    bool Removal = false;
    bool Ok = true;
    std::string Error;  // the failure's text when not Ok
  };

  TRecoveryWriter();
  ~TRecoveryWriter();  // finishes every request first
  TRecoveryWriter(const TRecoveryWriter&) = delete;
  TRecoveryWriter& operator=(const TRecoveryWriter&) = delete;

  std::uint64_t Write(const std::string& fileName, TRecoveryHeader header, TTextSnapshot text);
  std::uint64_t Remove(const std::string& fileName);
  // Results of the requests finished since the last call, in order.
  std::vector<TResult> TakeResults();
  // Waits until every request made so far is done.
  void Flush();

 private:
  struct Job {
    std::uint64_t Ticket;
    std::string FileName;
    bool Removal;
    TRecoveryHeader Header;
    TTextSnapshot Text;
  };
  std::uint64_t Queue(Job job);
  void Run();
  static TResult Execute(const Job& job);

  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<Job> m_jobs;
  std::vector<TResult> m_results;
  std::uint64_t m_nextTicket = 1;
  bool m_running = false;  // a job is being executed
  bool m_stop = false;
  std::thread m_thread;
};
