/*
 * Integer helpers for the compare window's scroll sync and overview bars; nothing here reads the
 * editors themselves.
 */
#include "diff/DiffGeometry.h"

#include <algorithm>
#include <cstdint>

int SyncedTopLine(const TVelDiffEditScripts& hunks, TDiffSide scrolled, int scrolledTop, int visibleLines,
                  int otherTop, int amount) {
  if (hunks.Count() == 0) return scrolledTop;
  // For a top of 100 and 40 visible lines, mid is 121.
  const int mid = scrolledTop + visibleLines / 2 + 1;
  // Hunks stand in descending order, so those starting below mid come first and the last of
  // them starts nearest to it.
  int lo = 0, hi = hunks.Count();
  while (lo < hi) {
    const int m = (lo + hi) / 2;
    if (HunkSpan(hunks[m], scrolled).First > mid) lo = m + 1;
    else hi = m;
  }
  // lo counts the hunks starting below mid, so lo − 1 is the nearest of them; when none start
  // below, hunks[0], the lowest hunk in the text, is taken.
  const TVelDiffEditScript& chosen = hunks[lo > 0 ? lo - 1 : 0];
  const int start = HunkSpan(chosen, scrolled).First;
  if (start >= scrolledTop && start < scrolledTop + visibleLines)
    return HunkSpan(chosen, OtherSide(scrolled)).First + scrolledTop - start;
  return otherTop + amount;
}

int OverviewY(int line, int lineCount, int clientHeight) {
  if (lineCount <= 0) return 0;
  // 64-bit arithmetic keeps line times height from overflowing on long texts.
  return static_cast<int>(int64_t{line} * (clientHeight - 2) / lineCount);
}

int OverviewTopLine(int y, int lineCount, int clientHeight, int visibleLines) {
  // Two pixels or less leaves nothing to divide by.
  if (clientHeight <= 2) return 0;
  const int line = static_cast<int>(int64_t{y} * lineCount / (clientHeight - 2));
  return std::max(0, line - visibleLines / 2);
}
