// Runs a fuzz target without libFuzzer: every given input (files, or the files of given folders)
// once, then -runs=N inputs made by mutating them with a fixed seed, so a run can be repeated.
// The test suite's smoke pass and the reproduction of a saved finding with GCC use it.
//   fuzz_<Name> [-runs=N] [-seed=S] [-max_len=L] file-or-folder...
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using TInput = std::vector<uint8_t>;

TInput ReadInput(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return TInput(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The input being run, saved by the signal handler when it crashes the target.
const TInput* g_current = nullptr;
char g_findingName[512];

void SaveFinding(int signal) {
  if (g_current) {
    const int fd = ::open(g_findingName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      if (::write(fd, g_current->data(), g_current->size()) < 0) {}
      ::close(fd);
    }
    const char note[] = "\nfuzz: the input that failed is saved as ";
    if (::write(2, note, sizeof note - 1) < 0 || ::write(2, g_findingName, strlen(g_findingName)) < 0 ||
        ::write(2, "\n", 1) < 0) {}
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void Run(const TInput& input) {
  g_current = &input;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  g_current = nullptr;
}

// Bytes the readers here treat specially: line breaks, NUL, separators, marks, lead bytes.
constexpr uint8_t Interesting[] = {'\r', '\n', 0, '=', '[', ']', '<', '>', '/', '"', ',', ';', ':', '%',
                                   '*', '(', ')', '\\', '^', '|', 0x80, 0xA1, 0xB0, 0xEF, 0xBB, 0xBF,
                                   0xFE, 0xFF, ' ', '\t', '0', '9'};

class TMutator {
 public:
  TMutator(unsigned seed, size_t maxLen) : m_random(seed), m_maxLen(maxLen) {}

  TInput Mutate(const std::vector<TInput>& corpus) {
    TInput data = corpus[Below(corpus.size())];
    for (size_t steps = 1 + Below(4); steps > 0; --steps) Step(data, corpus);
    if (data.size() > m_maxLen) data.resize(m_maxLen);
    return data;
  }

 private:
  size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
  uint8_t AnyByte() {
    return Below(2) ? static_cast<uint8_t>(Below(256)) : Interesting[Below(std::size(Interesting))];
  }

  void Step(TInput& data, const std::vector<TInput>& corpus) {
    const size_t at = Below(data.size() + 1);
    switch (Below(7)) {
      case 0:  // flip a bit
        if (!data.empty()) data[Below(data.size())] ^= static_cast<uint8_t>(1u << Below(8));
        break;
      case 1:  // replace a byte
        if (!data.empty()) data[Below(data.size())] = AnyByte();
        break;
      case 2:  // insert bytes
        for (size_t n = 1 + Below(4); n > 0; --n) data.insert(data.begin() + static_cast<long>(at), AnyByte());
        break;
      case 3:  // erase a range
        if (at < data.size()) data.erase(data.begin() + static_cast<long>(at),
                                         data.begin() + static_cast<long>(at + Below(std::min<size_t>(data.size() - at, 64) + 1)));
        break;
      case 4: {  // copy a range elsewhere
        if (data.empty()) break;
        size_t from = Below(data.size()), len = 1 + Below(std::min<size_t>(data.size() - from, 32));
        TInput piece(data.begin() + static_cast<long>(from), data.begin() + static_cast<long>(from + len));
        data.insert(data.begin() + static_cast<long>(at), piece.begin(), piece.end());
        break;
      }
      case 5: {  // splice in a piece of another input
        const TInput& other = corpus[Below(corpus.size())];
        if (other.empty()) break;
        size_t from = Below(other.size()), len = 1 + Below(std::min<size_t>(other.size() - from, 128));
        data.insert(data.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                    other.begin() + static_cast<long>(from + len));
        break;
      }
      default:  // cut the end
        data.resize(at);
    }
  }

  std::mt19937 m_random;
  size_t m_maxLen;
};

}  // namespace

int main(int argc, char* argv[]) {
  long runs = 0;
  unsigned seed = 1;
  size_t maxLen = 0;
  std::vector<TInput> corpus;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("-runs=", 0) == 0) runs = std::atol(arg.c_str() + 6);
    else if (arg.rfind("-seed=", 0) == 0) seed = static_cast<unsigned>(std::atol(arg.c_str() + 6));
    else if (arg.rfind("-max_len=", 0) == 0) maxLen = static_cast<size_t>(std::atol(arg.c_str() + 9));
    else if (std::filesystem::is_directory(arg)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());  // the same order, so the same mutations, every run
      for (const auto& f : files) corpus.push_back(ReadInput(f));
    } else if (std::filesystem::is_regular_file(arg)) {
      corpus.push_back(ReadInput(arg));
    } else {
      std::fprintf(stderr, "%s: no such input: %s\n", argv[0], arg.c_str());
      return 2;
    }
  }
  std::snprintf(g_findingName, sizeof g_findingName, "%s/finding-%s", std::filesystem::current_path().c_str(),
                std::filesystem::path(argv[0]).filename().c_str());
  for (int sig : {SIGSEGV, SIGILL, SIGABRT, SIGFPE, SIGBUS, SIGTRAP}) ::signal(sig, SaveFinding);
  const size_t seeds = corpus.size();
  if (corpus.empty()) corpus.emplace_back();
  for (const TInput& input : corpus) Run(input);
  if (maxLen == 0) {
    for (const TInput& input : corpus) maxLen = std::max(maxLen, input.size());
    maxLen = std::max<size_t>(maxLen * 2, 4096);
  }
  TMutator mutator(seed, maxLen);
  for (long i = 0; i < runs; ++i) Run(mutator.Mutate(corpus));
  std::printf("%s: %zu seed inputs, %ld mutated inputs (seed %u), no finding\n", argv[0], seeds, runs, seed);
  return 0;
}
