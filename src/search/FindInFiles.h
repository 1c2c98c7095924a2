// One run of find or replace in files over a folder or over snapshots of the open documents.
// It runs on whichever thread calls it; TSearchWorker runs it off the UI thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "search/SearchDocuments.h"
#include "search/SearchMatcher.h"
#include "search/SearchParameters.h"
#include "search/VelSearchResults.h"
#include "text/FileIO.h"

struct TSearchSummary {
  int Passes = 0;            // masks tried in folders, or open documents visited
  int FilesSearched = 0;
  int FilesWithMatches = 0;  // find: files with a matching line; replace: files changed
  int Total = 0;             // find: matching lines; replace: replacements written
  bool Cancelled = false;
  std::string Error;         // the first expression error of the run, shown once
  double ElapsedMs = 0;
};

class TFindInFiles {
 public:
  TFindInFiles(TSearchParameters params, TSearchMode mode);

  // The file now being read (the progress window's label).
  std::function<void(const std::string& fileName)> OnFileStarted;
  // A file's results, once the file is done (find mode).
  std::function<void(std::unique_ptr<TVelSearchResults> group)> OnResults;
  // A read-only file would change: true makes it writable and writes it.
  std::function<bool(const std::string& fileName)> OnAskReadOnly;
  // A failure to report (a backup or write that failed); the file stays as it was.
  std::function<void(const std::string& text)> OnError;
  const std::atomic<bool>* Cancel = nullptr;

  // Compiles the expression; false (Summary().Error set) when it is invalid.
  bool Prepare();
  void RunFolder();
  void RunDocuments(const std::vector<TSearchDocumentSnapshot>& documents);
  // Prepare, then the folder or the documents; the timer covers the whole run.
  void Run(const std::vector<TSearchDocumentSnapshot>& documents = {});
  const TSearchSummary& Summary() const { return m_summary; }

  // Matching lines of one file (find mode); the number of matching lines.
  template <typename Lines>
  int SearchLines(const std::string& name, const Lines& lines, int count);
  int SearchFile(const std::string& fileName);
  // Files larger than this are read and searched a block of whole lines at a time, through one
  // buffer kept for the run; smaller ones are read whole. Tests make it tiny so that every kind of
  // edge falls on a block boundary.
  static constexpr size_t DefaultBlockSize = size_t{1} << 20;
  void SetBlockSize(size_t bytes) { m_blockSize = bytes > 0 ? bytes : 1; }
  int ReplaceInFile(const std::string& fileName);

 private:
  // The file's bytes are its text in the code page (no conversion, no NUL to turn into a blank),
  // so it can be searched as it is, without being split into a line store first.
  bool IsOwnText(std::string_view data) const;
  // Reads the rest of a file into the run's one reusable buffer (find mode reads many files, and
  // fresh memory for each costs more than the search). Throws EFileError.
  std::string_view ReadIntoBuffer(TFileReader& reader);
  // The matches of one file so far, while it is searched in pieces of whole lines.
  struct TFileHits {
    std::unique_ptr<TVelSearchResults> Group;
    int Matching = 0;
    int Lines = 0;  // lines before the piece now searched
  };
  void SearchPiece(const std::string& name, std::string_view text, TFileHits& hits);
  int FinishFile(TFileHits& hits);
  int SearchText(const std::string& name, std::string_view text);
  // The block-wise search of a large file; -1, with nothing reported, when the file turns out
  // not to be plain code-page text (a mark, UTF-8, a NUL byte) and must be read whole.
  int SearchFileInBlocks(const std::string& name, TFileReader& reader);
  int ReplaceText(std::string_view text, std::string& out);
  int ReplaceInLineStore(const std::string& fileName, std::string_view original, std::string& out);
  void WriteReplaced(const std::string& fileName, std::string_view original, const std::string& data, int count);
  // With automatic detection, a file whose text reads as Johab is searched in Johab: the pattern
  // and replacement are converted, the results shown in Wansung. False: the ordinary matcher.
  bool UseJohabFor(std::string_view text);
  bool UseJohab(bool johab);
  TSearchMatcher& Matcher() { return m_johab ? m_johabMatcher : m_matcher; }
  const std::string& ReplaceTextFor() const { return m_johab ? m_johabReplace : m_params.ReplaceText; }
  bool Cancelled() const { return Cancel && Cancel->load(std::memory_order_relaxed); }
  void NoteEngineError();
  bool MakeWritable(const std::string& fileName);
  bool WriteBackup(const std::string& fileName, std::string_view original);
  void Report(const std::string& text);

  TSearchParameters m_params;
  TSearchMode m_mode;
  TSearchMatcher m_matcher;
  TSearchMatcher m_johabMatcher;
  std::string m_johabReplace;
  bool m_johabPrepared = false;
  bool m_johab = false;  // the file now searched is Johab
  TSearchSummary m_summary;
  std::unique_ptr<char[]> m_buffer;
  size_t m_bufferSize = 0;
  size_t m_blockSize = DefaultBlockSize;
  class TFileWriterPool* m_writers = nullptr;  // during a folder replace
  std::mutex m_reportLock;
  std::atomic<int> m_failedFiles{0}, m_failedReplacements{0};
  std::vector<std::pair<unsigned long, unsigned long>> m_protected;  // (device, inode)
};

// "%.5g ms" of the elapsed milliseconds.
std::string ElapsedTimeText(double milliseconds);

// Replace in open documents: each document that is not a result document gets the editor's
// ReplaceAll over all its lines. Changes the documents in memory only.
TSearchSummary ReplaceInOpenDocuments(const TSearchParameters& params, ISearchDocuments& documents);
