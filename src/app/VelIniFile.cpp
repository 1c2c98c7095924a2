/*
 * Reads and writes an INI-style settings file while keeping its comments, blank lines and unknown
 * text. The file is parsed into a mutable cache of sections and lines, and reads go through
 * Refresh, which reparses only when the file's stamp differs from the one taken at the last load
 * or save. Each write is applied to the cache at once and also queued as an Op. Flush rereads the
 * file, under a lock file when m_sharedLock is set, replays the queued ops onto that fresh content
 * and writes the whole file back, so changes another program made since the last read are kept.
 * BeginUpdate and EndUpdate batch ops into one flush.
 */
#include "app/VelIniFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/FileIO.h"
#include "text/VelStrUtils.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Values keep leading and trailing blanks by being written in double quotes; reading strips
// one pair of surrounding quotes, as the classic profile routines do.
std::string Unquote(const std::string& raw) {
  // Trimming comes first, so blanks outside the quotes are dropped and those inside are kept; only
  // one pair of quotes is removed.
  std::string v = Trim(raw);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

std::string Quote(const std::string& value) {
  bool edgeBlank = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  bool looksQuoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  // A final CR would be read back as half of a CR LF line break and lost.
  bool endsInCR = !value.empty() && value.back() == '\r';
  // A value that already starts and ends with a double quote gets a second pair, so reading it
  // back strips only the added one.
  return edgeBlank || looksQuoted || endsInCR ? '"' + value + '"' : value;
}

// A line break inside a value would split it into a stray line; callers encode lists themselves.
std::string OneLine(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

std::string SystemReason(const std::string& what, const std::string& file) {
  return what + " \"" + file + "\": " + std::strerror(errno);
}

// Creates missing ancestors first by recursing on the part before the last slash; any existing
// path ends the recursion, and a mkdir failure other than EEXIST throws.
void MakeFolders(const std::string& folder) {
  if (folder.empty()) return;
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0) return;
  size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0) MakeFolders(folder.substr(0, slash));
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
    throw EIniFileError(SystemReason("Cannot create folder", folder));
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Waits as long as needed for an exclusive flock on a separate lock file; the close in the
// destructor releases it.
class LockGuard {
 public:
  explicit LockGuard(const std::string& lockName) {
    m_fd = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) throw EIniFileError(SystemReason("Cannot lock", lockName));
    while (flock(m_fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      // errno is saved across close so the thrown message names the flock error.
      int saved = errno;
      close(m_fd);
      errno = saved;
      throw EIniFileError(SystemReason("Cannot lock", lockName));
    }
  }
  ~LockGuard() { close(m_fd); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  int m_fd = -1;
};

}  // namespace

TVelIniFile::TVelIniFile(std::string fileName, bool sharedLock)
    : m_fileName(std::move(fileName)), m_sharedLock(sharedLock) {}

TVelIniFile::Stamp TVelIniFile::StampOf(const std::string& path) {
  Stamp s;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = static_cast<std::uint64_t>(st.st_size);
  // For example, 2 s and 5 ns give 2000000005; together with device, inode and size this tells
  // Refresh whether the file changed.
  s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

void TVelIniFile::Refresh() const {
  // While a batch is open the cache holds ops not yet on disk, and a reload would hide them from
  // reads.
  if (m_updateDepth > 0 && m_loaded) return;  // pending changes live in the cache only
  if (m_loaded && StampOf(m_fileName) == m_stamp) return;
  LoadFromDisk();
}

void TVelIniFile::LoadFromDisk() const {
  // The stamp is taken before reading, so a change during the read triggers another reload later.
  m_stamp = StampOf(m_fileName);
  std::string text;
  m_readError.clear();
  m_oversized = false;
  struct stat st {};
  // An oversized regular file is parsed as empty text and flagged for Flush; a read error is
  // recorded rather than thrown, so reads fall back to their defaults.
  if (stat(m_fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > MaxFileSize) {
    // No settings file grows this large; whatever it holds is not worth the memory.
    m_oversized = true;
  } else {
    try {
      bool exists = true;
      text = ReadWholeFile(m_fileName, &exists);
    } catch (const EFileError& e) {
      m_readError = e.what();
    }
  }
  // For reading, an unreadable file behaves as an empty one.
  Parse(text);
  m_loaded = true;
}

void TVelIniFile::Parse(const std::string& text) const {
  // Index 0 is a headerless section for the lines before the first header; EraseSection never
  // removes it, so back() stays valid.
  m_sections.clear();
  m_sections.push_back(Section{});
  size_t pos = 0;
  m_byteOrderMark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (m_byteOrderMark) pos = 3;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = Trim(line);
    // The name is the trimmed text up to the first ']', or the rest of the line when there is
    // none; "[ Main ] x" gives "Main".
    if (!trimmed.empty() && trimmed.front() == '[') {
      size_t close = trimmed.find(']');
      Section s;
      s.name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      s.hasHeader = true;
      m_sections.push_back(std::move(s));
      continue;
    }
    Line l;
    size_t eq = line.find('=');
    bool comment = !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
    // Comment lines, lines without '=' and lines with a blank key such as "=x" are kept verbatim
    // as raw text.
    if (eq != std::string::npos && !comment && !Trim(line.substr(0, eq)).empty()) {
      l.isEntry = true;
      l.key = Trim(line.substr(0, eq));
      // The line is split at the first '=', so "a = b=c" gives key "a" and value "b=c".
      l.value = Unquote(line.substr(eq + 1));
    } else {
      l.raw = line;
    }
    m_sections.back().lines.push_back(std::move(l));
  }
}

std::string TVelIniFile::Compose() const {
  // The mark stays where it was, so a file read the same way after every write.
  std::string out = m_byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (const Section& s : m_sections) {
    if (s.hasHeader) out += '[' + s.name + "]\n";
    // Raw lines come back verbatim, but entries are rebuilt as key=value, so spacing around '=' is
    // not kept; CR LF files come back with LF.
    for (const Line& l : s.lines) out += (l.isEntry ? l.key + '=' + Quote(l.value) : l.raw) + '\n';
  }
  return out;
}

const TVelIniFile::Section* TVelIniFile::FindSection(const std::string& name) const {
  for (const Section& s : m_sections)
    if (s.hasHeader && SameTextAscii(s.name, name)) return &s;
  return nullptr;
}

const TVelIniFile::Line* TVelIniFile::FindEntry(const std::string& section, const std::string& key) const {
  // The returned pointer points into the cache and lasts only until the next reload or write.
  Refresh();
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  for (const Line& l : s->lines)
    if (l.isEntry && SameTextAscii(l.key, key)) return &l;
  return nullptr;
}

std::string TVelIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  const Line* l = FindEntry(section, key);
  return l ? l->value : defaultValue;
}

int TVelIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const {
  const Line* l = FindEntry(section, key);
  if (!l) return defaultValue;
  std::string t = Trim(l->value);
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // from_chars skips no blanks and accepts '-' but not '+', hence the trim and the manual skip;
  // "+-5" gives defaultValue.
  if (first != last && *first == '+') ++first;
  if (first == last || (t.front() == '+' && *first == '-')) return defaultValue;
  long long v = 0;
  auto [p, ec] = std::from_chars(first, last, v);
  // For example, " +42 " gives 42, while "12abc" and "3000000000" give defaultValue.
  if (ec != std::errc() || p != last || v < INT_MIN || v > INT_MAX) return defaultValue;
  return static_cast<int>(v);
}

bool TVelIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
  const Line* l = FindEntry(section, key);
  if (!l) return defaultValue;
  // Only a value matching "False" reads as false; "0" and an empty value read as true.
  return !SameTextAscii(Trim(l->value), "False");
}

double TVelIniFile::ReadFloat(const std::string& section, const std::string& key, double defaultValue) const {
  const Line* l = FindEntry(section, key);
  if (!l) return defaultValue;
  std::string t = Trim(l->value);
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole trimmed text must parse: "1e3" gives 1000, while "+1" or "1.5x" gives defaultValue.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return defaultValue;
  return v;
}

bool TVelIniFile::SectionExists(const std::string& section) const {
  Refresh();
  return FindSection(section) != nullptr;
}

bool TVelIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindEntry(section, key) != nullptr;
}

std::vector<std::pair<std::string, std::string>> TVelIniFile::ReadSectionValues(const std::string& section) const {
  Refresh();
  std::vector<std::pair<std::string, std::string>> result;
  // Only the first section of that name is read, and a repeated key keeps its first value.
  const Section* s = FindSection(section);
  if (!s) return result;
  for (const Line& l : s->lines) {
    if (!l.isEntry) continue;
    bool seen = false;
    for (const auto& kv : result) seen = seen || SameTextAscii(kv.first, l.key);
    if (!seen) result.emplace_back(l.key, l.value);
  }
  return result;
}

std::vector<std::string> TVelIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  for (auto& kv : ReadSectionValues(section)) keys.push_back(std::move(kv.first));
  return keys;
}

std::vector<std::string> TVelIniFile::ReadSections() const {
  Refresh();
  std::vector<std::string> names;
  for (const Section& s : m_sections) {
    if (!s.hasHeader) continue;
    bool seen = false;
    for (const auto& n : names) seen = seen || SameTextAscii(n, s.name);
    if (!seen) names.push_back(s.name);
  }
  return names;
}

// Changes only the mutable cache; Commit and Flush both call it, so an op acts alike on cached and
// freshly loaded content.
void TVelIniFile::Apply(const Op& op) const {
  switch (op.kind) {
    case OpKind::EraseSection:
      // Every section of that name is removed, not only the first.
      std::erase_if(m_sections, [&](const Section& s) { return s.hasHeader && SameTextAscii(s.name, op.section); });
      return;
    case OpKind::DeleteKey:
      for (Section& s : m_sections)
        if (s.hasHeader && SameTextAscii(s.name, op.section))
          std::erase_if(s.lines, [&](const Line& l) { return l.isEntry && SameTextAscii(l.key, op.key); });
      return;
    case OpKind::Write:
      break;
  }
  // Only the first matching key in the first matching section is updated.
  Section* target = nullptr;
  for (Section& s : m_sections)
    if (s.hasHeader && SameTextAscii(s.name, op.section)) {
      target = &s;
      break;
    }
  if (target) {
    for (Line& l : target->lines)
      if (l.isEntry && SameTextAscii(l.key, op.key)) {
        l.value = op.value;
        return;
      }
  } else {
    // Keep a blank line between sections, as hand-written files have.
    Section& last = m_sections.back();
    // A blank line goes before a new section unless the file is still empty or the last section
    // already ends in a blank raw line.
    bool fileEmpty = m_sections.size() == 1 && last.lines.empty();
    if (!fileEmpty && (last.lines.empty() ? last.hasHeader : !Trim(last.lines.back().raw).empty() ||
                                                                 last.lines.back().isEntry))
      last.lines.push_back(Line{});
    Section s;
    s.name = op.section;
    s.hasHeader = true;
    m_sections.push_back(std::move(s));
    target = &m_sections.back();
  }
  // New keys follow the section's last entry, ahead of the blank lines that separate sections.
  size_t at = target->lines.size();
  while (at > 0 && !target->lines[at - 1].isEntry && Trim(target->lines[at - 1].raw).empty()) --at;
  // The insertion point backs over trailing blank raw lines only; with lines k=1, blank and blank
  // it is 1, and a trailing comment stops it.
  Line l;
  l.isEntry = true;
  l.key = op.key;
  l.value = op.value;
  target->lines.insert(target->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(l));
}

// The op is also queued so that Flush can replay it on whatever is on disk by then.
void TVelIniFile::Commit(Op op) {
  Refresh();
  Apply(op);
  m_pending.push_back(std::move(op));
  if (m_updateDepth == 0) Flush();
}

void TVelIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // Trimming and flattening here keep the written key and value identical to what Parse reads
  // back.
  Commit(Op{OpKind::Write, Trim(section), Trim(key), OneLine(value)});
}

void TVelIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TVelIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "True" : "False");
}

void TVelIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  char buf[64];
  // to_chars without a format gives the shortest text that reads back exactly, so 0.1 is written
  // as "0.1".
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  WriteString(section, key, ec == std::errc() ? std::string(buf, p) : std::string("0"));
}

void TVelIniFile::DeleteKey(const std::string& section, const std::string& key) {
  Commit(Op{OpKind::DeleteKey, section, key, {}});
}

void TVelIniFile::EraseSection(const std::string& section) {
  Commit(Op{OpKind::EraseSection, section, {}, {}});
}

void TVelIniFile::BeginUpdate() {
  // Refreshing first makes the batch start from the file's current content; nested calls only
  // deepen the count.
  Refresh();
  ++m_updateDepth;
}

void TVelIniFile::EndUpdate() {
  // An unmatched EndUpdate is ignored; only the outermost one flushes, and only when ops are
  // queued.
  if (m_updateDepth == 0) return;
  if (--m_updateDepth == 0 && !m_pending.empty()) Flush();
}

void TVelIniFile::Reload() { m_loaded = false; }

std::string TVelIniFile::TargetPath() const {
  // Writing through a symbolic link must replace the file it points to, not the link.
  struct stat st {};
  // realpath resolves the whole chain of links; a dangling link falls back to m_fileName.
  if (lstat(m_fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(m_fileName.c_str(), nullptr)) {
      std::string r(real);
      std::free(real);
      return r;
    }
  }
  return m_fileName;
}

void TVelIniFile::Flush() {
  // m_pending is emptied before anything can throw, so a failed flush does not carry its ops into
  // the next one.
  std::vector<Op> ops;
  ops.swap(m_pending);
  try {
    std::string target = TargetPath();
    MakeFolders(FolderOf(target));
    // With m_sharedLock the lock spans reload, replay and save, so writers that use the same lock
    // file cannot interleave.
    std::optional<LockGuard> lock;
    if (m_sharedLock) lock.emplace(target + ".lock");
    // Another program may have written since our last read: merge into the current content.
    LoadFromDisk();
    // Writing what we could not read would wipe every other setting in the file.
    if (!m_readError.empty()) throw EIniFileError("Cannot read " + m_readError);
    // A file too large to be settings is kept aside, and settings start afresh.
    if (m_oversized && rename(target.c_str(), (target + ".damaged").c_str()) != 0)
      throw EIniFileError(SystemReason("Cannot write", target));
    for (const Op& op : ops) Apply(op);
    SaveToDisk();
  } catch (...) {
    // Forcing a reload keeps later reads from showing ops that never reached the file.
    m_loaded = false;  // the cache no longer matches the disk
    throw;
  }
}

void TVelIniFile::SaveToDisk() const {
  try {
    WriteFileSafely(TargetPath(), Compose());
  } catch (const EFileError& e) {
    throw EIniFileError(std::string("Cannot write ") + e.what());
  }
  // The new stamp keeps the next Refresh from rereading this write; stat follows links, so the
  // stamp describes the target file.
  m_stamp = StampOf(m_fileName);
}
