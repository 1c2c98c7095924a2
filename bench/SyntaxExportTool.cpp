// Loads a source file, highlights it with a shipped definition and writes it as HTML (or RTF),
// printing the times, so the side-by-side script can set it against other highlighters.
#include <chrono>
#include <cstdio>
#include <string>

#include "text/CodePage.h"
#include "text/VelEditorStrings.h"
#include "view/VelEditorExport.h"
#include "view/VelSyntax.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s html|rtf SYNTAX.stx IN OUT\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  CodePage::Ansi();  // tables are built once per process, outside the measured work
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  TVelSyntax syntax;
  syntax.LoadFromFile(argv[2]);
  TVelEditorStrings lines;
  lines.SetEncoding(ateAnsi);
  lines.LoadFromFile(argv[3]);
  const auto t1 = Clock::now();
  TVelEditorExport exporter(lines);
  exporter.SetSyntax(&syntax);
  exporter.SetTabSize(8);
  if (mode == "rtf") exporter.SaveAsRTF(argv[4]);
  else exporter.SaveAsHTML(argv[4], "", "");
  const auto t2 = Clock::now();
  auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::printf("lines %d load_ms %.1f export_ms %.1f total_ms %.1f\n", lines.Count(), ms(t1 - t0), ms(t2 - t1),
              ms(t2 - t0));
  return 0;
}
