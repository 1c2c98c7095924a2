// Runs one text transformation over a file's lines and reports the CPU time of the command
// alone (and of its undo), for bench/sort_vs_sort.sh.
// Usage: TransformTool sort|dups|trim|tabs|untabs <in> [<out>] | sortfile <in> <out>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "text/CodePage.h"
#include "text/VelEditor.h"

namespace {
double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: TransformTool sort|dups|trim|tabs|untabs <in> [<out>] | sortfile <in> <out>\n";
    return 2;
  }
  const std::string command = argv[1];
  CodePage::SetAnsi(949);
  if (command == "sortfile" && argc > 3) {
    // the whole path as a user takes it, for setting beside sort -o: open, sort, save
    TVelEditor ed;
    ed.LoadFromFile(argv[2]);
    ed.Sort(aessEntire);
    ed.SaveToFile(argv[3]);
    return 0;
  }
  TVelEditor ed;
  ed.SetTabSize(8);
  ed.Lines().SetEncoding(ateAnsi);
  const double t0 = CpuMs();
  ed.LoadFromFile(argv[2]);
  const double t1 = CpuMs();
  if (command == "sort") ed.Sort(aessEntire);
  else if (command == "dups") ed.RemoveDuplicatedLines();
  else if (command == "trim") ed.TrimTrailingSpace();
  else if (command == "tabs") ed.TabToSpace();
  else if (command == "untabs") ed.SpacesToTab();
  else {
    std::cerr << "unknown command " << command << "\n";
    return 2;
  }
  const double t2 = CpuMs();
  if (argc > 3) {
    std::ofstream out(argv[3], std::ios::binary);
    for (int i = 0; i < ed.LineCount(); ++i) out << ed.LineView(i) << '\n';
  }
  const int lines = ed.LineCount();
  int steps = 0;
  const double t3 = CpuMs();
  if (ed.CanUndo()) {
    ed.Undo();
    steps = 1;
  }
  const double t4 = CpuMs();
  std::printf("lines %d load_ms %.0f %s_ms %.0f undo_ms %.0f undo_steps %d undo_left %d\n", lines, t1 - t0,
              command.c_str(), t2 - t1, t4 - t3, steps, ed.CanUndo() ? 1 : 0);
  return 0;
}
