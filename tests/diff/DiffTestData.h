// Generated line pairs shared by the difference tests.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

using TestLines = std::vector<std::string>;

// Random pair over a small alphabet so that lines repeat: side 1 is side 0 with
// random deletions, insertions and replacements.
inline std::pair<TestLines, TestLines> RandomPair(std::mt19937& rng, int maxLen, int alphabet) {
  std::uniform_int_distribution<int> len(0, maxLen);
  std::uniform_int_distribution<int> letter(0, alphabet - 1);
  auto line = [&] { return std::string(1, static_cast<char>('a' + letter(rng))); };
  TestLines a;
  const int n = len(rng);
  for (int i = 0; i < n; ++i) a.push_back(line());
  TestLines b;
  std::uniform_int_distribution<int> op(0, 9);
  for (const std::string& s : a) {
    switch (op(rng)) {
      case 0: break;                                      // delete
      case 1: b.push_back(line()); b.push_back(s); break; // insert before
      case 2: b.push_back(line()); break;                 // replace
      default: b.push_back(s);
    }
  }
  if (op(rng) < 3) b.push_back(line());
  return {a, b};
}

