// Keeps a recovery file for every modified document of one editor, beside the document list
// and without changing it: each step on the window thread looks at the documents, takes a
// snapshot of those due (a few seconds after the last change, and at least every interval
// while changes keep coming) and hands it to the writer thread; a document that is saved,
// reloaded or closed loses its file. It also offers back the files of editors that ended.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryWriter.h"

class TDocument;
class TDocumentList;

// [General] keys: the switch and the longest time between two writes of a changing document.
inline constexpr const char* RecoveryEnabledKey = "AutoRecover";
inline constexpr const char* RecoveryIntervalKey = "AutoRecoverInterval";

struct TRecoverySettings {
  bool Enabled = true;
  int IntervalSeconds = 30;  // 5 to 600
  int PauseMilliseconds = 2000;  // quiet time after typing before a write (at most the interval)
};
TRecoverySettings ReadRecoverySettings(const std::string& iniFileName);

// What a step learnt from the writer.
struct TRecoveryStepResult {
  bool StartedFailing = false;  // the first failure after writes went well: warn once
  std::string Reason;           // that failure's text
};

class TRecoveryKeeper {
 public:
  using Clock = std::chrono::steady_clock;

  // A new session in folder (made 0700 when missing). Raises EFileError.
  TRecoveryKeeper(TDocumentList& documents, const std::string& folder);
  // Files of documents that are gone go; those of documents still open and modified stay for
  // the next start. The session ends.
  ~TRecoveryKeeper();
  TRecoveryKeeper(const TRecoveryKeeper&) = delete;
  TRecoveryKeeper& operator=(const TRecoveryKeeper&) = delete;

  const std::string& Folder() const { return m_folder; }
  const std::string& SessionId() const { return m_session.Id(); }
  void SetSettings(const TRecoverySettings& settings);
  const TRecoverySettings& Settings() const { return m_settings; }

  TRecoveryStepResult Step(Clock::time_point now);
  // Waits for the writer and takes in its results (tests, and before a look at the folder).
  TRecoveryStepResult Settle(Clock::time_point now);

  // --- files of editors that ended ---
  // Takes over the ended sessions and lists their files (once, at start-up).
  const std::vector<TRecoveryInfo>& FindOrphans();
  const std::vector<TRecoveryInfo>& Orphans() const { return m_orphans.Files; }
  // An open document of the file's name with changes of its own: restoring would replace them,
  // so Restore refuses while there is one.
  TDocument* ConflictingDocument(const std::string& fileName) const;
  // Opens the text as a modified document under its old name (a new untitled name for an
  // untitled one), byte for byte as it was; the file becomes the document's own. Raises
  // EFileError (the file stays offered).
  TDocument& Restore(const std::string& fileName);
  // Deletes the file for good. Raises EFileError.
  void Discard(const std::string& fileName);
  // Writes the text as saving the restored document would write it, into a private folder,
  // for showing beside the file on disk. Returns the copy's name. Raises EFileError.
  std::string WriteComparisonCopy(const std::string& fileName);

 private:
  struct TSignature {
    std::uint64_t Changes = 0;
    bool Modified = false;
    int HangulCode = 0;
    std::string Name;
    bool operator==(const TSignature&) const = default;
  };
  struct TDocState {
    int Serial = 0;
    TSignature Seen;     // as last looked at
    TSignature Written;  // as last handed to the writer
    bool HasWritten = false;
    bool OnDisk = false;  // a file exists or is being written
    Clock::time_point LastChange{}, DirtySince{}, RetryAfter{};
    bool Dirty = false;
    std::uint64_t Ticket = 0;
  };
  static TSignature SignatureOf(const TDocument& doc);
  TRecoveryHeader HeaderOf(const TDocument& doc) const;
  void Look(const TDocument& doc, TDocState& state, Clock::time_point now);
  void WriteNow(const TDocument& doc, TDocState& state);
  void Drop(TDocState& state);
  TRecoveryStepResult TakeResults(Clock::time_point now);
  TDocState& StateOf(const TDocument& doc);
  const TRecoveryInfo& OrphanNamed(const std::string& fileName) const;
  void ForgetOrphan(const std::string& fileName);

  TDocumentList& m_documents;
  std::string m_folder;
  TRecoveryLock m_session;
  TRecoverySettings m_settings;
  std::map<const TDocument*, TDocState> m_states;
  int m_nextSerial = 1;
  bool m_failing = false;
  TRecoveryOrphans m_orphans;
  bool m_orphansFound = false;
  std::vector<std::string> m_comparisonCopies;
  // Last: the writer finishes its requests before anything above goes.
  std::unique_ptr<TRecoveryWriter> m_writer;
};
