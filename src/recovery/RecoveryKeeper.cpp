/*
 * Keeps one recovery file per modified document in this session's folder, while leaving the
 * document list untouched. Step, called repeatedly on the window thread, first takes in the
 * writer's results, then compares each document's signature with the one last seen (Look) and
 * either drops its file, leaves it, or hands a snapshot to the writer (WriteNow). Per-document
 * state lives in m_states, keyed by document address, and its serial fixes the file name for as
 * long as that state exists. Orphans of ended sessions are found once and can then be restored
 * into this session, discarded, or copied out for comparison.
 */
#include "recovery/RecoveryKeeper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>

#include "app/Documents.h"
#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"
#include "text/FileIO.h"

namespace {

// Makes the folder before CreateSession runs in the constructor's member initializer list, and
// returns the same string so the call can sit inside that list.
const std::string& Made(const std::string& folder) {
  MakeRecoveryFolder(folder);
  return folder;
}

// The name part of a local path or an FTP name ("FTP:site:/dir/a.c" gives "a.c").
std::string BaseNameOf(const std::string& name) {
  // Cuts at the last '/' or ':', so FTP names and local paths both work; "/dir/" or "FTP:site:"
  // leave an empty base, which, like "." and "..", becomes "text" so the copy always has a usable
  // name.
  const size_t cut = name.find_last_of("/:");
  const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
  return base.empty() || base == "." || base == ".." ? std::string("text") : base;
}

}  // namespace

// Missing keys give enabled and 30 seconds; the interval is clamped, so 2 becomes 5 and 1000
// becomes 600, while PauseMilliseconds keeps its default.
TRecoverySettings ReadRecoverySettings(const std::string& iniFileName) {
  TVelIniFile ini(iniFileName);
  TRecoverySettings settings;
  settings.Enabled = ini.ReadBool("General", RecoveryEnabledKey, true);
  settings.IntervalSeconds = std::clamp(ini.ReadInteger("General", RecoveryIntervalKey, 30), 5, 600);
  return settings;
}

// Members start in declaration order: the folder is made and the session lock held before the
// writer thread starts, and an EFileError from either leaves no keeper at all.
TRecoveryKeeper::TRecoveryKeeper(TDocumentList& documents, const std::string& folder)
    : m_documents(documents),
      m_folder(folder),
      m_session(TRecoveryLock::CreateSession(Made(folder))),
      m_writer(std::make_unique<TRecoveryWriter>()) {}

TRecoveryKeeper::~TRecoveryKeeper() {
  // Documents still open and modified were not asked about (the window went without closing):
  // their newest text stays for the next start.
  std::set<const TDocument*> open;
  for (const auto& doc : m_documents.Items()) {
    // Unmodified documents have nothing to keep, and with recovery off Step has already removed
    // every file.
    if (!doc->Editor().Modified() || !m_settings.Enabled) continue;
    open.insert(doc.get());
    TDocState& state = StateOf(*doc);
    // Refreshes Seen so the test below compares against the text as it is now.
    Look(*doc, state, Clock::now());
    // Writes at once, ignoring the pause and any RetryAfter, when nothing was handed off yet or
    // the text changed since.
    if (!state.HasWritten || !(state.Written == state.Seen)) WriteNow(*doc, state);
  }
  // Files of documents not kept above (closed, saved or unmodified) are removed.
  for (auto& [doc, state] : m_states)
    if (!open.count(doc) && state.OnDisk) Drop(state);
  // Waits for every pending write and removal, so the Files() checks below see the folder as it
  // will stay.
  m_writer->Flush();
  // Each copy sits in its own mkdtemp folder; rmdir removes only empty folders, so "compare"
  // survives while another session still has copies there.
  for (const std::string& copy : m_comparisonCopies) {
    ::unlink(copy.c_str());
    ::rmdir(ExtractFileDir(copy).c_str());
  }
  ::rmdir((m_folder + "/compare").c_str());
  // Taken-over sessions whose files were all restored or discarded lose their lock file; the
  // others are let go with their files, to be offered at the next start.
  for (TRecoveryLock& lock : m_orphans.Locks)
    if (lock.Files().empty()) lock.Retire();
  // With files left, the lock file stays and is let go, so the next start sees an ended session
  // and offers them.
  if (m_session.Files().empty()) m_session.Retire();
}

void TRecoveryKeeper::SetSettings(const TRecoverySettings& settings) {
  m_settings = settings;
  m_settings.IntervalSeconds = std::clamp(m_settings.IntervalSeconds, 5, 600);
  // The pause can never exceed the interval: interval 5 s with pause 8000 ms gives 5000 ms.
  m_settings.PauseMilliseconds = std::clamp(m_settings.PauseMilliseconds, 0, m_settings.IntervalSeconds * 1000);
}

// Any difference in change count, modified flag, Hangul code or name counts as a change, so a
// rename alone causes a rewrite.
TRecoveryKeeper::TSignature TRecoveryKeeper::SignatureOf(const TDocument& doc) {
  TDocumentEditor& editor = const_cast<TDocument&>(doc).Editor();
  return {editor.Lines().ChangeCount(), editor.Modified(), static_cast<int>(editor.HanguelCodeType()), doc.FileName()};
}

TRecoveryHeader TRecoveryKeeper::HeaderOf(const TDocument& doc) const {
  TDocumentEditor& editor = const_cast<TDocument&>(doc).Editor();
  TRecoveryHeader h;
  h.Name = doc.FileName();
  // An FTP name wins over IsNamed; only unnamed, non-FTP documents are untitled.
  h.Kind = IsFtpName(h.Name) ? rkFtp : doc.IsNamed ? rkFile : rkUntitled;
  h.Encoding = editor.Lines().Encoding();
  h.LineBreaks = editor.Lines().LineBreakStyle();
  h.HangulCode = editor.HanguelCodeType();
  h.Lossy = editor.Lines().HasUnrepresentableChars();
  h.CaretX = editor.CaretX();
  h.CaretY = editor.CaretY();
  h.TopLine = editor.TopLine();
  // Wall-clock seconds, unlike the steady clock used for scheduling, because the time is shown to
  // the user later.
  h.Time = static_cast<std::int64_t>(std::time(nullptr));
  h.Instance = m_session.Id();
  return h;
}

TRecoveryKeeper::TDocState& TRecoveryKeeper::StateOf(const TDocument& doc) {
  // A serial is assigned only when the state is first added, so a document keeps "<id>-<n>.qer"
  // until its state is erased; serials are not handed out twice by one keeper.
  auto [it, added] = m_states.try_emplace(&doc);
  if (added) it->second.Serial = m_nextSerial++;
  return it->second;
}

void TRecoveryKeeper::Look(const TDocument& doc, TDocState& state, Clock::time_point now) {
  const TSignature signature = SignatureOf(doc);
  if (signature == state.Seen) return;
  state.Seen = signature;
  // LastChange follows every change, while DirtySince marks only the first unwritten one. Typing
  // every second with a 2000 ms pause never leaves a pause, but 30 s after DirtySince the interval
  // forces a write.
  state.LastChange = now;
  if (!state.Dirty) {
    state.Dirty = true;
    state.DirtySince = now;
  }
}

void TRecoveryKeeper::WriteNow(const TDocument& doc, TDocState& state) {
  // The snapshot is taken here on the window thread; the writer thread only serializes it.
  TTextSnapshot text = const_cast<TDocument&>(doc).Editor().Lines().TakeSnapshot();
  state.Ticket = m_writer->Write(m_session.FileFor(state.Serial), HeaderOf(doc), std::move(text));
  // Written records what was handed off, not what reached disk; a failed write is undone later in
  // TakeResults.
  state.Written = state.Seen;
  state.HasWritten = true;
  state.OnDisk = true;
  state.Dirty = false;
}

void TRecoveryKeeper::Drop(TDocState& state) {
  // Taking the removal's ticket means a failure of the earlier write no longer matches this state;
  // the writer also replaces a pending write of the same file with this removal.
  state.Ticket = m_writer->Remove(m_session.FileFor(state.Serial));
  state.OnDisk = false;
  state.HasWritten = false;
}

TRecoveryStepResult TRecoveryKeeper::TakeResults(Clock::time_point now) {
  TRecoveryStepResult step;
  for (const TRecoveryWriter::TResult& r : m_writer->TakeResults()) {
    if (r.Ok) {
      // Only a successful write ends a failing streak; a successful removal proves nothing about
      // writing.
      if (!r.Removal) m_failing = false;
      continue;
    }
    // Only the state's current write ticket matches; a ticket replaced by a newer request never
    // gets a result.
    for (auto& [doc, state] : m_states)
      if (state.Ticket == r.Ticket && !r.Removal) {
        // Tried again after a full interval, not at every step while the disk stays full.
        state.HasWritten = false;
        state.Dirty = true;
        state.RetryAfter = now + std::chrono::seconds(m_settings.IntervalSeconds);
      }
    // StartedFailing is set only on the step where a streak begins, and Reason is the first
    // failure's text; later failures in the same streak stay silent.
    if (!m_failing) {
      step.StartedFailing = true;
      step.Reason = r.Error;
    }
    m_failing = true;
  }
  return step;
}

TRecoveryStepResult TRecoveryKeeper::Step(Clock::time_point now) {
  TRecoveryStepResult step = TakeResults(now);
  // Turning recovery off removes every file and forgets all states, so turning it on again starts
  // with new serials.
  if (!m_settings.Enabled) {
    for (auto& [doc, state] : m_states)
      if (state.OnDisk) Drop(state);
    m_states.clear();
    return step;
  }
  const auto pause = std::chrono::milliseconds(m_settings.PauseMilliseconds);
  const auto interval = std::chrono::seconds(m_settings.IntervalSeconds);
  std::set<const TDocument*> present;
  for (const auto& owned : m_documents.Items()) {
    const TDocument& doc = *owned;
    present.insert(&doc);
    TDocState& state = StateOf(doc);
    Look(doc, state, now);
    if (!state.Seen.Modified) {
      // Saved, reloaded or never changed: nothing to keep.
      if (state.OnDisk) Drop(state);
      state.Dirty = false;
      continue;
    }
    if (state.HasWritten && state.Written == state.Seen) {
      state.Dirty = false;
      continue;
    }
    // RetryAfter is the clock's epoch until a write fails, so normally this never holds a document
    // back.
    if (now < state.RetryAfter) continue;
    // With a 2 s pause and a 30 s interval, a document written 2 s after its last change, or 30 s
    // after its first unwritten one, whichever comes first.
    if (now - state.LastChange >= pause || now - state.DirtySince >= interval) WriteNow(doc, state);
  }
  // States whose document address is no longer in the list belong to closed documents.
  for (auto it = m_states.begin(); it != m_states.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.OnDisk) Drop(it->second);  // closed, saved or not
    it = m_states.erase(it);
  }
  return step;
}

TRecoveryStepResult TRecoveryKeeper::Settle(Clock::time_point now) {
  m_writer->Flush();
  return TakeResults(now);
}

const std::vector<TRecoveryInfo>& TRecoveryKeeper::FindOrphans() {
  // Taking over sessions happens once; later calls return the cached list, which shrinks as
  // orphans are restored or discarded.
  if (!m_orphansFound) {
    m_orphans = ::FindOrphans(m_folder, m_session.Id());
    m_orphansFound = true;
  }
  return m_orphans.Files;
}

// Every orphan operation goes through this, so only files this keeper listed can be restored,
// deleted or copied.
const TRecoveryInfo& TRecoveryKeeper::OrphanNamed(const std::string& fileName) const {
  for (const TRecoveryInfo& info : m_orphans.Files)
    if (info.FileName == fileName) return info;
  throw EFileError(fileName, "not a recovery file offered by this editor");
}

void TRecoveryKeeper::ForgetOrphan(const std::string& fileName) {
  auto& files = m_orphans.Files;
  files.erase(std::remove_if(files.begin(), files.end(), [&](const TRecoveryInfo& i) { return i.FileName == fileName; }),
              files.end());
}

TDocument* TRecoveryKeeper::ConflictingDocument(const std::string& fileName) const {
  const TRecoveryInfo& info = OrphanNamed(fileName);
  // An unreadable file has no trustworthy name, and an untitled one always opens as a new
  // document; an open but unmodified document is no conflict, since Restore replaces it.
  if (!info.Readable() || info.Header.Kind == rkUntitled) return nullptr;
  TDocument* open = m_documents.FindDocument(info.Header.Name);
  return open && open->Editor().Modified() ? open : nullptr;
}

TDocument& TRecoveryKeeper::Restore(const std::string& fileName) {
  OrphanNamed(fileName);
  if (ConflictingDocument(fileName)) throw EFileError(fileName, "the document is open with changes of its own");
  TRecoveryHeader h;
  // A load failure raises before ForgetOrphan, so the file stays offered.
  TRecoveredText text = LoadRecoveredText(fileName, &h);
  TDocument* doc = nullptr;
  if (h.Kind == rkUntitled) {
    const std::string ext = ExtractFileExt(h.Name);
    // The old name's extension without its dot: "noname.txt" gives "txt"; no extension, or a lone
    // ".", gives the default.
    doc = m_documents.NewFile(ext.size() > 1 ? ext.substr(1) : std::string());
  } else if (TDocument* open = m_documents.FindDocument(h.Name)) {
    doc = open;  // open unchanged (reopened at start-up): the recovered text replaces it
  } else {
    doc = m_documents.CreateDocument(h.Name, h.Kind == rkFtp ? h.Name : std::string(), false);
    if (doc) {
      doc->IsNamed = true;
      // Only a local file has a disk time to compare against later; FTP documents get 0.
      doc->FileTime = h.Kind == rkFile ? FileTimeOf(h.Name) : 0;
    }
  }
  if (!doc) throw EFileError(h.Name, "the document could not be opened");
  TDocumentEditor& editor = doc->Editor();
  editor.SetHanguelCodeType(h.HangulCode);  // before the text: it converts what it finds
  editor.ReplaceContent([&](TVelEditorStrings& lines) {
    lines.TakeSplitText(std::move(text.Data), text.Offset, text.Length, h.LineBreaks);
  });
  editor.Lines().SetEncoding(h.Encoding);
  editor.Lines().SetHasUnrepresentableChars(h.Lossy);
  editor.SetModified(true);
  editor.GoToPos(h.CaretX, h.CaretY + 1);
  editor.SetTopLine(h.TopLine);
  // The file becomes this document's own at once: no moment passes without one on disk.
  TDocState& state = StateOf(*doc);
  // Seen and Written both match the restored text, so the next step sees no change and writes
  // nothing: the renamed file already holds it.
  state.Seen = state.Written = SignatureOf(*doc);
  state.Dirty = false;
  // The rename moves the orphan into this session under the document's serial, emptying its old
  // session so the destructor can retire it.
  if (::rename(fileName.c_str(), m_session.FileFor(state.Serial).c_str()) == 0) {
    state.HasWritten = state.OnDisk = true;
  } else {
    state.Dirty = true;  // written anew at the next step; the old file stays with its session
    // Epoch times make both due-tests in the next Step pass at once.
    state.LastChange = state.DirtySince = Clock::time_point{};
  }
  ForgetOrphan(fileName);
  if (doc->OnStateChanged) doc->OnStateChanged();
  return *doc;
}

void TRecoveryKeeper::Discard(const std::string& fileName) {
  OrphanNamed(fileName);
  // An already missing file counts as discarded.
  if (::unlink(fileName.c_str()) != 0 && errno != ENOENT) throw EFileError(fileName, std::strerror(errno));
  ForgetOrphan(fileName);
}

std::string TRecoveryKeeper::WriteComparisonCopy(const std::string& fileName) {
  OrphanNamed(fileName);
  TRecoveryHeader h;
  TRecoveredText text = LoadRecoveredText(fileName, &h);
  TVelEditorStrings lines;
  // Loaded into separate lines with the same line breaks and encoding, so SaveToFile produces the
  // bytes a save of the restored document would.
  lines.TakeSplitText(std::move(text.Data), text.Offset, text.Length, h.LineBreaks);
  lines.SetEncoding(h.Encoding);
  // A folder of its own keeps the document's file name, which the compare window shows.
  const std::string compare = m_folder + "/compare";
  if (::mkdir(compare.c_str(), 0700) != 0 && errno != EEXIST) throw EFileError(compare, std::strerror(errno));
  // Prefixed with the session id, and one folder per copy, so several copies of files with the
  // same name can coexist.
  std::string tmpl = compare + "/" + m_session.Id() + "-XXXXXX";
  if (!::mkdtemp(tmpl.data())) throw EFileError(compare, std::strerror(errno));
  const std::string copy = tmpl + "/" + BaseNameOf(h.Name);
  // Recorded before saving, so the destructor removes even a half-written copy.
  m_comparisonCopies.push_back(copy);
  lines.SaveToFile(copy);
  return copy;
}
