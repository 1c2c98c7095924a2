// The compare program's inputs: two texts compared under every option, by the middle-snake search
// and by its fallback. The hunks are ordered, well formed and turn the left text into the right
// one (as the options see lines); the file check before loading takes any bytes.
#include <algorithm>
#include <string>
#include <vector>

#include "diff/DiffFileCheck.h"
#include "diff/VelDiff.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"

namespace {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Walks the hunks in document order and rebuilds side 1 from side 0, normalised.
void CheckHunks(const TVelDiff& diff, const std::vector<std::string>& side0, const std::vector<std::string>& side1) {
  const TVelDiffEditScripts& scripts = diff.EditScripts();
  const int count0 = static_cast<int>(side0.size());
  const int count1 = static_cast<int>(side1.size());
  std::vector<std::string> rebuilt;
  int next0 = 0;
  int next1 = 0;
  for (int k = scripts.Count() - 1; k >= 0; --k) {
    const TVelDiffEditScript& h = scripts[k];
    QE_FUZZ_CHECK(h.Deleted() > 0 || h.Inserted() > 0);
    const TVelDiffEditScriptKind kind =
        h.Inserted() == 0 ? descDeletion : (h.Deleted() == 0 ? descAddition : descChanged);
    QE_FUZZ_CHECK(h.Kind() == kind);
    QE_FUZZ_CHECK(h.Line0() >= next0 && h.Line1() >= next1);
    QE_FUZZ_CHECK(h.Line0() - next0 == h.Line1() - next1);
    QE_FUZZ_CHECK(h.Line0() + h.Deleted() <= count0 && h.Line1() + h.Inserted() <= count1);
    for (int i = next0; i < h.Line0(); ++i) rebuilt.push_back(diff.NormalizeLine(side0[static_cast<size_t>(i)]));
    for (int i = 0; i < h.Inserted(); ++i) rebuilt.push_back(diff.NormalizeLine(side1[static_cast<size_t>(h.Line1() + i)]));
    next0 = h.Line0() + h.Deleted();
    next1 = h.Line1() + h.Inserted();
  }
  QE_FUZZ_CHECK(count0 - next0 == count1 - next1);
  for (int i = next0; i < count0; ++i) rebuilt.push_back(diff.NormalizeLine(side0[static_cast<size_t>(i)]));
  QE_FUZZ_CHECK(rebuilt.size() == side1.size());
  for (size_t i = 0; i < side1.size(); ++i) QE_FUZZ_CHECK(rebuilt[i] == diff.NormalizeLine(side1[i]));
}

int Changed(const TVelDiff& diff) {
  int total = 0;
  for (const TVelDiffEditScript& s : diff.EditScripts()) total += s.Deleted() + s.Inserted();
  return total;
}

// Lines of the longest common subsequence, as the options see lines.
int LcsLength(const TVelDiff& diff, const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> nb;
  for (const std::string& line : b) nb.push_back(diff.NormalizeLine(line));
  std::vector<int> row(b.size() + 1, 0);
  for (const std::string& line : a) {
    const std::string na = diff.NormalizeLine(line);
    int diag = 0;
    for (size_t j = 1; j <= b.size(); ++j) {
      const int up = row[j];
      row[j] = na == nb[j - 1] ? diag + 1 : std::max(row[j], row[j - 1]);
      diag = up;
    }
  }
  return row[b.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  const uint8_t options = input.Byte();
  const std::vector<std::string> left = SplitLines(input.Piece());
  const std::vector<std::string> right = SplitLines(input.Rest());
  const bool exact = (options & 32) && (options & 64);  // no discards, no cut-off: minimal
  auto configured = [&](TVelDiff& diff) {
    diff.SetIgnoreCase(options & 1);
    diff.SetIgnoreBeginningSpaces(options & 2);
    diff.SetIgnoreTrailingSpaces(options & 4);
    diff.SetIgnoreAllSpaces(options & 8);
    diff.SetExpandTab(options & 16);
    diff.SetTabSize(1 + (options >> 5));
    diff.SetNoDiscards(options & 32);
    diff.SetUseHeuristic(!(options & 64));
  };

  TVelDiff diff;
  configured(diff);
  diff.Compare(left, right);
  CheckHunks(diff, left, right);

  // The row-by-row split that takes over from an expensive search (forced by a zero limit).
  TVelDiff fallback;
  configured(fallback);
  fallback.SetSearchWorkLimit(0, 0);
  fallback.Compare(left, right);
  CheckHunks(fallback, left, right);

  if (exact && left.size() * right.size() <= 40000) {
    const int minimal = static_cast<int>(left.size() + right.size()) - 2 * LcsLength(diff, left, right);
    QE_FUZZ_CHECK(Changed(diff) == minimal);
    QE_FUZZ_CHECK(Changed(fallback) == minimal);
  }

  CheckCompareFile(fuzz::ScratchFile(data, size));
  return 0;
}
