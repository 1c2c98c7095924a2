// Accuracy of the Wansung/Johab detector: for each file (in the code given first), the
// whole-file answer and the share of random excerpts answered right.
// Usage: HangulDetectTool wansung|johab <excerpt bytes> <excerpts> file...
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "text/FileIO.h"
#include "text/HangulCodeDetect.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s wansung|johab <excerpt bytes> <excerpts> file...\n", argv[0]);
    return 2;
  }
  // Any first argument other than "johab" is treated as Wansung.
  const TVelEditorCodeType expected = std::string(argv[1]) == "johab" ? aectJohab : aectWansung;
  const size_t excerpt = std::strtoul(argv[2], nullptr, 10);
  const int excerpts = std::atoi(argv[3]);
  std::mt19937_64 random(12345);
  // Rows are buckets of the Hangul syllable count in the expected code, computed as min(count, 20)
  // / 5: 0 to 4, 5 to 9, 10 to 14, 15 to 19, and 20 or more. For example, 12 syllables falls in
  // row 2. Column 0 counts misses and column 1 counts hits.
  int byCount[5][2] = {};
  int right = 0, asked = 0, wholeRight = 0, files = 0;
  for (int a = 4; a < argc; ++a) {
    const std::string text = ReadWholeFile(argv[a]);
    const THangulEvidence e = ReadHangulEvidence(text);
    const bool ok = DetectHangulCode(e) == expected;
    wholeRight += ok;
    ++files;
    std::printf("%s %s  W: common %d rare %d hanja %d inv %d score %.3f  J: common %d rare %d hanja %d inv %d score %.3f\n",
                ok ? "ok  " : "MISS", argv[a], e.Wansung.Common, e.Wansung.Rare, e.Wansung.HanJa, e.Wansung.Invalid,
                e.Wansung.Score(), e.Johab.Common, e.Johab.Rare, e.Johab.HanJa, e.Johab.Invalid, e.Johab.Score());
    // Files no longer than one excerpt get only the whole-file line.
    if (text.size() <= excerpt) continue;
    for (int k = 0; k < excerpts; ++k) {
      // The start ranges from 0 to size minus excerpt inclusive, so each excerpt lies wholly
      // inside the text. With the fixed seed, the same arguments always give the same excerpts.
      const size_t start = std::uniform_int_distribution<size_t>(0, text.size() - excerpt)(random);
      const THangulEvidence x = ReadHangulEvidence(std::string_view(text).substr(start, excerpt));
      const bool hit = DetectHangulCode(x) == expected;
      right += hit;
      ++asked;
      const int syllables = expected == aectJohab ? x.Johab.Common + x.Johab.Rare : x.Wansung.Common + x.Wansung.Rare;
      ++byCount[std::min(syllables, 20) / 5][hit];
    }
  }
  std::printf("whole files: %d of %d right; excerpts of %zu bytes: %d of %d right (%.1f%%)\n", wholeRight, files,
              excerpt, right, asked, asked ? 100.0 * right / asked : 0.0);
  for (int b = 0; b < 5; ++b)
    std::printf("  excerpts with %s%d Hangul syllables: %d of %d right\n", b == 4 ? ">= " : "", b * 5, byCount[b][1],
                byCount[b][0] + byCount[b][1]);
  return 0;
}
