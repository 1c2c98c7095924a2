// Start-up timing for the open benchmark (bench/open_huge.sh). With QUOREDIT_TRACE_FIRST_PAINT=1
// in the environment, the first paint of a document's text prints one line to standard error:
//   quoredit: first paint <wall clock in ns since the epoch> cpu <process CPU ms> lines <count>
// With QUOREDIT_EXIT_AFTER_FIRST_PAINT=1 as well the program then ends at once (no clean-up, no
// questions), so the benchmark measures exactly command line -> first painted screen.
#pragma once

class QWidget;
class TVelEditor;

// Watches the viewport that paints the editor's text; does nothing unless the variable is set.
void TraceFirstPaint(QWidget* viewport, const TVelEditor& editor);
