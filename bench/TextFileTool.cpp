// Loads (and optionally saves) one file through the line store and prints the time taken, or
// does what a standard tool does (count lines, convert to the code page) as a whole process, so
// the side-by-side script can set it against that tool on the same file.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/VelEditorStrings.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s load FILE | lines FILE | save FILE OUT | convert FILE OUT | floor FILE\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "floor") {
    // The least any in-memory load can cost: reading the file into one buffer.
    rusage r0{}, r1{};
    getrusage(RUSAGE_SELF, &r0);
    const TFileBytes bytes = ReadFileBytes(argv[2]);
    getrusage(RUSAGE_SELF, &r1);
    auto ms = [](const rusage& r) {
      return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
    };
    std::printf("floor_cpu_ms %.1f bytes %zu\n", ms(r1) - ms(r0), bytes.Size);
    return 0;
  }
  if (mode == "lines" || mode == "convert") {
    // whole-process forms for text_vs_tools.sh: what wc -l prints, or iconv's output file
    TVelEditorStrings store;
    store.LoadFromFile(argv[2]);
    if (mode == "lines") std::printf("%d\n", store.Count());
    if (mode == "convert" && argc > 3) {
      store.SetEncoding(ateAnsi);
      store.SaveToFile(argv[3]);
    }
    return 0;
  }
  CodePage::Ansi();  // tables are built once per process, outside the measured work
  TVelEditorStrings store;
  auto cpuMs = [] {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
  };
  const double c0 = cpuMs();
  const auto t0 = std::chrono::steady_clock::now();
  store.LoadFromFile(argv[2]);
  const auto t1 = std::chrono::steady_clock::now();
  const double c1 = cpuMs();
  if (mode == "save" && argc > 3) store.SaveToFile(argv[3]);
  const auto t2 = std::chrono::steady_clock::now();
  const double c2 = cpuMs();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // Wall and processor times: on a shared machine the processor time is the fairer measure.
  std::printf("lines %d load_ms %.1f save_ms %.1f load_cpu_ms %.1f save_cpu_ms %.1f maxrss_kb %ld\n", store.Count(),
              std::chrono::duration<double, std::milli>(t1 - t0).count(),
              std::chrono::duration<double, std::milli>(t2 - t1).count(), c1 - c0, c2 - c1, ru.ru_maxrss);
  return 0;
}
