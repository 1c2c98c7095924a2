#include "text/HangulCodeDetect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>

#include "text/CodePage.h"
#include "text/FileDescriptor.h"
#include "text/FileIO.h"

namespace {

constexpr int SyllableCount = 11172;  // U+AC00..U+D7A3

// The 2,350 syllables of KS X 1001 (Wansung rows 0xB0..0xC8), by syllable index.
const std::bitset<SyllableCount>& CommonSyllables() {
  static const std::bitset<SyllableCount> set = [] {
    std::bitset<SyllableCount> s;
    const CodePage& cp949 = CodePage::Get(949);
    for (int row = 0xB0; row <= 0xC8; ++row)
      for (int col = 0xA1; col <= 0xFE; ++col) {
        const char pair[2] = {static_cast<char>(row), static_cast<char>(col)};
        const std::u16string w = cp949.ToWide(std::string_view(pair, 2));
        if (w.size() == 1 && w[0] >= 0xAC00 && w[0] <= 0xD7A3) s.set(w[0] - 0xAC00);
      }
    return s;
  }();
  return set;
}

bool InRange(uint8_t b, uint8_t lo, uint8_t hi) { return b >= lo && b <= hi; }

// Wansung as CP949 reads it: KS X 1001 in rows 0xA1..0xFE with trails 0xA1..0xFE, and the
// extension syllables before and beside it (lead 0x81..0xC6, trails 0x41..0x5A, 0x61..0x7A,
// 0x81..0xFE).
void ReadWansungPair(uint8_t lead, uint8_t trail, THangulReading& r) {
  const bool ksTrail = InRange(trail, 0xA1, 0xFE);
  if (ksTrail && InRange(lead, 0xB0, 0xC8)) ++r.Common;
  else if (ksTrail && InRange(lead, 0xCA, 0xFD)) ++r.HanJa;
  else if (ksTrail && InRange(lead, 0xA1, 0xAF)) ++r.Symbols;
  else if (InRange(lead, 0x81, 0xC6) &&
           (InRange(trail, 0x41, 0x5A) || InRange(trail, 0x61, 0x7A) || InRange(trail, 0x81, 0xFE)))
    ++r.Rare;
  else
    ++r.Invalid;
}

bool JohabTrail(uint8_t b) { return InRange(b, 0x41, 0x7E) || InRange(b, 0x81, 0xFE); }

// A Johab Hangul code: 1 bit set, then five bits each of initial, medial and final; a fill
// value stands for an absent part.
void ReadJohabHangul(uint16_t code, THangulReading& r) {
  // medial code -> vowel index (0..20), -1 for fill, -2 for undefined
  static const int8_t Medial[32] = {-2, -2, -1, 0,  1,  2,  3,  4,  -2, -2, 5,  6,  7,  8,  9,  10,
                                    -2, -2, 11, 12, 13, 14, 15, 16, -2, -2, 17, 18, 19, 20, -2, -2};
  // final code -> final index (0 = none, 1..27), -2 for undefined
  static const int8_t Final[32] = {-2, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                   15, 16, -2, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, -2, -2};
  const int initial = (code >> 10) & 0x1F, medial = Medial[(code >> 5) & 0x1F], final = Final[code & 0x1F];
  if (initial < 1 || initial > 20 || medial == -2 || final == -2) {
    ++r.Invalid;
    return;
  }
  if (initial == 1 || medial == -1) {  // a lone jamo or a part-built syllable
    ++r.Rare;
    return;
  }
  const int index = ((initial - 2) * 21 + medial) * 28 + final;
  if (CommonSyllables().test(static_cast<size_t>(index))) ++r.Common;
  else ++r.Rare;
}

void ReadJohabPair(uint8_t lead, uint8_t trail, THangulReading& r) {
  if (!JohabTrail(trail) && !(lead >= 0xD8 && InRange(trail, 0x31, 0x40))) {
    ++r.Invalid;
    return;
  }
  if (InRange(lead, 0x84, 0xD3)) ReadJohabHangul(static_cast<uint16_t>(lead << 8 | trail), r);
  else if (InRange(lead, 0xD9, 0xDE)) ++r.Symbols;
  else if (InRange(lead, 0xE0, 0xF9)) ++r.HanJa;
  else ++r.Invalid;
}

// Steps over the text as one code reads it; a byte above 0x7F starts a pair unless it ends
// the data or what follows cannot be its trail.
template <typename Pair>
void Read(std::string_view data, THangulReading& r, Pair readPair) {
  const auto* d = reinterpret_cast<const uint8_t*>(data.data());
  const size_t n = data.size();
  for (size_t i = 0; i < n;) {
    if (d[i] < 0x80) {
      ++i;
      continue;
    }
    if (i + 1 >= n || d[i + 1] < 0x31 || d[i + 1] == 0x7F) {
      ++r.Invalid;
      ++i;
      continue;
    }
    readPair(d[i], d[i + 1], r);
    i += 2;
  }
}

// Fewer common syllables than this is too little to leave Wansung for.
constexpr int MinJohabSyllables = 4;
// How well the Johab reading must score on its own (ordinary Johab text scores near 1; random
// bytes, which Johab's wide trail range often reads as syllables, score far lower), and how much
// better than the Wansung reading.
constexpr double MinJohabScore = 0.6;
constexpr double MinScoreLead = 0.3;

constexpr size_t SampleBlock = 64 * 1024;
constexpr int SampleBlocks = 4;

// Cuts a block read from the middle of a file to the lines it holds whole: a line break is
// never part of a character in either code.
std::string_view WholeLines(std::string_view block, bool fromStart, bool toEnd) {
  if (!fromStart) {
    const size_t nl = block.find('\n');
    block.remove_prefix(nl == std::string_view::npos ? block.size() : nl + 1);
  }
  if (!toEnd) {
    const size_t nl = block.rfind('\n');
    block = block.substr(0, nl == std::string_view::npos ? 0 : nl + 1);
  }
  return block;
}

// Text up to its last line break, so a multi-byte character is never cut at a block's end.
std::string_view UpToLastBreak(std::string_view text) {
  const size_t nl = text.rfind('\n');
  return nl == std::string_view::npos ? text : text.substr(0, nl + 1);
}

bool HasByteOrderMark(std::string_view text) {
  return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") || text.starts_with("\xEF\xBB\xBF");
}

}  // namespace

THangulReading& THangulReading::operator+=(const THangulReading& o) {
  Common += o.Common;
  Rare += o.Rare;
  HanJa += o.HanJa;
  Symbols += o.Symbols;
  Invalid += o.Invalid;
  return *this;
}

THangulEvidence& THangulEvidence::operator+=(const THangulEvidence& o) {
  Wansung += o.Wansung;
  Johab += o.Johab;
  return *this;
}

double THangulReading::Score() const {
  const int total = Total();
  if (total == 0) return 0;
  return (Common - Rare - 0.5 * HanJa - 3.0 * Invalid) / total;
}

THangulEvidence ReadHangulEvidence(std::string_view data) {
  THangulEvidence e;
  Read(data, e.Wansung, ReadWansungPair);
  Read(data, e.Johab, ReadJohabPair);
  return e;
}

TVelEditorCodeType DetectHangulCode(const THangulEvidence& e) {
  if (e.Johab.Common < MinJohabSyllables) return aectWansung;
  const double score = e.Johab.Score();
  return score >= MinJohabScore && score - e.Wansung.Score() >= MinScoreLead ? aectJohab : aectWansung;
}

TVelEditorCodeType DetectHangulCode(std::string_view data) { return DetectHangulCode(ReadHangulEvidence(data)); }

namespace {

THangulEvidence SampledEvidence(size_t size, const std::function<std::string_view(size_t offset)>& block) {
  THangulEvidence e;
  const bool whole = size <= SampleBlock * SampleBlocks;
  for (int k = 0; k < SampleBlocks; ++k) {
    // Blocks at the start, the end and evenly between; small text is read whole, block by block.
    const size_t offset = whole ? k * SampleBlock : (size - SampleBlock) / (SampleBlocks - 1) * k;
    if (offset >= size) break;
    const std::string_view part = block(offset);
    const bool toEnd = offset + part.size() >= size;
    e += ReadHangulEvidence(whole ? part : WholeLines(part, offset == 0, toEnd));
    if (toEnd) break;
  }
  return e;
}

}  // namespace

TVelEditorCodeType DetectHangulCodeSampled(std::string_view data) {
  return DetectHangulCode(SampledEvidence(data.size(), [data](size_t offset) { return data.substr(offset, SampleBlock); }));
}

TVelEditorCodeType DetectHangulCodeSampled(TFileReader& reader) {
  std::string buffer(SampleBlock, '\0');
  return DetectHangulCode(SampledEvidence(reader.SizeHint(), [&](size_t offset) {
    return std::string_view(buffer.data(), reader.ReadAt(buffer.data(), SampleBlock, offset));
  }));
}

TVelEditorCodeType DetectFileHangulCode(const std::string& fileName) {
  // Never blocks: a FIFO or device is not read at all.
  TFd fd;
  try {
    fd.Reset(OpenRegularFile(fileName));
  } catch (const EFileError&) {
    return aectWansung;
  }
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return aectWansung;
  const auto size = static_cast<size_t>(st.st_size);
  std::string buffer(SampleBlock, '\0');
  bool failed = false, unicode = false;
  const THangulEvidence e = SampledEvidence(size, [&](size_t offset) -> std::string_view {
    const ssize_t got = failed ? 0 : ::pread(fd.Get(), buffer.data(), SampleBlock, static_cast<off_t>(offset));
    if (got < 0) failed = true;
    const std::string_view part(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
    if (offset == 0 && HasByteOrderMark(part)) unicode = true;
    if (TVelEditorStrings::DetectEncoding(UpToLastBreak(part)) != ateAnsi) unicode = true;
    return part;
  });
  return failed || unicode ? aectWansung : DetectHangulCode(e);
}
