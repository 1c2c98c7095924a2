/*
 * Writes and checks recovery files. FormatRecoveryHeader writes the magic line with the version,
 * one Key=Value line per field and a blank line; the text follows, then "End=", eight lowercase
 * hex digits of a zlib CRC-32 over header and text, and LF. WriteRecoveryFile streams these
 * through WriteFileSafely and computes the CRC as pieces go out. InspectRecoveryFile reads up to
 * 64 KiB for the header and checks the rest chunk by chunk; LoadRecoveredText checks the whole
 * file in memory; ReadRecoveryPreview reads just the header and the start of the text.
 * ParseHeader, used by all three, sorts failures into foreign, newer, damaged or truncated.
 */
#include "recovery/RecoveryFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <vector>

#include "text/FileIO.h"
#include "text/TextSnapshot.h"

const std::string_view RecoveryFileExtension = ".qer";

namespace {

constexpr std::string_view Magic = "QuorEdit recovery ";
constexpr int Version = 1;
constexpr std::string_view TrailerKey = "End=";
// 13 bytes.
constexpr size_t TrailerSize = 4 + 8 + 1;  // "End=" + eight hexadecimal digits + LF
// A header never comes near this: the longest part is a path.
constexpr size_t MaxHeader = 64 * 1024;
// InspectRecoveryFile reads the header into a buffer of this size, so it must be at least
// MaxHeader.
constexpr size_t ReadChunk = size_t{1} << 20;

// Chains the CRC: pass 0 to start and the last result to continue over further bytes.
std::uint32_t Crc(std::uint32_t crc, std::string_view bytes) {
  while (!bytes.empty()) {
    // crc32 takes a uInt length, so very long inputs go through in 1 GiB pieces.
    const size_t n = std::min<size_t>(bytes.size(), 1u << 30);
    crc = static_cast<std::uint32_t>(::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n)));
    bytes.remove_prefix(n);
  }
  return crc;
}

// Lowercase and zero-padded: 0x1A2B gives "00001a2b".
std::string Hex8(std::uint32_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = digits[value & 15];
  return text;
}

// Names may hold any byte but the header is one line per key.
std::string Escape(std::string_view text) {
  // Backslash is doubled first, so "a\b" becomes "a\\b" and an escaped "\n" cannot be mistaken for
  // a name's own backslash followed by n.
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// A lone trailing backslash or an unknown escape fails, which ParseHeader reports as damage.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

// The whole text must parse: "12x", "" and "+5" fail, while a leading minus is taken for signed
// types.
template <typename T>
bool Number(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Accepts only 0 through last's number, e.g. anything above albMac's value for LineBreaks.
template <typename E>
bool Enum(std::string_view text, int last, E& value) {
  int n = 0;
  if (!Number(text, n) || n < 0 || n > last) return false;
  value = static_cast<E>(n);
  return true;
}

// Any value other than rkUntitled or rkFtp is written as "file".
const char* KindName(TRecoveryKind kind) { return kind == rkUntitled ? "untitled" : kind == rkFtp ? "ftp" : "file"; }

bool ParseKind(std::string_view text, TRecoveryKind& kind) {
  for (TRecoveryKind k : {rkFile, rkUntitled, rkFtp})
    if (text == KindName(k)) {
      kind = k;
      return true;
    }
  return false;
}

// All eleven keys must be present; other keys are ignored. The text length goes to length, not
// into the header.
bool ParseFields(const std::map<std::string_view, std::string_view>& fields, TRecoveryHeader& h, std::uint64_t& length) {
  auto get = [&](const char* key, std::string_view& value) {
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    value = it->second;
    return true;
  };
  std::string_view name, kind, enc, brk, code, lossy, caret, top, time, owner, len;
  if (!get("Name", name) || !get("Kind", kind) || !get("Encoding", enc) || !get("LineBreaks", brk) ||
      !get("HangulCode", code) || !get("Lossy", lossy) || !get("Caret", caret) || !get("TopLine", top) ||
      !get("Time", time) || !get("Instance", owner) || !get("Length", len))
    return false;
  if (lossy != "0" && lossy != "1") return false;
  h.Lossy = lossy == "1";
  // The caret is split at the first comma: "3,7" gives X 3 and Y 7, and a second comma makes Y
  // fail to parse.
  const size_t comma = caret.find(',');
  if (comma == std::string_view::npos) return false;
  return Unescape(name, h.Name) && ParseKind(kind, h.Kind) && Enum(enc, ateUTF8NoBOM, h.Encoding) &&
         Enum(brk, albMac, h.LineBreaks) && Enum(code, aectJohab, h.HangulCode) &&
         Number(caret.substr(0, comma), h.CaretX) && Number(caret.substr(comma + 1), h.CaretY) &&
         Number(top, h.TopLine) && Number(time, h.Time) && Unescape(owner, h.Instance) && Number(len, length);
}

// Reads the header at the start of head; sets the problem, or the header and the text's place.
void ParseHeader(std::string_view head, TRecoveryInfo& info) {
  // The file name must be set and FileSize must already hold the file's size, since the last check
  // compares against it.
  const size_t firstEnd = head.find('\n');
  const std::string_view first = head.substr(0, firstEnd);
  if (first.substr(0, Magic.size()) != Magic || firstEnd == std::string_view::npos) {
    // A head that is a prefix of the magic and shorter than magic plus two bytes is a file cut
    // short, e.g. one holding only "QuorEdit rec"; anything else without the magic is foreign.
    info.Problem = head.size() < Magic.size() + 2 && Magic.substr(0, head.size()) == head ? rpTruncated : rpForeign;
    return;
  }
  int version = 0;
  // The rest of the first line must be a whole positive number.
  if (!Number(first.substr(Magic.size()), version) || version < 1) {
    info.Problem = rpForeign;
    return;
  }
  if (version > Version) {
    info.Problem = rpNewerVersion;
    return;
  }
  // The header ends at the first blank line; if none is found, a head shorter than MaxHeader means
  // the file ended early, while a full 64 KiB without one means damage.
  const size_t end = head.find("\n\n", firstEnd);
  if (end == std::string_view::npos) {
    info.Problem = head.size() < MaxHeader ? rpTruncated : rpDamaged;
    return;
  }
  std::map<std::string_view, std::string_view> fields;
  // Covers every line after the first up to the one ending where the blank line begins; the key
  // runs to the first '=', so values may hold '='. A line without '=' or a repeated key is damage.
  for (size_t at = firstEnd + 1; at < end + 1;) {
    const size_t lineEnd = head.find('\n', at);
    const std::string_view line = head.substr(at, lineEnd - at);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !fields.emplace(line.substr(0, eq), line.substr(eq + 1)).second) {
      info.Problem = rpDamaged;
      return;
    }
    at = lineEnd + 1;
  }
  std::uint64_t length = 0;
  if (!ParseFields(fields, info.Header, length)) {
    info.Problem = rpDamaged;
    return;
  }
  // The text begins after the two LF bytes that end the header.
  info.TextOffset = end + 2;
  info.TextLength = length;
  // The size must match exactly: a 200-byte header and Length=1000 need 1213 bytes, and both
  // shorter and longer files count as truncated.
  if (info.FileSize != info.TextOffset + length + TrailerSize) info.Problem = rpTruncated;
}

bool TrailerMatches(std::string_view trailer, std::uint32_t crc) {
  // The hex digits are compared as text, so uppercase digits do not match.
  return trailer.size() == TrailerSize && trailer.substr(0, TrailerKey.size()) == TrailerKey &&
         trailer.substr(TrailerKey.size(), 8) == Hex8(crc) && trailer.back() == '\n';
}

const char* ProblemText(TRecoveryProblem problem) {
  switch (problem) {
    case rpForeign: return "not a recovery file";
    case rpNewerVersion: return "a recovery file of a newer version";
    case rpDamaged: return "the recovery file is damaged";
    case rpTruncated: return "the recovery file is incomplete";
    default: return "the recovery file cannot be read";
  }
}

}  // namespace

// Enumerations are written as numbers, matching what ParseFields reads back.
std::string FormatRecoveryHeader(const TRecoveryHeader& h, std::uint64_t textLength) {
  std::string text(Magic);
  text += std::to_string(Version) + "\n";
  text += "Name=" + Escape(h.Name) + "\n";
  text += std::string("Kind=") + KindName(h.Kind) + "\n";
  text += "Encoding=" + std::to_string(static_cast<int>(h.Encoding)) + "\n";
  text += "LineBreaks=" + std::to_string(static_cast<int>(h.LineBreaks)) + "\n";
  text += "HangulCode=" + std::to_string(static_cast<int>(h.HangulCode)) + "\n";
  text += std::string("Lossy=") + (h.Lossy ? "1" : "0") + "\n";
  text += "Caret=" + std::to_string(h.CaretX) + "," + std::to_string(h.CaretY) + "\n";
  text += "TopLine=" + std::to_string(h.TopLine) + "\n";
  text += "Time=" + std::to_string(h.Time) + "\n";
  text += "Instance=" + Escape(h.Instance) + "\n";
  text += "Length=" + std::to_string(textLength) + "\n\n";
  return text;
}

void WriteRecoveryFile(const std::string& fileName, const TRecoveryHeader& header, const TTextSnapshot& text) {
  // Made private before the first byte: the safe save keeps an existing file's mode, and the
  // new file does not have to pass through the process-wide umask from this thread.
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const bool created = fd >= 0;
  // Only created remembers that this call made the file; WriteFileSafely does all writing.
  if (created) ::close(fd);
  try {
    WriteFileSafely(fileName, [&](const TByteSink& sink) {
      // The Length written here must equal the bytes WriteTo emits, or inspection reports the file
      // as truncated.
      const std::string head = FormatRecoveryHeader(header, text.Size());
      std::uint32_t crc = Crc(0, head);
      sink(head);
      text.WriteTo([&](std::string_view piece) {
        crc = Crc(crc, piece);
        sink(piece);
      });
      sink(std::string(TrailerKey) + Hex8(crc) + "\n");
    });
  } catch (...) {
    if (created) ::unlink(fileName.c_str());  // only the empty file made above
    throw;
  }
}

TRecoveryInfo InspectRecoveryFile(const std::string& fileName) {
  TRecoveryInfo info;
  info.FileName = fileName;
  try {
    TFileReader reader(fileName);
    // ParseHeader checks the declared lengths against this size.
    info.FileSize = reader.SizeHint();
    std::vector<char> chunk(ReadChunk);
    size_t have = 0;
    // Reads until MaxHeader bytes, the file's size or its end; a read may bring more than
    // MaxHeader, and the extra bytes stay in chunk for the checksum loop.
    while (have < std::min(info.FileSize, std::uint64_t{MaxHeader})) {
      const size_t got = reader.Read(chunk.data() + have, chunk.size() - have);
      if (got == 0) break;
      have += got;
    }
    // Only the first MaxHeader bytes are searched for the header.
    ParseHeader(std::string_view(chunk.data(), std::min(have, MaxHeader)), info);
    if (!info.Readable()) return info;
    // Checksum over header and text, read a chunk at a time; the trailer follows.
    const std::uint64_t covered = info.TextOffset + info.TextLength;
    std::uint64_t done = 0;
    std::uint32_t crc = 0;
    std::string trailer;
    for (;;) {
      // Bytes of each buffer up to covered go into the CRC and the rest to the trailer: with
      // covered 1500 and 1513 bytes read, 1500 are summed and 13 become the trailer.
      const size_t forCrc = static_cast<size_t>(std::min<std::uint64_t>(have, covered - done));
      crc = Crc(crc, std::string_view(chunk.data(), forCrc));
      done += forCrc;
      trailer.append(chunk.data() + forCrc, have - forCrc);
      // More than 13 trailing bytes means the file is longer than declared; reading stops and the
      // file is reported truncated.
      if (trailer.size() > TrailerSize) break;
      have = reader.Read(chunk.data(), chunk.size());
      if (have == 0) break;
    }
    // A short file leaves done below covered or the trailer under 13 bytes.
    if (done != covered || trailer.size() != TrailerSize) info.Problem = rpTruncated;
    else if (!TrailerMatches(trailer, crc)) info.Problem = rpDamaged;
  } catch (const EFileError& e) {
    info.Problem = rpUnreadable;
    info.Reason = e.Reason();
  }
  return info;
}

TRecoveredText LoadRecoveredText(const std::string& fileName, TRecoveryHeader* header) {
  // The whole file is read into memory.
  TFileBytes bytes = ReadFileBytes(fileName);
  TRecoveryInfo info;
  // The size comes from the bytes just read, so a file that changed since inspection is measured
  // as it is now.
  info.FileSize = bytes.Size;
  ParseHeader(bytes.View().substr(0, MaxHeader), info);
  if (info.Readable()) {
    const std::string_view all = bytes.View();
    const size_t covered = static_cast<size_t>(info.TextOffset + info.TextLength);
    // The size check has passed, so the bytes after covered are exactly the 13 trailer bytes.
    if (!TrailerMatches(all.substr(covered), Crc(0, all.substr(0, covered)))) info.Problem = rpDamaged;
  }
  if (!info.Readable()) throw EFileError(fileName, ProblemText(info.Problem));
  if (header) *header = info.Header;
  TRecoveredText text;
  // The buffer is moved, and the text's place is kept as an offset and length into it.
  text.Data = std::move(bytes.Data);
  text.Offset = static_cast<size_t>(info.TextOffset);
  text.Length = static_cast<size_t>(info.TextLength);
  return text;
}

std::string ReadRecoveryPreview(const TRecoveryInfo& info, size_t maxBytes) {
  if (!info.Readable()) return {};
  try {
    TFileReader reader(info.FileName);
    // The header plus up to maxBytes of text, never beyond the file: offset 200, length 50 and
    // maxBytes 4096 give 250.
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(info.TextOffset + std::min<std::uint64_t>(maxBytes, info.TextLength), info.FileSize));
    std::string bytes(want, '\0');
    size_t have = 0;
    while (have < want) {
      const size_t got = reader.Read(bytes.data() + have, want - have);
      if (got == 0) break;
      have += got;
    }
    bytes.resize(have);
    // Empty when the file ended before the text began.
    return have > info.TextOffset ? bytes.substr(static_cast<size_t>(info.TextOffset)) : std::string();
  } catch (const EFileError&) {
    return {};
  }
}
