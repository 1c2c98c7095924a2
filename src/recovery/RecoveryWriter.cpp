/*
 * Runs write and remove jobs on one worker thread; m_mutex guards the queue, the results, the
 * ticket counter and both flags. Queue numbers each request and folds it into a job for the same
 * file that has not yet started, Run takes jobs in order and executes them without the lock, and
 * Flush waits on m_idle until the queue is empty and no job is running.
 */
#include "recovery/RecoveryWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "text/FileIO.h"

// The thread starts in the initializer list; m_thread is declared last, so every member it touches
// already exists.
TRecoveryWriter::TRecoveryWriter() : m_thread([this] { Run(); }) {}

TRecoveryWriter::~TRecoveryWriter() {
  {
    std::lock_guard lock(m_mutex);
    // Run empties the queue before it stops, so join waits for every request still queued.
    m_stop = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

std::uint64_t TRecoveryWriter::Queue(Job job) {
  std::uint64_t ticket;
  {
    std::lock_guard lock(m_mutex);
    // A replacing job takes the new ticket; the replaced ticket never gets a result. A pending
    // write as ticket 3 replaced by a removal as ticket 4 reports only ticket 4.
    ticket = job.Ticket = m_nextTicket++;
    auto waiting = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job& j) { return j.FileName == job.FileName; });
    if (waiting != m_jobs.end()) *waiting = std::move(job);
    else m_jobs.push_back(std::move(job));
  }
  m_wake.notify_one();
  return ticket;
}

std::uint64_t TRecoveryWriter::Write(const std::string& fileName, TRecoveryHeader header, TTextSnapshot text) {
  return Queue(Job{0, fileName, false, std::move(header), std::move(text)});
}

std::uint64_t TRecoveryWriter::Remove(const std::string& fileName) { return Queue(Job{0, fileName, true, {}, {}}); }

std::vector<TRecoveryWriter::TResult> TRecoveryWriter::TakeResults() {
  std::lock_guard lock(m_mutex);
  return std::exchange(m_results, {});
}

void TRecoveryWriter::Flush() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

TRecoveryWriter::TResult TRecoveryWriter::Execute(const Job& job) {
  TResult result{job.Ticket, job.FileName, job.Removal, true, {}};
  if (job.Removal) {
    // A file that is already gone counts as removed.
    if (::unlink(job.FileName.c_str()) != 0 && errno != ENOENT) {
      result.Ok = false;
      result.Error = job.FileName + ": " + std::strerror(errno);
    }
    return result;
  }
  try {
    WriteRecoveryFile(job.FileName, job.Header, job.Text);
  } catch (const std::exception& e) {  // EFileError, or memory for the write buffer
    result.Ok = false;
    result.Error = e.what();
  }
  return result;
}

void TRecoveryWriter::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
    if (m_jobs.empty()) break;  // stopping with nothing left
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    m_running = true;
    lock.unlock();
    TResult result = Execute(job);
    job = Job{};  // the snapshot's buffers go here, off the window thread
    lock.lock();
    m_running = false;
    m_results.push_back(std::move(result));
    // Wakes Flush once the queue is empty, after m_running has been cleared.
    if (m_jobs.empty()) m_idle.notify_all();
  }
  m_idle.notify_all();
}
