#include "search/FindInFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include "search/FileWriterPool.h"
#include "search/FolderWalk.h"
#include "text/HangulCode.h"
#include "text/HangulCodeDetect.h"
#include "text/CodePage.h"
#include "text/FileDescriptor.h"
#include "text/FileIO.h"

const char* const OpenWithChangesText = "저장하지 않은 변경이 있는 문서로 열려 있어 바꾸지 않았습니다.";
const char* const UnrepresentableText =
    "파일에 현재 코드 페이지로 나타낼 수 없는 문자가 있어 바꾸지 않았습니다.";

std::string ElapsedTimeText(double milliseconds) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.5g ms", milliseconds);
  return buffer;
}

std::vector<TSearchDocumentSnapshot> SnapshotDocuments(const ISearchDocuments& documents) {
  std::vector<TSearchDocumentSnapshot> result;
  for (int i = 0; i < documents.DocumentCount(); ++i) {
    TSearchDocumentSnapshot& doc = result.emplace_back();
    doc.Name = documents.DocumentName(i);
    doc.IsResultDocument = documents.IsResultDocument(i);
    if (doc.IsResultDocument) continue;
    const TVelEditorStrings& lines = documents.DocumentLines(i);
    doc.Lines.reserve(lines.Count());
    for (int l = 0; l < lines.Count(); ++l) doc.Lines.emplace_back(lines[l]);
  }
  return result;
}

TFindInFiles::TFindInFiles(TSearchParameters params, TSearchMode mode)
    : m_params(std::move(params)), m_mode(mode) {
  // only these three options mean anything here
  TVelFindOptions kept{afoMatchCase, afoWholeWord, afoRegular};
  m_params.Options = m_params.Options * kept;
}

bool TFindInFiles::Prepare() {
  if (m_matcher.Prepare(m_params.FindText, m_params.Options)) return true;
  m_summary.Error = m_matcher.ErrorText();
  Report(m_summary.Error);  // once for the run, not per file or line
  return false;
}

bool TFindInFiles::UseJohabFor(std::string_view text) {
  return UseJohab(m_params.Encoding == ateUnknown && DetectHangulCodeSampled(text) == aectJohab);
}

bool TFindInFiles::UseJohab(bool johab) {
  m_johab = false;
  if (!johab) return false;
  if (!m_johabPrepared) {
    // compiled once per run, on the first Johab file; the pattern was valid in Wansung
    m_johabPrepared = m_johabMatcher.Prepare(ConvertHangulCode(m_params.FindText, ToJohab), m_params.Options);
    m_johabReplace = ConvertHangulCode(m_params.ReplaceText, ToJohab);
  }
  m_johab = m_johabPrepared;
  return m_johab;
}

void TFindInFiles::Report(const std::string& text) {
  std::lock_guard lock(m_reportLock);  // the writer threads report too
  if (OnError) OnError(text);
}

void TFindInFiles::NoteEngineError() {
  // a run-time failure (a pattern that backtracks without end) is shown once per run
  if (!m_summary.Error.empty()) return;
  m_summary.Error = Matcher().ErrorText();
  Report(m_summary.Error);
}

void TFindInFiles::Run(const std::vector<TSearchDocumentSnapshot>& documents) {
  auto start = std::chrono::steady_clock::now();
  if (Prepare()) {
    if (m_params.InDirectory) RunFolder();
    else RunDocuments(documents);
  }
  m_summary.Cancelled = Cancelled();
  m_summary.ElapsedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void TFindInFiles::RunFolder() {
  if (m_params.FindText.empty()) return;
  std::unique_ptr<TFileWriterPool> writers;
  if (m_mode == asmReplace)
    writers = std::make_unique<TFileWriterPool>(4, [this](const std::string& text) { Report(text); });
  for (const std::string& name : m_params.ProtectedFiles) {
    struct stat st;
    if (stat(name.c_str(), &st) == 0) m_protected.emplace_back(st.st_dev, st.st_ino);
  }
  m_writers = writers.get();
  TFolderWalk walk(m_params.FileMasks, m_params.ExcludeDirs, m_params.IncludeSubDirs);
  walk.Cancel = Cancel;
  walk.OnPass = [this] { ++m_summary.Passes; };
  walk.OnFile = [this](const std::string& name) {
    try {
      m_summary.Total += m_mode == asmFind ? SearchFile(name) : ReplaceInFile(name);
    } catch (const EFileError& e) {
      Report(e.what());
    } catch (const std::exception& e) {
      // one file that cannot be handled (too large for memory, …) does not end the run
      Report(name + ": " + e.what());
    }
  };
  walk.Walk(m_params.Directory);
  if (writers) {
    writers->Wait();
    m_writers = nullptr;
    m_summary.FilesWithMatches -= m_failedFiles.exchange(0);
    m_summary.Total -= m_failedReplacements.exchange(0);
  }
}

void TFindInFiles::RunDocuments(const std::vector<TSearchDocumentSnapshot>& documents) {
  for (const TSearchDocumentSnapshot& doc : documents) {
    if (Cancelled()) return;
    ++m_summary.Passes;
    if (doc.IsResultDocument) continue;
    if (OnFileStarted) OnFileStarted(doc.Name);
    m_summary.Total += SearchLines(doc.Name, doc.Lines, static_cast<int>(doc.Lines.size()));
  }
}

static std::string_view LineAt(const TVelEditorStrings& lines, int i) { return lines[i]; }
static std::string_view LineAt(const std::vector<std::string>& lines, int i) { return lines[i]; }

template <typename Lines>
int TFindInFiles::SearchLines(const std::string& name, const Lines& lines, int count) {
  std::unique_ptr<TVelSearchResults> group;
  int matching = 0;
  for (int i = 0; i < count; ++i) {
    if (Cancelled()) break;
    std::string_view line = LineAt(lines, i);
    int length = 0;
    int pos = m_matcher.FindFirst(line, length);
    if (pos < 0) NoteEngineError();
    if (pos <= 0) continue;
    if (!group) {
      group = std::make_unique<TVelSearchResults>(name);
      group->SetFileLineCount(count);
    }
    group->Add({std::string(line), i + 1, pos, length});
    ++matching;
  }
  ++m_summary.FilesSearched;
  if (group) {
    ++m_summary.FilesWithMatches;
    if (OnResults) OnResults(std::move(group));
  }
  return matching;
}

template int TFindInFiles::SearchLines(const std::string&, const TVelEditorStrings&, int);
template int TFindInFiles::SearchLines(const std::string&, const std::vector<std::string>&, int);

namespace {

// Doubles a buffer, keeping its first `used` bytes.
void GrowBuffer(std::unique_ptr<char[]>& buffer, size_t& size, size_t used) {
  auto bigger = std::make_unique_for_overwrite<char[]>(size * 2);
  std::memcpy(bigger.get(), buffer.get(), used);
  buffer = std::move(bigger);
  size *= 2;
}

// Blocks of at most 255 bytes let the compiler count in byte-wide vector lanes.
size_t CountLineFeeds(const uint8_t* p, size_t n) {
  size_t total = 0;
  while (n > 0) {
    size_t k = n < 255 ? n : 255;
    uint8_t block = 0;
    for (size_t i = 0; i < k; ++i) block += p[i] == '\n';
    total += block;
    p += k;
    n -= k;
  }
  return total;
}

// Counts the lines of a text the way the line store splits it, in steps along the text.
class TLineCounter {
 public:
  TLineCounter(std::string_view text, bool hasCR) : m_text(text), m_hasCR(hasCR) {}
  // 0-based index of the line that starts at lineStart (a position after the last one asked).
  int LineAt(size_t lineStart) {
    m_line += Breaks(m_pos, lineStart);
    m_pos = lineStart;
    return m_line;
  }
  int TotalLines() {
    int lines = m_line + Breaks(m_pos, m_text.size());
    m_pos = m_text.size();
    m_line = lines;
    // a final break makes no empty line
    char last = m_text.empty() ? '\n' : m_text.back();
    return last == '\n' || last == '\r' ? lines : lines + 1;
  }

 private:
  int Breaks(size_t from, size_t to) const {
    const char* d = m_text.data();
    int n = 0;
    if (!m_hasCR) return static_cast<int>(CountLineFeeds(reinterpret_cast<const uint8_t*>(d) + from, to - from));
    for (size_t i = from; i < to; ++i)
      if (d[i] == '\n' || (d[i] == '\r' && (i + 1 >= m_text.size() || d[i + 1] != '\n'))) ++n;
    return n;
  }
  std::string_view m_text;
  bool m_hasCR;
  size_t m_pos = 0;
  int m_line = 0;
};

size_t LineStart(std::string_view text, size_t pos, size_t floor) {
  while (pos > floor && text[pos - 1] != '\n' && text[pos - 1] != '\r') --pos;
  return pos;
}

size_t LineEnd(std::string_view text, size_t pos, bool hasCR) {
  if (!hasCR) {
    const void* nl = std::memchr(text.data() + pos, '\n', text.size() - pos);
    return nl ? static_cast<const char*>(nl) - text.data() : text.size();
  }
  while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
  return pos;
}

size_t AfterBreak(std::string_view text, size_t end) {
  if (end >= text.size()) return text.size();
  return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
}

}  // namespace

std::string_view TFindInFiles::ReadIntoBuffer(TFileReader& reader) {
  // one byte more than the size, so a file read to its end needs no second buffer
  const size_t want = reader.SizeHint() + 1;
  if (want > m_bufferSize) {
    m_buffer = std::make_unique_for_overwrite<char[]>(want);
    m_bufferSize = want;
  }
  size_t got = 0;
  for (;;) {
    if (got == m_bufferSize) GrowBuffer(m_buffer, m_bufferSize, got);  // the file grew while we read it
    const size_t r = reader.Read(m_buffer.get() + got, m_bufferSize - got);
    if (r == 0) break;
    got += r;
  }
  return {m_buffer.get(), got};
}

bool TFindInFiles::IsOwnText(std::string_view data) const {
  if (m_params.Encoding == ateAnsi) return data.find('\0') == std::string_view::npos;
  if (m_params.Encoding != ateUnknown) return false;
  if (std::memchr(data.data(), 0, data.size())) return false;
  const auto* d = reinterpret_cast<const uint8_t*>(data.data());
  uint8_t high = 0;
  for (size_t i = 0; i < data.size(); ++i) high |= d[i];  // vectorised
  return !(high & 0x80) || TVelEditorStrings::DetectEncoding(data) == ateAnsi;
}

void TFindInFiles::SearchPiece(const std::string& name, std::string_view text, TFileHits& hits) {
  const bool hasCR = text.find('\r') != std::string_view::npos;
  TLineCounter counter(text, hasCR);
  Matcher().SetCandidateText(text);
  size_t pos = 0;
  while (!Cancelled()) {
    size_t hit = Matcher().NextCandidate(text, pos);
    if (hit == std::string_view::npos) break;
    size_t start = LineStart(text, hit, pos), end = LineEnd(text, hit, hasCR);
    std::string_view line(text.data() + start, end - start);
    int length = 0;
    int found = Matcher().FindFirst(line, length);
    if (found < 0) NoteEngineError();
    if (found > 0) {
      if (!hits.Group) hits.Group = std::make_unique<TVelSearchResults>(name);
      // Johab converts pair for pair, so positions in the shown line stay right
      hits.Group->Add({m_johab ? ConvertHangulCode(line, ToWansung) : std::string(line),
                       hits.Lines + counter.LineAt(start) + 1, found, length});
      ++hits.Matching;
    }
    pos = AfterBreak(text, end);
  }
  hits.Lines += counter.TotalLines();
}

int TFindInFiles::FinishFile(TFileHits& hits) {
  ++m_summary.FilesSearched;
  if (hits.Group) {
    hits.Group->SetFileLineCount(hits.Lines);
    ++m_summary.FilesWithMatches;
    if (OnResults) OnResults(std::move(hits.Group));
  }
  return hits.Matching;
}

int TFindInFiles::SearchText(const std::string& name, std::string_view text) {
  TFileHits hits;
  SearchPiece(name, text, hits);
  return FinishFile(hits);
}

namespace {

// The end of the whole lines in a block: after its last line break, where a CR as the block's
// last byte still waits for the LF that may follow it. 0 when no line ends in the block.
size_t WholeLinesEnd(const char* data, size_t n) {
  size_t i = n > 0 && data[n - 1] == '\r' ? n - 1 : n;
  while (i > 0 && data[i - 1] != '\n' && data[i - 1] != '\r') --i;
  return i;
}

bool HasHighByte(std::string_view text) {
  const auto* d = reinterpret_cast<const uint8_t*>(text.data());
  uint8_t high = 0;
  for (size_t i = 0; i < text.size(); ++i) high |= d[i];  // vectorised
  return high & 0x80;
}

}  // namespace

int TFindInFiles::SearchFileInBlocks(const std::string& name, TFileReader& reader) {
  // Whether the file is its own text is known only from all of it; each block decides as far as
  // it can, and the first doubt sends the file back to be read whole.
  if (m_params.Encoding != ateUnknown && m_params.Encoding != ateAnsi) return -1;
  bool ansiKnown = m_params.Encoding == ateAnsi;
  if (!ansiKnown) {
    char head[3];
    const TVelTextEncoding marked = TVelEditorStrings::DetectEncoding({head, reader.ReadAt(head, sizeof head, 0)});
    if (marked != ateAnsi && marked != ateUTF8NoBOM) return -1;
  }
  UseJohab(m_params.Encoding == ateUnknown && DetectHangulCodeSampled(reader) == aectJohab);
  if (m_bufferSize < m_blockSize) {
    m_buffer = std::make_unique_for_overwrite<char[]>(m_blockSize);
    m_bufferSize = m_blockSize;
  }
  TFileHits hits;
  size_t held = 0;  // the start of a line whose end is not read yet
  for (bool atEnd = false; !atEnd && !Cancelled();) {
    if (held == m_bufferSize) GrowBuffer(m_buffer, m_bufferSize, held);  // a line longer than the buffer
    const size_t got = reader.Read(m_buffer.get() + held, m_bufferSize - held);
    atEnd = got == 0;
    const size_t have = held + got;
    const size_t cut = atEnd ? have : WholeLinesEnd(m_buffer.get(), have);
    const std::string_view piece(m_buffer.get(), cut);
    if (std::memchr(piece.data(), 0, piece.size())) return -1;  // NUL bytes are turned into blanks first
    // Lines end at ASCII bytes, so the file is valid UTF-8 only if every piece is: one piece with
    // a high byte that is not settles it as code-page text.
    if (!ansiKnown && HasHighByte(piece)) {
      if (TVelEditorStrings::ReadsAsUtf8(piece)) return -1;
      ansiKnown = true;
    }
    if (!piece.empty()) SearchPiece(name, piece, hits);
    held = have - cut;
    std::memmove(m_buffer.get(), m_buffer.get() + cut, held);
  }
  return FinishFile(hits);
}

int TFindInFiles::SearchFile(const std::string& fileName) {
  if (OnFileStarted) OnFileStarted(fileName);
  if (m_params.FindText.empty()) return 0;
  std::string_view data;
  try {
    bool exists = true;
    TFileReader reader(fileName, &exists);
    if (!exists) return 0;
    if (reader.SizeHint() > m_blockSize) {
      const int found = SearchFileInBlocks(fileName, reader);
      if (found >= 0) return found;
      reader.Rewind();
    }
    data = ReadIntoBuffer(reader);
  } catch (const EFileError&) {
    return 0;  // unreadable or locked files are skipped without a message
  }
  if (IsOwnText(data)) {
    UseJohabFor(data);
    return SearchText(fileName, data);
  }
  TVelEditorStrings lines;
  lines.SetEncoding(m_params.Encoding);
  lines.LoadFromBuffer(std::string(data));
  return SearchLines(fileName, lines, lines.Count());
}

bool TFindInFiles::MakeWritable(const std::string& fileName) {
  // read-only means the owner's write bit is off, whoever runs the search
  struct stat st;
  if (stat(fileName.c_str(), &st) != 0 || (st.st_mode & S_IWUSR)) return true;
  if (!OnAskReadOnly || !OnAskReadOnly(fileName)) return false;
  std::error_code ec;
  std::filesystem::permissions(fileName, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, ec);
  if (ec) {
    Report(fileName + ": " + ec.message());
    return false;
  }
  return true;
}

bool TFindInFiles::WriteBackup(const std::string& fileName, std::string_view original) {
  std::string backup = BackupFileName(fileName, m_params.BackupMode, m_params.BackupFolder);
  if (backup.empty()) return true;
  try {
    if (!m_params.BackupFolder.empty()) std::filesystem::create_directories(m_params.BackupFolder);
    // Made with the original's mode from the start, from the bytes the replacement read.
    WriteFileSafely(backup, original, TWriteOptions{fileName});
    return true;
  } catch (const std::exception& e) {
    // without its backup the file is not changed
    Report(e.what());
    return false;
  }
}

namespace {

struct RawLine {
  size_t start, end, breakEnd;  // content [start, end), its line break [end, breakEnd)
};

// The lines of the file's bytes, split where the line store splits them (CR, LF, CR LF; a
// final break makes no empty line), in units of one byte or of one UTF-16 code unit.
std::vector<RawLine> SplitRaw(const std::string& data, TVelTextEncoding enc, size_t& bodyStart) {
  const bool wide = enc == ateUnicodeLE || enc == ateUnicodeBE;
  const size_t unit = wide ? 2 : 1;
  auto startsWith = [&](std::string_view mark) { return std::string_view(data).substr(0, mark.size()) == mark; };
  bodyStart = enc == ateUnicodeLE && startsWith("\xFF\xFE")   ? 2
              : enc == ateUnicodeBE && startsWith("\xFE\xFF") ? 2
              : (enc == ateUTF8 || enc == ateUTF8NoBOM) && startsWith("\xEF\xBB\xBF") ? 3
                                                                                     : 0;
  auto at = [&](size_t i) -> unsigned {
    if (!wide) return static_cast<uint8_t>(data[i]);
    uint8_t a = data[i], b = data[i + 1];
    return enc == ateUnicodeLE ? a | b << 8 : b | a << 8;
  };
  const size_t end = bodyStart + (data.size() - bodyStart) / unit * unit;
  std::vector<RawLine> lines;
  size_t p = bodyStart;
  while (p < end) {
    size_t s = p;
    while (p < end && at(p) != '\r' && at(p) != '\n') p += unit;
    size_t e = p;
    if (p < end) p += at(p) == '\r' && p + unit < end && at(p + unit) == '\n' ? 2 * unit : unit;
    lines.push_back({s, e, p});
  }
  return lines;
}

void AppendEncoded(std::string& out, std::string_view line, TVelTextEncoding enc) {
  const CodePage& cp = CodePage::Ansi();
  switch (enc) {
    case ateUTF8:
    case ateUTF8NoBOM:
      out += cp.ToUtf8(line);
      break;
    case ateUnicodeLE:
    case ateUnicodeBE:
      for (char16_t c : cp.ToWide(line)) {
        char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        if (enc == ateUnicodeLE) out += {lo, hi};
        else out += {hi, lo};
      }
      break;
    default:
      out += line;
  }
}

}  // namespace

// The original bytes with only the changed lines re-encoded, so line breaks (mixed ones too),
// a missing final break, NUL bytes and everything else the user did not ask to change stay.
bool SpliceChangedLines(const std::string& original, TVelTextEncoding encoding, const TVelEditorStrings& lines,
                        const std::vector<bool>& changed, std::string& out) {
  size_t bodyStart = 0;
  std::vector<RawLine> raw = SplitRaw(original, encoding, bodyStart);
  if (static_cast<int>(raw.size()) != lines.Count()) return false;
  out.clear();
  out.reserve(original.size() + original.size() / 8);
  out.append(original, 0, bodyStart);
  for (size_t i = 0; i < raw.size(); ++i) {
    if (changed[i]) AppendEncoded(out, lines[static_cast<int>(i)], encoding);
    else out.append(original, raw[i].start, raw[i].end - raw[i].start);
    out.append(original, raw[i].end, raw[i].breakEnd - raw[i].end);
  }
  out.append(original, raw.empty() ? bodyStart : raw.back().breakEnd, std::string::npos);  // an odd last byte
  return true;
}

int TFindInFiles::ReplaceText(std::string_view text, std::string& out) {
  const bool hasCR = text.find('\r') != std::string_view::npos;
  Matcher().SetCandidateText(text);
  int sum = 0;
  size_t pos = 0, copied = 0;
  std::string newLine;
  while (!Cancelled()) {
    size_t hit = Matcher().NextCandidate(text, pos);
    if (hit == std::string_view::npos) break;
    size_t start = LineStart(text, hit, pos), end = LineEnd(text, hit, hasCR);
    int n = Matcher().ReplaceAll(std::string_view(text.data() + start, end - start), ReplaceTextFor(), newLine);
    if (n < 0) NoteEngineError();
    if (n > 0) {
      if (sum == 0) out.reserve(text.size() + text.size() / 8);
      out.append(text.substr(copied, start - copied));
      out += newLine;
      copied = end;
      sum += n;
    }
    pos = AfterBreak(text, end);
  }
  if (sum > 0) out.append(text.substr(copied));
  return sum;
}

int TFindInFiles::ReplaceInLineStore(const std::string& fileName, std::string_view original, std::string& out) {
  TVelEditorStrings lines;
  lines.SetEncoding(m_params.Encoding);
  lines.SetConvertNullToSpace(false);  // NUL bytes are the user's data
  lines.LoadFromBuffer(std::string(original));
  int sum = 0;
  std::string newText;
  std::vector<bool> changed(lines.Count());
  for (int i = 0; i < lines.Count(); ++i) {
    // a cancel keeps the lines done so far; the file is still written
    if (Cancelled()) break;
    int n = m_matcher.ReplaceAll(lines[i], m_params.ReplaceText, newText);
    if (n < 0) NoteEngineError();
    if (n <= 0) continue;
    lines.SetStrings(i, newText);
    changed[i] = true;
    sum += n;
  }
  if (sum == 0) return 0;
  if (lines.HasUnrepresentableChars()) {
    // writing it back would turn the characters the code page cannot hold into '?'
    Report(fileName + ": " + UnrepresentableText);
    return 0;
  }
  if (!SpliceChangedLines(std::string(original), lines.Encoding(), lines, changed, out)) out = lines.EncodeText();
  return sum;
}

int TFindInFiles::ReplaceInFile(const std::string& fileName) {
  if (OnFileStarted) OnFileStarted(fileName);
  if (m_params.FindText.empty()) return 0;
  struct stat st;
  if (!m_protected.empty() && stat(fileName.c_str(), &st) == 0 &&
      std::find(m_protected.begin(), m_protected.end(), std::pair<unsigned long, unsigned long>(st.st_dev, st.st_ino)) !=
          m_protected.end()) {
    Report(fileName + ": " + OpenWithChangesText);
    return 0;
  }
  auto original = std::make_shared<TFileBytes>();
  try {
    bool exists = true;
    *original = ReadFileBytes(fileName, &exists);
    if (!exists) return 0;
  } catch (const EFileError&) {
    return 0;
  }
  ++m_summary.FilesSearched;
  auto data = std::make_shared<std::string>();
  std::string_view text = original->View();
  const bool own = IsOwnText(text);
  if (own) UseJohabFor(text);
  int sum = own ? ReplaceText(text, *data) : ReplaceInLineStore(fileName, text, *data);
  if (sum == 0 || !MakeWritable(fileName)) return 0;
  ++m_summary.FilesWithMatches;
  if (m_writers) {
    m_writers->Post([this, fileName, original, data, sum] { WriteReplaced(fileName, original->View(), *data, sum); });
  } else {
    WriteReplaced(fileName, text, *data, sum);
  }
  return sum;
}

// Counted as changed when queued; a failure takes the file back out of the counts.
void TFindInFiles::WriteReplaced(const std::string& fileName, std::string_view original, const std::string& data,
                                 int count) {
  bool written = WriteBackup(fileName, original);
  if (written) {
    try {
      WriteFileSafely(fileName, data);
    } catch (const std::exception& e) {
      Report(e.what());
      written = false;
    }
  }
  if (!written) {
    ++m_failedFiles;
    m_failedReplacements += count;
  }
}

TSearchSummary ReplaceInOpenDocuments(const TSearchParameters& params, ISearchDocuments& documents) {
  TSearchSummary summary;
  auto start = std::chrono::steady_clock::now();
  TSearchMatcher matcher;
  if (!matcher.Prepare(params.FindText, params.Options * TVelFindOptions{afoMatchCase, afoWholeWord, afoRegular})) {
    summary.Error = matcher.ErrorText();  // reported once, before any document changes
    return summary;
  }
  for (int i = 0; i < documents.DocumentCount(); ++i) {
    ++summary.Passes;
    if (documents.IsResultDocument(i) || params.FindText.empty()) continue;
    int n = documents.ReplaceInDocument(i, params.FindText, params.ReplaceText, params.Options);
    if (n > 0) {
      ++summary.FilesWithMatches;
      summary.Total += n;
    }
  }
  summary.ElapsedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return summary;
}
