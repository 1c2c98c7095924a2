// The arithmetic of the compare window's views: how one editor follows the other's vertical
// scrolling so that corresponding differences stand side by side, and where a line lies on
// an overview bar.
#pragma once

#include "diff/DiffMerge.h"
#include "diff/VelDiff.h"

// The top line the other editor takes after the `scrolled` editor's top line moved by
// `amount` to scrolledTop. The hunk that starts nearest below the middle of the scrolled
// view (the last hunk when none does) lines up when its start is in view; otherwise the other
// editor moves by the same amount. The result may lie outside the other text; the caller clamps.
int SyncedTopLine(const TVelDiffEditScripts& hunks, TDiffSide scrolled, int scrolledTop, int visibleLines,
                  int otherTop, int amount);

// y of a line on an overview bar of the given client height (lines spread over height − 2).
int OverviewY(int line, int lineCount, int clientHeight);
// The top line that a click at y asks for: the clicked line in the middle of the view.
int OverviewTopLine(int y, int lineCount, int clientHeight, int visibleLines);
