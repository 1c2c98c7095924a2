// Runs one find or replace in files from the command line, for the side-by-side comparison with
// grep and sed (findinfiles_vs_grep.sh):
//   FindInFilesTool find|regex|replace FOLDER MASKS TEXT [REPLACEMENT]
// and searches one file for find_vs_grep.sh (matching lines, as grep -c counts them):
//   FindInFilesTool count|count-regex FILE TEXT
#include <cstdio>
#include <cstring>
#include <string>

#include "search/FindInFiles.h"

int main(int argc, char** argv) {
  if (argc < 4 || (argc < 5 && std::strncmp(argv[1], "count", 5) != 0) ||
      (std::strcmp(argv[1], "replace") == 0 && argc < 6)) {
    std::fprintf(stderr, "usage: %s find|regex|replace FOLDER MASKS TEXT [REPLACEMENT] | count|count-regex FILE TEXT\n",
                 argv[0]);
    return 2;
  }
  std::string mode = argv[1];
  if (mode == "count" || mode == "count-regex") {
    TSearchParameters p;
    p.FindText = argv[3];
    p.Options = {afoMatchCase};
    if (mode == "count-regex") p.Options += afoRegular;
    TFindInFiles run(p, asmFind);
    if (!run.Prepare()) return 1;
    std::printf("files 1 total %d lines\n", run.SearchFile(argv[2]));
    return 0;
  }
  TSearchParameters p;
  p.Directory = argv[2];
  p.FileMasks = argv[3];
  p.FindText = argv[4];
  if (argc > 5) p.ReplaceText = argv[5];
  p.IncludeSubDirs = true;
  p.Options = {afoMatchCase};
  if (mode == "regex") p.Options += afoRegular;
  TFindInFiles run(p, mode == "replace" ? asmReplace : asmFind);
  run.OnError = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
  run.Run();
  const TSearchSummary& s = run.Summary();
  std::printf("files %d with-matches %d total %d time %s\n", s.FilesSearched, s.FilesWithMatches, s.Total,
              ElapsedTimeText(s.ElapsedMs).c_str());
  return s.Error.empty() ? 0 : 1;
}
