#include "search/FindInFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "search/FolderWalk.h"
#include "text/CodePage.h"
#include "text/FileIO.h"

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

void TFindInFiles::Report(const std::string& text) {
  if (OnError) OnError(text);
}

void TFindInFiles::NoteEngineError() {
  // a run-time failure (a pattern that backtracks without end) is shown once per run
  if (!m_summary.Error.empty()) return;
  m_summary.Error = m_matcher.ErrorText();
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
  TFolderWalk walk(m_params.FileMasks, m_params.ExcludeDirs, m_params.IncludeSubDirs);
  walk.Cancel = Cancel;
  walk.OnPass = [this] { ++m_summary.Passes; };
  walk.OnFile = [this](const std::string& name) {
    int n = m_mode == asmFind ? SearchFile(name) : ReplaceInFile(name);
    m_summary.Total += n;
  };
  walk.Walk(m_params.Directory);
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

int TFindInFiles::SearchFile(const std::string& fileName) {
  if (OnFileStarted) OnFileStarted(fileName);
  if (m_params.FindText.empty()) return 0;
  TVelEditorStrings lines;
  try {
    bool exists = true;
    std::string data = ReadWholeFile(fileName, &exists);
    if (!exists) return 0;
    lines.SetEncoding(m_params.Encoding);
    lines.LoadFromBuffer(std::move(data));
  } catch (const EFileError&) {
    return 0;  // unreadable or locked files are skipped without a message
  }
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

bool TFindInFiles::WriteBackup(const std::string& fileName, const std::string& original) {
  std::string backup = BackupFileName(fileName, m_params.BackupMode, m_params.BackupFolder);
  if (backup.empty()) return true;
  try {
    if (!m_params.BackupFolder.empty()) std::filesystem::create_directories(m_params.BackupFolder);
    WriteFileSafely(backup, original);
    struct stat st;
    if (stat(fileName.c_str(), &st) == 0) chmod(backup.c_str(), st.st_mode & 07777);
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

int TFindInFiles::ReplaceInFile(const std::string& fileName) {
  if (OnFileStarted) OnFileStarted(fileName);
  if (m_params.FindText.empty()) return 0;
  std::string original;
  TVelEditorStrings lines;
  try {
    bool exists = true;
    original = ReadWholeFile(fileName, &exists);
    if (!exists) return 0;
    lines.SetEncoding(m_params.Encoding);
    lines.SetConvertNullToSpace(false);  // NUL bytes are the user's data
    lines.LoadFromBuffer(original);
  } catch (const EFileError&) {
    return 0;
  }
  ++m_summary.FilesSearched;
  int sum = 0;
  std::string newText;
  std::vector<bool> changed(lines.Count());
  for (int i = 0; i < lines.Count(); ++i) {
    // a cancel keeps the lines done so far; the file is still written below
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
  if (!MakeWritable(fileName) || !WriteBackup(fileName, original)) return 0;
  try {
    std::string data;
    if (!SpliceChangedLines(original, lines.Encoding(), lines, changed, data)) data = lines.EncodeText();
    WriteFileSafely(fileName, data);
  } catch (const EFileError& e) {
    Report(e.what());
    return 0;  // not written, so not counted
  }
  ++m_summary.FilesWithMatches;
  return sum;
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
