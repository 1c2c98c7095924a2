#include "diff/VelDiff.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "text/CodePage.h"
#include "text/VelEditorStrings.h"
#include "text/VelStrUtils.h"

namespace {

// A slide of more than this many equal lines counts as a "big snake", and a cut-off
// candidate must end in at least this many equal lines.
constexpr int SnakeLimit = 20;
// The cut-off heuristic is only considered once the search cost exceeds this.
constexpr int TooExpensive = 200;

uint64_t HashBytes(std::string_view s) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (s.size() * 0xC2B2AE3D27D4EB4Full);
  const char* p = s.data();
  size_t n = s.size();
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    p += 8;
    n -= 8;
  }
  uint64_t w = 0;
  std::memcpy(&w, p, n);
  h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 29;
  return h;
}

// out[j] = length of the longest common subsequence of a and the first j entries of b,
// for j = 0 … m; with reversed, both are read from their ends. One bit per entry of b
// (Allison–Dix / Hyyrö): the row update is an addition over machine words, so a whole
// row costs m / 64 steps however different the two sides are.
void LcsOfPrefixes(const int* a, int n, const int* b, int m, bool reversed, std::vector<int>& out,
                   const TVelDiffMonitor* monitor) {
  auto at = [reversed](const int* v, int len, int i) { return reversed ? v[len - 1 - i] : v[i]; };
  std::vector<std::pair<int, int>> positions(static_cast<size_t>(m));  // (class, index in b)
  for (int j = 0; j < m; ++j) positions[static_cast<size_t>(j)] = {at(b, m, j), j};
  std::sort(positions.begin(), positions.end());
  const size_t words = (static_cast<size_t>(m) + 63) / 64;
  std::vector<uint64_t> v(words, ~uint64_t{0});
  std::vector<uint64_t> match(words, 0);
  for (int i = 0; i < n; ++i) {
    if ((i & 1023) == 0 && monitor && monitor->Cancelled()) throw EVelDiffCancelled();
    const int cls = at(a, n, i);
    const auto first = std::lower_bound(positions.begin(), positions.end(), std::pair{cls, 0});
    auto last = first;
    while (last != positions.end() && last->first == cls) {
      match[static_cast<size_t>(last->second) / 64] |= uint64_t{1} << (last->second % 64);
      ++last;
    }
    if (first == last) continue;
    // Below the first match nothing changes; above the last one only a carry can.
    const size_t lastWord = static_cast<size_t>((last - 1)->second) / 64;
    unsigned carry = 0;
    for (size_t w = static_cast<size_t>(first->second) / 64; w < words && (w <= lastWord || carry); ++w) {
      const uint64_t x = v[w];
      const uint64_t u = x & match[w];
      const unsigned __int128 sum = static_cast<unsigned __int128>(x) + u + carry;
      carry = static_cast<unsigned>(sum >> 64);
      v[w] = static_cast<uint64_t>(sum) | (x & ~u);
    }
    for (auto p = first; p != last; ++p) match[static_cast<size_t>(p->second) / 64] = 0;
  }
  out.assign(static_cast<size_t>(m) + 1, 0);
  int common = 0;
  for (int j = 0; j < m; ++j) {
    if (!((v[static_cast<size_t>(j) / 64] >> (j % 64)) & 1)) ++common;
    out[static_cast<size_t>(j) + 1] = common;
  }
}

}  // namespace

// Per-side state of one comparison.
struct TVelDiff::FileData {
  int n = 0;
  std::vector<uint8_t> changedFlags;  // n + 2 entries; entry k + 1 is line k, 0 and n + 1 stay clear
  std::vector<int> realIndexes;       // line index of each undiscarded entry
  std::vector<int> undiscarded;       // classes of the lines taking part in the core search
  std::vector<int> classes;           // class of every line
  int undiscardedCount = 0;

  explicit FileData(int lineCount)
      : n(lineCount), changedFlags(static_cast<size_t>(lineCount) + 2, 0), classes(static_cast<size_t>(lineCount)) {}
  bool Changed(int line) const {
    const size_t at = static_cast<size_t>(line + 1);
    return at < changedFlags.size() && changedFlags[at] != 0;
  }
  void SetChanged(int line, bool on) { changedFlags[static_cast<size_t>(line + 1)] = on ? 1 : 0; }
};

// Maps a normalised line text to its class number. Keys point into the caller's lines
// when the text was not changed by normalisation, otherwise into storage of the table.
// Slots are kept small (hash tag + class) so that a million-line table stays in few pages.
class TVelDiff::LineTable {
 public:
  explicit LineTable(size_t expected) {
    size_t capacity = 1024;
    while (capacity < expected) capacity <<= 1;
    m_slots.assign(capacity, Slot{});
    m_mask = capacity - 1;
    m_keys.reserve(expected / 2 + 1);
    m_keys.emplace_back();  // class 0 is never used
  }

  // Returns the class of key, giving it the next number when new. keyIsStable says that
  // the key's bytes outlive the table.
  int ClassOf(std::string_view key, bool keyIsStable) { return ClassOf(key, HashBytes(key), keyIsStable); }

  // Asks the memory system for the slot of a key that will be looked up shortly.
  void Prefetch(uint64_t hash) const { __builtin_prefetch(&m_slots[static_cast<size_t>(hash) & m_mask]); }

  int ClassOf(std::string_view key, uint64_t hash, bool keyIsStable) {
    const uint32_t tag = static_cast<uint32_t>(hash >> 32);
    size_t index = static_cast<size_t>(hash) & m_mask;
    for (;; index = (index + 1) & m_mask) {
      const Slot slot = m_slots[index];
      if (slot.cls == 0) break;
      if (slot.tag == tag) {
        const std::string_view known = m_keys[static_cast<size_t>(slot.cls)];
        if (known.size() == key.size() && std::memcmp(known.data(), key.data(), key.size()) == 0) return slot.cls;
      }
    }
    if (!keyIsStable) key = m_owned.emplace_back(key);
    const int cls = static_cast<int>(m_keys.size());
    m_keys.push_back(key);
    m_slots[index] = Slot{tag, cls};
    if (m_keys.size() * 2 > m_slots.size()) Grow();
    return cls;
  }

  int ClassCount() const { return static_cast<int>(m_keys.size()) - 1; }

 private:
  struct Slot {
    uint32_t tag = 0;
    int cls = 0;  // 0 marks a free slot; classes start at 1
  };

  void Grow() {
    m_slots.assign(m_slots.size() * 2, Slot{});
    m_mask = m_slots.size() - 1;
    for (size_t cls = 1; cls < m_keys.size(); ++cls) {
      const uint64_t hash = HashBytes(m_keys[cls]);
      size_t index = static_cast<size_t>(hash) & m_mask;
      while (m_slots[index].cls != 0) index = (index + 1) & m_mask;
      m_slots[index] = Slot{static_cast<uint32_t>(hash >> 32), static_cast<int>(cls)};
    }
  }

  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  std::vector<std::string_view> m_keys;  // text of each class
  std::deque<std::string> m_owned;
};

// The bounds of one sub-problem of the core search, with its diagonal bookkeeping.
struct TVelDiff::Box {
  int xoff, xlim, yoff, ylim;
  int fmid, bmid;
  int fmin, fmax, bmin, bmax;
};

// Where a sub-problem is cut: the point (x, y) lies on an optimal (or, after the
// cut-off, acceptable) path and inside the box.
struct TVelDiff::Split {
  int x;
  int y;
  int cost;
};

TVelDiff::TVelDiff() = default;
TVelDiff::~TVelDiff() = default;

void TVelDiff::Compare(const std::vector<std::string>& lines0, const std::vector<std::string>& lines1) {
  std::vector<std::string_view> views0(lines0.begin(), lines0.end());
  std::vector<std::string_view> views1(lines1.begin(), lines1.end());
  Compare(views0, views1);
}

void TVelDiff::Compare(const TVelEditorStrings& lines0, const TVelEditorStrings& lines1) {
  auto views = [](const TVelEditorStrings& lines) {
    std::vector<std::string_view> out;
    out.reserve(static_cast<size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) out.push_back(lines.Strings(i));
    return out;
  };
  const std::vector<std::string_view> views0 = views(lines0);
  const std::vector<std::string_view> views1 = views(lines1);
  Compare(views0, views1);
}

void TVelDiff::Compare(std::span<const std::string_view> lines0, std::span<const std::string_view> lines1) {
  m_sides.clear();
  m_editScripts.Clear();
  m_fdiag.reset();
  m_bdiag.reset();
  Report(0);
  BuildClasses(lines0, lines1);
  FileData& side0 = m_sides[0];
  FileData& side1 = m_sides[1];

  DiscardConfusingLines(side0, side1);
  DiscardConfusingLines(side1, side0);
  CheckCancelled();
  Report(450);

  const int m0 = side0.undiscardedCount;
  const int m1 = side1.undiscardedCount;
  // Every entry is written before the search reads it, so the vectors start uninitialised.
  m_fdiag = std::make_unique_for_overwrite<int[]>(static_cast<size_t>(m0) + m1 + 3);
  m_bdiag = std::make_unique_for_overwrite<int[]>(static_cast<size_t>(m0) + m1 + 3);
  m_diagOffset = m1 + 1;
  m_coreSettled = 0;
  m_coreTotal = int64_t{m0} + m1;
  CompareSeq(0, m0, 0, m1);
  m_fdiag.reset();
  m_bdiag.reset();

  ShiftBoundaries(side0, side1);
  ShiftBoundaries(side1, side0);
  BuildReverseScript();
  Report(1000);
}

void TVelDiff::CheckCancelled() const {
  if (m_monitor && m_monitor->Cancelled()) throw EVelDiffCancelled();
}

void TVelDiff::Report(int permille) const {
  if (m_monitor) m_monitor->SetPermille(permille);
}

void TVelDiff::CoreSettled(int lines) {
  m_coreSettled += lines;
  if (m_monitor && m_coreTotal > 0) Report(450 + static_cast<int>(500 * m_coreSettled / m_coreTotal));
}

// ---- Line classes -------------------------------------------------------------------

std::string TVelDiff::NormalizeLine(std::string_view line) const {
  std::string out;
  NormalizeInto(line, out);
  return out;
}

void TVelDiff::NormalizeInto(std::string_view line, std::string& out) const {
  if (m_expandTab && line.find('\t') != std::string_view::npos) {
    // A tab size below 1 has no tab stops to speak of; one column per tab keeps it defined.
    out = ::ExpandTab(line, std::max(1, m_tabSize));
  } else {
    out.assign(line);
  }
  auto isBlank = [](char ch) { return static_cast<unsigned char>(ch) <= 32; };
  if (m_ignoreTrailingSpaces) {
    size_t end = out.size();
    while (end > 0 && isBlank(out[end - 1])) --end;
    out.resize(end);
  }
  if (m_ignoreBeginningSpaces) {
    size_t start = 0;
    while (start < out.size() && isBlank(out[start])) ++start;
    out.erase(0, start);
  }
  if (m_ignoreAllSpaces) std::erase_if(out, [](char ch) { return ch == ' ' || ch == '\t'; });
  // Trail bytes never lie at or below 32, so the blank rules above cannot split a character;
  // the code page's case mapping never takes a trail byte for a letter of its own.
  if (m_ignoreCase) CodePage::Ansi().UpperCaseInPlace(out);
}

void TVelDiff::BuildClasses(std::span<const std::string_view> lines0, std::span<const std::string_view> lines1) {
  const bool plain = !(m_expandTab || m_ignoreTrailingSpaces || m_ignoreBeginningSpaces || m_ignoreAllSpaces ||
                       m_ignoreCase);
  LineTable table(lines0.size() + lines1.size());
  std::string buffer;
  m_sides.reserve(2);
  // Progress runs to 400 over both sides; the cancel flag is read between slices of lines.
  constexpr size_t Slice = 65536;
  const size_t total = std::max<size_t>(1, lines0.size() + lines1.size());
  size_t before = 0;
  auto sliceDone = [&](size_t end) {
    CheckCancelled();
    Report(static_cast<int>(400 * (before + end) / total));
  };
  for (std::span<const std::string_view> lines : {lines0, lines1}) {
    FileData& side = m_sides.emplace_back(static_cast<int>(lines.size()));
    if (plain) {
      // Hashing first lets each lookup's slot be fetched well before it is needed; on large
      // files the table lookups are otherwise one cache miss after another.
      constexpr size_t Ahead = 16;
      std::vector<uint64_t> hashes(lines.size());
      for (size_t i = 0; i < lines.size(); ++i) hashes[i] = HashBytes(lines[i]);
      for (size_t start = 0; start < lines.size(); start += Slice) {
        const size_t end = std::min(lines.size(), start + Slice);
        for (size_t i = start; i < end; ++i) {
          if (i + Ahead < lines.size()) table.Prefetch(hashes[i + Ahead]);
          side.classes[i] = table.ClassOf(lines[i], hashes[i], true);
        }
        sliceDone(end);
      }
    } else {
      for (size_t start = 0; start < lines.size(); start += Slice) {
        const size_t end = std::min(lines.size(), start + Slice);
        for (size_t i = start; i < end; ++i) {
          NormalizeInto(lines[i], buffer);
          side.classes[i] = table.ClassOf(buffer, false);
        }
        sliceDone(end);
      }
    }
    before += lines.size();
  }
  m_classCount = table.ClassCount();
}

// ---- Discard pass ---------------------------------------------------------------------

void TVelDiff::DiscardConfusingLines(FileData& side, const FileData& other) const {
  const int n = side.n;
  std::fill(side.changedFlags.begin(), side.changedFlags.end(), 0);

  std::vector<int> otherCount(static_cast<size_t>(m_classCount) + 1, 0);
  for (int cls : other.classes) ++otherCount[static_cast<size_t>(cls)];

  int many = 5;
  for (int t = n / 64; (t >>= 2) > 0;) many *= 2;

  // 1: no partner at all; 2: provisional, too many partners.
  std::vector<uint8_t> mark(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const int k = otherCount[static_cast<size_t>(side.classes[static_cast<size_t>(i)])];
    mark[static_cast<size_t>(i)] = k == 0 ? 1 : (k > many ? 2 : 0);
  }

  auto m = [&mark](int i) -> uint8_t& { return mark[static_cast<size_t>(i)]; };
  int i = 0;
  while (i < n) {
    if (m(i) != 1) {
      m(i) = 0;  // a provisional line outside a run of discardables stays
      ++i;
      continue;
    }
    int j = i;
    int provisional = 0;
    for (; j < n && m(j) != 0; ++j)
      if (m(j) == 2) ++provisional;
    while (j > i && m(j - 1) == 2) {
      m(--j) = 0;
      --provisional;
    }
    const int length = j - i;
    if (provisional * 4 > length) {
      for (int k = i; k < j; ++k)
        if (m(k) == 2) m(k) = 0;
      ++i;
      continue;
    }
    int minimum = 1;
    for (int t = length / 4; (t >>= 2) > 0;) minimum *= 2;
    ++minimum;
    // Long stretches of provisionals inside the run stay in the comparison.
    for (int k = 0; k < length;) {
      if (m(i + k) != 2) {
        ++k;
        continue;
      }
      const int start = k;
      while (k < length && m(i + k) == 2) ++k;
      if (k - start >= minimum)
        for (int s = start; s < k; ++s) m(i + s) = 0;
    }
    // Near both ends of the run, provisionals stay until the run is clearly discardable.
    auto trimEnd = [&](auto at) {
      int consec = 0;
      for (int k = 0; k < length; ++k) {
        uint8_t& v = m(at(k));
        if (k >= 8 && v == 1) break;
        if (v == 2) {
          consec = 0;
          v = 0;
        } else if (v == 0) {
          consec = 0;
        } else if (++consec == 3) {
          break;
        }
      }
    };
    trimEnd([i](int k) { return i + k; });
    trimEnd([i, length](int k) { return i + length - 1 - k; });
    i += length;
  }

  side.undiscarded.clear();
  side.realIndexes.clear();
  side.undiscarded.reserve(static_cast<size_t>(n));
  side.realIndexes.reserve(static_cast<size_t>(n));
  for (int line = 0; line < n; ++line) {
    if (m_noDiscards || m(line) == 0) {
      side.undiscarded.push_back(side.classes[static_cast<size_t>(line)]);
      side.realIndexes.push_back(line);
    } else {
      side.SetChanged(line, true);
    }
  }
  side.undiscardedCount = static_cast<int>(side.undiscarded.size());
}

// ---- Core search ------------------------------------------------------------------------

void TVelDiff::CompareSeq(int xoff, int xlim, int yoff, int ylim) {
  FileData& side0 = m_sides[0];
  FileData& side1 = m_sides[1];
  const int* xv = side0.undiscarded.data();
  const int* yv = side1.undiscarded.data();
  const int span = (xlim - xoff) + (ylim - yoff);

  while (xoff < xlim && yoff < ylim && xv[xoff] == yv[yoff]) ++xoff, ++yoff;
  while (xoff < xlim && yoff < ylim && xv[xlim - 1] == yv[ylim - 1]) --xlim, --ylim;

  if (xoff == xlim || yoff == ylim) {
    for (int y = yoff; y < ylim; ++y) side1.SetChanged(side1.realIndexes[static_cast<size_t>(y)], true);
    for (int x = xoff; x < xlim; ++x) side0.SetChanged(side0.realIndexes[static_cast<size_t>(x)], true);
    CoreSettled(span);
    return;
  }
  CoreSettled(span - ((xlim - xoff) + (ylim - yoff)));
  Split split = MiddleSnake(xoff, xlim, yoff, ylim);
  if (split.cost < 0) split = LcsSplit(xoff, xlim, yoff, ylim);
  // Both ranges are non-empty and differ at both ends here, so no split costs 1; and a
  // split on a corner would recurse on the same box for ever.
  if (split.cost == 1 || split.x < xoff || split.x > xlim || split.y < yoff || split.y > ylim ||
      (split.x == xoff && split.y == yoff) || (split.x == xlim && split.y == ylim))
    throw std::range_error("");
  CompareSeq(xoff, split.x, yoff, split.y);
  CompareSeq(split.x, xlim, split.y, ylim);
}

TVelDiff::Split TVelDiff::MiddleSnake(int xoff, int xlim, int yoff, int ylim) {
  const int* xv = m_sides[0].undiscarded.data();
  const int* yv = m_sides[1].undiscarded.data();
  int* fd = m_fdiag.get() + m_diagOffset;
  int* bd = m_bdiag.get() + m_diagOffset;

  const int dmin = xoff - ylim;
  const int dmax = xlim - yoff;
  Box box{xoff, xlim, yoff, ylim, xoff - yoff, xlim - ylim, 0, 0, 0, 0};
  box.fmin = box.fmax = box.fmid;
  box.bmin = box.bmax = box.bmid;
  const bool odd = ((box.fmid - box.bmid) & 1) != 0;
  fd[box.fmid] = xoff;
  bd[box.bmid] = xlim;
  const int64_t workLimit =
      m_searchWorkMinimum + m_searchWorkFactor * int64_t{xlim - xoff} * ((int64_t{ylim - yoff} + 63) / 64);
  int64_t work = 0;

  for (int c = 1;; ++c) {
    bool bigSnake = false;
    CheckCancelled();

    // Forward: extend each diagonal's furthest point by one edit, then slide.
    if (box.fmin > dmin) fd[--box.fmin - 1] = -1; else ++box.fmin;
    if (box.fmax < dmax) fd[++box.fmax + 1] = -1; else --box.fmax;
    for (int d = box.fmax; d >= box.fmin; d -= 2) {
      const int tlo = fd[d - 1];
      const int thi = fd[d + 1];
      int x = tlo >= thi ? tlo + 1 : thi;
      const int oldx = x;
      int y = x - d;
      while (x < xlim && y < ylim && xv[x] == yv[y]) ++x, ++y;
      if (x - oldx > SnakeLimit) bigSnake = true;
      fd[d] = x;
      // The backward front on d was written in this call (same parity, inside its range),
      // so the meet point from it lies in the box.
      if (odd && box.bmin <= d && d <= box.bmax && bd[d] <= x) return Split{bd[d], bd[d] - d, 2 * c - 1};
    }

    // Backward: the same from the far corner.
    if (box.bmin > dmin) bd[--box.bmin - 1] = INT_MAX; else ++box.bmin;
    if (box.bmax < dmax) bd[++box.bmax + 1] = INT_MAX; else --box.bmax;
    for (int d = box.bmax; d >= box.bmin; d -= 2) {
      const int tlo = bd[d - 1];
      const int thi = bd[d + 1];
      int x = tlo < thi ? tlo : thi - 1;
      const int oldx = x;
      int y = x - d;
      while (x > xoff && y > yoff && xv[x - 1] == yv[y - 1]) --x, --y;
      if (oldx - x > SnakeLimit) bigSnake = true;
      bd[d] = x;
      if (!odd && box.fmin <= d && d <= box.fmax && x <= fd[d]) return Split{bd[d], bd[d] - d, 2 * c};
    }

    Split split{};
    if (c > TooExpensive && bigSnake && m_useHeuristic && CutOff(box, c, split)) return split;

    // Two sides that differ almost everywhere make this search quadratic; past the point
    // where a row-by-row split would have been cheaper, hand the box over to it.
    work += (box.fmax - box.fmin) / 2 + (box.bmax - box.bmin) / 2 + 2;
    if (work > workLimit) return Split{0, 0, -1};
  }
}

// Hirschberg's split: the middle line of side 0 and the point of side 1 where the longest
// common subsequences of the two halves add up to the longest one of the whole box. It
// lies on an optimal path, so the result stays minimal.
TVelDiff::Split TVelDiff::LcsSplit(int xoff, int xlim, int yoff, int ylim) const {
  const int* xv = m_sides[0].undiscarded.data();
  const int* yv = m_sides[1].undiscarded.data();
  // At least one line on the left of the cut, so the cut is never the box's first corner;
  // it is not the last one either, because the ends of the box differ.
  const int mid = xoff + std::max(1, (xlim - xoff) / 2);
  const int m = ylim - yoff;
  std::vector<int> front, back;
  LcsOfPrefixes(xv + xoff, mid - xoff, yv + yoff, m, false, front, m_monitor);
  LcsOfPrefixes(xv + mid, xlim - mid, yv + yoff, m, true, back, m_monitor);
  int bestJ = 0;
  int best = -1;
  for (int j = 0; j <= m; ++j) {
    const int common = front[static_cast<size_t>(j)] + back[static_cast<size_t>(m - j)];
    if (common > best) {
      best = common;
      bestJ = j;
    }
  }
  return Split{mid, yoff + bestJ, (xlim - xoff) + (ylim - yoff) - 2 * best};
}

// Gives up on minimality for an expensive box: cuts at a diagonal that has come far
// and ends in a long run of equal lines. The cut point is the point of the front that
// found it, so it always lies inside the box.
bool TVelDiff::CutOff(const Box& box, int c, Split& split) const {
  const int* xv = m_sides[0].undiscarded.data();
  const int* yv = m_sides[1].undiscarded.data();
  const int* fd = m_fdiag.get() + m_diagOffset;
  const int* bd = m_bdiag.get() + m_diagOffset;

  auto snakeEquals = [&](int x, int y, int from, int to) {
    for (int k = from; k <= to; ++k)
      if (xv[x + k] != yv[y + k]) return false;
    return true;
  };

  long long best = 0;
  for (int d = box.fmax; d >= box.fmin; d -= 2) {
    const int dd = d - box.fmid;
    const int x = fd[d];
    const int y = x - d;
    const long long absDd = dd < 0 ? -dd : dd;
    const long long score = static_cast<long long>(x) * 2 - dd;
    if (static_cast<long long>(x - box.xoff) * 2 - dd > 12 * (c + absDd) && score > best &&
        x - box.xoff > SnakeLimit && y - box.yoff > SnakeLimit && snakeEquals(x, y, -SnakeLimit, -1)) {
      best = score;
      split = Split{x, y, 2 * c - 1};
    }
  }
  if (best > 0) return true;

  best = 0;
  for (int d = box.bmax; d >= box.bmin; d -= 2) {
    const int dd = d - box.bmid;
    const int x = bd[d];
    const int y = x - d;
    const long long absDd = dd < 0 ? -dd : dd;
    const long long score = static_cast<long long>(box.xlim - x) * 2 + dd;
    if (score > 12 * (c + absDd) && score > best && box.xlim - x > SnakeLimit && box.ylim - y > SnakeLimit &&
        snakeEquals(x, y, 0, SnakeLimit - 1)) {
      best = score;
      split = Split{x, y, 2 * c - 1};
    }
  }
  return best > 0;
}

// ---- Shaping the result ----------------------------------------------------------------

// Slides each run of changed lines down while its first line equals the first line
// after it, so that equal runs line up.
void TVelDiff::ShiftBoundaries(FileData& side, const FileData& other) const {
  const int n = side.n;
  int i = 0;
  int j = 0;
  int preceding = -1;
  int otherPreceding = -1;
  for (;;) {
    while (i < n && !side.Changed(i)) {
      while (other.Changed(j)) otherPreceding = ++j;
      ++j;
      ++i;
    }
    if (i == n) return;
    int start = i;
    const int otherStart = j;
    for (;;) {
      while (i < n && side.Changed(i)) ++i;
      if (i < n && side.classes[static_cast<size_t>(start)] == side.classes[static_cast<size_t>(i)] &&
          !other.Changed(j) && start != preceding && otherStart != otherPreceding) {
        side.SetChanged(start++, false);
        side.SetChanged(i++, true);
        ++j;
        continue;
      }
      break;
    }
    preceding = i;
    otherPreceding = j;
  }
}

void TVelDiff::BuildReverseScript() {
  const FileData& side0 = m_sides[0];
  const FileData& side1 = m_sides[1];
  int i0 = side0.n;
  int i1 = side1.n;
  while (i0 >= 0 || i1 >= 0) {
    if (side0.Changed(i0 - 1) || side1.Changed(i1 - 1)) {
      const int l0 = i0;
      const int l1 = i1;
      while (side0.Changed(i0 - 1)) --i0;
      while (side1.Changed(i1 - 1)) --i1;
      TVelDiffEditScript& hunk = m_editScripts.Add();
      hunk.SetLine0(i0);
      hunk.SetLine1(i1);
      hunk.SetDeleted(l0 - i0);
      hunk.SetInserted(l1 - i1);
      hunk.SetKind(hunk.Inserted() == 0 ? descDeletion : (hunk.Deleted() == 0 ? descAddition : descChanged));
    }
    --i0;
    --i1;
  }
}
